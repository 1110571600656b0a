/*
 * Tints a grey image by hue: each pixel's hue picks two neighbouring channels, its saturation sets
 * how strongly they claim the pixel, and their gradient tables, indexed by the grey value, supply
 * the colours. prepareSelective fills a SelectiveSetup once per render, and selectiveRows then
 * only reads it, so separate row ranges can share one setup. Whatever share the channels do not
 * claim stays grey.
 */
#include "gradient/GradientHueChannels.h"

#include "gradient/GradientMath.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <map>

using namespace GradientMath;

namespace GradientKernels {

bool isUsableMask(const cv::Mat &mask, const cv::Size &size)
{
    return !mask.empty() && mask.type() == CV_8UC1 && mask.size() == size;
}

// Channel centres lie 45 degrees apart and an 8-bit hue step is 2 degrees. Hue byte 50 is 100
// degrees: lower channel 2 (centre 90), upper 3, position 10 / 45 = 0.22. Byte 170 is 340 degrees:
// lower channel 7 (centre 315), and the upper one wraps round to 0 at position 25 / 45 = 0.56.
HueSplit::HueSplit()
{
    for (int h8 = 0; h8 < 180; ++h8) {
        float hue = std::fmod(static_cast<float>(h8) * 2.0f, 360.0f);
        if (hue < 0.0f)
            hue += 360.0f;
        const int e = static_cast<int>(std::floor(hue / 45.0f)) % kChannels;
        float offset = std::fmod(hue - static_cast<float>(e) * 45.0f + 360.0f, 360.0f);
        if (offset > 180.0f)
            offset = 360.0f - offset;
        lower[h8] = e;
        upper[h8] = (e + 1) % kChannels;
        m[h8] = std::clamp(offset / 45.0f, 0.0f, 1.0f);
    }
}

const HueSplit &hueSplit()
{
    static const HueSplit split;
    return split;
}

namespace {

// Weight curves: one per distinct influence (rounded to thousandths) within one call.
void prepareWeights(SelectiveSetup &setup, double satInfluence,
                    const QList<double> &channelSatInfluence)
{
    std::map<long long, CurveTable> curves;
    for (int j = 0; j < kChannels; ++j) {
        // The per-channel list counts only when it has exactly eight entries; otherwise every
        // channel takes the common influence.
        const double s
            = channelSatInfluence.size() == kChannels ? channelSatInfluence[j] : satInfluence;
        // Influences 0.5 and 0.5004 both give key 500 and share one table, built from whichever
        // came first.
        const long long key = static_cast<long long>(std::trunc(s * 1000.0 + 0.5));
        auto it = curves.find(key);
        if (it == curves.end())
            it = curves.emplace(key, saturationCurveTable(s)).first;
        for (int v = 0; v < 256; ++v)
            setup.weight[j][v] = it->second[curveIndex(unit(v))];
    }
}

// Channel look-up tables, reused from the cache while a channel's stops and the interpolation
// are unchanged.
void prepareLuts(SelectiveSetup &setup, const QList<QList<ColorStop>> &channelStops,
                 GradientInterpolation interpolation, GradientRenderCache *cache)
{
    // A changed interpolation invalidates the tables of all channels at once, whatever their
    // stops.
    const bool cachedLists = cache && cache->channelStops.size() == kChannels
        && cache->channelInterpolation == interpolation;
    for (int j = 0; j < kChannels; ++j) {
        if (isIdentityGradient(channelStops[j])) {
            setup.lut[j] = nullptr;
            continue;
        }
        cv::Mat lut;
        if (cachedLists && sameStops(cache->channelStops[j], channelStops[j])
            && !cache->channelLuts[j].empty())
            lut = cache->channelLuts[j];
        else
            lut = buildGradientLut(channelStops[j], interpolation);
        if (cache)
            cache->channelLuts[j] = lut;
        // The setup keeps its own reference to the table, so the raw pointer below stays valid
        // even if the cache later replaces its entry.
        setup.lutStore[j] = lut;
        setup.lut[j] = lut.ptr<cv::Vec3b>(0);
    }
    // Stored only after the loop, which still has to compare against the previous stops.
    if (cache) {
        cache->channelStops = channelStops;
        cache->channelInterpolation = interpolation;
    }
}

void prepareMasks(SelectiveSetup &setup, const QList<cv::Mat> &masks, const cv::Size &size)
{
    setup.anyMask = false;
    setup.mask.fill(nullptr);
    // Entry 0 is not a hue channel's mask; channel j uses entry j + 1. A list with fewer than nine
    // entries therefore means no masks at all.
    if (masks.size() <= kChannels)
        return;
    for (int j = 0; j < kChannels; ++j) {
        const cv::Mat &m = masks[j + 1];
        if (m.empty())
            continue;
        if (!isUsableMask(m, size)) {
            qWarning("GradientMapper: hue channel mask %d dimensions (%dx%d) don't match image "
                     "(%dx%d), skipping",
                     j + 1, m.cols, m.rows, size.width, size.height);
            continue;
        }
        // Points into the caller's list, which has to outlive the setup.
        setup.mask[j] = &m;
        setup.anyMask = true;
    }
}

// Call after prepareLuts and once the blend is set.
void prepareGreySectors(SelectiveSetup &setup, const HueSplit &hs)
{
    setup.greyOnlySectors = false;
    for (int h8 = 0; h8 < 180; ++h8) {
        // A blend above 1 breaks the shortcut: at 1.5 with full weights the shares sum to 1.5 and
        // the grey share is clamped to 0, so even grey mixed with grey comes out brighter.
        const bool grey
            = setup.blend <= 1.0f && !setup.lut[hs.lower[h8]] && !setup.lut[hs.upper[h8]];
        setup.greyOnlyHue[h8] = grey;
        setup.greyOnlySectors = setup.greyOnlySectors || grey;
    }
}

} // namespace

void selectivePixel(const SelectiveSetup &s, const HueSplit &hs, int g, int h8, int s8,
                    const uchar *const *maskRows, int x, uchar *out)
{
    if (h8 > 179) // not produced by the 8-bit conversion; keeps the tables in bounds
        h8 = 179;
    const int e = hs.lower[h8];
    const int f = hs.upper[h8];
    const cv::Vec3b *le = s.lut[e];
    const cv::Vec3b *lf = s.lut[f];
    if (!le && !lf && s.blend <= 1.0f) {
        // Both neighbours keep grey, and with weights summing to at most one the mix of grey
        // with itself is within a few ulp of it: far too little to change the rounded byte.
        out[0] = out[1] = out[2] = static_cast<uchar>(g);
        return;
    }
    const float m = hs.m[h8];
    const float a = (1.0f - m) * s.weight[e][s8];
    const float b = m * s.weight[f][s8];
    const float t = a + b;
    const float base = unit(g);
    // Also keeps the divisions by t below away from zero.
    if (t < 0.001f) {
        out[0] = out[1] = out[2] = scaledByte(base);
        return;
    }
    // With m = 0.25, weights 0.8 and 0.4 and blend 1: a = 0.6, b = 0.1, t = 0.7, so the shares are
    // 0.6 and 0.1 and grey keeps 0.3. If the lower channel's mask is 0 here, its 0.6 goes back to
    // grey, which then has 0.9.
    const float u = s.blend * std::min(1.0f, t);
    float me = 1.0f, mf = 1.0f;
    if (s.anyMask) {
        if (maskRows[e])
            me = unit(maskRows[e][x]);
        if (maskRows[f])
            mf = unit(maskRows[f][x]);
    }
    const float ge = u * me * (a / t);
    const float gf = u * mf * (b / t);
    const float g0 = std::max(0.0f, 1.0f - ge - gf);
    for (int c = 0; c < 3; ++c) {
        const float ve = le ? unit(le[g][c]) : base;
        const float vf = lf ? unit(lf[g][c]) : base;
        out[c] = scaledByte(ge * ve + g0 * base + gf * vf);
    }
}

void prepareSelective(SelectiveSetup &setup, double satInfluence,
                      const QList<double> &channelSatInfluence,
                      const QList<QList<ColorStop>> &channelStops, const QList<cv::Mat> &masks,
                      const cv::Size &size, double channelBlend,
                      GradientInterpolation interpolation, GradientRenderCache *cache)
{
    // Set first because prepareGreySectors reads it, along with the tables from prepareLuts.
    setup.blend = static_cast<float>(channelBlend);
    prepareWeights(setup, satInfluence, channelSatInfluence);
    prepareLuts(setup, channelStops, interpolation, cache);
    prepareGreySectors(setup, hueSplit());
    prepareMasks(setup, masks, size);
}

void selectiveRows(const SelectiveSetup &setup, const cv::Mat &grey, const cv::Mat &hsv,
                   cv::Mat &out, const cv::Range &rows)
{
    const uchar *maskRows[kChannels];
    const HueSplit &hs = hueSplit();
    for (int y = rows.start; y < rows.end; ++y) {
        const uchar *pg = grey.ptr<uchar>(y);
        const uchar *ph = hsv.ptr<uchar>(y);
        uchar *po = out.ptr<uchar>(y);
        // Mask row pointers are fetched once per row; a null entry leaves that channel at full
        // strength.
        selectiveMaskRows(setup, y, maskRows);
        for (int x = 0; x < grey.cols; ++x, ph += 3, po += 3)
            selectivePixel(setup, hs, pg[x], ph[0], ph[1], maskRows, x, po);
    }
}

} // namespace GradientKernels
