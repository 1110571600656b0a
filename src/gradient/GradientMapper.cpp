#include "gradient/GradientMapper.h"

#include "gradient/GradientBatch.h"
#include "gradient/GradientMath.h"
#include "photo/ImageCache.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cmath>
#include <map>

using namespace GradientMath;

namespace {

constexpr int kChannels = 8;
constexpr qint64 kPreviewPixelThreshold = 2000000;
constexpr double kPreviewLongSide = 1500.0;

// Brings an image to 8-bit BGR (grey and BGRA inputs are accepted); false for anything else.
bool toBgr8(const cv::Mat &in, cv::Mat &out)
{
    if (in.empty())
        return false;
    cv::Mat m = in;
    if (m.depth() != CV_8U)
        m.convertTo(m, CV_8U);
    switch (m.channels()) {
    case 3:
        out = m;
        return true;
    case 1:
        cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
        return true;
    case 4:
        cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
        return true;
    default:
        return false;
    }
}

bool isUsableMask(const cv::Mat &mask, const cv::Size &size)
{
    return !mask.empty() && mask.type() == CV_8UC1 && mask.size() == size;
}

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

// Weight curves: one per distinct influence (rounded to thousandths) within one call.
void prepareWeights(SelectiveSetup &setup, double satInfluence,
                    const QList<double> &channelSatInfluence)
{
    std::map<long long, CurveTable> curves;
    for (int j = 0; j < kChannels; ++j) {
        const double s
            = channelSatInfluence.size() == kChannels ? channelSatInfluence[j] : satInfluence;
        const long long key = static_cast<long long>(std::trunc(s * 1000.0 + 0.5));
        auto it = curves.find(key);
        if (it == curves.end())
            it = curves.emplace(key, saturationCurveTable(s)).first;
        for (int v = 0; v < 256; ++v)
            setup.weight[j][v] = it->second[curveIndex(unit(v))];
    }
}

// Channel look-up tables, reused from the cache while a channel's stops are unchanged.
void prepareLuts(SelectiveSetup &setup, const QList<QList<ColorStop>> &channelStops,
                 GradientMapper::RenderCache *cache)
{
    const bool cachedLists = cache && cache->channelStops.size() == kChannels;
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
            lut = buildGradientLut(channelStops[j]);
        if (cache)
            cache->channelLuts[j] = lut;
        setup.lutStore[j] = lut;
        setup.lut[j] = lut.ptr<cv::Vec3b>(0);
    }
    if (cache)
        cache->channelStops = channelStops;
}

void prepareMasks(SelectiveSetup &setup, const QList<cv::Mat> &masks, const cv::Size &size)
{
    setup.anyMask = false;
    setup.mask.fill(nullptr);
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
        setup.mask[j] = &m;
        setup.anyMask = true;
    }
}

// Lower and upper hue channel of each 8-bit hue and the position between their centres.
struct HueSplit
{
    int lower[180];
    int upper[180];
    float m[180];
    HueSplit()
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
};

const HueSplit &hueSplit()
{
    static const HueSplit split;
    return split;
}

// Call after prepareLuts and once the blend is set.
void prepareGreySectors(SelectiveSetup &setup, const HueSplit &hs)
{
    setup.greyOnlySectors = false;
    for (int h8 = 0; h8 < 180; ++h8) {
        const bool grey
            = setup.blend <= 1.0f && !setup.lut[hs.lower[h8]] && !setup.lut[hs.upper[h8]];
        setup.greyOnlyHue[h8] = grey;
        setup.greyOnlySectors = setup.greyOnlySectors || grey;
    }
}

