/*
 * Draws the brush outline as a small transparent widget that follows the pointer over its parent.
 * Size, scale and centre decide the geometry, which placeWidget applies; paintEvent then draws
 * relative to the widget, with a ring, an inner ring for hardness, and an icon or a small cross in
 * the middle. The setters return early when nothing changed, which spares repaints.
 */
#include "gradient/BrushCursor.h"

#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

// Line icons on a 24 x 24 grid; %1 is the stroke colour.
const char *const PaintIconSvg
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" )"
      R"(fill="none" stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<path d="M20.5 3.5a2.1 2.1 0 0 0-3 0L9 12l3 3 8.5-8.5a2.1 2.1 0 0 0 0-3z"/>)"
      R"(<path d="M9 12c-2.2 0-4 1.8-4 4 0 1.6-.7 2.8-2 3.5 1 .4 2.2.5 3.5.5 2.8 0 5.5-2 5.5-5z"/>)"
      R"(</svg>)";
const char *const EraseIconSvg
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" )"
      R"(fill="none" stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<path d="M7.5 20.5 3.2 16.2a1.7 1.7 0 0 1 0-2.4l9.6-9.6a1.7 1.7 0 0 1 2.4 0l5.6 5.6)"
      R"(a1.7 1.7 0 0 1 0 2.4L13 20.5z"/>)"
      R"(<path d="M8 11.5l6.5 6.5"/><path d="M13 20.5h8"/>)"
      R"(</svg>)";

QColor mainColor(int mode)
{
    return mode == BrushCursor::Erase ? QColor(0, 200, 255, 220) : QColor(255, 255, 255, 220);
}

QColor innerColor(int mode)
{
    return mode == BrushCursor::Erase ? QColor(0, 200, 255, 200) : QColor(255, 255, 255, 200);
}

// The tolerance grows with the values: near 1000 a difference up to 1e-9 counts as equal, while 0
// equals only 0.
bool sameValue(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// A cosmetic pen stays one pixel wide under any painter transform.
QPen cosmeticPen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, 1.0, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

BrushCursor::BrushCursor(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass to the widget beneath, which would otherwise lose them to the cursor drawn
    // under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    placeWidget();
}

QRect BrushCursor::geometryFor(const QPointF &centre, int size, double scale)
{
    // The 4 extra pixels leave 2 on each side for the outer ring and its smoothing. Size 50 at
    // scale 1.5 gives 75 + 4 = 79; a centre at x = 100 puts the left edge at 60.5, rounded to 61.
    const int side = int(std::ceil(size * scale + 4.0));
    const int left = int(std::lround(centre.x() - side / 2.0));
    const int top = int(std::lround(centre.y() - side / 2.0));
    return QRect(left, top, side, side);
}

int BrushCursor::iconSide(double diameter)
{
    // 0 means no icon; paintEvent draws the cross instead.
    if (diameter < 24.0)
        return 0;
    // 35 % of the diameter within limits: 24 gives 8 and is raised to 14, 50 gives 17, 100 gives
    // 35 and is cut to 28.
    return std::clamp(int(diameter * 0.35), 14, 28);
}

double BrushCursor::crossArm(double diameter)
{
    // 35 % of the radius, at most 4: diameter 10 gives 1.75. Below a diameter of about 5.7 the arm
    // is shorter than 1 and paintEvent leaves it out.
    return std::min(4.0, diameter / 2.0 * 0.35);
}

QPixmap BrushCursor::icon(int mode, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    // A pixmap without area is null and cannot be painted on.
    if (side <= 0)
        return pixmap;
    const QString colour = mode == Erase ? QStringLiteral("#00c8ff") : QStringLiteral("white");
    QSvgRenderer renderer(
        QString::fromLatin1(mode == Erase ? EraseIconSvg : PaintIconSvg).arg(colour).toUtf8());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return pixmap;
}

void BrushCursor::setBrush(int size, int hardness, double scale)
{
    if (size == m_size && hardness == m_hardness && sameValue(scale, m_scale))
        return;
    m_size = size;
    m_hardness = hardness;
    m_scale = scale;
    placeWidget();
    // Needed besides placeWidget: a new hardness leaves the geometry as it was, so no repaint
    // would follow from that.
    update();
}

void BrushCursor::moveTo(const QPointF &centre)
{
    if (sameValue(centre.x(), m_centre.x()) && sameValue(centre.y(), m_centre.y()))
        return;
    m_centre = centre;
    // No update here, because the drawing is relative to the widget and does not change when it
    // moves.
    placeWidget();
}

void BrushCursor::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

void BrushCursor::placeWidget()
{
    setGeometry(geometryFor(m_centre, m_size, m_scale));
}

void BrushCursor::paintEvent(QPaintEvent *)
{
    const double d = m_size * m_scale;
    if (d < 1.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Half the side that geometryFor computes, before it is rounded up.
    const QPointF c((d + 4.0) / 2.0, (d + 4.0) / 2.0);
    const QColor shade(0, 0, 0, 180);

    // A dark ring half a pixel further out keeps the light one visible on a bright background.
    painter.setPen(cosmeticPen(shade));
    painter.drawEllipse(c, d / 2.0 + 0.5, d / 2.0 + 0.5);
    painter.setPen(cosmeticPen(mainColor(m_mode)));
    painter.drawEllipse(c, d / 2.0, d / 2.0);
    // At 0 the inner ring would shrink to a point and at 100 it would lie on the outer one.
    // Hardness 50 with d = 60 gives a radius of 15.
    if (m_hardness >= 1 && m_hardness <= 99) {
        const double r = m_hardness * (d / 2.0) / 100.0;
        painter.setPen(cosmeticPen(innerColor(m_mode), Qt::DashLine));
        painter.drawEllipse(c, r, r);
    }

    const int side = iconSide(d);
    if (side > 0) {
        // Both icons are rendered together when the side changes, so switching modes or moving
        // renders nothing. Above a diameter of 80 the side stays 28 and the icons are kept.
        if (side != m_iconSide) {
            m_icons[Paint] = icon(Paint, side);
            m_icons[Erase] = icon(Erase, side);
            m_iconSide = side;
        }
        const QPixmap &pixmap = m_icons[m_mode == Erase ? Erase : Paint];
        const QPointF at(c.x() - side / 2.0, c.y() - side / 2.0);
        painter.setOpacity(0.3);
        // A faint copy one pixel down and right, then the icon itself over it.
        painter.drawPixmap(at + QPointF(1, 1), pixmap);
        painter.setOpacity(0.9);
        painter.drawPixmap(at, pixmap);
        return;
    }
    const double a = crossArm(d);
    if (a < 1.0)
        return;
    const auto cross = [&](double half) {
        painter.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
    };
    painter.setPen(cosmeticPen(shade));
    // Dark first and half a pixel longer, so its ends show beyond the light cross.
    cross(a + 0.5);
    painter.setPen(cosmeticPen(mainColor(m_mode)));
    cross(a);
}
