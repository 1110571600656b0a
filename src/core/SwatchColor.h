#pragma once

#include <QColor>

// Colours as other tools' swatch files give them, turned into sRGB the one way every palette
// reader of this program does: fractions in, 8-bit channels out, out-of-range values clamped.
class SwatchColor
{
public:
    // Components as fractions of their full range.
    static QColor fromRgb(double red, double green, double blue);
    static QColor fromGray(double lightness);
    // Ink coverage, 0 for none and 1 for full.
    static QColor fromCmyk(double cyan, double magenta, double yellow, double black);
    // CIE L*a*b* relative to D50, as Adobe's files store it: L as a fraction of 100, a and b in
    // their own units.
    static QColor fromLab(double lightness, double a, double b);
    // Hue, saturation and brightness (HSV value), each a fraction; hue 1 is a full turn.
    static QColor fromHsb(double hue, double saturation, double brightness);

    struct Hsb
    {
        double hue = 0; // 0 for greys
        double saturation = 0;
        double brightness = 0;
    };
    // In double precision, so that fromHsb() gives the same 8-bit colour back.
    static Hsb toHsb(const QColor &color);

    // The nearest 8-bit value of a fraction.
    static int channel(double fraction);
};
