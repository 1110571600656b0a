/*
 * Tests the gradient tables, the blend operations and the complete render pipeline, partly against
 * known pixels and partly against a slower rendering in namespace ref that works step by step on
 * whole matrices. Pictures are painted in memory, saved as PNG, rendered by path through Probe,
 * brought back to BGR by bgrOf() and measured by compare(). The reference borrows the table, curve
 * and identity helpers of GradientMath, so those have tests of their own. Render caches live on
 * between pipeline calls, and several tests depend on that.
 */
#include "core/ColorScience.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientMath.h"

#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

// QtTest stores column values as QVariant, so the pixel type has to be declared as a metatype, at
// global scope and ahead of its first use.
Q_DECLARE_METATYPE(cv::Vec3b)

namespace {

using Stops = QList<ColorStop>;

ColorStop stop(double p, const QColor &c, bool endpoint = false)
{
    return ColorStop {p, c, endpoint};
}

// The identity gradient: it maps a grey level to itself, so a channel holding it leaves the grey
// base as it is.
Stops blackWhite()
{
    return {stop(0.0, Qt::black, true), stop(1.0, Qt::white, true)};
}

// Eight lists, one per hue channel, none of which changes anything. Tests replace single entries
// to bring just those channels into play.
QList<Stops> identityChannels()
{
    return QList<Stops>(8, blackWhite());
}

// The same colour at both ends makes the mapped colour independent of brightness, so what is left
// to observe is the weight a channel gets.
Stops solid(const QColor &c)
{
    return {stop(0.0, c, true), stop(1.0, c, true)};
}

// A small photo-like picture: every hue and saturation level, plus pure black, white and grey.
cv::Mat paintedPhoto(int cols = 180, int rows = 96)
{
    cv::Mat hsv(rows, cols, CV_8UC3);
    // OpenCV keeps 8-bit hue in half degrees, 0 to 179, so 180 columns run through each hue once.
    // Saturation climbs from 0 in the first row to 255 in the last, which needs at least two rows.
    // The value stays within 40 to 255, as the remainder is at most 215.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            hsv.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x % 180), uchar((y * 255) / (rows - 1)),
                                                uchar(40 + (x * 7 + y * 3) % 216));
    cv::Mat bgr;
    cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
    // Fixed pixels in the first row, at columns 0, 1 and 2. pipelineEdgeCases() reads them back by
    // position.
    bgr.at<cv::Vec3b>(0, 0) = cv::Vec3b(0, 0, 0);
    bgr.at<cv::Vec3b>(0, 1) = cv::Vec3b(255, 255, 255);
    bgr.at<cv::Vec3b>(0, 2) = cv::Vec3b(128, 128, 128);
    return bgr;
}

cv::Mat pixel(const cv::Vec3b &bgr)
{
    return cv::Mat(1, 1, CV_8UC3, cv::Scalar(bgr[0], bgr[1], bgr[2]));
}

// Grey levels repeated in three channels, which is the expected result wherever the hue channels
// have no effect.
cv::Mat greyBgr(const cv::Mat &bgr)
{
    cv::Mat g, out;
    cv::cvtColor(bgr, g, cv::COLOR_BGR2GRAY);
    cv::cvtColor(g, out, cv::COLOR_GRAY2BGR);
    return out;
}

// Largest channel difference and number of channel values differing by more than one.
struct Diff
{
    int max = 0;
    int overOne = 0;
    int total = 0;
};

Diff compare(const cv::Mat &a, const cv::Mat &b)
{
    Diff d;
    // A difference in size or type can't be measured pixel by pixel. The value 1000 lies beyond
    // the largest byte difference of 255, so each bound used in the tests rejects it.
    if (a.size() != b.size() || a.type() != b.type()) {
        d.max = 1000;
        return d;
    }
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    double mx = 0;
    // minMaxLoc() and countNonZero() take one channel only; reshape(1) views the three channels as
    // one wide plane without copying. The counts are therefore channel values, not pixels: 180 x
    // 96 pixels make 51,840.
    cv::minMaxLoc(diff.reshape(1), nullptr, &mx);
    d.max = int(mx);
    d.overOne = cv::countNonZero(diff.reshape(1) > 1);
    d.total = int(diff.total() * diff.channels());
    return d;
}

// Turns a rendered QImage into a matrix that compare() accepts. A null image becomes an empty
// matrix, which differs in size from a real picture and so fails the comparison instead of
// crashing it.
cv::Mat bgrOf(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Wraps the image's memory without copying. The row length has to be given, because QImage
    // pads rows to a multiple of four bytes: three pixels take 12 bytes, not 9. The conversion
    // below allocates its own result, so the returned matrix doesn't depend on the local image.
    cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                    size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

// --- an independent, step-by-step rendering of the same chain on whole matrices -----------------

namespace ref {

// Gives a colour the luminosity l: all channels are shifted by the same amount, then pulled
// towards the grey L if one has left 0..1. Blue at the luminosity of grey 128 goes from (0, 0, 1)
// to about (0.388, 0.388, 1.388); with L = 0.502 the upper correction turns this into (0.438,
// 0.438, 1), in bytes 112, 112, 255.
void setLum(double &r, double &g, double &b, double l)
{
    const auto lumOf = [](double r, double g, double b) {
        return float(0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b));
    };
    const double d = l - lumOf(r, g, b);
    r += d, g += d, b += d;
    const double L = lumOf(r, g, b);
    // Measured once, before either correction. Channels that started in 0..1 span at most 1, so
    // after the shift only one end can lie outside and only one of the two branches applies.
    const double n = std::min({r, g, b});
    const double x = std::max({r, g, b});
    // The difference is the divisor below; the small bound keeps a nearly grey colour from
    // dividing by zero.
    if (n < 0 && L - n > 1e-6) {
        r = L + (r - L) * L / (L - n);
        g = L + (g - L) * L / (L - n);
        b = L + (b - L) * L / (L - n);
    }
    if (x > 1 && x - L > 1e-6) {
        r = L + (r - L) * (1 - L) / (x - L);
        g = L + (g - L) * (1 - L) / (x - L);
        b = L + (b - L) * (1 - L) / (x - L);
    }
}

uchar byteOf(double v)
{
    return uchar(std::clamp(std::trunc(v * 255.0 + 0.5), 0.0, 255.0));
}

// Takes a pixel in BGR order, so index 2 is red and gets the weight 0.299.
double lumOf(const cv::Vec3b &c)
{
    return 0.299f * (c[2] / 255.0f) + 0.587f * (c[1] / 255.0f) + 0.114f * (c[0] / 255.0f);
}

// Per pixel SetLum(colour, Lum(lumSource)), as bytes.
cv::Mat setLumImage(const cv::Mat &colour, const cv::Mat &lumSource)
{
    cv::Mat out(colour.size(), CV_8UC3);
    for (int y = 0; y < colour.rows; ++y)
        for (int x = 0; x < colour.cols; ++x) {
            const cv::Vec3b c = colour.at<cv::Vec3b>(y, x);
            // From here to the end of the loop body the channels run as r, g, b; they go back into
            // the pixel in the order b, g, r.
            double r = c[2] / 255.0f, g = c[1] / 255.0f, b = c[0] / 255.0f;
            setLum(r, g, b, lumOf(lumSource.at<cv::Vec3b>(y, x)));
            out.at<cv::Vec3b>(y, x) = cv::Vec3b(byteOf(b), byteOf(g), byteOf(r));
        }
    return out;
}

// Colours a grey picture through the 256-entry gradient table. The table is split into one table
// per channel, so that the single-channel grey picture can be looked up three times and the planes
// merged again in BGR order.
cv::Mat lookUp(const cv::Mat &grey, const Stops &stops,
               GradientInterpolation interpolation = GradientInterpolation::Rgb)
{
    std::vector<cv::Mat> tables, planes(3);
    cv::split(GradientMath::buildGradientLut(stops, interpolation), tables);
    for (int c = 0; c < 3; ++c)
        cv::LUT(grey, tables[c], planes[c]);
    cv::Mat out;
    cv::merge(planes, out);
    return out;
}

// Saturation as the library's 8-bit HSV gives it, scaled to 0..1. Going through bytes first is
// deliberate in its effect: the weights take 256 distinct levels at most.
cv::Mat saturation(const cv::Mat &bgr)
{
    cv::Mat hsv, s;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    cv::extractChannel(hsv, s, 1);
    s.convertTo(s, CV_32F, 1.0 / 255.0);
    return s;
}

// The global mapping without any weighting: the grey level of a pixel picks its colour from the
// gradient.
cv::Mat gradientMap(const cv::Mat &src, const Stops &stops,
                    GradientInterpolation interpolation = GradientInterpolation::Rgb)
{
    cv::Mat grey;
    cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
    return lookUp(grey, stops, interpolation);
}

// out = a*(1-k) + b*k on values / 255, back to bytes with x255.
cv::Mat mixByWeight(const cv::Mat &a, const cv::Mat &b, const cv::Mat &k1)
{
    cv::Mat af, bf, k3, out;
    a.convertTo(af, CV_32F, 1.0 / 255.0);
    b.convertTo(bf, CV_32F, 1.0 / 255.0);
    // The weight has one channel, the pictures three, and mul() works element by element, so the
    // weight is repeated for each channel.
    cv::merge(std::vector<cv::Mat> {k1, k1, k1}, k3);
    cv::Mat one(k3.size(), k3.type(), cv::Scalar::all(1.0));
    cv::Mat mixed = af.mul(one - k3) + bf.mul(k3);
    // Unlike byteOf(), convertTo() rounds to the nearest integer and limits the result to 0..255
    // by itself.
    mixed.convertTo(out, CV_8U, 255.0);
    return out;
}

// Reference for the hue-selective mapping. A pixel starts as its grey level and receives the
// mapped colours of the two hue channels nearest to its hue, weighted by closeness, by the curved
// saturation, by the channel masks and by the overall blend. The weights of the two channels and
// of the grey base add up to 1.
cv::Mat selective(const cv::Mat &image, const QList<Stops> &channelStops, double satInfluence,
                  const QList<double> &channelSat, const QList<cv::Mat> &masks, double blend,
                  GradientInterpolation interpolation = GradientInterpolation::Rgb)
{
    cv::Mat grey, hsv;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(image, hsv, cv::COLOR_BGR2HSV);
    const cv::Mat s = saturation(image);
    cv::Mat weight[8], mapped[8];
    bool identity[8];
    for (int j = 0; j < 8; ++j) {
        // The curve is applied in place, so each channel needs its own copy of the saturation. A
        // list of exactly eight values sets the curve per channel; with another length the common
        // influence counts for all of them.
        weight[j] = s.clone();
        GradientMath::applySaturationCurve(weight[j],
                                           channelSat.size() == 8 ? channelSat[j] : satInfluence);
        identity[j] = GradientMath::isIdentityGradient(channelStops[j]);
        if (!identity[j])
            lookUp(grey, channelStops[j], interpolation).convertTo(mapped[j], CV_32F, 1.0 / 255.0);
    }
    cv::Mat out(image.size(), CV_8UC3);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const float base = grey.at<uchar>(y, x) / 255.0f;
            const float h = hsv.at<cv::Vec3b>(y, x)[0] * 2.0f;
            // Channel centres lie 45 degrees apart, starting at 0. A stored hue of 11 means 22
            // degrees: e = 0, f = 1 and m = 22 / 45 = 0.489, so channel 0 has the share 0.511. The
            // largest hue, 358 degrees, gives e = 7, and f wraps around to 0.
            const int e = int(std::floor(h / 45.0f)) % 8;
            const int f = (e + 1) % 8;
            const float m = std::clamp((h - e * 45.0f) / 45.0f, 0.0f, 1.0f);
            const float a = (1 - m) * weight[e].at<float>(y, x);
            const float b = m * weight[f].at<float>(y, x);
            const float t = a + b;
            cv::Vec3f acc(base, base, base);
            // Nearly colourless pixels stay grey. The bound also protects the divisions by t
            // below.
            if (t >= 0.001f) {
                const float u = float(blend) * std::min(1.0f, t);
                const auto maskOf = [&](int j) {
                    // Entry 0 is the mask for the global blends, and channel j uses entry j + 1. A
                    // list of eight or fewer entries can't hold masks for all channels, so none is
                    // applied.
                    if (masks.size() <= 8)
                        return 1.0f;
                    const cv::Mat &mk = masks[j + 1];
                    // A mask that doesn't fit counts as fully open, as if it weren't there; it
                    // doesn't switch the channel off.
                    if (mk.empty() || mk.type() != CV_8UC1 || mk.size() != image.size())
                        return 1.0f;
                    return mk.at<uchar>(y, x) / 255.0f;
                };
                const float ge = u * maskOf(e) * (a / t);
                const float gf = u * maskOf(f) * (b / t);
                // The share left to the grey base. It is held at 0, as rounding could otherwise
                // push it slightly below.
                const float g0 = std::max(0.0f, 1 - ge - gf);
                const cv::Vec3f ve = identity[e] ? acc : mapped[e].at<cv::Vec3f>(y, x);
                const cv::Vec3f vf = identity[f] ? acc : mapped[f].at<cv::Vec3f>(y, x);
                for (int c = 0; c < 3; ++c)
                    acc[c] = ge * ve[c] + g0 * acc[c] + gf * vf[c];
            }
            for (int c = 0; c < 3; ++c)
                out.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<uchar>(acc[c] * 255.0f);
        }
    return out;
}

