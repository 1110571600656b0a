/*
 * Shows one optional colour as a filled strip and turns modified left clicks into clipboard
 * copies. setColor stores the colour and schedules a repaint; paintEvent and mousePressEvent then
 * read that same stored value. Without a colour the strip shows only the hint, and clicks go to
 * the base class.
 */
#include "gradient/GradientColorPreview.h"

#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "tools/ColorCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

GradientColorPreview::GradientColorPreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(60);
}

void GradientColorPreview::setColor(const std::optional<ColorInfo> &color)
{
    // Two empty values count as equal, and comparing has_value first guarantees that m_color is
    // dereferenced only when it holds a colour.
    const bool same = color.has_value() == m_color.has_value()
        && (!color || (color->hex == m_color->hex && color->ratio == m_color->ratio));
    m_color = color;
    if (!same)
        update();
}

QColor GradientColorPreview::textColorFor(const QColor &background)
{
    return LegibleText::on(background, QColor(32, 35, 59), QColor(202, 224, 255));
}

QString GradientColorPreview::valueText(const ColorInfo &color)
{
    return ColorText::readout(color);
}

QString GradientColorPreview::copyText(const ColorInfo &color, Qt::KeyboardModifiers modifiers)
{
    // Ctrl is tested first, so Ctrl+Shift gives HEX.
    if (modifiers & Qt::ControlModifier)
        return ColorText::hex(color.color());
    if (modifiers & Qt::ShiftModifier)
        return ColorText::rgb(color.r, color.g, color.b);
    return {};
}

QString GradientColorPreview::hintText() const
{
    return QCoreApplication::translate("GradientMapView", "Ctrl+单击复制HEX, Shift+单击复制RGB");
}

void GradientColorPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    if (!m_color) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(rect(), Qt::AlignCenter, hintText());
        return;
    }
    // The text colour is chosen against the simulated fill actually painted, while the read-out
    // keeps the colour's real values.
    const QColor fill
        = VisionSimulation::instance().apply(QColor(m_color->r, m_color->g, m_color->b));
    painter.fillRect(rect(), fill);
    painter.setPen(textColorFor(fill));
    const int middle = height() / 2;
    // At height 60 the middle is 30: the rows start at y 10 and 32, leaving 4 pixels between them.
    painter.drawText(QRect(0, middle - 2 - 18, width(), 18), Qt::AlignCenter, valueText(*m_color));
    painter.drawText(QRect(0, middle + 2, width(), 18), Qt::AlignCenter, hintText());
}

void GradientColorPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_color) {
        const QString text = copyText(*m_color, event->modifiers());
        if (!text.isEmpty()) {
            ColorCopy::copy(text, this, event->globalPosition().toPoint());
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
