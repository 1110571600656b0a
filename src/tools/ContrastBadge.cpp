/*
 * Measures and draws small rounded text badges. paint derives its font from the painter's current
 * one through font(), and width does the same from its base, so a caller gets a fitting badge by
 * measuring with the font it then sets on the painter.
 */
#include "tools/ContrastBadge.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// White text on either reaches 5:1.
const QColor PassFill(21, 128, 61);
const QColor PartialFill(180, 83, 9);

} // namespace

namespace ContrastBadge {

QFont font(const QFont &base)
{
    QFont badge = base;
    badge.setPixelSize(10);
    badge.setWeight(QFont::Bold);
    return badge;
}

int width(const QFont &base, const QString &text)
{
    // Four pixels of padding on either side of the text.
    return QFontMetrics(font(base)).horizontalAdvance(text) + 8;
}

void paint(QPainter &painter, const QRect &rect, const QString &text, Look look,
           const QColor &textColor)
{
    // Restored at the end, so the caller's font, pen, brush and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(painter.font()));
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look == Look::Fail) {
        painter.setPen(QPen(textColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
        painter.drawText(rect, Qt::AlignCenter, text);
        const qreal y = box.center().y();
        painter.drawLine(QPointF(box.left() + 3, y), QPointF(box.right() - 3, y));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look == Look::Pass ? PassFill : PartialFill);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, text);
    }
    painter.restore();
}

} // namespace ContrastBadge
