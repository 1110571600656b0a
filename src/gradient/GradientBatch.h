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

// Values that are whole bytes held as floats (0, 1, ... 255), so that a chain of stages can
// quantise to bytes between steps without leaving the registers.

inline F4 bytesOf(const uchar *bytes)
{
    return F4 {float(bytes[0]), float(bytes[1]), float(bytes[2]), float(bytes[3])};
}

// byte / 255 in single precision, as GradientMath::unit.
inline F4 unitOf(F4 wholeBytes)
{
    return wholeBytes / 255.0f;
}

// clamp(truncate(x), 0, 255) with NaN -> 0, kept as whole floats.
inline F4 truncated(F4 x)
{
    x = (x > 0.0f) ? x : splat(0.0f);
    x = (x >= 255.0f) ? splat(255.0f) : x;
    return __builtin_convertvector(__builtin_convertvector(x, I4), F4);
}

// GradientMath::toByte, kept as whole floats.
inline F4 toByteOf(F4 v)
{
    return truncated(v * 255.0f + 0.5f);
}

// GradientMath::scaledByte (round half to even, saturated), kept as whole floats.
inline F4 scaledByteOf(F4 v)
{
    const F4 x = v * 255.0f;
#if defined(__SSE2__)
    I4 i = reinterpret_cast<I4>(_mm_cvtps_epi32(reinterpret_cast<__m128>(x)));
#else
    I4 i {cvRound(x[0]), cvRound(x[1]), cvRound(x[2]), cvRound(x[3])};
#endif
    i = (i < 0) ? I4 {0, 0, 0, 0} : i;
    i = (i > 255) ? I4 {255, 255, 255, 255} : i;
    return __builtin_convertvector(i, F4);
}

} // namespace GradientBatch
