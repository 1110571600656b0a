#pragma once

#include "core/ColorInfo.h"

#include <QColor>
#include <QList>

// How a strip of colour blocks is divided among a palette. Shared by the image cards and the
// colour bars, whose blocks the gradient page also hit-tests for its hover preview; the export
// engine uses exportLengths.
namespace ColorBlocks {

// Rounds half away from zero (std::round semantics, as an int).
int roundHalfAway(double value);

// On-screen rule: three quarters of total by share (shares below 0.001 count as 0.001), one
// quarter equal; every block at least 1 px; the remainder goes to the block with the largest
// ratio (or, where that is not enough, from the last blocks). Empty for an empty palette or
// total <= 0.
QList<int> widths(const QList<ColorInfo> &colors, int total);

// Index of the block whose span [start, start + width) holds x (x measured from the strip's
// left edge), -1 for none.
int hitTest(const QList<int> &widths, int x);

// Export rule: the same shares, but the last block takes whatever is left, which may leave it
// at zero or below (such a block is then not drawn).
QList<int> exportLengths(const QList<ColorInfo> &colors, int length);

// True when a block of colour fill would all but vanish against background (contrast ratio of
// their relative luminances below 1.3): such a block gets a hairline edge.
bool needsEdge(const QColor &fill, const QColor &background);
// The hairline for a block on background: darker than a light background, lighter than a dark one.
QColor edgeColor(const QColor &background);
// A light background, as in the light theme.
bool isLight(const QColor &background);

} // namespace ColorBlocks
