#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QSet>

// What a layer of a design does, which decides the palette colour it takes.
enum class LayerKind { Background, Text, Accent, Other };

// A design as the template page shows it, and the palette to put on it.
struct PaletteAssignmentInput
{
    int layerCount = 15; // 5, 10 or 15
    QList<QColor> roleColors; // the current colours of all roles; layers keep their alpha
    QSet<int> usedRoles; // 0-based roles the design's body uses
    QMap<int, QList<int>> textBackgrounds; // text role -> the background roles it sits on
    bool darkBase = false; // the design is light on dark
    QList<QColor> palette;
};

struct PaletteAssignment
{
    QList<QColor> roleColors; // all roles; empty when the palette has no colour
    // Text layers (controlling roles, ascending) for which no palette colour reached AA and
    // that took black or white instead.
    QList<int> fallbackLayers;

    bool isValid() const { return !roleColors.isEmpty(); }
};

// The kind of layer `layer` (a controlling role) with `layerCount` layers. The base is always
// a background; a layer drawn as text on another one is text unless it is a background.
LayerKind layerKind(int layerCount, int layer, const QMap<int, QList<int>> &textBackgrounds);

// Whether a design on this base colour is light on dark: white reads better on it than black.
bool isDarkBase(const QColor &base);

// How many distinct sensible assignments the palette has for the design; 0 without colours.
int paletteAssignmentCount(const PaletteAssignmentInput &input);

// The palette put on every layer the design uses. Index 0 is the best assignment; higher
// indices give the next-best distinct alternatives, wrapping around after the last.
// Backgrounds take the lightest colour (the darkest on a dark base; a background the base is
// drawn on, or drawn on the base, the colour contrasting most with it), text the colour with
// the highest WCAG contrast on its backgrounds (black or white when none reaches AA), accents
// the most saturated colours, and the rest the colours nearest the background in lightness.
// Alternatives move the background to the next colour that keeps the design's side, give text
// its runner-up colour that still reaches AA, and rotate the accents.
PaletteAssignment assignPalette(const PaletteAssignmentInput &input, int index = 0);