// The arguments of a render in one value, so that a test can fill a data column with them and hand
// the same settings to the pipeline and to the reference. As they stand, the defaults produce the
// plain grey picture.
struct Params
{
    Stops stops = blackWhite();
    bool hueMode = false;
    double strength = 1.0;
    QList<Stops> channelStops = identityChannels();
    double satInfluence = 1.0;
    bool preserveHue = false;
    QList<double> channelSat;
    double colorStrength = 0.0;
    double lumStrength = 0.0;
    // Empty, or entry 0 for the global blends followed by entries 1 to 8 for the hue channels.
    QList<cv::Mat> masks;
    double channelBlend = 1.0;
    GradientInterpolation interpolation = GradientInterpolation::Rgb;
};

// A render from the base image on, on an already prepared working image and working masks;
// BGR result.
cv::Mat render(const cv::Mat &M, const Params &p)
{
    // The selective mapping is needed only if a channel differs from black to white; otherwise, or
    // without exactly eight lists, the base is the grey picture.
    bool active = false;
    for (const Stops &s : p.channelStops)
        active = active || !GradientMath::isIdentityGradient(s);
    cv::Mat L = active && p.channelStops.size() == 8
        ? selective(M, p.channelStops, p.satInfluence, p.channelSat, p.masks, p.channelBlend,
                    p.interpolation)
        : greyBgr(M);
    // Hue mode keeps the mapped colour but takes the luminosity from the source picture.
    if (p.hueMode)
        L = setLumImage(L, M);
    // Kept before strength and preserve hue mix the source back in. The global gradient further
    // down takes its grey levels from this copy, not from the mixed picture.
    const cv::Mat I = L.clone();
    if (p.preserveHue || p.strength < 0.999999) {
        // F is the share of the rendered picture for each pixel; the remainder comes from the
        // source. Without preserve hue it is the strength everywhere.
        cv::Mat F(M.size(), CV_32F, cv::Scalar(p.strength));
        if (p.preserveHue) {
            // Read from the rendered picture, not from the source. Where that is grey the share is
            // 0 and the source shows through unchanged.
            F = saturation(L);
            for (auto it = F.begin<float>(); it != F.end<float>(); ++it) {
                // Brought to one of 256 steps before the curve, so that the result equals a lookup
                // in a table of that size.
                const int i = std::clamp(int(*it * 255.0f + 0.5f), 0, 255);
                const double a = i / 255.0f;
                *it = float(a < 0.018 ? 4.5 * a : 1.099 * std::pow(a, 0.45) - 0.099);
                if (p.strength < 0.999999)
                    *it *= float(p.strength);
            }
        }
        for (int y = 0; y < M.rows; ++y)
            for (int x = 0; x < M.cols; ++x)
                for (int c = 0; c < 3; ++c) {
                    const float f = F.at<float>(y, x);
                    // Mixed on byte values and rounded by adding 0.5 before the cut. A share of 1
                    // leaves the rendered byte as it is, a share of 0 returns the source byte.
                    const float v
                        = L.at<cv::Vec3b>(y, x)[c] * f + M.at<cv::Vec3b>(y, x)[c] * (1 - f);
                    L.at<cv::Vec3b>(y, x)[c] = uchar(std::clamp(int(v + 0.5f), 0, 255));
                }
    }
    if (p.colorStrength > 0.001 || p.lumStrength > 0.001) {
        // G is the global gradient, and its own saturation weighs the blends: a colourless stretch
        // of the gradient has little effect unless the influence is lowered.
        const cv::Mat G = gradientMap(I, p.stops, p.interpolation);
        cv::Mat F = saturation(G);
        // The influence decides how far saturation may weaken the blend. With 0 the weight is 1
        // everywhere; with 0.5 a saturation of 0.2 gives 1 - 0.5 * 0.8 = 0.6; with 1 the
        // saturation stands as it is.
        if (p.satInfluence < 0.999)
            F = 1.0 - float(p.satInfluence) * (1.0 - F);
        // A global mask of another type or size is passed over in silence. Callers that want a
        // mask of another size honoured have to scale it first, as pipelineEdgeCases() does.
        if (!p.masks.isEmpty() && !p.masks[0].empty() && p.masks[0].type() == CV_8UC1
            && p.masks[0].size() == F.size()) {
            cv::Mat mk;
            p.masks[0].convertTo(mk, CV_32F, 1.0 / 255.0);
            F = F.mul(mk);
        }
        // Luminosity comes first and colour works on its result, so swapping the two would change
        // the picture. The two calls differ in the order of arguments: the first keeps the colour
        // of L and takes the lightness of G, the second does the reverse.
        if (p.lumStrength > 0.001)
            L = mixByWeight(L, setLumImage(L, G), F * float(p.lumStrength));
        if (p.colorStrength > 0.001)
            L = mixByWeight(L, setLumImage(G, L), F * float(p.colorStrength));
    }
    return L;
}

} // namespace ref

