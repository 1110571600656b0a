#pragma once

#include <QColor>

// Text drawn over a colour the user chose: of two text colours, the one with the higher WCAG
// contrast against it.
namespace LegibleText {

// WCAG 2.x relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(const QColor &color);
// WCAG 2.x contrast ratio, 1 to 21, the same either way round.
double contrast(const QColor &a, const QColor &b);
QColor on(const QColor &background, const QColor &dark, const QColor &light);

} // namespace LegibleText
