#include "tools/SVArea.h"

#include "core/VisionSimulation.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Exact for 0 and 1, where qFuzzyCompare alone would never match a tiny difference.
bool fuzzyEqual(double a, double b)
{
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}

// QColor::fromHsvF(hue, s, v).rgb() for 16-bit s and v, computed the way QColor computes it
// (16-bit channels, float arithmetic, the same operations in the same order) but without a
// QColor per pixel: the square comes out pixel for pixel the same at a fraction of the cost,
// which matters at the first paint. What depends on the saturation alone is worked out once per
// column.
class HsvSquare
{
public:
    HsvSquare(float hue, int width, float widthSpan)
    {
        const int hue16 = qRound(hue * 36000.0f);
        const float h = hue16 == 36000 ? 0.0f : hue16 / 6000.0f;
        m_sector = int(h);
        const float f = h - m_sector;
        m_columns.resize(width);
        for (int j = 0; j < width; ++j) {
            Column &column = m_columns[j];
            column.saturation16 = qRound(j / widthSpan * USHRT_MAX);
            const float saturation = column.saturation16 / float(USHRT_MAX);
            column.low = 1.0f - saturation;
            // QColor's q (odd sectors) or t (even ones): the channel that varies with the hue.
            column.mid
                = (m_sector & 1) ? 1.0f - (saturation * f) : 1.0f - (saturation * (1.0f - f));
        }
    }

    void fillRow(QRgb *line, int value16) const
    {
        const float v = value16 / float(USHRT_MAX);
        const int top = div257(qRound(v * USHRT_MAX));
        const int grey = div257(value16);
        for (int j = 0; j < int(m_columns.size()); ++j) {
            const Column &column = m_columns[j];
            if (column.saturation16 == 0) {
                line[j] = qRgb(grey, grey, grey);
                continue;
            }
            const int low = div257(qRound(v * column.low * USHRT_MAX));
            const int mid = div257(qRound(v * column.mid * USHRT_MAX));
            switch (m_sector) {
            case 0:
                line[j] = qRgb(top, mid, low);
                break;
            case 1:
                line[j] = qRgb(mid, top, low);
                break;
            case 2:
                line[j] = qRgb(low, top, mid);
                break;
            case 3:
                line[j] = qRgb(low, mid, top);
                break;
            case 4:
                line[j] = qRgb(mid, low, top);
                break;
            default:
                line[j] = qRgb(top, low, mid);
                break;
            }
        }
    }

private:
    struct Column
    {
        int saturation16 = 0;
        float low = 0; // 1 - s: QColor's p is value times this
        float mid = 0;
    };

    // 16 to 8 bits, rounded, as QColor::rgb() does it.
    static int div257(int x) { return (x + 128 - ((x + 128) >> 8)) >> 8; }

    int m_sector = 0;
    std::vector<Column> m_columns;
};

} // namespace

SVArea::SVArea(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(256, 256);
}

void SVArea::setHue(int hue)
{
    hue = std::clamp(hue, 0, 359);
    if (hue == m_hue)
        return;
    m_hue = hue;
    m_image = QImage(); // drawn again at the next paint
    update();
}

void SVArea::setSaturationValue(double saturation, double value)
{
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
    if (fuzzyEqual(saturation, m_saturation) && fuzzyEqual(value, m_value))
        return;
    m_saturation = saturation;
    m_value = value;
    update();
}

QPointF SVArea::saturationValueAt(const QPoint &pos, const QSize &size)
{
    if (size.width() < 2 || size.height() < 2)
        return QPointF(0.0, 0.0);
    const double s = double(pos.x()) / (size.width() - 1);
    const double v = 1.0 - double(pos.y()) / (size.height() - 1);
    return QPointF(std::clamp(s, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
}

QPoint SVArea::markerPosition(double saturation, double value, const QSize &size)
{
    const int x = static_cast<int>((size.width() - 1) * saturation);
    const int y = static_cast<int>((1.0 - value) * (size.height() - 1));
    return QPoint(std::clamp(x, 0, std::max(0, size.width() - 1)),
                  std::clamp(y, 0, std::max(0, size.height() - 1)));
}

QRect SVArea::squareRect(const QSize &widgetSize)
{
    const QRect inner = QRect(QPoint(0, 0), widgetSize)
                            .adjusted(MarkerMargin, MarkerMargin, -MarkerMargin, -MarkerMargin);
    return inner.isValid() ? inner : QRect(QPoint(0, 0), widgetSize);
}

QImage SVArea::renderImage(int hue, const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    const float widthSpan = size.width() > 1 ? size.width() - 1 : 1;
    const float heightSpan = size.height() > 1 ? size.height() - 1 : 1;
    const HsvSquare square(std::clamp(hue, 0, 359) / 360.0f, size.width(), widthSpan);
    for (int i = 0; i < size.height(); ++i) {
        const int value = qRound((1.0f - i / heightSpan) * USHRT_MAX);
        square.fillRow(reinterpret_cast<QRgb *>(image.scanLine(i)), value);
    }
    return image;
}

void SVArea::paintEvent(QPaintEvent *)
{
    const QRect square = squareRect(size());
    // Drawn here only: hue changes and resizes that come before a paint cost nothing.
    if (m_image.isNull() || m_image.size() != square.size())
        m_image = renderImage(m_hue, square.size());
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(square.topLeft(), VisionSimulation::instance().shown(m_image));
    const QPoint centre = square.topLeft() + markerPosition(m_saturation, m_value, square.size());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(centre, 6, 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(centre, 7, 7);
}

void SVArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void SVArea::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().toPoint());
}

void SVArea::pickAt(const QPoint &pos)
{
    const QRect square = squareRect(size());
    if (square.width() < 2 || square.height() < 2)
        return;
    const QPointF sv = saturationValueAt(pos - square.topLeft(), square.size());
    if (fuzzyEqual(sv.x(), m_saturation) && fuzzyEqual(sv.y(), m_value))
        return;
    m_saturation = sv.x();
    m_value = sv.y();
    update();
    emit svChanged(m_saturation, m_value);
}