// Opens the inherited pipeline and its caches to the tests and spreads a Params value over the
// argument list. The flag isFullRes chooses between a full render and a preview, each with a cache
// of its own.
struct Probe : GradientMapper
{
    using GradientMapper::renderCache;
    using GradientMapper::renderPipeline;

    static QImage render(const QString &path, const ref::Params &p, bool isFullRes)
    {
        return renderPipeline(path, p.stops, p.hueMode, p.strength, p.channelStops, p.satInfluence,
                              p.preserveHue, p.channelSat, p.colorStrength, p.lumStrength, p.masks,
                              isFullRes, p.channelBlend, p.interpolation);
    }
};

} // namespace

// Needed at global scope for the data column of pipelineMatchesStepByStep(), once the type is
// complete.
Q_DECLARE_METATYPE(ref::Params)

class TestGradientMapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void libraryConversionsMatch();
    void metaTypes();

    void gradientLut_data();
    void gradientLut();
    void okLabLut_data();
    void okLabLut();
    void okLabLutKeepsStopColours();
    void okLabMidpointIsGreyNotMud();
    void interpolationRekeysChannelTables();
    void identityGradient_data();
    void identityGradient();
    void saturationCurve_data();
    void saturationCurve();

    void gradientMapKnownPixels();
    void gradientMapBadInput();
    void blends_data();
    void blends();
    void hueMode();

    void hueChannelCrossFade_data();
    void hueChannelCrossFade();
    void channelMasks();
    void selectiveFallbacks();
    void renderCacheReuse();

    void pipelineMatchesStepByStep_data();
    void pipelineMatchesStepByStep();
    void pipelineEdgeCases();
    void everyColumnRendersAlike();
    void previewDownscale_data();
    void previewDownscale();
    void pipelineRekeysCache();
    void pipelineBadInput();

private:
    QString writeImage(const QString &name, const cv::Mat &image);

    QTemporaryDir m_dir;
    // The same picture as the file at m_photoPath. PNG loses nothing, so the pipeline may read the
    // file while the reference works on this matrix.
    cv::Mat m_photo;
    QString m_photoPath;
};

void TestGradientMapper::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = paintedPhoto();
    m_photoPath = writeImage(QStringLiteral("photo.png"), m_photo);
}

// Returns the full path, or an empty string if writing failed. The suffix picks the encoder; the
// tests use PNG, because a lossy format would add differences of its own.
QString TestGradientMapper::writeImage(const QString &name, const cv::Mat &image)
{
    const QString path = m_dir.filePath(name);
    if (!cv::imwrite(path.toStdString(), image))
        return {};
    return path;
}

void TestGradientMapper::libraryConversionsMatch()
{
    // The render pass computes grey levels and HSV saturation inline; they must be the library's.
    cv::Mat all(4096, 4096, CV_8UC3);
    // 4096 x 4096 is 2 to the power of 24, so the counter runs through each possible 8-bit colour
    // once; its three low bytes become blue, green and red.
    for (int i = 0; i < 4096 * 4096; ++i)
        all.at<cv::Vec3b>(i / 4096, i % 4096) = cv::Vec3b(uchar(i), uchar(i >> 8), uchar(i >> 16));
    cv::Mat grey, hsv;
    cv::cvtColor(all, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(all, hsv, cv::COLOR_BGR2HSV);
    const int *sdiv = GradientMath::saturationDivTable().v;
    // Mismatches are counted and compared once at the end, as a check inside the loop would run
    // more than sixteen million times. The picture and its HSV copy take 48 MiB each.
    int greyMismatches = 0, satMismatches = 0;
    for (int y = 0; y < all.rows; ++y) {
        const uchar *p = all.ptr<uchar>(y);
        for (int x = 0; x < all.cols; ++x, p += 3) {
            greyMismatches += GradientMath::greyOf(p) != grey.at<uchar>(y, x);
            satMismatches += GradientMath::hsvSaturationOf(p, sdiv) != hsv.at<cv::Vec3b>(y, x)[1];
        }
    }
    QCOMPARE(greyMismatches, 0);
    QCOMPARE(satMismatches, 0);
}

void TestGradientMapper::metaTypes()
{
    GradientMapper mapper; // registers the types
    QVERIFY(QMetaType::fromName("ColorStop").isValid());
    QVERIFY(QMetaType::fromName("QList<ColorStop>").isValid());
    const Stops stops {stop(0.25, QColor(1, 2, 3), true), stop(0.75, QColor(4, 5, 6))};
    const QVariant v = QVariant::fromValue(stops);
    // The list has to survive the trip through a QVariant with position, colour and endpoint flag
    // intact.
    QCOMPARE(v.value<Stops>(), stops);
}

void TestGradientMapper::gradientLut_data()
{
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<int>("index");
    QTest::addColumn<cv::Vec3b>("expected"); // B, G, R

    // A gradient needs two stops to interpolate; with fewer the table is black throughout.
    const Stops single {stop(0.5, Qt::white)};
    QTest::newRow("one stop: black") << single << 200 << cv::Vec3b(0, 0, 0);
    QTest::newRow("no stops: black") << Stops {} << 0 << cv::Vec3b(0, 0, 0);

    // Entry i stands for position i / 255. Entry 76 lies at 0.298, before the first stop, and
    // takes its colour. Entry 77 lies at 0.302, a fraction 0.0028 of the way to blue, which gives
    // 0.7 for blue, rounded to 1, and 254 for red.
    const Stops late {stop(0.3, Qt::red), stop(1.0, Qt::blue)};
    QTest::newRow("first stop at 0.3: 0 is its colour") << late << 0 << cv::Vec3b(0, 0, 255);
    QTest::newRow("first stop at 0.3: 76 is its colour") << late << 76 << cv::Vec3b(0, 0, 255);
    QTest::newRow("first stop at 0.3: 77 interpolates") << late << 77 << cv::Vec3b(1, 0, 254);
    QTest::newRow("first stop at 0.3: 255 is the last") << late << 255 << cv::Vec3b(255, 0, 0);

    // Entry 128 lies just past the middle, at 0.502, so blue reaches 128 and red has dropped to
    // 127.
    const Stops redBlue {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    QTest::newRow("rounding at the middle") << redBlue << 128 << cv::Vec3b(128, 0, 127);

    // Out of order on input; the two stops at 0.5 keep their relative order (red, then blue).
    const Stops equal {stop(1.0, Qt::white), stop(0.5, Qt::red), stop(0.0, Qt::black),
                       stop(0.5, Qt::blue)};
    // Below the middle the first of the equal stops is the target: 127 / 255 is 0.996 of the way
    // from black to red, hence 254. Above it the second is the start: 128 / 255 has gone 0.004 of
    // the way from blue to white, hence 1 in green and red.
    QTest::newRow("equal positions: below") << equal << 127 << cv::Vec3b(0, 0, 254);
    QTest::newRow("equal positions: above") << equal << 128 << cv::Vec3b(255, 1, 1);
}

void TestGradientMapper::gradientLut()
{
    QFETCH(Stops, stops);
    QFETCH(int, index);
    QFETCH(cv::Vec3b, expected);
    const cv::Mat lut = GradientMath::buildGradientLut(stops);
    // One row of 256 BGR entries is the layout that the lookups in the reference expect.
    QCOMPARE(lut.type(), CV_8UC3);
    QCOMPARE(lut.cols, 256);
    QCOMPARE(lut.at<cv::Vec3b>(0, index), expected);
}

namespace {

QColor entry(const cv::Mat &lut, int index)
{
    const cv::Vec3b c = lut.at<cv::Vec3b>(0, index);
    return QColor(c[2], c[1], c[0]);
}

// The expected mix, computed without a table: each OKLab component moves in a straight line from
// one colour to the other.
ColorScience::OkLab okLabBetween(const QColor &a, const QColor &b, double f)
{
    const ColorScience::OkLab x = ColorScience::toOkLab(a);
    const ColorScience::OkLab y = ColorScience::toOkLab(b);
    return {x.L + (y.L - x.L) * f, x.a + (y.a - x.a) * f, x.b + (y.b - x.b) * f};
}

} // namespace

void TestGradientMapper::okLabLut_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<int>("index");
    // The indices stand for positions i / 255, so 64, 128 and 191 come close to a quarter, a half
    // and three quarters without hitting them exactly.
    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    QTest::newRow("blue to yellow, a quarter") << blue << yellow << 64;
    QTest::newRow("blue to yellow, the middle") << blue << yellow << 128;
    QTest::newRow("blue to yellow, three quarters") << blue << yellow << 191;
    QTest::newRow("red to cyan, the middle") << QColor(255, 0, 0) << QColor(0, 255, 255) << 128;
    QTest::newRow("black to white, the middle") << QColor(0, 0, 0) << QColor(255, 255, 255) << 128;
    QTest::newRow("dark to pale, near the start")
        << QColor(20, 10, 60) << QColor(255, 230, 170) << 3;
}

// Each entry is the OKLab mix of the stops at its position, as near as 8 bits get to it.
void TestGradientMapper::okLabLut()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(int, index);
    const cv::Mat lut = GradientMath::buildGradientLut({stop(0.0, from, true), stop(1.0, to, true)},
                                                       GradientInterpolation::OkLab);
    const ColorScience::OkLab target = okLabBetween(from, to, index / 255.0);
    // A mix outside the displayable range couldn't be matched by an 8-bit colour, so each row has
    // to use a pair whose mix stays inside it.
    QVERIFY(ColorScience::inGamut(target));
    // Measured as a distance in OKLab and not per channel, since one 8-bit step means a larger
    // visible change in dark colours than in light ones.
    const double error = ColorScience::deltaEOk(ColorScience::toOkLab(entry(lut, index)), target);
    QVERIFY2(error < 0.005, qPrintable(QString::number(error)));
}

