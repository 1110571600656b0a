/*
 * Picks the more legible of two text colours by comparing their contrast with the background.
 */
#include "tools/LegibleText.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB transfer curve for a channel from 0 to 1: a straight line near black, a power
// curve above it.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double LegibleText::luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

double LegibleText::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleText::on(const QColor &background, const QColor &dark, const QColor &light)
{
    // Equal contrast goes to dark.
    return contrast(dark, background) >= contrast(light, background) ? dark : light;
}