// Hue-channel mix of one pixel on its grey base; writes B, G, R.
inline void selectivePixel(const SelectiveSetup &s, const HueSplit &hs, int g, int h8, int s8,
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
    if (t < 0.001f) {
        out[0] = out[1] = out[2] = scaledByte(base);
        return;
    }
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

// selectivePixel on four neighbouring pixels (x .. x+3), planes of B, G and R bytes.
inline void selectiveQuad(const SelectiveSetup &s, const HueSplit &hs, const uchar *grey,
                          const uchar *hsv, const uchar *const *maskRows, int x, uchar *outB,
                          uchar *outG, uchar *outR)
{
    using namespace GradientBatch;
    if (s.greyOnlySectors) {
        bool allGrey = true;
        for (int k = 0; k < 4 && allGrey; ++k)
            allGrey = s.greyOnlyHue[std::min<int>(hsv[3 * (x + k)], 179)];
        if (allGrey) {
            for (int k = 0; k < 4; ++k)
                outB[k] = outG[k] = outR[k] = grey[x + k];
            return;
        }
    }
    F4 m, we, wf, base, me = splat(1.0f), mf = splat(1.0f);
    F4 ve[3], vf[3];
    bool greyOnly[4];
    for (int k = 0; k < 4; ++k) {
        const int g = grey[x + k];
        const int h8 = std::min<int>(hsv[3 * (x + k)], 179);
        const int s8 = hsv[3 * (x + k) + 1];
        const int e = hs.lower[h8];
        const int f = hs.upper[h8];
        const cv::Vec3b *le = s.lut[e];
        const cv::Vec3b *lf = s.lut[f];
        greyOnly[k] = !le && !lf && s.blend <= 1.0f;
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
    const F4 a = (1.0f - m) * we;
    const F4 b = m * wf;
    const F4 t = a + b;
    const I4 unclaimed = t < 0.001f;
    const F4 u = s.blend * vmin(splat(1.0f), t);
    const F4 ge = u * me * (a / t);
    const F4 gf = u * mf * (b / t);
    const F4 g0 = vmax(splat(0.0f), 1.0f - ge - gf);
    uchar *out[3] = {outB, outG, outR};
    for (int c = 0; c < 3; ++c) {
        const F4 acc = ge * ve[c] + g0 * base + gf * vf[c];
        storeScaledByte(unclaimed ? base : acc, out[c]);
        for (int k = 0; k < 4; ++k) {
            if (greyOnly[k])
                out[c][k] = grey[x + k];
        }
    }
}

void selectiveMaskRows(const SelectiveSetup &s, int y, const uchar **rows)
{
    for (int j = 0; j < kChannels; ++j)
        rows[j] = s.mask[j] ? s.mask[j]->ptr<uchar>(y) : nullptr;
}

cv::Mat greyOfImage(const cv::Mat &bgr)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat hsvOfImage(const cv::Mat &bgr)
{
    cv::Mat hsv;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    return hsv;
}

enum class BlendKind { Luminosity, Color };

cv::Mat blendImages(const cv::Mat &baseIn, const cv::Mat &blendIn, double strength, BlendKind kind)
{
    if (baseIn.empty() || blendIn.empty() || baseIn.size() != blendIn.size())
        return baseIn.clone();
    cv::Mat base, blend;
    if (!toBgr8(baseIn, base) || !toBgr8(blendIn, blend))
        return baseIn.clone();
    cv::Mat out(base.size(), CV_8UC3);
    const bool mix = strength < 0.999;
    const float k = static_cast<float>(strength);
    cv::parallel_for_(cv::Range(0, base.rows), [&](const cv::Range &range) {
        for (int y = range.start; y < range.end; ++y) {
            const uchar *pb = base.ptr<uchar>(y);
            const uchar *pl = blend.ptr<uchar>(y);
            uchar *po = out.ptr<uchar>(y);
            for (int x = 0; x < base.cols; ++x, pb += 3, pl += 3, po += 3) {
                float r, g, b;
                if (kind == BlendKind::Luminosity) {
                    r = unit(pb[2]), g = unit(pb[1]), b = unit(pb[0]);
                    setLum(r, g, b, lumBytes(pl));
                } else {
                    r = unit(pl[2]), g = unit(pl[1]), b = unit(pl[0]);
                    setLum(r, g, b, lumBytes(pb));
                }
                if (mix) {
                    const float br = unit(pb[2]), bg = unit(pb[1]), bb = unit(pb[0]);
                    r = br + (r - br) * k;
                    g = bg + (g - bg) * k;
                    b = bb + (b - bb) * k;
                }
                po[0] = toByte(b);
                po[1] = toByte(g);
                po[2] = toByte(r);
            }
        }
    });
    return out;
}

// Last content fingerprint seen for an image path by a render that loaded it, so a preview that
// reuses its downscaled copy notices when the file behind the path was replaced.
struct SourceStamp
{
    QMutex mutex;
    QString path;
    quint64 hash = 0;
};

SourceStamp &sourceStamp()
{
    static SourceStamp stamp;
    return stamp;
}

void publishStamp(const QString &path, quint64 hash)
{
    SourceStamp &s = sourceStamp();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.hash = hash;
}

bool stampMatches(const QString &path, quint64 hash)
{
    SourceStamp &s = sourceStamp();
    QMutexLocker lock(&s.mutex);
    return s.path != path || s.hash == hash;
}

} // namespace

void GradientMapper::RenderCache::clear()
{
    std::array<QImage, 2> keep = std::move(outputs);
    *this = RenderCache();
    outputs = std::move(keep);
}

// --- static operations -------------------------------------------------------------------------

cv::Mat GradientMapper::applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                                         double satInfluence)
{
    cv::Mat out;
    applyGradientMap(image, stops, satInfluence, out);
    return out;
}

bool GradientMapper::applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                                      double satInfluence, cv::Mat &out)
{
    if (image.empty() || stops.size() < 2) {
        out.release();
        return false;
    }
    if (out.data == image.data)
        out.release(); // the result never overwrites its own input
    try {
        const cv::Mat lut = buildGradientLut(stops);
        const cv::Vec3b *table = lut.ptr<cv::Vec3b>(0);
        cv::Mat src = image;
        if (src.depth() != CV_8U)
            image.convertTo(src, CV_8U);
        const int cn = src.channels();
        if (cn != 1 && cn != 3 && cn != 4) {
            out.release();
            return false;
        }

        const bool plain = satInfluence < 0.001 || cn < 3;
        std::array<float, 256> weight {};
        if (!plain) {
            const CurveTable curve = saturationCurveTable(satInfluence);
            for (int v = 0; v < 256; ++v)
                weight[v] = curve[curveIndex(unit(v))];
        }
        const int *sdiv = saturationDivTable().v;

        out.create(src.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range &range) {
            for (int y = range.start; y < range.end; ++y) {
                const uchar *ps = src.ptr<uchar>(y);
                uchar *po = out.ptr<uchar>(y);
                for (int x = 0; x < src.cols; ++x, ps += cn, po += 3) {
                    const int g = cn == 1 ? ps[0] : greyOf(ps);
                    const cv::Vec3b &v = table[g];
                    if (plain) {
                        po[0] = v[0];
                        po[1] = v[1];
                        po[2] = v[2];
                        continue;
                    }
                    uchar d[3];
                    setLumBytes(v.val, lumBytes(ps), d);
                    const float w = weight[hsvSaturationOf(ps, sdiv)];
                    for (int c = 0; c < 3; ++c)
                        po[c] = scaledByte(unit(v[c]) * w + unit(d[c]) * (1.0f - w));
                }
            }
        });
        return true;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: gradient map failed: %s", e.what());
        out.release();
        return false;
    }
}