void TestGradientMapper::okLabLutKeepsStopColours()
{
    const QColor blue(0, 0, 255), green(40, 200, 90), yellow(255, 255, 0);
    // 0.2 is entry 51 exactly; the first stop starts late, the last ends early.
    const Stops stops {stop(0.1, blue, true), stop(0.2, green), stop(0.8, yellow, true)};
    const cv::Mat lut = GradientMath::buildGradientLut(stops, GradientInterpolation::OkLab);
    // The first stop lies at 0.1 * 255 = 25.5, so entries 0 to 25 come before it and must hold its
    // colour exactly, without a trip through OKLab that could shift a byte.
    for (int i = 0; i <= 25; ++i)
        QCOMPARE(entry(lut, i), blue);
    QCOMPARE(entry(lut, 51), green);
    // The last stop lies at 0.8 * 255 = 204, and from there on the table is constant.
    for (int i = 204; i <= 255; ++i)
        QCOMPARE(entry(lut, i), yellow);
    // Fewer than two stops: all black, as in RGB.
    const cv::Mat single
        = GradientMath::buildGradientLut({stop(0.5, yellow)}, GradientInterpolation::OkLab);
    QCOMPARE(cv::countNonZero(single.reshape(1)), 0);
}

// Blue and yellow are opposite; mixed as RGB values they meet in a dark grey, in OKLab in a
// lighter, slightly green grey whose lightness lies halfway between theirs.
void TestGradientMapper::okLabMidpointIsGreyNotMud()
{
    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    const Stops stops {stop(0.0, blue, true), stop(1.0, yellow, true)};
    const ColorScience::OkLab rgbMiddle = ColorScience::toOkLab(
        entry(GradientMath::buildGradientLut(stops, GradientInterpolation::Rgb), 128));
    const ColorScience::OkLab okMiddle = ColorScience::toOkLab(
        entry(GradientMath::buildGradientLut(stops, GradientInterpolation::OkLab), 128));
    const ColorScience::OkLch ends[] = {ColorScience::toOkLch(blue), ColorScience::toOkLch(yellow)};

    // Entry 128 sits at 128 / 255, slightly beyond the middle, so the expected lightness uses that
    // fraction and not one half.
    const double halfway = ends[0].L + (ends[1].L - ends[0].L) * 128 / 255.0;
    QVERIFY(std::abs(okMiddle.L - halfway) < 0.005);
    QVERIFY(okMiddle.L > rgbMiddle.L + 0.05);
    // Chroma is the distance from grey. Staying below half of either end shows that the opposite
    // hues cancel each other instead of turning through a third vivid one.
    const double chroma = ColorScience::toOkLch(okMiddle).C;
    QVERIFY(chroma < ends[0].C / 2 && chroma < ends[1].C / 2); // greyish
    QVERIFY(okMiddle.a < 0.0); // towards green, away from magenta
}

// The cached channel tables belong to one interpolation; another one builds them anew.
void TestGradientMapper::interpolationRekeysChannelTables()
{
    QList<Stops> channels = identityChannels();
    for (int j : {0, 3, 5})
        channels[j] = {stop(0.0, QColor(0, 0, 255), true), stop(1.0, QColor(255, 255, 0), true)};
    // The mapping is called directly here, so the test fills in the path and size that identify
    // the picture in the cache.
    GradientMapper::RenderCache cache;
    cache.imagePath = QStringLiteral("photo");
    cache.rows = m_photo.rows;
    cache.cols = m_photo.cols;

    const cv::Mat rgb = GradientMapper::applySelectiveGradientMap(
        m_photo, blackWhite(), channels, 0.5, {}, {}, &cache, 1.0, GradientInterpolation::Rgb);
    const cv::Mat okLab = GradientMapper::applySelectiveGradientMap(
        m_photo, blackWhite(), channels, 0.5, {}, {}, &cache, 1.0, GradientInterpolation::OkLab);
    const cv::Mat expected
        = ref::selective(m_photo, channels, 0.5, {}, {}, 1.0, GradientInterpolation::OkLab);
    QCOMPARE(compare(okLab, expected).max, 0);
    // The two kinds of table must differ visibly on this picture. Otherwise stale tables would
    // pass the comparison above unnoticed.
    QVERIFY(compare(okLab, rgb).max > 10);
    // Going back checks the other direction as well: the OKLab tables must not be taken for RGB
    // ones.
    const cv::Mat rgbAgain = GradientMapper::applySelectiveGradientMap(
        m_photo, blackWhite(), channels, 0.5, {}, {}, &cache, 1.0, GradientInterpolation::Rgb);
    QCOMPARE(compare(rgbAgain, rgb).max, 0);
}

void TestGradientMapper::identityGradient_data()
{
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<bool>("identity");
    // The rows mark the tolerances from both sides. A first stop at 0.005 passes and one at 0.01
    // doesn't, a dark end of 9 passes and 10 doesn't, and a bright end of 246 passes while 245 in
    // a single channel is enough to fail. The order in the list is of no importance.
    QTest::newRow("black to white") << blackWhite() << true;
    QTest::newRow("listed right to left")
        << Stops {stop(1.0, Qt::white), stop(0.0, Qt::black)} << true;
    QTest::newRow("inside the tolerances")
        << Stops {stop(0.005, QColor(9, 9, 9)), stop(0.995, QColor(246, 246, 246))} << true;
    QTest::newRow("dark end too bright")
        << Stops {stop(0.0, QColor(10, 10, 10)), stop(1.0, Qt::white)} << false;
    QTest::newRow("bright end too dark")
        << Stops {stop(0.0, Qt::black), stop(1.0, QColor(255, 245, 255))} << false;
    QTest::newRow("first stop too far in")
        << Stops {stop(0.01, Qt::black), stop(1.0, Qt::white)} << false;
    QTest::newRow("three stops") << Stops {stop(0.0, Qt::black), stop(0.5, Qt::gray),
                                           stop(1.0, Qt::white)}
                                 << false;
    QTest::newRow("inverted") << Stops {stop(0.0, Qt::white), stop(1.0, Qt::black)} << false;
}

void TestGradientMapper::identityGradient()
{
    QFETCH(Stops, stops);
    QFETCH(bool, identity);
    QCOMPARE(GradientMath::isIdentityGradient(stops), identity);
}

void TestGradientMapper::saturationCurve_data()
{
    QTest::addColumn<double>("influence");
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("expected");

    // The BT.709 transfer curve: linear near black, a power curve above.
    const auto r = [](double a) {
        return a < 0.018 ? 4.5 * a : 1.099 * std::pow(a, 0.45) - 0.099;
    };
    // The PQ curve with its standard constants, taking linear light to the coded value.
    const auto pq = [](double a) {
        const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096,
                     c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
        const double p = std::pow(a, m1);
        return std::pow((c1 + c2 * p) / (1 + c3 * p), m2);
    };
    // The filmic curve, divided by its own value at 1 so that full saturation stays 1.
    const auto hable = [](double a) {
        const auto f = [](double x) {
            return (x * (0.15 * x + 0.05) + 0.004) / (x * (0.15 * x + 0.5) + 0.06) - 0.02 / 0.3;
        };
        return f(a) / f(1.0);
    };
    // Inputs are rounded to one of 256 entries: 0.5 * 255 + 0.5 = 128, so the value looked up is
    // 0.50196. Expecting the curve at 0.5 itself would miss the tolerance.
    const double a = 128 / 255.0f; // 0.5 lands on table entry 128
    QTest::newRow("0 is PQ") << 0.0 << 0.5f << pq(a);
    QTest::newRow("0.75 is BT.709") << 0.75 << 0.5f << r(a);
    QTest::newRow("1 is filmic") << 1.0 << 0.5f << hable(a);
    // The influence runs through three curves, PQ at 0, BT.709 at 0.75 and filmic at 1, with a
    // straight mix between neighbours. Hence 0.375 and 0.875 are the halfway points.
    QTest::newRow("0.375 halfway PQ to BT.709") << 0.375 << 0.5f << (pq(a) + r(a)) / 2;
    QTest::newRow("0.875 halfway BT.709 to filmic") << 0.875 << 0.5f << (r(a) + hable(a)) / 2;
    QTest::newRow("full saturation") << 0.0 << 1.0f << 1.0;
    QTest::newRow("no saturation") << 0.0 << 0.0f << 0.0;
    QTest::newRow("below 1e-4 of the table") << 0.0 << 0.001f << 0.0;
    QTest::newRow("out of range clamps") << 0.75 << 7.0f << 1.0;
}

