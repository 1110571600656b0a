#pragma once

#include <QColor>

// Text drawn over a colour the user chose: of two text colours, the one with the higher WCAG
// contrast against it. Every swatch, card and preview picks its text colour here.
namespace LegibleText {

QColor on(const QColor &background, const QColor &dark, const QColor &light);

} // namespace LegibleText