cv::Mat GradientMapper::applyHueMode(const cv::Mat &sourceIn, const cv::Mat &mappedIn)
{
    if (sourceIn.empty() || mappedIn.empty() || sourceIn.size() != mappedIn.size())
        return {};
    try {
        cv::Mat source, mapped;
        if (!toBgr8(sourceIn, source) || !toBgr8(mappedIn, mapped))
            return {};
        cv::Mat out(source.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range &range) {
            for (int y = range.start; y < range.end; ++y) {
                const uchar *ps = source.ptr<uchar>(y);
                const uchar *pm = mapped.ptr<uchar>(y);
                uchar *po = out.ptr<uchar>(y);
                for (int x = 0; x < source.cols; ++x, ps += 3, pm += 3, po += 3)
                    setLumBytes(pm, lumBytes(ps), po);
            }
        });
        return out;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: hue mode failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::blendLuminosity(const cv::Mat &base, const cv::Mat &blend, double strength)
{
    try {
        return blendImages(base, blend, strength, BlendKind::Luminosity);
    } catch (const std::exception &e) {
        qWarning("GradientMapper: luminosity blend failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::blendColor(const cv::Mat &base, const cv::Mat &blend, double strength)
{
    try {
        return blendImages(base, blend, strength, BlendKind::Color);
    } catch (const std::exception &e) {
        qWarning("GradientMapper: colour blend failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::applySelectiveGradientMap(const cv::Mat &imageIn,
                                                  const QList<ColorStop> &stops,
                                                  const QList<QList<ColorStop>> &channelStops,
                                                  double satInfluence,
                                                  const QList<double> &channelSatInfluence,
                                                  const QList<cv::Mat> &masks, RenderCache *cache,
                                                  double channelBlend)
{
    if (imageIn.empty() || channelStops.size() != kChannels)
        return applyGradientMap(imageIn, stops, satInfluence);
    try {
        cv::Mat image;
        if (!toBgr8(imageIn, image))
            return {};
        bool active = false;
        for (const QList<ColorStop> &list : channelStops)
            active = active || !isIdentityGradient(list);
        const bool cacheValid = cache && !cache->imagePath.isEmpty() && cache->rows == image.rows
            && cache->cols == image.cols;

        cv::Mat grey;
        if (cacheValid && cache->grey.size() == image.size())
            grey = cache->grey;
        else {
            grey = greyOfImage(image);
            if (cache)
                cache->grey = grey;
        }
        if (!active) {
            cv::Mat base;
            cv::cvtColor(grey, base, cv::COLOR_GRAY2BGR);
            return base;
        }

        cv::Mat hsv;
        if (cacheValid && !cache->hsv.empty() && cache->hsv.size() == image.size())
            hsv = cache->hsv;
        else {
            hsv = hsvOfImage(image);
            if (cache)
                cache->hsv = hsv;
        }

        SelectiveSetup setup;
        setup.blend = static_cast<float>(channelBlend);
        prepareWeights(setup, satInfluence, channelSatInfluence);
        prepareLuts(setup, channelStops, cache);
        prepareMasks(setup, masks, image.size());

        cv::Mat out(image.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range &range) {
            const uchar *maskRows[kChannels];
            const HueSplit &hs = hueSplit();
            for (int y = range.start; y < range.end; ++y) {
                const uchar *pg = grey.ptr<uchar>(y);
                const uchar *ph = hsv.ptr<uchar>(y);
                uchar *po = out.ptr<uchar>(y);
                selectiveMaskRows(setup, y, maskRows);
                for (int x = 0; x < image.cols; ++x, ph += 3, po += 3)
                    selectivePixel(setup, hs, pg[x], ph[0], ph[1], maskRows, x, po);
            }
        });
        return out;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: hue channel map failed: %s", e.what());
        return {};
    }
}

// --- the render chain --------------------------------------------------------------------------

namespace {

// Everything the fused per-pixel pass of a render needs, prepared once per render.
struct PipelineSetup
{
    const cv::Mat *image = nullptr; // working image M
    const cv::Mat *grey = nullptr;
    const cv::Mat *hsv = nullptr;

    bool selective = false;
    SelectiveSetup sel;

    bool hueMode = false;

    bool mixWithSource = false;
    bool preserveHue = false;
    bool scaleByStrength = false;
    float strength = 1.0f;

    bool global = false;
    bool lum = false;
    bool color = false;
    float lumStrength = 0.0f;
    float colorStrength = 0.0f;
    std::array<cv::Vec3b, 256> gradient {}; // G by grey level of I
    std::array<float, 256> gradientLum {}; // Lum(G)
    std::array<float, 256> weight {}; // F before the mask
    const cv::Mat *globalMask = nullptr;
};

inline uchar roundedByte(float v)
{
    const float x = v + 0.5f;
    if (!(x > 0.0f))
        return 0;
    if (x >= 255.0f)
        return 255;
    return static_cast<uchar>(static_cast<int>(x));
}

// Hue mode, source mix and global blends for one pixel whose base colour l (B, G, R) is known; pm
// is the source pixel and maskValue the global mask's value (255 without a mask).
inline void finishPixel(const PipelineSetup &p, uchar *l, const uchar *pm, int maskValue,
                        const int *sdiv, const CurveTable &bt709)
{
    if (p.hueMode)
        setLumBytes(l, lumBytes(pm), l);

    const int gi = p.global ? greyOf(l) : 0; // grey of I, the image before the mix

    if (p.mixWithSource) {
        float f = p.strength;
        if (p.preserveHue) {
            f = bt709[curveIndex(unit(hsvSaturationOf(l, sdiv)))];
            if (p.scaleByStrength)
                f *= p.strength;
        }
        for (int c = 0; c < 3; ++c)
            l[c] = roundedByte(l[c] * f + pm[c] * (1.0f - f));
    }

    if (p.global) {
        float f = p.weight[gi];
        if (p.globalMask)
            f = f * unit(maskValue);
        if (p.lum) {
            uchar t[3];
            setLumBytes(l, p.gradientLum[gi], t);
            const float k = p.lumStrength * f;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByte(unit(l[c]) * (1.0f - k) + unit(t[c]) * k);
        }
        if (p.color) {
            uchar e[3];
            setLumBytes(p.gradient[gi].val, lumBytes(l), e);
            const float k = p.colorStrength * f;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByte(unit(l[c]) * (1.0f - k) + unit(e[c]) * k);
        }
    }
}

// finishPixel on four pixels at once, planes of B, G and R bytes.
struct Quad
{
    uchar b[4], g[4], r[4];
};

inline void finishQuad(const PipelineSetup &p, Quad &q, const Quad &src, const uchar *maskValues,
                       const int *sdiv, const CurveTable &bt709)
{
    using namespace GradientBatch;
    // B, G, R planes of the running result as whole bytes.
    F4 l[3] = {bytesOf(q.b), bytesOf(q.g), bytesOf(q.r)};
    const F4 s[3] = {bytesOf(src.b), bytesOf(src.g), bytesOf(src.r)};

    if (p.hueMode) {
        F4 r = unitOf(l[2]), g = unitOf(l[1]), b = unitOf(l[0]);
        setLum4(r, g, b, lum4(unitOf(s[2]), unitOf(s[1]), unitOf(s[0])));
        l[0] = toByteOf(b);
        l[1] = toByteOf(g);
        l[2] = toByteOf(r);
    }

    int gi[4] = {0, 0, 0, 0};
    if (p.global || p.preserveHue) {
        for (int k = 0; k < 4; ++k) {
            const uchar bgr[3] = {uchar(l[0][k]), uchar(l[1][k]), uchar(l[2][k])};
            if (p.global)
                gi[k] = greyOf(bgr);
            if (p.mixWithSource && p.preserveHue)
                q.b[k] = hsvSaturationOf(bgr, sdiv); // reused below as scratch
        }
    }

    if (p.mixWithSource) {
        F4 f = splat(p.strength);
        if (p.preserveHue) {
            for (int k = 0; k < 4; ++k)
                f[k] = bt709[curveIndex(unit(q.b[k]))];
            if (p.scaleByStrength)
                f *= p.strength;
        }
        const F4 rest = 1.0f - f;
        for (int c = 0; c < 3; ++c)
            l[c] = truncated(l[c] * f + s[c] * rest + 0.5f);
    }

    if (p.global) {
        F4 f {p.weight[gi[0]], p.weight[gi[1]], p.weight[gi[2]], p.weight[gi[3]]};
        if (p.globalMask)
            f = f * unit4(maskValues);
        if (p.lum) {
            F4 r = unitOf(l[2]), g = unitOf(l[1]), b = unitOf(l[0]);
            const F4 target {p.gradientLum[gi[0]], p.gradientLum[gi[1]], p.gradientLum[gi[2]],
                             p.gradientLum[gi[3]]};
            setLum4(r, g, b, target);
            const F4 t[3] = {toByteOf(b), toByteOf(g), toByteOf(r)};
            const F4 k = p.lumStrength * f;
            const F4 keep = 1.0f - k;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByteOf(unitOf(l[c]) * keep + unitOf(t[c]) * k);
        }
        if (p.color) {
            const cv::Vec3b &c0 = p.gradient[gi[0]], &c1 = p.gradient[gi[1]],
                            &c2 = p.gradient[gi[2]], &c3 = p.gradient[gi[3]];
            F4 gq[3];
            for (int c = 0; c < 3; ++c)
                gq[c] = F4 {float(c0[c]), float(c1[c]), float(c2[c]), float(c3[c])};
            F4 r = unitOf(gq[2]), g = unitOf(gq[1]), b = unitOf(gq[0]);
            setLum4(r, g, b, lum4(unitOf(l[2]), unitOf(l[1]), unitOf(l[0])));
            const F4 e[3] = {toByteOf(b), toByteOf(g), toByteOf(r)};
            const F4 k = p.colorStrength * f;
            const F4 keep = 1.0f - k;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByteOf(unitOf(l[c]) * keep + unitOf(e[c]) * k);
        }
    }

    const I4 b = __builtin_convertvector(l[0], I4);
    const I4 g = __builtin_convertvector(l[1], I4);
    const I4 r = __builtin_convertvector(l[2], I4);
    for (int k = 0; k < 4; ++k) {
        q.b[k] = uchar(b[k]);
        q.g[k] = uchar(g[k]);
        q.r[k] = uchar(r[k]);
    }
}

// True when the finishing steps depend on the base colour alone (not on the source pixel or a
// mask), so a pixel whose base stays grey finishes through the grey result table.
bool finishDependsOnBaseOnly(const PipelineSetup &p)
{
    return !p.hueMode && !p.mixWithSource && !p.globalMask;
}

// True when the result depends on the grey level alone, so the whole chain is a 256-entry table.
bool dependsOnGreyOnly(const PipelineSetup &p)
{
    return !p.selective && finishDependsOnBaseOnly(p);
}

// RGB result per grey level, for a chain that depends on the grey level alone.
std::array<cv::Vec3b, 256> greyResultTable(const PipelineSetup &p)
{
    std::array<cv::Vec3b, 256> table {};
    const int *sdiv = saturationDivTable().v;
    const CurveTable &bt709 = bt709Table();
    const uchar unused[3] = {0, 0, 0};
    for (int g = 0; g < 256; ++g) {
        uchar l[3] = {uchar(g), uchar(g), uchar(g)};
        finishPixel(p, l, unused, 255, sdiv, bt709);
        table[g] = cv::Vec3b(l[2], l[1], l[0]);
    }
    return table;
}

// greyTable: the whole chain by grey level, when it depends on nothing else. greyFinish: the
// finishing steps by grey level, used for hue sectors whose channels both keep grey.
void renderRows(const PipelineSetup &p, const cv::Range &range, uchar *outBase, qsizetype outStride,
                const std::array<cv::Vec3b, 256> *greyTable,
                const std::array<cv::Vec3b, 256> *greyFinish)
{
    const cv::Mat &image = *p.image;
    const int *sdiv = saturationDivTable().v;
    const CurveTable &bt709 = bt709Table();
    const uchar *maskRows[kChannels] = {};
    const HueSplit &hs = hueSplit();
    for (int y = range.start; y < range.end; ++y) {
        const uchar *pg = p.grey->ptr<uchar>(y);
        uchar *po = outBase + y * outStride;
        if (greyTable) {
            for (int x = 0; x < image.cols; ++x, po += 3) {
                const cv::Vec3b &v = (*greyTable)[pg[x]];
                po[0] = v[0];
                po[1] = v[1];
                po[2] = v[2];
            }
            continue;
        }
        const uchar *pm = image.ptr<uchar>(y);
        const uchar *ph = p.selective ? p.hsv->ptr<uchar>(y) : nullptr;
        const uchar *pgm = p.globalMask ? p.globalMask->ptr<uchar>(y) : nullptr;
        if (p.selective)
            selectiveMaskRows(p.sel, y, maskRows);
        int x = 0;
        for (; x + 4 <= image.cols; x += 4, pm += 12, po += 12) {
            if (greyFinish) {
                bool allGrey = true;
                for (int k = 0; k < 4 && allGrey; ++k)
                    allGrey = p.sel.greyOnlyHue[std::min<int>(ph[3 * (x + k)], 179)];
                if (allGrey) {
                    for (int k = 0; k < 4; ++k) {
                        const cv::Vec3b &v = (*greyFinish)[pg[x + k]];
                        po[3 * k] = v[0];
                        po[3 * k + 1] = v[1];
                        po[3 * k + 2] = v[2];
                    }
                    continue;
                }
            }
            Quad l, src;
            uchar maskValues[4] = {255, 255, 255, 255};
            if (p.selective)
                selectiveQuad(p.sel, hs, pg, ph, maskRows, x, l.b, l.g, l.r);
            for (int k = 0; k < 4; ++k) {
                if (!p.selective)
                    l.b[k] = l.g[k] = l.r[k] = pg[x + k];
                src.b[k] = pm[3 * k];
                src.g[k] = pm[3 * k + 1];
                src.r[k] = pm[3 * k + 2];
                if (pgm)
                    maskValues[k] = pgm[x + k];
            }
            finishQuad(p, l, src, maskValues, sdiv, bt709);
            for (int k = 0; k < 4; ++k) {
                po[3 * k] = l.r[k];
                po[3 * k + 1] = l.g[k];
                po[3 * k + 2] = l.b[k];
            }
        }
        for (; x < image.cols; ++x, pm += 3, po += 3) {
            uchar l[3];
            const int g = pg[x];
            if (p.selective)
                selectivePixel(p.sel, hs, g, ph[3 * x], ph[3 * x + 1], maskRows, x, l);
            else
                l[0] = l[1] = l[2] = static_cast<uchar>(g);
            finishPixel(p, l, pm, pgm ? pgm[x] : 255, sdiv, bt709);
            po[0] = l[2];
            po[1] = l[1];
            po[2] = l[0];
        }
    }
}

// Working masks of a preview: full-size masks are downscaled once and reused while their
// content is unchanged (masks are painted in place, so the buffer address alone proves nothing).
QList<cv::Mat> previewMasks(const QList<cv::Mat> &masks, const cv::Size &size,
                            GradientMapper::RenderCache &cache)
{
    QList<cv::Mat> out(masks.size());
    auto &scaled = cache.scaledMasks;
    scaled.resize(masks.size());
    const quint64 revision = GradientMapper::maskEditRevision();
    const auto sameBuffer
        = [](const GradientMapper::RenderCache::ScaledMask &entry, const cv::Mat &m) {
              return !entry.scaled.empty() && entry.source.data == m.data
                  && entry.source.size == m.size && entry.source.type() == m.type();
          };
    // Only masks that may have changed are read again: a new buffer, or an in-place edit
    // announced since the last check. Their fingerprints tell which ones really changed.
    std::vector<int> toCheck;
    for (int i = 0; i < masks.size(); ++i) {
        const cv::Mat &m = masks[i];
        if (!m.empty() && m.size() != size
            && !(sameBuffer(scaled[i], m) && scaled[i].editRevision == revision))
            toCheck.push_back(i);
    }
    std::vector<quint64> hashes(masks.size(), 0);
    cv::parallel_for_(cv::Range(0, int(toCheck.size())), [&](const cv::Range &range) {
        for (int k = range.start; k < range.end; ++k)
            hashes[toCheck[k]] = contentHash(masks[toCheck[k]]);
    });
    for (const int i : toCheck) {
        const cv::Mat &m = masks[i];
        auto &entry = scaled[i];
        if (!sameBuffer(entry, m) || entry.hash != hashes[i]) {
            cv::resize(m, entry.scaled, size, 0, 0, cv::INTER_AREA);
            entry.source = m;
            entry.hash = hashes[i];
        }
        entry.editRevision = revision;
    }
    for (int i = 0; i < masks.size(); ++i) {
        const cv::Mat &m = masks[i];
        if (m.empty() || m.size() == size) {
            scaled[i] = {}; // nothing to downscale; let go of an earlier buffer
            out[i] = m;
        } else {
            out[i] = scaled[i].scaled;
        }
    }
    return out;
}

QList<cv::Mat> fullSizeMasks(const QList<cv::Mat> &masks, const cv::Size &size)
{
    QList<cv::Mat> out;
    out.reserve(masks.size());
    for (const cv::Mat &m : masks) {
        if (m.empty() || m.size() == size) {
            out.append(m);
            continue;
        }
        cv::Mat resized;
        cv::resize(m, resized, size, 0, 0, cv::INTER_AREA);
        out.append(resized);
    }
    return out;
}

} // namespace

namespace {

std::atomic<quint64> &maskEditCounter()
{
    static std::atomic<quint64> counter {1};
    return counter;
}

} // namespace

void GradientMapper::noteMasksEdited()
{
    maskEditCounter().fetch_add(1, std::memory_order_acq_rel);
}

quint64 GradientMapper::maskEditRevision()
{
    return maskEditCounter().load(std::memory_order_acquire);
}

GradientMapper::RenderCache &GradientMapper::renderCache(bool isFullRes)
{
    static RenderCache previewCache;
    static RenderCache fullResCache;
    return isFullRes ? fullResCache : previewCache;
}

namespace {

// One scheduler never runs two renders of a kind at once, but two mappers could; the lock keeps
// their renders of one kind off the shared cache in turn. Uncontended in the program.
QMutex &renderCacheMutex(bool isFullRes)
{
    static QMutex previewMutex;
    static QMutex fullResMutex;
    return isFullRes ? fullResMutex : previewMutex;
}

// A result image of the size owned by the cache alone, so that writing it changes no image
// handed out before; null when no memory is left for one. Buffers of another size go: the
// image changed, and a larger one must not outlive it.
QImage *resultBuffer(GradientMapper::RenderCache &cache, int cols, int rows)
{
    std::array<QImage, 2> &kept = cache.outputs; // kept[1] was handed out last
    for (QImage &buffer : kept) {
        if (buffer.size() != QSize(cols, rows))
            buffer = QImage();
    }
    for (int i : {1, 0}) {
        if (kept[i].isDetached()) {
            if (i == 0)
                std::swap(kept[0], kept[1]);
            return &kept[1];
        }
    }
    kept[0] = QImage(); // both still shown somewhere: the older one gives way
    std::swap(kept[0], kept[1]);
    kept[1] = QImage(cols, rows, QImage::Format_RGB888);
    return kept[1].isNull() ? nullptr : &kept[1];
}

} // namespace

void GradientMapper::releaseRenderBuffers()
{
    for (const bool isFullRes : {false, true}) {
        QMutexLocker lock(&renderCacheMutex(isFullRes));
        renderCache(isFullRes) = RenderCache();
    }
}

QImage GradientMapper::renderPipeline(
    const QString &imagePath, const QList<ColorStop> &stops, bool hueMode, double strength,
    const QList<QList<ColorStop>> &channelStops, double satInfluence, bool preserveHue,
    const QList<double> &channelSatInfluence, double colorStrength, double lumStrength,
    const QList<cv::Mat> &masks, bool isFullRes, double channelBlend)
{
    try {
        QMutexLocker cacheLock(&renderCacheMutex(isFullRes));
        RenderCache &cache = renderCache(isFullRes);

        // Working image and its cache. A preview keeps its downscaled copy while the image
        // behind the path is unchanged.
        cv::Mat image;
        const bool reuse = !isFullRes && cache.imagePath == imagePath && !imagePath.isEmpty()
            && !cache.working.empty() && stampMatches(imagePath, cache.sourceHash);
        quint64 sourceHash = cache.sourceHash;
        if (reuse) {
            image = cache.working;
        } else {
            if (imagePath.isEmpty())
                return {};
            cv::Mat loaded = ImageCache::instance().sharedForProcessing(imagePath);
            if (loaded.empty() || !toBgr8(loaded, loaded))
                return {};
            sourceHash = contentHash(loaded);
            publishStamp(imagePath, sourceHash);
            image = loaded;
            if (!isFullRes && qint64(loaded.rows) * loaded.cols > kPreviewPixelThreshold) {
                const double scale = kPreviewLongSide / std::max(loaded.rows, loaded.cols);
                if (scale < 1.0)
                    cv::resize(loaded, image, cv::Size(), scale, scale, cv::INTER_AREA);
            }
        }
        if (cache.imagePath != imagePath || cache.rows != image.rows || cache.cols != image.cols
            || cache.sourceHash != sourceHash) {
            cache.clear();
            cache.imagePath = imagePath;
            cache.rows = image.rows;
            cache.cols = image.cols;
            cache.sourceHash = sourceHash;
        }
        if (!isFullRes)
            cache.working = image;

        // Masks at the working size.
        const QList<cv::Mat> workMasks = isFullRes ? fullSizeMasks(masks, image.size())
                                                   : previewMasks(masks, image.size(), cache);

        if (cache.grey.empty())
            cache.grey = greyOfImage(image);

        PipelineSetup p;
        p.image = &image;
        p.grey = &cache.grey;

        // Base: the hue channels on grey when any is active, else grey.
        bool active = false;
        if (channelStops.size() == kChannels) {
            for (const QList<ColorStop> &list : channelStops)
                active = active || !isIdentityGradient(list);
        }
        if (active) {
            if (cache.hsv.empty())
                cache.hsv = hsvOfImage(image);
            p.hsv = &cache.hsv;
            p.selective = true;
            p.sel.blend = static_cast<float>(channelBlend);
            prepareWeights(p.sel, satInfluence, channelSatInfluence);
            prepareLuts(p.sel, channelStops, &cache);
            prepareGreySectors(p.sel, hueSplit());
            prepareMasks(p.sel, workMasks, image.size());
        }

        p.hueMode = hueMode;

        // Mix with the source: strength and preserve hue.
        p.preserveHue = preserveHue;
        p.scaleByStrength = strength < 0.999999;
        p.mixWithSource = preserveHue || p.scaleByStrength;
        p.strength = static_cast<float>(strength);

        // Global gradient blending. G, Lum(G) and the saturation weight depend only on the
        // grey level of I, so they are tables.
        p.lum = lumStrength > 0.001;
        p.color = colorStrength > 0.001;
        p.global = p.lum || p.color;
        if (p.global) {
            p.lumStrength = static_cast<float>(lumStrength);
            p.colorStrength = static_cast<float>(colorStrength);
            cv::Mat greyRamp(1, 256, CV_8UC3);
            for (int i = 0; i < 256; ++i)
                greyRamp.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(i), uchar(i), uchar(i));
            cv::Mat g = applyGradientMap(greyRamp, stops, 0.0);
            if (g.empty())
                g = cv::Mat(1, 256, CV_8UC3, cv::Scalar::all(0));
            cv::Mat gHsv = hsvOfImage(g);
            const float sat = static_cast<float>(satInfluence);
            for (int i = 0; i < 256; ++i) {
                const cv::Vec3b c = g.at<cv::Vec3b>(0, i);
                p.gradient[i] = c;
                p.gradientLum[i] = lumBytes(c.val);
                float f = unit(gHsv.at<cv::Vec3b>(0, i)[1]);
                if (satInfluence < 0.999)
                    f = 1.0f - sat * (1.0f - f);
                p.weight[i] = f;
            }
            if (!workMasks.isEmpty() && isUsableMask(workMasks[0], image.size()))
                p.globalMask = &workMasks[0];
        }

        // RGB result.
        QImage *result = resultBuffer(cache, image.cols, image.rows);
        if (!result)
            return {};
        uchar *outBase = result->bits();
        const qsizetype stride = result->bytesPerLine();
        std::array<cv::Vec3b, 256> greyTable;
        const bool byGrey = dependsOnGreyOnly(p);
        const bool greySectors = p.selective && p.sel.greyOnlySectors && finishDependsOnBaseOnly(p);
        if (byGrey || greySectors)
            greyTable = greyResultTable(p);
        cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range &range) {
            renderRows(p, range, outBase, stride, byGrey ? &greyTable : nullptr,
                       greySectors ? &greyTable : nullptr);
        });
        return *result;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: render of %s failed: %s", qPrintable(imagePath), e.what());
        return {};
    }
}

Q_CONSTRUCTOR_FUNCTION(registerColorStopMetaTypes)

// --- scheduling --------------------------------------------------------------------------------

GradientMapper::GradientMapper(QObject *parent)
    : QObject(parent)
    , m_fullResTimer(this)
{
    registerColorStopMetaTypes();
    m_fullResTimer.setObjectName(QStringLiteral("fullResTimer"));
    m_fullResTimer.setSingleShot(true);
    m_fullResTimer.setInterval(500);
    m_fullResTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_fullResTimer, &QTimer::timeout, this, [this] { startPreview(true); });
    connect(&m_previewWatcher, &QFutureWatcherBase::finished, this,
            [this] { onRenderFinished(false); });
    connect(&m_fullResWatcher, &QFutureWatcherBase::finished, this,
            [this] { onRenderFinished(true); });
    setRenderFunction({});
}

GradientMapper::~GradientMapper()
{
    // Jobs use the process-wide caches; a successor mapper must not start on them while one of
    // ours still runs.
    m_fullResTimer.stop();
    m_previewWatcher.waitForFinished();
    m_fullResWatcher.waitForFinished();
}

void GradientMapper::setRenderFunction(RenderFunction function)
{
    if (function) {
        m_render = std::move(function);
        return;
    }
    m_render = [](const RenderParameters &p, bool isFullRes) {
        return renderPipeline(p.imagePath, p.stops, p.hueMode, p.strength, p.channelStops,
                              p.satInfluence, p.preserveHue, p.channelSatInfluence, p.colorStrength,
                              p.lumStrength, p.masks, isFullRes, p.channelBlend);
    };
}

void GradientMapper::setParameters(const QString &imagePath, const QList<ColorStop> &stops,
                                   bool hueMode, double strength,
                                   const QList<QList<ColorStop>> &channelStops, double satInfluence,
                                   bool preserveHue, const QList<double> &channelSatInfluence,
                                   double colorStrength, double lumStrength,
                                   const QList<cv::Mat> &masks, double channelBlend)
{
    m_params.imagePath = imagePath;
    m_params.stops = stops;
    m_params.hueMode = hueMode;
    m_params.strength = strength;
    m_params.channelStops = channelStops;
    m_params.satInfluence = satInfluence;
    m_params.preserveHue = preserveHue;
    m_params.channelSatInfluence = channelSatInfluence;
    m_params.colorStrength = colorStrength;
    m_params.lumStrength = lumStrength;
    m_params.masks = masks;
    m_params.channelBlend = channelBlend;
    ++m_generation;

    if (imagePath.isEmpty() && !m_probedPath.isEmpty()) {
        // The page's image went away: its full-size buffers go too, off the GUI thread since a
        // render may still be using them.
        QThreadPool::globalInstance()->start([] { releaseRenderBuffers(); });
    }

    if (imagePath != m_probedPath || m_probedPixels <= 0) {
        qint64 pixels = 0;
        try {
            if (!imagePath.isEmpty()) {
                const cv::Mat image = ImageCache::instance().sharedForProcessing(imagePath);
                pixels = qint64(image.rows) * image.cols;
            }
        } catch (const std::exception &e) {
            qWarning("GradientMapper: cannot read %s: %s", qPrintable(imagePath), e.what());
        }
        m_probedPath = imagePath;
        m_probedPixels = pixels;
    }

    if (m_probedPixels > kPreviewPixelThreshold) {
        startPreview(false);
        m_fullResTimer.start();
    } else {
        m_fullResTimer.stop();
        startPreview(true);
    }
}

void GradientMapper::startPreview(bool isFullRes)
{
    if (m_params.imagePath.isEmpty() || m_params.stops.size() < 2)
        return;
    bool &running = isFullRes ? m_fullResRunning : m_previewRunning;
    bool &pending = isFullRes ? m_pendingFullRes : m_pendingPreview;
    if (running) {
        pending = true;
        return;
    }
    pending = false;
    if (isFullRes)
        m_fullResGeneration = m_generation;
    running = true;

    const RenderParameters params = m_params;
    const RenderFunction render = m_render;
    QFuture<QImage> future = QtConcurrent::run([params, render, isFullRes]() -> QImage {
        try {
            return render(params, isFullRes);
        } catch (...) {
            return {};
        }
    });
    (isFullRes ? m_fullResWatcher : m_previewWatcher).setFuture(future);
}

void GradientMapper::onRenderFinished(bool isFullRes)
{
    QFutureWatcher<QImage> &watcher = isFullRes ? m_fullResWatcher : m_previewWatcher;
    (isFullRes ? m_fullResRunning : m_previewRunning) = false;
    const QFuture<QImage> future = watcher.future();
    const QImage image = future.resultCount() > 0 ? future.result() : QImage();

    const bool stale = isFullRes && m_generation != m_fullResGeneration;
    if (!image.isNull() && !stale)
        emit previewReady(image, isFullRes);

    bool &pending = isFullRes ? m_pendingFullRes : m_pendingPreview;
    if (pending) {
        pending = false;
        startPreview(isFullRes);
    }
}