void TestGradientMapper::saturationCurve()
{
    QFETCH(double, influence);
    QFETCH(float, value);
    QFETCH(double, expected);
    cv::Mat values(1, 3, CV_32F, cv::Scalar(value));
    GradientMath::applySaturationCurve(values, influence);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(values.at<float>(0, i) - expected) < 2e-4,
                 qPrintable(QStringLiteral("%1 vs %2").arg(values.at<float>(0, i)).arg(expected)));
}

void TestGradientMapper::gradientMapKnownPixels()
{
    // Black to white maps grey onto itself: the plain mapping is the grey picture, exactly.
    const cv::Mat plain = GradientMapper::applyGradientMap(m_photo, blackWhite(), 0.0);
    QCOMPARE(compare(plain, greyBgr(m_photo)).max, 0);

    // Neutral pixels take the luminosity-keeping variant, which equals hue mode on the plain map.
    const Stops redBlue {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    // Equal channels mean saturation 0, so the weight of the plain mapping vanishes as soon as the
    // influence switches the weighting on.
    cv::Mat neutral(1, 3, CV_8UC3);
    neutral.at<cv::Vec3b>(0, 0) = cv::Vec3b(30, 30, 30);
    neutral.at<cv::Vec3b>(0, 1) = cv::Vec3b(128, 128, 128);
    neutral.at<cv::Vec3b>(0, 2) = cv::Vec3b(220, 220, 220);
    const cv::Mat v = GradientMapper::applyGradientMap(neutral, redBlue, 0.0);
    const cv::Mat weighted = GradientMapper::applyGradientMap(neutral, redBlue, 1.0);
    QCOMPARE(compare(weighted, GradientMapper::applyHueMode(neutral, v)).max, 0);
    // Makes sure that the two variants differ here at all, since the comparison above would prove
    // nothing if they were alike.
    QVERIFY(compare(weighted, v).max > 20);

    // Fully saturated pixels under a near-zero influence (PQ, weight 1) take the plain mapping.
    const cv::Mat saturated = pixel(cv::Vec3b(0, 0, 255));
    QCOMPARE(compare(GradientMapper::applyGradientMap(saturated, redBlue, 0.002),
                     GradientMapper::applyGradientMap(saturated, redBlue, 0.0))
                 .max,
             0);

    // A whole picture against the step-by-step chain.
    const double influence = 0.6;
    // V is the plain mapping, D the same colours with the source's luminosity, and W the curved
    // saturation. Saturated pixels lean towards V, dull ones towards D.
    const cv::Mat V = ref::gradientMap(m_photo, redBlue);
    const cv::Mat D = ref::setLumImage(V, m_photo);
    cv::Mat W = ref::saturation(m_photo);
    GradientMath::applySaturationCurve(W, influence);
    cv::Mat one(W.size(), CV_32F, cv::Scalar(1.0f));
    const cv::Mat expected = ref::mixByWeight(D, V, W); // V*W + D*(1-W)
    const Diff d = compare(GradientMapper::applyGradientMap(m_photo, redBlue, influence), expected);
    QVERIFY2(d.max <= 1, qPrintable(QString::number(d.max)));
}

void TestGradientMapper::gradientMapBadInput()
{
    // Unusable input gives an empty matrix: no picture, fewer than two stops, or two channels.
    QVERIFY(GradientMapper::applyGradientMap(cv::Mat(), blackWhite(), 0.0).empty());
    QVERIFY(GradientMapper::applyGradientMap(m_photo, {stop(0.0, Qt::red)}, 0.0).empty());
    QVERIFY(GradientMapper::applyGradientMap(cv::Mat(4, 4, CV_8UC2, cv::Scalar::all(9)),
                                             blackWhite(), 0.5)
                .empty());

    // Grey and 16-bit inputs are mapped: a single channel is its own grey level, deeper
    // images are brought to 8 bits without scaling.
    cv::Mat grey(2, 2, CV_8UC1, cv::Scalar(77));
    const cv::Mat fromGrey = GradientMapper::applyGradientMap(grey, blackWhite(), 1.0);
    QCOMPARE(fromGrey.type(), CV_8UC3);
    QCOMPARE(fromGrey.at<cv::Vec3b>(1, 1), cv::Vec3b(77, 77, 77));
    cv::Mat deep(2, 2, CV_16UC3, cv::Scalar(100, 100, 1000));
    const cv::Mat fromDeep = GradientMapper::applyGradientMap(deep, blackWhite(), 0.0);
    QCOMPARE(fromDeep.type(), CV_8UC3);
    // Of the values 100, 100 and 1000 only the last exceeds a byte and is limited to 255; nothing
    // is divided by 256. The grey level is then 0.114 * 100 + 0.587 * 100 + 0.299 * 255, which
    // rounds to 146.
    const uchar expected = GradientMath::greyOf(cv::Vec3b(100, 100, 255).val);
    QCOMPARE(fromDeep.at<cv::Vec3b>(0, 0), cv::Vec3b(expected, expected, expected));
}

void TestGradientMapper::blends_data()
{
    QTest::addColumn<cv::Vec3b>("base");
    QTest::addColumn<cv::Vec3b>("blend");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<double>("strength");
    QTest::addColumn<cv::Vec3b>("expected");

    // Pixels are written in BGR order, so red is (0, 0, 255).
    const cv::Vec3b red(0, 0, 255), blue(255, 0, 0), green(0, 255, 0), white(255, 255, 255),
        black(0, 0, 0), grey(128, 128, 128);
    QTest::newRow("colour keeps black") << black << red << true << 1.0 << black;
    QTest::newRow("colour keeps white") << white << red << true << 1.0 << white;
    QTest::newRow("colour clips above") << grey << blue << true << 1.0 << cv::Vec3b(255, 112, 112);
    // Here the shift drives red and blue below 0: green at luminosity 10 / 255 becomes (-0.548,
    // 0.452, -0.548). Pulling towards L = 0.039 brings these two to 0 and green to 0.067, which is
    // 17.
    QTest::newRow("colour clips below")
        << cv::Vec3b(10, 10, 10) << green << true << 1.0 << cv::Vec3b(0, 17, 0);
    QTest::newRow("luminosity of white") << red << white << false << 1.0 << white;
    // Red has luminosity 0.299 and grey 0.502. The shift puts red at 1.203, and the correction
    // brings it to 1 and the other two to 0.29, which is 74.
    QTest::newRow("luminosity clips red") << red << grey << false << 1.0 << cv::Vec3b(74, 74, 255);
    // Half of 255 is 127.5 and rounds up to 128.
    QTest::newRow("half strength") << black << white << false << 0.5 << grey;
    QTest::newRow("strength 0.999 is full") << black << white << false << 0.999 << white;
}

void TestGradientMapper::blends()
{
    QFETCH(cv::Vec3b, base);
    QFETCH(cv::Vec3b, blend);
    QFETCH(bool, colour);
    QFETCH(double, strength);
    QFETCH(cv::Vec3b, expected);
    const cv::Mat result = colour
        ? GradientMapper::blendColor(pixel(base), pixel(blend), strength)
        : GradientMapper::blendLuminosity(pixel(base), pixel(blend), strength);
    QCOMPARE(result.at<cv::Vec3b>(0, 0), expected);
    // Missing or mismatched input: the base comes back unchanged.
    QCOMPARE(GradientMapper::blendColor(pixel(base), cv::Mat(), 1.0).at<cv::Vec3b>(0, 0), base);
    // The blends hand back the base for a partner of another size, whereas applyHueMode() answers
    // the same case with an empty matrix.
    QCOMPARE(GradientMapper::blendLuminosity(pixel(base), cv::Mat(2, 2, CV_8UC3), 1.0)
                 .at<cv::Vec3b>(0, 0),
             base);
}

void TestGradientMapper::hueMode()
{
    const cv::Mat mapped = pixel(cv::Vec3b(255, 0, 0));
    const cv::Mat source = pixel(cv::Vec3b(128, 128, 128));
    // The first argument gives the luminosity, the second the colour; exchanging them would return
    // grey 128 tinted with nothing.
    QCOMPARE(GradientMapper::applyHueMode(source, mapped).at<cv::Vec3b>(0, 0),
             cv::Vec3b(255, 112, 112));
    QVERIFY(GradientMapper::applyHueMode(source, cv::Mat(2, 1, CV_8UC3)).empty());
    QVERIFY(GradientMapper::applyHueMode(cv::Mat(), mapped).empty());
    // The grey picture serves only as a matrix of the right size and type; setTo() overwrites it
    // with one colour, so the source's luminosity is what varies.
    const cv::Mat whole
        = GradientMapper::applyHueMode(m_photo, greyBgr(m_photo).setTo(cv::Scalar(40, 90, 200)));
    QCOMPARE(compare(whole,
                     ref::setLumImage(cv::Mat(m_photo.size(), CV_8UC3, cv::Scalar(40, 90, 200)),
                                      m_photo))
                 .max,
             0);
}

void TestGradientMapper::hueChannelCrossFade_data()
{
    QTest::addColumn<cv::Vec3b>("colour");
    QTest::addColumn<double>("influence");
    QTest::addColumn<double>("blend");
    // Red 255 with green 94 is a hue of about 22 degrees, roughly midway between channels 0 and 1,
    // which makes both solid colours show in the result.
    QTest::newRow("22 degrees, full blend") << cv::Vec3b(0, 94, 255) << 0.5 << 1.0;
    QTest::newRow("22 degrees, half blend") << cv::Vec3b(0, 94, 255) << 0.5 << 0.5;
    QTest::newRow("weak saturation, filmic") << cv::Vec3b(150, 165, 180) << 1.0 << 1.0;
    // Yellow has a hue of 60 degrees, so e = 1 and m = 15 / 45: two thirds of the weight go to
    // blue from channel 1, one third to channel 2, which stays grey.
    QTest::newRow("on a centre") << cv::Vec3b(0, 255, 255) << 0.2 << 1.0;
    QTest::newRow("no saturation") << cv::Vec3b(90, 90, 90) << 0.0 << 1.0;
}

void TestGradientMapper::hueChannelCrossFade()
{
    QFETCH(cv::Vec3b, colour);
    QFETCH(double, influence);
    QFETCH(double, blend);
    // Channel 0 paints solid red, channel 1 solid blue, the rest are identity.
    QList<Stops> channels = identityChannels();
    channels[0] = solid(QColor(255, 0, 0));
    channels[1] = solid(QColor(0, 0, 255));

    const cv::Mat image = pixel(colour);
    cv::Mat hsv;
    cv::cvtColor(image, hsv, cv::COLOR_BGR2HSV);
    const double h = hsv.at<cv::Vec3b>(0, 0)[0] * 2.0;
    const int s8 = hsv.at<cv::Vec3b>(0, 0)[1];
    const double grey = GradientMath::greyOf(colour.val) / 255.0;
    // Reads the curve table at the byte saturation, the same 256 steps that the mapping works
    // with.
    const double w = GradientMath::saturationCurveTable(influence)[s8];
    const int e = int(h / 45) % 8;
    const double m = (h - e * 45) / 45;
    double ge = 0, gf = 0;
    const double a = (1 - m) * w, b = m * w, t = a + b;
    // The same bound as in the reference: with hardly any saturation both shares stay 0 and the
    // grey level is expected.
    if (t >= 0.001) {
        const double u = blend * std::min(1.0, t);
        ge = u * a / t;
        gf = u * b / t;
    }
    // Mapped colours of the two channels involved (identity channels stay grey).
    const auto mappedOf = [&](int j) {
        if (j == 0)
            return cv::Vec3d(0, 0, 1);
        if (j == 1)
            return cv::Vec3d(1, 0, 0);
        return cv::Vec3d(grey, grey, grey);
    };
    const cv::Vec3d expected = mappedOf(e) * ge + cv::Vec3d(grey, grey, grey) * (1 - ge - gf)
        + mappedOf((e + 1) % 8) * gf;

    const cv::Mat result = GradientMapper::applySelectiveGradientMap(
        image, blackWhite(), channels, influence, {}, {}, nullptr, blend);
    // The expected value is computed in double and not rounded, so a difference of up to one byte
    // step is accepted.
    for (int c = 0; c < 3; ++c)
        QVERIFY2(std::abs(result.at<cv::Vec3b>(0, 0)[c] - expected[c] * 255) <= 1.0,
                 qPrintable(QStringLiteral("channel %1: %2 vs %3")
                                .arg(c)
                                .arg(result.at<cv::Vec3b>(0, 0)[c])
                                .arg(expected[c] * 255)));
    if (s8 == 0)
        QCOMPARE(result.at<cv::Vec3b>(0, 0), colour);
}

void TestGradientMapper::channelMasks()
{
    // A red picture under channel 0 painting blue; its mask covers the right half only.
    const cv::Mat image(20, 40, CV_8UC3, cv::Scalar(0, 0, 230));
    QList<Stops> channels = identityChannels();
    channels[0] = solid(QColor(0, 0, 255));
    // Nine entries, one for the global mask and eight for the channels. The seven channel entries
    // left empty act as fully open masks.
    QList<cv::Mat> masks(9);
    masks[1] = cv::Mat(20, 40, CV_8UC1, cv::Scalar(0));
    // colRange() is a view on the same pixels, so this paints the right half of the mask itself.
    masks[1].colRange(20, 40).setTo(255);

    const cv::Mat unmasked = GradientMapper::applySelectiveGradientMap(
        image, blackWhite(), channels, 0.0, {}, {}, nullptr, 1.0);
    const cv::Mat masked = GradientMapper::applySelectiveGradientMap(image, blackWhite(), channels,
                                                                     0.0, {}, masks, nullptr, 1.0);
    const cv::Mat grey = greyBgr(image);
    QCOMPARE(compare(masked.colRange(0, 20), grey.colRange(0, 20)).max, 0);
    QCOMPARE(compare(masked.colRange(20, 40), unmasked.colRange(20, 40)).max, 0);
    // Without a visible effect of channel 0 the two comparisons above would hold even if masks
    // were ignored.
    QVERIFY(compare(unmasked, grey).max > 100);
    QCOMPARE(compare(masked, ref::selective(image, channels, 0.0, {}, masks, 1.0)).max, 0);

    // Wrong size or type: logged with the 1-based channel and both sizes, then ignored.
    QList<cv::Mat> wrong(9);
    wrong[1] = cv::Mat(10, 12, CV_8UC1, cv::Scalar(0));
    // The right size but three channels. The same message covers a wrong type, which is why it
    // names two equal sizes.
    wrong[3] = cv::Mat(20, 40, CV_8UC3, cv::Scalar::all(0));
    // Apart from hiding the message, this makes the test fail if it doesn't appear. Sizes are
    // printed with the width first, so 10 rows by 12 columns read 12x10.
    QTest::ignoreMessage(QtWarningMsg,
                         "GradientMapper: hue channel mask 1 dimensions (12x10) "
                         "don't match image (40x20), skipping");
    QTest::ignoreMessage(QtWarningMsg,
                         "GradientMapper: hue channel mask 3 dimensions (40x20) "
                         "don't match image (40x20), skipping");
    const cv::Mat ignored = GradientMapper::applySelectiveGradientMap(image, blackWhite(), channels,
                                                                      0.0, {}, wrong, nullptr, 1.0);
    QCOMPARE(compare(ignored, unmasked).max, 0);

    // Eight entries or fewer: no channel masks at all.
    const cv::Mat eight = GradientMapper::applySelectiveGradientMap(
        image, blackWhite(), channels, 0.0, {}, masks.mid(0, 8), nullptr, 1.0);
    // The shortened list still holds the mask for channel 0, yet it has no effect: the length
    // decides before the entries are looked at.
    QCOMPARE(compare(eight, unmasked).max, 0);
}

void TestGradientMapper::selectiveFallbacks()
{
    const Stops redBlue {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    // Not eight channel lists: the global mapping.
    const cv::Mat seven = GradientMapper::applySelectiveGradientMap(
        m_photo, redBlue, identityChannels().mid(0, 7), 0.4, {}, {}, nullptr, 1.0);
    QCOMPARE(compare(seven, GradientMapper::applyGradientMap(m_photo, redBlue, 0.4)).max, 0);
    // All identity: the grey base.
    const cv::Mat none = GradientMapper::applySelectiveGradientMap(
        m_photo, redBlue, identityChannels(), 0.4, {}, {}, nullptr, 1.0);
    // With eight lists present the global stops don't matter, so no red or blue may appear here.
    QCOMPARE(compare(none, greyBgr(m_photo)).max, 0);
    QVERIFY(GradientMapper::applySelectiveGradientMap(cv::Mat(), redBlue, identityChannels(), 0.4,
                                                      {}, {}, nullptr, 1.0)
                .empty());
}

void TestGradientMapper::renderCacheReuse()
{
    QList<Stops> channels = identityChannels();
    channels[0] = {stop(0.0, Qt::black, true), stop(0.4, Qt::red), stop(1.0, Qt::white, true)};
    channels[2] = solid(Qt::green);
    GradientMapper::RenderCache cache;
    cache.imagePath = QStringLiteral("photo");
    cache.rows = m_photo.rows;
    cache.cols = m_photo.cols;

    const cv::Mat first = GradientMapper::applySelectiveGradientMap(m_photo, blackWhite(), channels,
                                                                    0.5, {}, {}, &cache, 1.0);
    QVERIFY(!cache.grey.empty() && !cache.hsv.empty());
    QCOMPARE(cache.channelStops, channels);
    // Addresses of the pixel memory serve as evidence: an unchanged pointer together with an
    // unchanged key means that the matrix wasn't built again.
    const uchar *grey = cache.grey.data;
    const uchar *lut0 = cache.channelLuts[0].data;
    const uchar *lut2 = cache.channelLuts[2].data;

    // Same stops up to a relative 1e-12: everything is reused and the result is the same.
    QList<Stops> nudged = channels;
    // Moves one stop by a relative 1e-14, well inside the tolerance. Comparing positions bit by
    // bit would rebuild tables for harmless rounding.
    nudged[0][1].position = 0.4 * (1 + 1e-14);
    const cv::Mat second = GradientMapper::applySelectiveGradientMap(m_photo, blackWhite(), nudged,
                                                                     0.5, {}, {}, &cache, 1.0);
    QCOMPARE(cache.grey.data, grey);
    QCOMPARE(cache.channelLuts[0].data, lut0);
    QCOMPARE(compare(first, second).max, 0);

    // A real change re-keys only that channel.
    QList<Stops> changed = channels;
    changed[2] = solid(Qt::magenta);
    const cv::Mat third = GradientMapper::applySelectiveGradientMap(m_photo, blackWhite(), changed,
                                                                    0.5, {}, {}, &cache, 1.0);
    QCOMPARE(cache.channelLuts[0].data, lut0);
    QVERIFY(cache.channelLuts[2].data != lut2);
    QCOMPARE(cache.channelStops, changed);
    // Pointers show what was reused; this shows that the mix of kept and rebuilt tables also gives
    // the right picture.
    QCOMPARE(compare(third, ref::selective(m_photo, changed, 0.5, {}, {}, 1.0)).max, 0);
}

void TestGradientMapper::pipelineMatchesStepByStep_data()
{
    QTest::addColumn<ref::Params>("params");
    QTest::addColumn<int>("maxDiff");

    const Stops duo {stop(0.0, QColor(20, 10, 60), true), stop(0.45, QColor(200, 60, 90)),
                     stop(1.0, QColor(255, 230, 170), true)};
    QList<Stops> three = identityChannels();
    three[0]
        = {stop(0.0, Qt::black, true), stop(0.5, QColor(220, 40, 40)), stop(1.0, Qt::white, true)};
    three[3] = solid(QColor(30, 200, 90));
    three[5] = {stop(0.0, QColor(0, 0, 80)), stop(1.0, QColor(120, 200, 255))};
    // Channel-dependent colours make a mix-up of two channels visible. The values stay in range up
    // to j = 7, where the middle stop is (60, 210, 120).
    QList<Stops> eight;
    for (int j = 0; j < 8; ++j)
        eight.append({stop(0.0, QColor(10 * j, 0, 40), true),
                      stop(0.5, QColor(200 - 20 * j, 30 * j, 120)),
                      stop(1.0, QColor(255, 255 - 10 * j, 200), true)});
    QList<cv::Mat> masks;
    for (int i = 0; i < 9; ++i) {
        cv::Mat m(m_photo.size(), CV_8UC1);
        cv::randu(m, 0, 256);
        masks.append(m);
    }

    // One set of parameters is built up from row to row, and each row takes a copy. A setting
    // therefore stays on until it is changed or the set is replaced: the last rows still run with
    // eight channels, masks and hue mode.
    ref::Params p;
    QTest::newRow("grey base") << p << 0;
    p.colorStrength = 1.0;
    p.lumStrength = 1.0;
    p.satInfluence = 0.0;
    // Identity gradients with both blends at full strength lead back to the grey picture, so no
    // difference at all is allowed.
    QTest::newRow("black to white, both blends") << p << 0;

    p = ref::Params();
    p.stops = duo;
    p.colorStrength = 1.0;
    p.satInfluence = 0.5;
    QTest::newRow("colour strength") << p << 1;
    p.colorStrength = 0.7;
    p.lumStrength = 0.4;
    p.channelStops = three;
    // Eight values, so they replace the common influence in the selective mapping; the influence
    // still steers the global blends.
    p.channelSat = {0.6, 0.6, 0.3, 0.6, 0.6, 0.9, 0.6, 0.6};
    QTest::newRow("colour and luminosity, three channels") << p << 1;
    p.channelStops = eight;
    p.masks = masks;
    p.hueMode = true;
    p.preserveHue = true;
    p.channelBlend = 0.8;
    QTest::newRow("eight channels, masks, hue mode, preserve hue") << p << 1;
    p.strength = 0.6;
    QTest::newRow("strength below one with preserve hue") << p << 1;
    p.preserveHue = false;
    QTest::newRow("strength below one") << p << 1;
    p.interpolation = GradientInterpolation::OkLab;
    QTest::newRow("OKLab: global and channel tables") << p << 1;
}

void TestGradientMapper::pipelineMatchesStepByStep()
{
    QFETCH(ref::Params, params);
    QFETCH(int, maxDiff);
    // Rendered at full resolution, which keeps the picture's size and lets it be compared with the
    // reference on the same matrix.
    const QImage image = Probe::render(m_photoPath, params, true);
    QVERIFY(!image.isNull());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    const Diff d = compare(bgrOf(image), ref::render(m_photo, params));
    QVERIFY2(
        d.max <= maxDiff && d.overOne * 1000 <= d.total,
        qPrintable(
            QStringLiteral("max %1, %2 values off by more than one").arg(d.max).arg(d.overOne)));
}

void TestGradientMapper::pipelineEdgeCases()
{
    // Preserve hue over an all-identity, unblended render: the base is grey, so F = 0 and the
    // source shows unchanged.
    ref::Params p;
    p.preserveHue = true;
    QCOMPARE(compare(bgrOf(Probe::render(m_photoPath, p, true)), m_photo).max, 0);

    // Red to blue as a colour blend: hue of the gradient, luminosity of the base; black and
    // white stay black and white.
    p = ref::Params();
    p.stops = {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    p.colorStrength = 1.0;
    // Influence 0 sets the blend weight to 1 for each pixel, so the outcome depends on the colour
    // blend alone.
    p.satInfluence = 0.0;
    const cv::Mat result = bgrOf(Probe::render(m_photoPath, p, true));
    QCOMPARE(result.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 0));
    QCOMPARE(result.at<cv::Vec3b>(0, 1), cv::Vec3b(255, 255, 255));
    const cv::Vec3b mid = result.at<cv::Vec3b>(0, 2); // grey 128
    QVERIFY(mid[0] > mid[1] && mid[2] > mid[1]); // a violet between red and blue
    // The colour blend has to keep the luminosity of the grey 128 it started from. Rounding three
    // channels to bytes allows a small deviation, here 1.5 steps.
    QVERIFY(std::abs(ref::lumOf(mid) - 128 / 255.0) < 1.5 / 255);

    // A global mask of another size is brought to the image's; one of the wrong type is ignored
    // without a word.
    p = ref::Params();
    p.stops = {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    p.colorStrength = 1.0;
    p.satInfluence = 0.0;
    cv::Mat halfSize(m_photo.rows / 2, m_photo.cols / 2, CV_8UC1, cv::Scalar(0));
    halfSize.colRange(0, halfSize.cols / 2).setTo(255);
    p.masks = {halfSize};
    ref::Params expected = p;
    cv::Mat scaled;
    // The reference ignores a mask that doesn't fit, so it gets one scaled in the way the pipeline
    // is expected to do it.
    cv::resize(halfSize, scaled, m_photo.size(), 0, 0, cv::INTER_AREA);
    expected.masks = {scaled};
    QCOMPARE(
        compare(bgrOf(Probe::render(m_photoPath, p, true)), ref::render(m_photo, expected)).max, 0);
    p.masks = {cv::Mat(m_photo.size(), CV_32FC1, cv::Scalar(0))};
    // From here on a warning fails the test, which turns the silence about the global mask into
    // something that is checked.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    expected.masks.clear();
    QCOMPARE(
        compare(bgrOf(Probe::render(m_photoPath, p, true)), ref::render(m_photo, expected)).max, 0);
}

void TestGradientMapper::everyColumnRendersAlike()
{
    // The render pass works on groups of pixels with a remainder at the row's end; a pixel must
    // come out the same wherever it falls. Render a picture and the same picture without its
    // first three columns, so that columns move between the groups and the remainder.
    const cv::Mat wide = paintedPhoto(183, 40);
    // The clone gives the narrow picture memory of its own. Column x here is column x + 3 of the
    // wide one, so the rows no longer fall into the same groups.
    const cv::Mat narrow = wide.colRange(3, wide.cols).clone();
    const QString widePath = writeImage(QStringLiteral("wide.png"), wide);
    const QString narrowPath = writeImage(QStringLiteral("narrow.png"), narrow);

    ref::Params p;
    p.stops = {stop(0.0, QColor(20, 10, 60)), stop(0.45, QColor(200, 60, 90)),
               stop(1.0, QColor(255, 230, 170))};
    for (int j = 0; j < 8; ++j)
        p.channelStops[j] = {stop(0.0, QColor(10 * j, 0, 40)), stop(1.0, QColor(255, 20 * j, 200))};
    p.channelStops[6] = blackWhite(); // with 7, a hue sector that stays grey
    p.channelStops[7] = blackWhite();
    p.hueMode = true;
    p.preserveHue = true;
    p.strength = 0.7;
    p.colorStrength = 0.6;
    p.lumStrength = 0.4;
    p.satInfluence = 0.3;
    QList<cv::Mat> wideMasks, narrowMasks;
    for (int i = 0; i < 9; ++i) {
        cv::Mat m(wide.size(), CV_8UC1);
        cv::randu(m, 0, 256);
        wideMasks.append(m);
        // Masks are cut by the same three columns; otherwise the pictures would differ because of
        // their masks and not because of the grouping.
        narrowMasks.append(m.colRange(3, m.cols).clone());
    }
    ref::Params q = p;
    p.masks = wideMasks;
    q.masks = narrowMasks;
    const cv::Mat a = bgrOf(Probe::render(widePath, p, true));
    const cv::Mat b = bgrOf(Probe::render(narrowPath, q, true));
    QVERIFY(!a.empty() && !b.empty());
    // Not even one step of difference is allowed, since both pictures come from the same code and
    // a pixel has the same input in each.
    QCOMPARE(compare(a.colRange(3, a.cols), b).max, 0);
}

void TestGradientMapper::previewDownscale_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("preview");
    // Only the first of the three pictures is reduced, and then by exactly one half; the others
    // are previewed at their own size.
    QTest::newRow("3000x2000 halves") << 3000 << 2000 << QSize(1500, 1000);
    QTest::newRow("1500x1400 is not resized") << 1500 << 1400 << QSize(1500, 1400);
    QTest::newRow("2000x1000 is small") << 2000 << 1000 << QSize(2000, 1000);
}

void TestGradientMapper::previewDownscale()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QSize, preview);
    cv::Mat image(rows, cols, CV_8UC3);
    cv::randu(image, 0, 256);
    cv::resize(paintedPhoto(), image, image.size()); // smooth and quick to encode
    const QString path = writeImage(QStringLiteral("large_%1x%2.png").arg(cols).arg(rows), image);
    QVERIFY(!path.isEmpty());

    ref::Params p;
    p.stops = {stop(0.0, Qt::red), stop(1.0, Qt::blue)};
    p.colorStrength = 1.0;
    QList<Stops> channels = identityChannels();
    channels[4] = solid(Qt::yellow);
    p.channelStops = channels;
    const QImage small = Probe::render(path, p, false);
    QCOMPARE(small.size(), preview);
    QCOMPARE(Probe::render(path, p, true).size(), QSize(cols, rows));

    // The preview is the same chain on the area-downscaled image.
    cv::Mat working = image;
    // The reference has no preview step, so the picture is reduced for it with the same factor and
    // the same area filter.
    if (preview != QSize(cols, rows))
        cv::resize(image, working, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    QCOMPARE(compare(bgrOf(small), ref::render(working, p)).max <= 1, true);

    // Masks at full size are downscaled for a preview, once while they stay unchanged; an
    // announced in-place repaint or a new buffer is picked up.
    QList<cv::Mat> masks(9);
    masks[0] = cv::Mat(rows, cols, CV_8UC1, cv::Scalar(255));
    p.masks = masks;
    const QImage before = Probe::render(path, p, false);
    ref::Params unblended = p;
    unblended.colorStrength = 0.0;
    const QImage plain = Probe::render(path, unblended, false);
    // The blend must be visible in the preview, or the mask checks that follow couldn't tell an
    // open mask from a closed one.
    QVERIFY(before != plain);

    const bool downscaled = preview != QSize(cols, rows);
    // Scaled copies exist only where the preview is reduced, so the address is taken and compared
    // in that case alone.
    const uchar *scaled
        = downscaled ? Probe::renderCache(false).scaledMasks[0].scaled.data : nullptr;
    GradientMapper::noteMasksEdited(); // announced, but nothing changed: the copy is kept
    QCOMPARE(Probe::render(path, p, false), before);
    if (downscaled)
        QCOMPARE(Probe::renderCache(false).scaledMasks[0].scaled.data, scaled);

    // Copies of a cv::Mat share their pixels, so this also changes the mask held in p.masks. The
    // address stays the same, which is why the edit has to be announced: a new buffer is noticed
    // without that.
    masks[0].setTo(0); // same buffer, new content
    GradientMapper::noteMasksEdited();
    // A mask of zeros takes away the global blend completely, so the result equals a render with
    // colour strength 0.
    QCOMPARE(Probe::render(path, p, false), plain);

    masks[0] = cv::Mat(rows, cols, CV_8UC1, cv::Scalar(255)); // a new buffer needs no notice
    // The new matrix has other memory than the one in p.masks, so the list has to be assigned
    // again before rendering.
    p.masks = masks;
    QCOMPARE(Probe::render(path, p, false), before);
}

void TestGradientMapper::pipelineRekeysCache()
{
    const QString other = writeImage(QStringLiteral("other.png"), paintedPhoto(64, 48));
    ref::Params p;
    QList<Stops> channels = identityChannels();
    channels[1] = solid(Qt::cyan);
    p.channelStops = channels;

    QVERIFY(!Probe::render(m_photoPath, p, true).isNull());
    // A reference, not a copy: the checks below watch the same cache while further renders change
    // it.
    GradientMapper::RenderCache &cache = Probe::renderCache(true);
    QCOMPARE(cache.imagePath, m_photoPath);
    QCOMPARE(cache.cols, m_photo.cols);
    const uchar *hsv = cache.hsv.data;
    QVERIFY(hsv);

    QVERIFY(!Probe::render(m_photoPath, p, true).isNull());
    // The HSV matrix keeps its address, so a second render of the same path didn't convert the
    // picture again.
    QCOMPARE(cache.hsv.data, hsv); // same image: conversions kept

    QVERIFY(!Probe::render(other, p, true).isNull());
    QCOMPARE(cache.imagePath, other);
    // The other picture is 64 columns by 48 rows, so these sizes show that the key and the
    // conversions were replaced together.
    QCOMPARE(cache.rows, 48);
    QCOMPARE(cache.grey.rows, 48);
    QCOMPARE(cache.hsv.cols, 64);
    // The preview cache is separate.
    QVERIFY(Probe::renderCache(false).imagePath != other || &Probe::renderCache(false) != &cache);
}

void TestGradientMapper::pipelineBadInput()
{
    ref::Params p;
    // A missing file, a file that can't be decoded and an empty path all end in a null image for
    // the caller to test.
    QVERIFY(Probe::render(m_dir.filePath(QStringLiteral("missing.png")), p, true).isNull());
    QFile junk(m_dir.filePath(QStringLiteral("junk.png")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an image at all");
    junk.close();
    QVERIFY(Probe::render(junk.fileName(), p, false).isNull());
    QVERIFY(Probe::render(QString(), p, true).isNull());

    // Channel masks of the wrong type never crash the render; they are skipped with a warning.
    QList<Stops> channels = identityChannels();
    channels[0] = solid(Qt::blue);
    p.channelStops = channels;
    p.masks = QList<cv::Mat>(9, cv::Mat(3, 3, CV_16UC3, cv::Scalar::all(1)));
    // One warning is expected for each of the eight channel masks, although only channel 0 has a
    // gradient of its own. Entry 0, the global mask, has the wrong type as well but isn't among
    // the expected messages.
    for (int j = 1; j <= 8; ++j)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("hue channel mask %1 ").arg(j)));
    ref::Params plain = p;
    plain.masks.clear();
    // A mask that is skipped must leave no trace, so the result equals a render with no masks at
    // all.
    QCOMPARE(Probe::render(m_photoPath, p, true), Probe::render(m_photoPath, plain, true));
}

QTEST_MAIN(TestGradientMapper)
#include "tst_gradientmapper.moc"
