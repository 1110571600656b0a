#pragma once

#include <QList>
#include <QString>

// The rule that derives a palette from its master colour. The values are persisted in undo
// snapshots and carried as the rule selector's item data: never renumber them.
enum class HarmonyRule : int {
    Analogous = 0,
    Monochromatic = 1,
    Triadic = 2,
    Complementary = 3,
    SplitComplementary = 4,
    Square = 5,
    Compound = 6,
    Shades = 7,
    Custom = 8,
};

// Which fields of the node editor an edit came from.
enum class InputSource : int { Hsb = 0, Rgb = 1, Hex = 2 };

// One colour of the palette: hue in degrees, saturation and brightness as fractions.
struct WheelNode
{
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    bool base = false;
    bool locked = false;

    bool operator==(const WheelNode &o) const
    {
        return h == o.h && s == o.s && v == o.v && base == o.base && locked == o.locked;
    }
};

// A stored copy of a palette (without selection and without the saved list itself), under the
// name the library shows.
struct SavedPalette
{
    QString name;
    QList<WheelNode> nodes;
    QList<double> sRatios;
    QList<double> vRatios;
    QList<int> displayOrder;
    int masterIdx = 0;
    int rule = int(HarmonyRule::Custom);
    double angleA = 30.0;
    double angleB = 20.0;

    bool operator==(const SavedPalette &o) const
    {
        return name == o.name && nodes == o.nodes && sRatios == o.sRatios && vRatios == o.vRatios
            && displayOrder == o.displayOrder && masterIdx == o.masterIdx && rule == o.rule
            && angleA == o.angleA && angleB == o.angleB;
    }
};
