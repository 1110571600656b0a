#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

// Colour maths shared by the gradient engine's whole-image operations and its fused render
// pass. Everything here is pure and thread-safe.
namespace GradientMath {

using CurveTable = std::array<float, 256>;

// Ascending by position; stops at equal positions keep their relative order.
QList<ColorStop> sortedStops(const QList<ColorStop> &stops);

// 1x256 CV_8UC3 table (B, G, R); entry i is the gradient's colour at i / 255.
// All black with fewer than two stops.
cv::Mat buildGradientLut(const QList<ColorStop> &stops,
                         GradientInterpolation interpolation = GradientInterpolation::Rgb);

// The colour at fraction f (0..1) of the way from a to b, mixed in OKLab and brought back into
// the sRGB gamut; f = 0 and f = 1 give a and b exactly.
QColor okLabMix(const QColor &a, const QColor &b, double f);

// True when the gradient is black-to-white within tolerances and so maps grey onto itself.
bool isIdentityGradient(const QList<ColorStop> &stops);

// The 256-entry saturation weight curve for a saturation influence: PQ at 0, BT.709 at 0.75,
// filmic at 1.
CurveTable saturationCurveTable(double satInfluence);

// Replaces every element (0..1) of a CV_32F matrix by its curve value, in place.
void applySaturationCurve(cv::Mat &values, double satInfluence);

// The BT.709 transfer curve as a 256-entry table, built once per process.
const CurveTable &bt709Table();

// Stop lists that produce the same look-up table for caching purposes: same length, and pairwise
// positions equal within a relative 1e-12, colours and endpoint flags equal.
bool sameStops(const QList<ColorStop> &a, const QList<ColorStop> &b);

// Curve index of a value 0..1: clamp(truncate(v * 255 + 0.5), 0, 255).
inline int curveIndex(float v)
{
    const float x = v * 255.0f + 0.5f;
    if (!(x > 0.0f))
        return 0;
    if (x >= 255.0f)
        return 255;
    return static_cast<int>(x);
}

// Byte -> 0..1 as byte / 255 in single precision, without a division per pixel.
struct UnitTable
{
    float v[256];
    constexpr UnitTable()
        : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = static_cast<float>(i) / 255.0f;
    }
};
inline constexpr UnitTable kUnit {};
inline float unit(int byte)
{
    return kUnit.v[byte];
}

// 0..1 -> byte as clamp(truncate(v * 255 + 0.5), 0, 255), the rounding of the blend passes.
inline uchar toByte(float v)
{
    return static_cast<uchar>(curveIndex(v));
}

// 0..1 -> byte as a conversion of a float matrix to 8 bits with scale 255 does it
// (round half to even, saturated).
inline uchar scaledByte(float v)
{
    return cv::saturate_cast<uchar>(v * 255.0f);
}

inline float lum(float r, float g, float b)
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// Pulls an out-of-gamut colour back towards its luminosity; L, min and max are taken once
// before any change.
inline void clipColor(float &r, float &g, float &b)
{
    const float l = lum(r, g, b);
    const float n = std::min(r, std::min(g, b));
    const float x = std::max(r, std::max(g, b));
    if (n < 0.0f && l - n > 1e-6f) {
        const float d = l - n;
        r = l + (r - l) * l / d;
        g = l + (g - l) * l / d;
        b = l + (b - l) * l / d;
    }
    if (x > 1.0f && x - l > 1e-6f) {
        const float d = x - l;
        const float k = 1.0f - l;
        r = l + (r - l) * k / d;
        g = l + (g - l) * k / d;
        b = l + (b - l) * k / d;
    }
}

// SetLum(c, l): c shifted to luminosity l, then clipped.
inline void setLum(float &r, float &g, float &b, float l)
{
    const float d = l - lum(r, g, b);
    r += d;
    g += d;
    b += d;
    clipColor(r, g, b);
}

// SetLum on bytes, returning bytes in B, G, R order.
inline void setLumBytes(const uchar *bgr, float l, uchar *out)
{
    float r = unit(bgr[2]), g = unit(bgr[1]), b = unit(bgr[0]);
    setLum(r, g, b, l);
    out[0] = toByte(b);
    out[1] = toByte(g);
    out[2] = toByte(r);
}

inline float lumBytes(const uchar *bgr)
{
    return lum(unit(bgr[2]), unit(bgr[1]), unit(bgr[0]));
}

// The image library's own 8-bit BGR -> grey conversion (fixed point, 15 fractional bits).
inline uchar greyOf(const uchar *bgr)
{
    return static_cast<uchar>((bgr[0] * 3735 + bgr[1] * 19235 + bgr[2] * 9798 + (1 << 14)) >> 15);
}

// The S channel of the image library's 8-bit BGR -> HSV conversion.
struct SaturationDivTable
{
    int v[256];
    SaturationDivTable();
};
const SaturationDivTable &saturationDivTable();
inline uchar hsvSaturationOf(const uchar *bgr, const int *sdiv)
{
    const int mx = std::max<int>(bgr[0], std::max<int>(bgr[1], bgr[2]));
    const int mn = std::min<int>(bgr[0], std::min<int>(bgr[1], bgr[2]));
    return static_cast<uchar>(((mx - mn) * sdiv[mx] + (1 << 11)) >> 12);
}

// 64-bit fingerprint of a matrix's pixel bytes (not of its padding).
quint64 contentHash(const cv::Mat &m);

} // namespace GradientMath
