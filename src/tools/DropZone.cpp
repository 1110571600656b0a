/*
 * Paints a clickable area with an upload icon and wrapped hint text, and reports a left click
 * through clicked(). Layout is computed afresh on every paint: textSize() measures the hint for
 * the current width and place() turns that into rectangles. Highlight, hover and the three colours
 * are plain state whose setters only schedule a repaint.
 */
#include "tools/DropZone.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int Gap = 12; // between the icon and the text
constexpr int TextMargin = 24;

} // namespace

DropZone::DropZone(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void DropZone::setHighlighted(bool highlighted)
{
    // A repeated call with the same state costs no repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void DropZone::setOutlineColor(const QColor &color)
{
    m_outline = color;
    update();
}

void DropZone::setAccentColor(const QColor &color)
{
    m_accent = color;
    update();
}

void DropZone::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

QSize DropZone::textSize(int width) const
{
    // Uses the same inner width as place(), so the measured height matches the wrapping when
    // drawn. The floor of 1 keeps the rectangle valid in a very narrow zone, and the height of
    // 10000 leaves the text free to grow downwards.
    const int room = std::max(1, width - 2 * (Inset + TextMargin));
    return fontMetrics()
        .boundingRect(QRect(0, 0, room, 10000), Qt::AlignCenter | Qt::TextWordWrap, text())
        .size();
}

// For a 480 x 260 zone and text 16 high, the block is 40 + 12 + 16 = 68 high and starts at (260 -
// 68) / 2 = 96. The icon then sits at (220, 96) and the text at (30, 148) with a width of 420.
DropZone::Placement DropZone::place(const QSize &size, const QSize &textSize)
{
    Placement placement;
    placement.outline = QRect(QPoint(0, 0), size).adjusted(Inset, Inset, -Inset, -Inset);
    const int blockHeight = IconSize + Gap + textSize.height();
    // When the block is taller than the zone, it starts at Inset and runs over at the bottom, so
    // the icon stays visible.
    const int top = std::max(Inset, (size.height() - blockHeight) / 2);
    placement.icon = QRect((size.width() - IconSize) / 2, top, IconSize, IconSize);
    const int textWidth = std::max(1, size.width() - 2 * (Inset + TextMargin));
    placement.text = QRect(Inset + TextMargin, top + IconSize + Gap, textWidth, textSize.height());
    return placement;
}

QSize DropZone::sizeHint() const
{
    return {480, 260};
}

QSize DropZone::minimumSizeHint() const
{
    // Wide enough for the icon and a few words, high enough for two lines of hint.
    return {2 * (Inset + TextMargin) + 120, IconSize + Gap + 2 * fontMetrics().height() + 24};
}

void DropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Placement placement = place(size(), textSize(width()));
    const bool active = m_highlighted || m_hovered;
    const QColor line = active ? m_accent : m_outline;

    QColor fill = m_fill;
    if (active) {
        fill = m_accent;
        // The tint is stronger for a drag than for mere hovering, and the drag wins when both
        // apply.
        fill.setAlpha(m_highlighted ? 40 : 18);
    }
    QPen pen(line, 1.5, Qt::CustomDashLine);
    // Dash lengths count in pen widths: at 1.5 the dashes are 9 pixels long with 6 between them.
    pen.setDashPattern({6, 4});
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(placement.outline).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    // Upload icon: a tray with an arrow rising out of it.
    const QRectF icon = placement.icon;
    QPen iconPen(line, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(iconPen);
    painter.setBrush(Qt::NoBrush);
    const qreal cx = icon.center().x();
    // The icon is drawn on an 8 x 8 grid, so at IconSize 40 one unit is 5 pixels and the shape
    // scales with the icon.
    const qreal unit = icon.width() / 8.0;
    QPainterPath tray;
    tray.moveTo(icon.left() + unit, icon.top() + 5 * unit);
    tray.lineTo(icon.left() + unit, icon.bottom() - unit);
    tray.lineTo(icon.right() - unit, icon.bottom() - unit);
    tray.lineTo(icon.right() - unit, icon.top() + 5 * unit);
    painter.drawPath(tray);
    painter.drawLine(QPointF(cx, icon.top() + unit), QPointF(cx, icon.top() + 5.5 * unit));
    QPainterPath head;
    head.moveTo(cx - 2 * unit, icon.top() + 3 * unit);
    head.lineTo(cx, icon.top() + unit);
    head.lineTo(cx + 2 * unit, icon.top() + 3 * unit);
    painter.drawPath(head);

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(placement.text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void DropZone::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the zone falls through to QLabel, so dragging off before letting go does
    // not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void DropZone::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QLabel::enterEvent(event);
}

void DropZone::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}
