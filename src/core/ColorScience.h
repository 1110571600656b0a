#pragma once

#include <QColor>
#include <QString>

#include <array>

// Colour maths after its published definitions: the sRGB transfer curve, Ottosson's OKLab and
// OKLCH with the CSS Color 4 gamut mapping, WCAG 2.x relative luminance and contrast, and the
// colour-vision simulation of Machado, Oliveira and Fernandes (2009). Plain functions over
// values, deterministic and callable from any thread.
//
// 8-bit colours travel as QColor and only their red, green and blue bytes count (alpha and the
// colour model, QColor::Spec, are ignored). "Linear" means linear-light sRGB, 0-1 inside the gamut.

// Colour vision, typical or with a deficiency. Outside the namespace, as the window's simulation
// state names it too.
enum class Vision {
    Normal,
    Protan, // red cones weak or missing
    Deutan, // green cones
    Tritan, // blue cones
    Achroma // no colour vision at all
};

namespace ColorScience {

struct LinearRgb
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

struct OkLab
{
    double L = 0.0; // 0 black .. 1 white
    double a = 0.0;
    double b = 0.0;
};

struct OkLch
{
    double L = 0.0;
    double C = 0.0; // >= 0
    double h = 0.0; // degrees, 0 <= h < 360; 0 for greys
};

// sRGB transfer. decode takes an encoded value 0-1; encode clamps to 0-1 first.
double decode(double encoded);
double encode(double linear);
// The byte that encodes linear: floor(encode(linear) * 255 + 0.5).
int encodeByte(double linear);
// The linear value of each byte, as the image functions use it.
const std::array<float, 256> &decodeTable();

LinearRgb toLinear(const QColor &color);
// Clamped to the gamut channel by channel.
QColor fromLinear(const LinearRgb &linear);

OkLab linearToOkLab(const LinearRgb &linear);
LinearRgb okLabToLinear(const OkLab &lab);
OkLab toOkLab(const QColor &color);
OkLch toOkLch(const OkLab &lab);
OkLab toOkLab(const OkLch &lch);
OkLch toOkLch(const QColor &color);

// Euclidean distance in OKLab.
double deltaEOk(const OkLab &x, const OkLab &y);

// Whether lab shows as itself in 8-bit sRGB: clamping changes none of its bytes.
bool inGamut(const OkLab &lab);

// An OKLab or OKLCH colour as 8-bit sRGB. Outside the gamut it is mapped in as CSS Color 4 does
// (lightness and hue kept, chroma reduced), never wrapped around; clipped says so.
struct Mapped
{
    QColor color;
    bool clipped = false;
};
Mapped fromOkLab(const OkLab &lab);
Mapped fromOkLch(const OkLch &lch);

// WCAG 2.x relative luminance, 0-1.
double relativeLuminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05): 1 to 21, the same either way round.
double contrastRatio(const QColor &first, const QColor &second);

// The five success criteria a ratio meets, each compared on the exact ratio.
struct ContrastVerdicts
{
    bool aa = false; // normal text, 4.5
    bool aaLarge = false; // large text, 3
    bool aaa = false; // normal text, 7
    bool aaaLarge = false; // large text, 4.5
    bool nonText = false; // UI components and graphics, 3
};
ContrastVerdicts verdicts(double ratio);
// The ratio cut (not rounded) to two decimals, so that a shown 4.50 always passes AA.
double cutRatio(double ratio);
// "4.54:1"
QString ratioText(double ratio);

// The linear-light matrix (rows give the new R, G, B) for severity 0-1, interpolated between
// the paper's steps of 0.1; severity 0 and Normal give the identity. Severity is clamped to
// 0-1.
using Matrix3 = std::array<double, 9>;
Matrix3 visionMatrix(Vision vision, double severity);

// How color looks to someone with the deficiency.
QColor simulate(const QColor &color, Vision vision, double severity = 1.0);

} // namespace ColorScience
