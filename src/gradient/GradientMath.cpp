/*
 * Holds the numeric helpers of the gradient code: colour stops become a 256-entry lookup table,
 * saturation influence becomes a tone curve table, and stop lists and matrices can be compared or
 * hashed. The gradient table is built from sorted stops, mixed per channel or in OkLab. The curve
 * tables blend three transfer functions private to this code. Tables that depend on no argument
 * are built once and shared.
 */
#include "gradient/GradientMath.h"

#include "core/ColorScience.h"

#include <cmath>
#include <cstring>

namespace GradientMath {

QList<ColorStop> sortedStops(const QList<ColorStop> &stops)
{
    QList<ColorStop> sorted = stops;
    // The sort is stable, so stops at the same position keep their given order, which decides the
    // colours on either side of a hard edge.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ColorStop &a, const ColorStop &b) {
        return a.position < b.position;
    });
    return sorted;
}

QColor okLabMix(const QColor &a, const QColor &b, double f)
{
    // At the ends the input colour itself is returned, which spares it the rounding of a trip
    // through OkLab.
    if (f <= 0.0)
        return a.toRgb();
    if (f >= 1.0)
        return b.toRgb();
    const ColorScience::OkLab x = ColorScience::toOkLab(a);
    const ColorScience::OkLab y = ColorScience::toOkLab(b);
    return ColorScience::fromOkLab(
               {x.L + (y.L - x.L) * f, x.a + (y.a - x.a) * f, x.b + (y.b - x.b) * f})
        .color;
}

cv::Mat buildGradientLut(const QList<ColorStop> &stops, GradientInterpolation interpolation)
{
    cv::Mat lut(1, 256, CV_8UC3, cv::Scalar::all(0));
    // With fewer than two stops there is nothing to mix, and the table stays black.
    if (stops.size() < 2)
        return lut;

    const QList<ColorStop> sorted = sortedStops(stops);
    const int n = int(sorted.size());
    auto *out = lut.ptr<cv::Vec3b>(0);
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        int k = 0;
        int k1 = n - 1;
        for (int j = 0; j + 1 < n; ++j) {
            // The first matching segment wins. With stops at 0, 0.2 and 1, entry 51 (t = 0.2)
            // falls in the first segment with f = 1, giving the middle stop's colour.
            if (sorted[j].position <= t && t <= sorted[j + 1].position) {
                k = j;
                k1 = j + 1;
                break;
            }
        }
        QColor c;
        // Entries outside the outer stops take the nearest stop's colour: with the first stop at
        // 0.2, entries 0 to 51 are all that colour.
        if (t <= sorted.first().position) {
            c = sorted.first().color;
        } else if (t >= sorted.last().position) {
            c = sorted.last().color;
        } else {
            const double span = sorted[k1].position - sorted[k].position;
            const double f = span > 0.0 ? (t - sorted[k].position) / span : 0.0;
            const QColor &a = sorted[k].color;
            const QColor &b = sorted[k1].color;
            auto mix = [f](int x, int y) {
                // Adding 0.5 before truncating rounds to nearest: from 10 to 20 at f = 0.25 gives
                // 12.5, stored as 13.
                const double v = std::trunc(x + (y - x) * f + 0.5);
                return int(std::clamp(v, 0.0, 255.0));
            };
            if (interpolation == GradientInterpolation::OkLab)
                c = okLabMix(a, b, f);
            else
                c = QColor(mix(a.red(), b.red()), mix(a.green(), b.green()),
                           mix(a.blue(), b.blue()));
        }
        // Stored as blue, green, red, the channel order of the 8-bit images.
        out[i]
            = cv::Vec3b(uchar(std::clamp(c.blue(), 0, 255)), uchar(std::clamp(c.green(), 0, 255)),
                        uchar(std::clamp(c.red(), 0, 255)));
    }
    return lut;
}

bool isIdentityGradient(const QList<ColorStop> &stops)
{
    if (stops.size() != 2)
        return false;
    const QList<ColorStop> s = sortedStops(stops);
    const QColor &lo = s[0].color;
    const QColor &hi = s[1].color;
    // The tolerances let a near-black to near-white ramp pass: a first stop of (9, 9, 9) at 0.005
    // still counts, one of (10, 10, 10) does not.
    return std::abs(s[0].position) < 0.01 && std::abs(s[1].position - 1.0) < 0.01 && lo.red() <= 9
        && lo.green() <= 9 && lo.blue() <= 9 && hi.red() >= 246 && hi.green() >= 246
        && hi.blue() >= 246;
}

namespace {

double bt709(double a)
{
    // The linear and power pieces meet at 0.018, where both give about 0.081.
    return a < 0.018 ? 4.5 * a : 1.099 * std::pow(a, 0.45) - 0.099;
}

double pqInverse(double a)
{
    const double p = std::pow(a, 0.1593017578125);
    // At a = 1 numerator and denominator are both 19.6875, so the curve ends at 1.
    return std::pow((0.8359375 + 18.8515625 * p) / (1.0 + 18.6875 * p), 78.84375);
}

double filmic(double a)
{
    // The subtracted offset and the final factor bring the curve to about 0 at a = 0 and about 1
    // at a = 1.
    return (((0.15 * a + 0.05) * a + 0.004) / ((0.15 * a + 0.5) * a + 0.06) - 0.06666666)
        * 4.5319147;
}

} // namespace

