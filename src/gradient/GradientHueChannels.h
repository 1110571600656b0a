#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientBatch.h"
#include "gradient/GradientRenderCache.h"

#include <QList>

#include <opencv2/core.hpp>

#include <array>

// The eight hue channels' mix on the grey base, per pixel: the setup made once per render, the
// single-pixel form and the four-pixel form the fused render pass inlines.
namespace GradientKernels {

constexpr int kChannels = 8;

bool isUsableMask(const cv::Mat &mask, const cv::Size &size);

// The per-channel setup of the hue-channel mix, shared by the whole-image operation and the
// fused render pass.
struct SelectiveSetup
{
    std::array<std::array<float, 256>, kChannels> weight {}; // by 8-bit saturation
    std::array<const cv::Vec3b *, kChannels> lut {}; // null: identity (stays grey)
    std::array<cv::Mat, kChannels> lutStore;
    std::array<const cv::Mat *, kChannels> mask {}; // usable masks only
    bool anyMask = false;
    float blend = 1.0f;
    // Hues between two grey-keeping channels, where the mix leaves grey as it is.
    bool greyOnlySectors = false;
    std::array<bool, 180> greyOnlyHue {};
};

// Lower and upper hue channel of each 8-bit hue and the position between their centres.
struct HueSplit
{
    int lower[180];
    int upper[180];
    float m[180];
    HueSplit();
};

const HueSplit &hueSplit();

// Weight curves (one per distinct influence within the call), channel tables (reused from the
// cache while a channel's stops and the interpolation are unchanged; the cache then remembers the
// current stops), usable masks (others are skipped with a warning) and grey-keeping hue sectors.
void prepareSelective(SelectiveSetup &setup, double satInfluence,
                      const QList<double> &channelSatInfluence,
                      const QList<QList<ColorStop>> &channelStops, const QList<cv::Mat> &masks,
                      const cv::Size &size, double channelBlend,
                      GradientInterpolation interpolation, GradientRenderCache *cache);

// The hue channels on the grey base, B, G, R.
void selectiveRows(const SelectiveSetup &setup, const cv::Mat &grey, const cv::Mat &hsv,
                   cv::Mat &out, const cv::Range &rows);

// Hue-channel mix of one pixel on its grey base; writes B, G, R.
void selectivePixel(const SelectiveSetup &s, const HueSplit &hs, int g, int h8, int s8,
                    const uchar *const *maskRows, int x, uchar *out);

inline void selectiveMaskRows(const SelectiveSetup &s, int y, const uchar **rows)
{
    for (int j = 0; j < kChannels; ++j)
        rows[j] = s.mask[j] ? s.mask[j]->ptr<uchar>(y) : nullptr;
}

// selectivePixel on four neighbouring pixels (x .. x+3): B, G and R as whole-byte floats.
inline void selectiveQuad(const SelectiveSetup &s, const HueSplit &hs, const uchar *grey,
                          const uchar *hsv, const uchar *const *maskRows, int x,
                          GradientBatch::F4 *l)
{
    using namespace GradientBatch;
    using GradientMath::unit;
    if (s.greyOnlySectors) {
        bool allGrey = true;
        for (int k = 0; k < 4 && allGrey; ++k)
            allGrey = s.greyOnlyHue[std::min<int>(hsv[3 * (x + k)], 179)];
        if (allGrey) {
            l[0] = l[1] = l[2] = bytesOf(grey + x);
            return;
        }
    }
    float m[4], we[4], wf[4], base[4], me[4] = {1.0f, 1.0f, 1.0f, 1.0f},
                                       mf[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ve[3][4], vf[3][4];
    float greyOnly[4];
    bool anyGreyOnly = false;
    for (int k = 0; k < 4; ++k) {
        const int g = grey[x + k];
        const int h8 = std::min<int>(hsv[3 * (x + k)], 179);
        const int s8 = hsv[3 * (x + k) + 1];
        const int e = hs.lower[h8];
        const int f = hs.upper[h8];
        const cv::Vec3b *le = s.lut[e];
        const cv::Vec3b *lf = s.lut[f];
        const bool keepsGrey = !le && !lf && s.blend <= 1.0f;
        greyOnly[k] = keepsGrey ? 1.0f : 0.0f;
        anyGreyOnly = anyGreyOnly || keepsGrey;
        m[k] = hs.m[h8];
        we[k] = s.weight[e][s8];
        wf[k] = s.weight[f][s8];
        base[k] = unit(g);
        if (s.anyMask) {
            if (maskRows[e])
                me[k] = unit(maskRows[e][x + k]);
            if (maskRows[f])
                mf[k] = unit(maskRows[f][x + k]);
        }
        for (int c = 0; c < 3; ++c) {
            ve[c][k] = le ? unit(le[g][c]) : base[k];
            vf[c][k] = lf ? unit(lf[g][c]) : base[k];
        }
    }
    const F4 vm = load(m);
    const F4 a = (splat(1.0f) - vm) * load(we);
    const F4 b = vm * load(wf);
    const F4 t = a + b;
    const F4 unclaimed = t < splat(0.001f);
    const F4 u = splat(s.blend) * vmin(splat(1.0f), t);
    const F4 ge = u * load(me) * (a / t);
    const F4 gf = u * load(mf) * (b / t);
    const F4 g0 = vmax(splat(0.0f), splat(1.0f) - ge - gf);
    const F4 vbase = load(base);
    for (int c = 0; c < 3; ++c) {
        const F4 acc = ge * load(ve[c]) + g0 * vbase + gf * load(vf[c]);
        l[c] = scaledByteOf(cv::v_select(unclaimed, vbase, acc));
    }
    if (anyGreyOnly) {
        // Exactly the grey byte, as the single-pixel form gives it.
        const F4 keep = load(greyOnly) > splat(0.0f);
        const F4 g = bytesOf(grey + x);
        for (int c = 0; c < 3; ++c)
            l[c] = cv::v_select(keep, g, l[c]);
    }
}

} // namespace GradientKernels
