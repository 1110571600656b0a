#pragma once

#include "gradient/GradientMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four-pixel versions of the blend maths. Each lane performs exactly the single-precision
// operations of the scalar functions in GradientMath, in the same order, so results are
// bit-identical; only the number of instructions changes.
namespace GradientBatch {

typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

inline F4 splat(float v)
{
    return F4 {v, v, v, v};
}

// Same operand choice as std::min / std::max.
inline F4 vmin(F4 a, F4 b)
{
    return (b < a) ? b : a;
}
inline F4 vmax(F4 a, F4 b)
{
    return (a < b) ? b : a;
}

inline F4 unit4(const uchar *bytes)
{
    return F4 {GradientMath::unit(bytes[0]), GradientMath::unit(bytes[1]),
               GradientMath::unit(bytes[2]), GradientMath::unit(bytes[3])};
}

inline F4 lum4(F4 r, F4 g, F4 b)
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

inline void clipColor4(F4 &r, F4 &g, F4 &b)
{
    const F4 l = lum4(r, g, b);
    const F4 n = vmin(r, vmin(g, b));
    const F4 x = vmax(r, vmax(g, b));
    const I4 low = (n < 0.0f) & ((l - n) > 1e-6f);
    if (low[0] | low[1] | low[2] | low[3]) {
        const F4 d = l - n;
        r = low ? l + (r - l) * l / d : r;
        g = low ? l + (g - l) * l / d : g;
        b = low ? l + (b - l) * l / d : b;
    }
    const I4 high = (x > 1.0f) & ((x - l) > 1e-6f);
    if (high[0] | high[1] | high[2] | high[3]) {
        const F4 d = x - l;
        const F4 k = 1.0f - l;
        r = high ? l + (r - l) * k / d : r;
        g = high ? l + (g - l) * k / d : g;
        b = high ? l + (b - l) * k / d : b;
    }
}

inline void setLum4(F4 &r, F4 &g, F4 &b, F4 l)
{
    const F4 d = l - lum4(r, g, b);
    r += d;
    g += d;
    b += d;
    clipColor4(r, g, b);
}

// clamp(truncate(x), 0, 255) with NaN -> 0, as GradientMath::curveIndex does after its scaling.
inline void storeTruncated(F4 x, uchar *out)
{
    x = (x > 0.0f) ? x : splat(0.0f);
    x = (x >= 255.0f) ? splat(255.0f) : x;
    const I4 i = __builtin_convertvector(x, I4);
    out[0] = uchar(i[0]);
    out[1] = uchar(i[1]);
    out[2] = uchar(i[2]);
    out[3] = uchar(i[3]);
}

// GradientMath::toByte on four values.
inline void storeByte(F4 v, uchar *out)
{
    storeTruncated(v * 255.0f + 0.5f, out);
}

// GradientMath::scaledByte on four values: round half to even, saturated.
inline void storeScaledByte(F4 v, uchar *out)
{
    const F4 x = v * 255.0f;
#if defined(__SSE2__)
    __m128i i = _mm_cvtps_epi32(reinterpret_cast<__m128>(x));
    alignas(16) int lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), i);
    for (int k = 0; k < 4; ++k)
        out[k] = cv::saturate_cast<uchar>(lanes[k]);
#else
    for (int k = 0; k < 4; ++k)
        out[k] = cv::saturate_cast<uchar>(x[k]);
#endif
}

} // namespace GradientBatch
