#pragma once

#include "gradient/GradientMath.h"

#include <opencv2/core/hal/intrin.hpp>

// Four-pixel versions of the blend maths on the image library's portable 128-bit vectors. Each
// lane performs exactly the single-precision operations of the scalar functions in GradientMath,
// in the same order, so results are bit-identical; only the number of instructions changes.
namespace GradientBatch {

using F4 = cv::v_float32x4;
using I4 = cv::v_int32x4;

inline F4 splat(float v)
{
    return cv::v_setall_f32(v);
}

inline F4 load(const float *lanes)
{
    return cv::v_load(lanes);
}

// Same operand choice as std::min / std::max, also for signed zeros and NaN.
inline F4 vmin(const F4 &a, const F4 &b)
{
    return cv::v_select(b < a, b, a);
}
inline F4 vmax(const F4 &a, const F4 &b)
{
    return cv::v_select(a < b, b, a);
}

inline F4 unit4(const uchar *bytes)
{
    const float lanes[4] = {GradientMath::unit(bytes[0]), GradientMath::unit(bytes[1]),
                            GradientMath::unit(bytes[2]), GradientMath::unit(bytes[3])};
    return load(lanes);
}

inline F4 lum4(const F4 &r, const F4 &g, const F4 &b)
{
    return splat(0.299f) * r + splat(0.587f) * g + splat(0.114f) * b;
}

inline void clipColor4(F4 &r, F4 &g, F4 &b)
{
    const F4 l = lum4(r, g, b);
    const F4 n = vmin(r, vmin(g, b));
    const F4 x = vmax(r, vmax(g, b));
    const F4 low = (n < splat(0.0f)) & ((l - n) > splat(1e-6f));
    if (cv::v_check_any(low)) {
        const F4 d = l - n;
        r = cv::v_select(low, l + (r - l) * l / d, r);
        g = cv::v_select(low, l + (g - l) * l / d, g);
        b = cv::v_select(low, l + (b - l) * l / d, b);
    }
    const F4 high = (x > splat(1.0f)) & ((x - l) > splat(1e-6f));
    if (cv::v_check_any(high)) {
        const F4 d = x - l;
        const F4 k = splat(1.0f) - l;
        r = cv::v_select(high, l + (r - l) * k / d, r);
        g = cv::v_select(high, l + (g - l) * k / d, g);
        b = cv::v_select(high, l + (b - l) * k / d, b);
    }
}

inline void setLum4(F4 &r, F4 &g, F4 &b, const F4 &l)
{
    const F4 d = l - lum4(r, g, b);
    r = r + d;
    g = g + d;
    b = b + d;
    clipColor4(r, g, b);
}

// Round half to even (the conversion of a float matrix to 8 bits), saturated to 0..255.
inline I4 scaledInt(const F4 &v)
{
    const I4 i = cv::v_round(v * splat(255.0f));
    return cv::v_max(cv::v_min(i, cv::v_setall_s32(255)), cv::v_setall_s32(0));
}

// Values that are whole bytes held as floats (0, 1, ... 255), so that a chain of stages can
// quantise to bytes between steps without leaving the registers.

inline F4 bytesOf(const uchar *bytes)
{
    const float lanes[4] = {float(bytes[0]), float(bytes[1]), float(bytes[2]), float(bytes[3])};
    return load(lanes);
}

// byte / 255 in single precision, as GradientMath::unit.
inline F4 unitOf(const F4 &wholeBytes)
{
    return wholeBytes / splat(255.0f);
}

// clamp(truncate(x), 0, 255) with NaN -> 0, kept as whole floats.
inline F4 truncated(F4 x)
{
    const F4 zero = splat(0.0f);
    x = cv::v_select(x > zero, x, zero);
    x = cv::v_select(x >= splat(255.0f), splat(255.0f), x);
    return cv::v_cvt_f32(cv::v_trunc(x));
}

// GradientMath::toByte, kept as whole floats.
inline F4 toByteOf(const F4 &v)
{
    return truncated(v * splat(255.0f) + splat(0.5f));
}

// GradientMath::scaledByte, kept as whole floats.
inline F4 scaledByteOf(const F4 &v)
{
    return cv::v_cvt_f32(scaledInt(v));
}

} // namespace GradientBatch