CurveTable saturationCurveTable(double satInfluence)
{
    CurveTable table {};
    const bool aboveBt709 = static_cast<float>(satInfluence) >= 0.75f;
    for (int i = 0; i < 256; ++i) {
        const float a = static_cast<float>(i) / 255.0f;
        // Only entry 0 is this small (entry 1 is about 0.0039). It is set to exactly 0, which
        // pqInverse() would miss slightly.
        if (a < 1e-4f) {
            table[i] = 0.0f;
            continue;
        }
        const double r = bt709(a);
        double v;
        // Influence 0 gives pqInverse, 0.75 gives bt709 and 1 gives filmic, with linear blends
        // between: 0.375 is halfway in the lower half, 0.875 halfway in the upper.
        if (aboveBt709)
            v = r + (satInfluence - 0.75) * 4.0 * (filmic(a) - r);
        else {
            const double p = pqInverse(a);
            v = p + (satInfluence / 0.75) * (r - p);
        }
        table[i] = static_cast<float>(v);
    }
    return table;
}

void applySaturationCurve(cv::Mat &values, double satInfluence)
{
    // Anything but 32-bit float data is left unchanged.
    if (values.empty() || values.depth() != CV_32F)
        return;
    const CurveTable table = saturationCurveTable(satInfluence);
    const auto apply = [&table](float *p, size_t count) {
        for (size_t i = 0; i < count; ++i)
            p[i] = table[curveIndex(p[i])];
    };
    const size_t rowCount = size_t(values.cols) * values.channels();
    // Without padding between rows, the matrix is handled as one long run.
    if (values.isContinuous()) {
        apply(values.ptr<float>(0), rowCount * values.rows);
        return;
    }
    for (int y = 0; y < values.rows; ++y)
        apply(values.ptr<float>(y), rowCount);
}

const CurveTable &bt709Table()
{
    // Built on the first call; the initialisation of a local static is thread-safe, and the
    // reference stays valid afterwards.
    static const CurveTable table = [] {
        CurveTable t {};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<float>(bt709(static_cast<float>(i) / 255.0f));
        return t;
    }();
    return table;
}

bool sameStops(const QList<ColorStop> &a, const QList<ColorStop> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const double pa = a[i].position;
        const double pb = b[i].position;
        // The tolerance is relative: at 0.5 a difference of 1e-13 passes, while 0 equals only 0.
        // The negated test also makes a NaN position count as different.
        if (!(std::abs(pa - pb) * 1e12 <= std::min(std::abs(pa), std::abs(pb))))
            return false;
        if (a[i].color.rgba() != b[i].color.rgba() || a[i].endpoint != b[i].endpoint)
            return false;
    }
    return true;
}

SaturationDivTable::SaturationDivTable()
    : v()
{
    v[0] = 0;
    // Fixed point with 12 fractional bits: entry 255 is 4096 and entry 128 is 8160. Entry 0 is set
    // apart to avoid dividing by zero.
    for (int i = 1; i < 256; ++i)
        v[i] = cv::saturate_cast<int>((255 << 12) / (1.0 * i));
}

const SaturationDivTable &saturationDivTable()
{
    static const SaturationDivTable table;
    return table;
}

quint64 contentHash(const cv::Mat &m)
{
    // Four independent multiply-xor lanes keep the loop memory-bound.
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    quint64 h[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                    0x082EFA98EC4E6C89ull};
    const size_t rowBytes = m.cols * m.elemSize();
    const int rows = m.isContinuous() ? 1 : m.rows;
    const size_t bytes = m.isContinuous() ? rowBytes * m.rows : rowBytes;
    for (int y = 0; y < rows; ++y) {
        const uchar *p = m.ptr(y);
        size_t i = 0;
        for (; i + 32 <= bytes; i += 32) {
            quint64 w[4];
            std::memcpy(w, p + i, 32);
            for (int l = 0; l < 4; ++l)
                h[l] = (h[l] ^ w[l]) * kMul;
        }
        quint64 tail = 0;
        // Up to 31 bytes remain, taken in zero-padded groups of 8. A 45-byte run leaves 13: the
        // first 8 go into lane 0, the last 5 into lane 1.
        std::memcpy(&tail, p + i, std::min<size_t>(8, bytes - i));
        h[0] = (h[0] ^ tail) * kMul;
        for (i += 8; i < bytes; i += 8) {
            tail = 0;
            std::memcpy(&tail, p + i, std::min<size_t>(8, bytes - i));
            h[1] = (h[1] ^ tail) * kMul;
        }
        // Mixing in the row index ties the hash to the row count even where rows add no other
        // difference.
        h[2] = (h[2] ^ quint64(y)) * kMul;
    }
    quint64 r = h[0];
    // Folds the lanes into one value; the shifts carry high bits down, where multiplication alone
    // would not bring them.
    for (int l = 1; l < 4; ++l)
        r = (r ^ (h[l] >> 29) ^ h[l]) * kMul;
    return r ^ (r >> 32);
}

} // namespace GradientMath
