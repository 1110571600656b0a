#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// The small WCAG marks of the contrast read-out and grid. A level reached is a filled badge,
// a level missed an outlined one struck through: the verdict never rests on colour alone.
namespace ContrastBadge {

enum class Look {
    Pass, // the level is reached
    Partial, // reached for large text only
    Fail
};

QFont font(const QFont &base);
// Width of a badge holding text in font(base).
int width(const QFont &base, const QString &text);
// textColor: the window's text colour, for the outlined look.
void paint(QPainter &painter, const QRect &rect, const QString &text, Look look,
           const QColor &textColor);

} // namespace ContrastBadge
