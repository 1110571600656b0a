/*
 * Draws window icons as vector shapes around the button's centre, on top of what QPushButton
 * paints. paintEvent() works without a pen and with a brush in the button-text colour, so each
 * line is a filled shape with its own thickness. setIconType() stores a number and asks for a
 * repaint; a number outside the enum leaves the button without an icon.
 */
#include "app/TitleBarButton.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

TitleBarButton::TitleBarButton(int iconType, QWidget *parent)
    : QPushButton(parent)
    , m_iconType(iconType)
{
    setFocusPolicy(Qt::NoFocus);
}

void TitleBarButton::setIconType(int iconType)
{
    m_iconType = iconType;
    update();
}

namespace {

// The frame grows inwards: outer 10 and thickness 1.5 leave a hole of 7 by 7. Thickness has to
// stay below half of outer for a hole to remain.
QPainterPath squareOutline(qreal x, qreal y, qreal outer, qreal thickness)
{
    QPainterPath outerPath;
    outerPath.addRect(x, y, outer, outer);
    QPainterPath innerPath;
    innerPath.addRect(x + thickness, y + thickness, outer - 2 * thickness, outer - 2 * thickness);
    return outerPath.subtracted(innerPath);
}

} // namespace

void TitleBarButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor iconColor = palette().color(QPalette::ButtonText);
    p.setBrush(iconColor);
    const qreal cx = width() / 2.0;
    const qreal cy = height() / 2.0;

    switch (m_iconType) {
    case Sun: {
        p.drawEllipse(QPointF(cx, cy), 4.5, 4.5);
        // Eight rays, 45 degrees apart. side is dir turned by 90 degrees and scaled to 0.8, which
        // makes a ray 1.6 wide. The first has its corners at (6.5, 0.8), (9, 0.8), (9, -0.8) and
        // (6.5, -0.8) from the centre.
        for (int i = 0; i < 8; ++i) {
            const qreal t = qDegreesToRadians(45.0 * i);
            const QPointF dir(std::cos(t), std::sin(t));
            const QPointF side(-dir.y() * 0.8, dir.x() * 0.8);
            const QPointF c(cx, cy);
            const QPointF inner = c + dir * 6.5;
            const QPointF outer = c + dir * 9.0;
            const QPointF ray[4] = {inner + side, outer + side, outer - side, inner - side};
            p.drawPolygon(ray, 4);
        }
        break;
    }
    case Moon: {
        QPainterPath disc;
        disc.addEllipse(QPointF(cx, cy), 7, 7);
        // Shifted right and up, this circle reaches past the disc's edge and leaves a crescent
        // open at the upper right.
        QPainterPath bite;
        bite.addEllipse(QPointF(cx + 4, cy - 3), 6, 6);
        p.drawPath(disc.subtracted(bite));
        break;
    }
    case Minimize:
        p.drawRoundedRect(QRectF(cx - 5, cy - 0.7, 10, 1.4), 0.7, 0.7);
        break;
    case Maximize:
        p.drawPath(squareOutline(cx - 5, cy - 5, 10, 1.5));
        break;
    case Restore:
        p.drawPath(squareOutline(cx - 2, cy - 6, 9, 1.5));
        // Hide the back square's outline behind the front one.
        p.setBrush(palette().color(QPalette::Button));
        p.drawRect(QRectF(cx - 5.5, cy - 3, 9, 9));
        p.setBrush(iconColor);
        p.drawPath(squareOutline(cx - 5.5, cy - 3, 9, 1.5));
        break;
    case Eye: {
        // An almond outline with a pupil.
        QPainterPath almond;
        almond.moveTo(cx - 9, cy);
        almond.quadTo(cx, cy - 9, cx + 9, cy);
        almond.quadTo(cx, cy + 9, cx - 9, cy);
        // A quadratic curve rises half as far as its control point: 4.5 outside and 3.25 here, so
        // the lids are 1.25 thick in the middle.
        QPainterPath inner;
        inner.moveTo(cx - 7, cy);
        inner.quadTo(cx, cy - 6.5, cx + 7, cy);
        inner.quadTo(cx, cy + 6.5, cx - 7, cy);
        p.drawPath(almond.subtracted(inner));
        p.drawEllipse(QPointF(cx, cy), 2.8, 2.8);
        break;
    }
    case Close:
        // The origin moves first, so that the rotation turns the two bars about the button's
        // centre.
        p.translate(cx, cy);
        p.rotate(45);
        p.drawRoundedRect(QRectF(-0.8, -6, 1.6, 12), 0.8, 0.8);
        p.drawRoundedRect(QRectF(-6, -0.8, 12, 1.6), 0.8, 0.8);
        break;
    default:
        break;
    }
}
