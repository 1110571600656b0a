/*
 * Converts several colour models to 8-bit sRGB and sRGB back to HSB. Each conversion to sRGB works
 * in fractions and ends in fromRgb(), where channel() clamps and rounds, so out-of-range or
 * non-finite input still gives a valid colour.
 */
#include "core/SwatchColor.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and both infinities become 0; std::clamp alone would let NaN through to the rounding.
double clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

int SwatchColor::channel(double fraction)
{
    // Halves round up: 0.5 * 255 = 127.5 gives 128.
    return int(std::lround(clamp01(fraction) * 255.0));
}

QColor SwatchColor::fromRgb(double red, double green, double blue)
{
    return QColor(channel(red), channel(green), channel(blue));
}

QColor SwatchColor::fromGray(double lightness)
{
    return fromRgb(lightness, lightness, lightness);
}

QColor SwatchColor::fromCmyk(double cyan, double magenta, double yellow, double black)
{
    // Black scales down what the other inks leave: cyan 1 with black 0.5 gives 0, 0.5, 0.5, hence
    // 0, 128, 128.
    const double white = 1 - clamp01(black);
    return fromRgb((1 - clamp01(cyan)) * white, (1 - clamp01(magenta)) * white,
                   (1 - clamp01(yellow)) * white);
}

QColor SwatchColor::fromLab(double lightness, double a, double b)
{
    const double L = lightness * 100.0;
    const double fy = (L + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    const auto finv = [](double t) {
        // The cube and the straight line meet at 6/29, where both give 216/24389, so dark colours
        // show no jump.
        return t > 6.0 / 29 ? t * t * t : 3 * 36.0 / 841 * (t - 4.0 / 29);
    };
    // Scaled by the D50 white point: lightness 1 with a and b 0 makes all three finv() results 1.
    const double x = 0.9642 * finv(fx), y = finv(fy), z = 0.8251 * finv(fz);
    // Bradford-adapted D50 XYZ to linear sRGB.
    const double lin[3]
        = {3.1339 * x - 1.6169 * y - 0.4906 * z, -0.9788 * x + 1.9161 * y + 0.0335 * z,
           0.0719 * x - 0.2290 * y + 1.4052 * z};
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        // Clamped before the power, as a negative base with a fractional exponent would give NaN.
        const double c = clamp01(lin[i]);
        rgb[i] = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    }
    return fromRgb(rgb[0], rgb[1], rgb[2]);
}

QColor SwatchColor::fromHsb(double hue, double saturation, double brightness)
{
    const double s = clamp01(saturation), v = clamp01(brightness);
    // fmod keeps the sign, so a hue of -0.25 stays -0.25 here and becomes 0.75 below.
    double h = std::isfinite(hue) ? std::fmod(hue, 1.0) : 0.0;
    if (h < 0)
        h += 1.0;
    const double sector = h * 6.0;
    // A tiny negative hue can round to exactly 1 after the addition, making sector 6; the cap
    // keeps it in the last sector, with f at 1, which still gives red.
    const int i = std::min(int(sector), 5);
    const double f = sector - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return fromRgb(v, t, p);
    case 1:
        return fromRgb(q, v, p);
    case 2:
        return fromRgb(p, v, t);
    case 3:
        return fromRgb(p, q, v);
    case 4:
        return fromRgb(t, p, v);
    default:
        return fromRgb(v, p, q);
    }
}

SwatchColor::Hsb SwatchColor::toHsb(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const double r = rgb.red() / 255.0, g = rgb.green() / 255.0, b = rgb.blue() / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    Hsb out;
    out.brightness = max;
    out.saturation = max > 0 ? delta / max : 0.0;
    // Greys skip this and keep hue 0, which also avoids dividing by zero.
    if (delta > 0) {
        double h = max == r ? (g - b) / delta
            : max == g      ? 2.0 + (b - r) / delta
                            : 4.0 + (r - g) / delta;
        h /= 6.0;
        // Reds leaning to blue come out negative: 1, 0, 0.5 gives -0.5 / 6, about -0.083, which
        // wraps to 0.917.
        if (h < 0)
            h += 1.0;
        out.hue = h;
    }
    return out;
}
