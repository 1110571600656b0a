/*
 * Paints a colour as a circle whose outline shows the selection. The setters only store their
 * value and call update(), so the drawing happens later, in paintEvent().
 */
#include "templates/ColorLayerBlock.h"

#include "core/VisionSimulation.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

ColorLayerBlock::ColorLayerBlock(int layerIndex, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_layerIndex(layerIndex)
    , m_color(color)
{
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
}

void ColorLayerBlock::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorLayerBlock::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ColorLayerBlock::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 4 pixels left over, a circle of 28 in 32, leave room for the selected outline, which
    // reaches 1.25 beyond the circle.
    const qreal diameter = std::min(width(), height()) - 4;
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(QRectF(rect()).center());
    // Only the brush is simulated; color() still returns the stored value.
    painter.setBrush(VisionSimulation::instance().apply(m_color));
    if (m_selected)
        painter.setPen(QPen(QColor(253, 138, 147), 2.5));
    else
        painter.setPen(QPen(QColor(100, 100, 100), 1));
    painter.drawEllipse(circle);
}
