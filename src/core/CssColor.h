#pragma once

#include "core/ColorScience.h"

#include <QColor>
#include <QString>

#include <optional>

// CSS colour syntax, read and written.
namespace CssColor {

struct Parsed
{
    QColor color; // 8-bit sRGB
    bool clipped = false; // an OKLab or OKLCH colour outside sRGB, mapped into it
};

// Reads "#RGB", "#RRGGBB", "RRGGBB", "rgb(R G B)" or "rgb(R, G, B)" (0-255 or percentages),
// "oklch(L C H)" and "oklab(L a b)" (L as 0-1 or a percentage; C, a and b as numbers or
// percentages of 0.4, as CSS reads them; H in degrees). Case and surrounding blanks do not
// matter. Anything else, values out of range, NaN and infinities included, gives nullopt and
// says why in *error.
std::optional<Parsed> parse(const QString &text, QString *error = nullptr);

// "oklch(62.80% 0.2577 29.23)" and "oklab(62.80% 0.2249 0.1258)".
QString oklch(const ColorScience::OkLch &lch);
QString oklab(const ColorScience::OkLab &lab);

// HSL of an 8-bit colour: hue in degrees 0-360 (0 for greys), saturation and lightness in per
// cent.
struct Hsl
{
    double h = 0.0;
    double s = 0.0;
    double l = 0.0;
};
Hsl toHsl(const QColor &color);
// "hsl(210, 12.5%, 40%)": one decimal where it is not zero.
QString hsl(const QColor &color);

} // namespace CssColor
