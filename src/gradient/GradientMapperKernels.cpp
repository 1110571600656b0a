#include "gradient/GradientMapperKernels.h"

#include "gradient/GradientBatch.h"
#include "gradient/GradientMath.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>

using namespace GradientMath;

namespace GradientKernels {

namespace {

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

// The preserve-hue weight by 8-bit HSV saturation: the BT.709 curve at S / 255.
struct PreserveWeights
{
    float v[256];
    PreserveWeights()
    {
        const CurveTable &bt709 = bt709Table();
        for (int i = 0; i < 256; ++i)
            v[i] = bt709[curveIndex(unit(i))];
    }
};

const PreserveWeights &preserveWeights()
{
    static const PreserveWeights table;
    return table;
}

// finishPixel on four pixels at once. l holds B, G and R of the base as whole-byte floats and
// receives the result the same way; s is the source pixel; maskValues is null without a mask.
inline void finishQuad(const PipelineSetup &p, GradientBatch::F4 *l, const GradientBatch::F4 *s,
                       const uchar *maskValues, const int *sdiv, const float *preserve)
{
    using namespace GradientBatch;
    if (p.hueMode) {
        F4 r = unitOf(l[2]), g = unitOf(l[1]), b = unitOf(l[0]);
        setLum4(r, g, b, lum4(unitOf(s[2]), unitOf(s[1]), unitOf(s[0])));
        l[0] = toByteOf(b);
        l[1] = toByteOf(g);
        l[2] = toByteOf(r);
    }

    // Grey of I: the library's fixed-point grey conversion, exact in single precision because
    // every intermediate is an integer below 2^24.
    int gi[4] = {0, 0, 0, 0};
    if (p.global) {
        const F4 sum = l[0] * splat(3735.0f) + l[1] * splat(19235.0f) + l[2] * splat(9798.0f)
            + splat(16384.0f);
        cv::v_store(gi, cv::v_trunc(sum * splat(1.0f / 32768.0f)));
    }

    if (p.mixWithSource) {
        F4 f = splat(p.strength);
        if (p.preserveHue) {
            int mx[4], d[4];
            const F4 hi = vmax(l[0], vmax(l[1], l[2]));
            const F4 lo = vmin(l[0], vmin(l[1], l[2]));
            cv::v_store(mx, cv::v_trunc(hi));
            cv::v_store(d, cv::v_trunc(hi - lo));
            float lanes[4];
            for (int k = 0; k < 4; ++k)
                lanes[k] = preserve[(d[k] * sdiv[mx[k]] + (1 << 11)) >> 12];
            f = load(lanes);
            if (p.scaleByStrength)
                f = f * splat(p.strength);
        }
        const F4 rest = splat(1.0f) - f;
        for (int c = 0; c < 3; ++c)
            l[c] = truncated(l[c] * f + s[c] * rest + splat(0.5f));
    }

    if (p.global) {
        const float weights[4]
            = {p.weight[gi[0]], p.weight[gi[1]], p.weight[gi[2]], p.weight[gi[3]]};
        F4 f = load(weights);
        if (maskValues)
            f = f * unit4(maskValues);
        if (p.lum) {
            F4 r = unitOf(l[2]), g = unitOf(l[1]), b = unitOf(l[0]);
            const float target[4] = {p.gradientLum[gi[0]], p.gradientLum[gi[1]],
                                     p.gradientLum[gi[2]], p.gradientLum[gi[3]]};
            setLum4(r, g, b, load(target));
            const F4 t[3] = {toByteOf(b), toByteOf(g), toByteOf(r)};
            const F4 k = splat(p.lumStrength) * f;
            const F4 keep = splat(1.0f) - k;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByteOf(unitOf(l[c]) * keep + unitOf(t[c]) * k);
        }
        if (p.color) {
            F4 gq[3];
            for (int c = 0; c < 3; ++c) {
                const float lanes[4] = {float(p.gradient[gi[0]][c]), float(p.gradient[gi[1]][c]),
                                        float(p.gradient[gi[2]][c]), float(p.gradient[gi[3]][c])};
                gq[c] = load(lanes);
            }
            F4 r = unitOf(gq[2]), g = unitOf(gq[1]), b = unitOf(gq[0]);
            setLum4(r, g, b, lum4(unitOf(l[2]), unitOf(l[1]), unitOf(l[0])));
            const F4 e[3] = {toByteOf(b), toByteOf(g), toByteOf(r)};
            const F4 k = splat(p.colorStrength) * f;
            const F4 keep = splat(1.0f) - k;
            for (int c = 0; c < 3; ++c)
                l[c] = scaledByteOf(unitOf(l[c]) * keep + unitOf(e[c]) * k);
        }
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

// Sixteen bytes as four vectors of whole-byte floats.
inline void floatsOf(const cv::v_uint8x16 &bytes, GradientBatch::F4 *out)
{
    cv::v_uint16x8 lo, hi;
    cv::v_expand(bytes, lo, hi);
    cv::v_uint32x4 q[4];
    cv::v_expand(lo, q[0], q[1]);
    cv::v_expand(hi, q[2], q[3]);
    for (int i = 0; i < 4; ++i)
        out[i] = cv::v_cvt_f32(cv::v_reinterpret_as_s32(q[i]));
}

// Four vectors of whole-byte floats as sixteen bytes.
inline cv::v_uint8x16 bytesOf16(const GradientBatch::F4 *v)
{
    const cv::v_int16x8 lo = cv::v_pack(cv::v_trunc(v[0]), cv::v_trunc(v[1]));
    const cv::v_int16x8 hi = cv::v_pack(cv::v_trunc(v[2]), cv::v_trunc(v[3]));
    return cv::v_pack_u(lo, hi);
}

// One entry of a grey-level RGB table for four pixels, as whole-byte floats.
inline GradientBatch::F4 tableChannel(const std::array<cv::Vec3b, 256> &table, const uchar *grey,
                                      int c)
{
    const float lanes[4] = {float(table[grey[0]][c]), float(table[grey[1]][c]),
                            float(table[grey[2]][c]), float(table[grey[3]][c])};
    return GradientBatch::load(lanes);
}

// greyTable: the whole chain by grey level, when it depends on nothing else. greyFinish: the
// finishing steps by grey level, used for hue sectors whose channels both keep grey.
void renderRows(const PipelineSetup &p, const cv::Range &range, uchar *outBase, qsizetype outStride,
                const std::array<cv::Vec3b, 256> *greyTable,
                const std::array<cv::Vec3b, 256> *greyFinish)
{
    using namespace GradientBatch;
    const cv::Mat &image = *p.image;
    const int *sdiv = saturationDivTable().v;
    const CurveTable &bt709 = bt709Table();
    const float *preserve = preserveWeights().v;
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
        auto greyOnlyRun = [&](int from, int count) {
            for (int k = 0; k < count; ++k) {
                if (!p.sel.greyOnlyHue[std::min<int>(ph[3 * (from + k)], 179)])
                    return false;
            }
            return true;
        };
        // Sixteen pixels at a time: whole vectors in from the interleaved source and out to the
        // interleaved result, four-pixel maths in between.
        int x = 0;
        for (; x + 16 <= image.cols; x += 16, pm += 48, po += 48) {
            if (greyFinish && greyOnlyRun(x, 16)) {
                for (int k = 0; k < 16; ++k) {
                    const cv::Vec3b &v = (*greyFinish)[pg[x + k]];
                    po[3 * k] = v[0];
                    po[3 * k + 1] = v[1];
                    po[3 * k + 2] = v[2];
                }
                continue;
            }
            cv::v_uint8x16 sb, sg, sr;
            cv::v_load_deinterleave(pm, sb, sg, sr);
            F4 src[3][4];
            floatsOf(sb, src[0]);
            floatsOf(sg, src[1]);
            floatsOf(sr, src[2]);
            F4 result[3][4];
            for (int q = 0; q < 4; ++q) {
                const int xq = x + 4 * q;
                F4 l[3];
                if (greyFinish && greyOnlyRun(xq, 4)) {
                    // The table is in R, G, B order.
                    for (int c = 0; c < 3; ++c)
                        result[c][q] = tableChannel(*greyFinish, pg + xq, 2 - c);
                    continue;
                }
                if (p.selective)
                    selectiveQuad(p.sel, hs, pg, ph, maskRows, xq, l);
                else
                    l[0] = l[1] = l[2] = bytesOf(pg + xq);
                const F4 s[3] = {src[0][q], src[1][q], src[2][q]};
                finishQuad(p, l, s, pgm ? pgm + xq : nullptr, sdiv, preserve);
                for (int c = 0; c < 3; ++c)
                    result[c][q] = l[c];
            }
            cv::v_store_interleave(po, bytesOf16(result[2]), bytesOf16(result[1]),
                                   bytesOf16(result[0]));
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

} // namespace

void renderImage(const PipelineSetup &p, uchar *outBase, qsizetype outStride)
{
    std::array<cv::Vec3b, 256> greyTable;
    const bool byGrey = dependsOnGreyOnly(p);
    const bool greySectors = p.selective && p.sel.greyOnlySectors && finishDependsOnBaseOnly(p);
    if (byGrey || greySectors)
        greyTable = greyResultTable(p);
    cv::parallel_for_(cv::Range(0, p.image->rows), [&](const cv::Range &range) {
        renderRows(p, range, outBase, outStride, byGrey ? &greyTable : nullptr,
                   greySectors ? &greyTable : nullptr);
    });
}

void gradientMapRows(const cv::Mat &src, const cv::Vec3b *table, const float *weight, cv::Mat &out,
                     const cv::Range &rows)
{
    const int cn = src.channels();
    const int *sdiv = saturationDivTable().v;
    for (int y = rows.start; y < rows.end; ++y) {
        const uchar *ps = src.ptr<uchar>(y);
        uchar *po = out.ptr<uchar>(y);
        for (int x = 0; x < src.cols; ++x, ps += cn, po += 3) {
            const int g = cn == 1 ? ps[0] : greyOf(ps);
            const cv::Vec3b &v = table[g];
            if (!weight) {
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
}

void hueModeRows(const cv::Mat &source, const cv::Mat &mapped, cv::Mat &out, const cv::Range &rows)
{
    for (int y = rows.start; y < rows.end; ++y) {
        const uchar *ps = source.ptr<uchar>(y);
        const uchar *pm = mapped.ptr<uchar>(y);
        uchar *po = out.ptr<uchar>(y);
        for (int x = 0; x < source.cols; ++x, ps += 3, pm += 3, po += 3)
            setLumBytes(pm, lumBytes(ps), po);
    }
}

void blendRows(const cv::Mat &base, const cv::Mat &blend, double strength, BlendKind kind,
               cv::Mat &out, const cv::Range &rows)
{
    const bool mix = strength < 0.999;
    const float k = static_cast<float>(strength);
    for (int y = rows.start; y < rows.end; ++y) {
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
}

} // namespace GradientKernels
