/*
 * Draws a vertical hue gradient with a marker and turns left-button presses and drags into hue
 * changes. The gradient is cached in m_image, rendered again when the size changes, and passed
 * through VisionSimulation at paint time before the marker goes on top. Mouse input ends in
 * pickAt, which sets m_hue and emits hueChanged; setHue sets the same field silently, so a
 * listener can feed a hue back without starting a loop.
 */
#include "tools/HueBar.h"

#include "core/VisionSimulation.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

HueBar::HueBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(24);
    setMinimumHeight(100);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void HueBar::setHue(int hue)
{
    hue = std::clamp(hue, 0, 359);
    if (hue == m_hue)
        return;
    m_hue = hue;
    update();
}

int HueBar::hueAt(int y, int height)
{
    if (height <= 0)
        return 0;
    // A drag can leave the widget, so y may be negative or past the end, and the clamp pins the
    // hue: at height 256, row 128 gives 180 and row 300 gives 421, held to 359.
    return std::clamp(static_cast<int>(static_cast<qint64>(y) * 360 / height), 0, 359);
}

int HueBar::markerRow(int hue, int height)
{
    if (height <= 0)
        return 0;
    return std::clamp(hue * height / 360, 0, height - 1);
}

QImage HueBar::renderImage(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    for (int i = 0; i < size.height(); ++i) {
        const QRgb rgb = QColor::fromHsv(i * 360 / size.height() % 360, 255, 255).rgb();
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(i)), size.width(), rgb);
    }
    return image;
}

void HueBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image = renderImage(size());
}

void HueBar::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || m_image.size() != size())
        m_image = renderImage(size());
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, VisionSimulation::instance().shown(m_image));
    // The black edges of the marker stay inside the strip at its two ends.
    const int y = std::clamp(markerRow(m_hue, height()), 1, std::max(1, height() - 2));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(0, y, width(), y);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, y - 1, width(), y - 1);
    painter.drawLine(0, y + 1, width(), y + 1);
}

void HueBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().toPoint().y());
}

void HueBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().toPoint().y());
}

void HueBar::pickAt(int y)
{
    if (height() <= 0)
        return;
    const int hue = hueAt(y, height());
    // On a strip taller than 360 rows some neighbouring rows share a hue, and moving between them
    // emits nothing.
    if (hue == m_hue)
        return;
    m_hue = hue;
    update();
    emit hueChanged(hue);
}
