/*
 * Converts 8-bit sRGB colours to linear light, OKLab and OKLCH and back, rates contrast, and
 * simulates colour-vision deficiencies. A QColor goes through toLinear and linearToOkLab to reach
 * the OK spaces; on the way back fromOkLab decides whether a colour fits the gamut and, if not,
 * searches for a less colourful one. The simulation of a single colour and of an image both run
 * through VisionKernel, which multiplies by the matrix of visionMatrix between a decoding and an
 * encoding table. Those two tables are the only state shared between calls; they are filled on
 * first use and only read afterwards.
 */
#include "core/ColorScience.h"
#include "core/ColorScienceImage.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ColorScience {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Machado et al. 2009, severities 0.1 to 1.0.
constexpr double ProtanSteps[10][9] = {
    {0.856167, 0.182038, -0.038205, 0.029342, 0.955115, 0.015544, -0.002880, -0.001563, 1.004443},
    {0.734766, 0.334872, -0.069637, 0.051840, 0.919198, 0.028963, -0.004928, -0.004209, 1.009137},
    {0.630323, 0.465641, -0.095964, 0.069181, 0.890046, 0.040773, -0.006308, -0.007724, 1.014032},
    {0.539009, 0.579343, -0.118352, 0.082546, 0.866121, 0.051332, -0.007136, -0.011959, 1.019095},
    {0.458064, 0.679578, -0.137642, 0.092785, 0.846313, 0.060902, -0.007494, -0.016807, 1.024301},
    {0.385450, 0.769005, -0.154455, 0.100526, 0.829802, 0.069673, -0.007442, -0.022190, 1.029632},
    {0.319627, 0.849633, -0.169261, 0.106241, 0.815969, 0.077790, -0.007025, -0.028051, 1.035076},
    {0.259411, 0.923008, -0.182420, 0.110296, 0.804340, 0.085364, -0.006276, -0.034346, 1.040622},
    {0.203876, 0.990338, -0.194214, 0.112975, 0.794542, 0.092483, -0.005222, -0.041043, 1.046265},
    {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
};
// Nine numbers are one 3x3 matrix, row by row, and index k holds severity (k + 1) / 10. In the
// first one the red weights add up to 1 (0.866435 + 0.177704 - 0.044139), which leaves the red of
// a grey as it was.
constexpr double DeutanSteps[10][9] = {
    {0.866435, 0.177704, -0.044139, 0.049567, 0.939063, 0.011370, -0.003453, 0.007233, 0.996220},
    {0.760729, 0.319078, -0.079807, 0.090568, 0.889315, 0.020117, -0.006027, 0.013325, 0.992702},
    {0.675425, 0.433850, -0.109275, 0.125303, 0.847755, 0.026942, -0.007950, 0.018572, 0.989378},
    {0.605511, 0.528560, -0.134071, 0.155318, 0.812366, 0.032316, -0.009376, 0.023176, 0.986200},
    {0.547494, 0.607765, -0.155259, 0.181692, 0.781742, 0.036566, -0.010410, 0.027275, 0.983136},
    {0.498864, 0.674741, -0.173604, 0.205199, 0.754872, 0.039929, -0.011131, 0.030969, 0.980162},
    {0.457771, 0.731899, -0.189670, 0.226409, 0.731012, 0.042579, -0.011595, 0.034333, 0.977261},
    {0.422823, 0.781057, -0.203881, 0.245752, 0.709602, 0.044646, -0.011843, 0.037423, 0.974421},
    {0.392952, 0.823610, -0.216562, 0.263559, 0.690210, 0.046232, -0.011910, 0.040281, 0.971630},
    {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
};
constexpr double TritanSteps[10][9] = {
    {0.926670, 0.092514, -0.019184, 0.021191, 0.964503, 0.014306, 0.008437, 0.054813, 0.936750},
    {0.895720, 0.133330, -0.029050, 0.029997, 0.945400, 0.024603, 0.013027, 0.104707, 0.882266},
    {0.905871, 0.127791, -0.033662, 0.026856, 0.941251, 0.031893, 0.013410, 0.148296, 0.838294},
    {0.948035, 0.089490, -0.037526, 0.014364, 0.946792, 0.038844, 0.010853, 0.193991, 0.795156},
    {1.017277, 0.027029, -0.044306, -0.006113, 0.958479, 0.047634, 0.006379, 0.248708, 0.744913},
    {1.104996, -0.046633, -0.058363, -0.032137, 0.971635, 0.060503, 0.001336, 0.317922, 0.680742},
    {1.193214, -0.109812, -0.083402, -0.058496, 0.979410, 0.079086, -0.002346, 0.403492, 0.598854},
    {1.257728, -0.139648, -0.118081, -0.078003, 0.975409, 0.102594, -0.003316, 0.501214, 0.502102},
    {1.278864, -0.125333, -0.153531, -0.084748, 0.957674, 0.127074, -0.000989, 0.601151, 0.399838},
    {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900},
};

// Row by row like the step tables; it also stands in for the step of severity 0, which those
// tables do not hold.
constexpr Matrix3 Identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Encoding by table: a byte is the number of thresholds (the linear values halfway between two
// bytes' codes) at or below the value. A coarse index by the value's top bits gives a byte at
// most one short, so a pixel costs a look-up and a comparison instead of a pow().
struct EncodeTable
{
    static constexpr int Bins = 4096; // a power of two: value * Bins is exact
    std::array<float, 257> thresholds; // [k]: lowest linear value of byte k; [256] above all
    // start[i] is the byte of the value i / Bins. The one extra entry serves the value 1.0, whose
    // index is Bins itself.
    std::array<unsigned char, Bins + 1> start;

    EncodeTable()
    {
        // The infinities at both ends are sentinels: byte 0 has no lower limit, and no finite
        // value reaches past byte 255, so neither the loop below nor the look-up needs a bounds
        // test.
        thresholds[0] = -std::numeric_limits<float>::infinity();
        // Thresholds lie closest together near black, 1 / (255 * 12.92) = 0.000304 apart, still
        // more than the bin width 1 / 4096 = 0.000244. A bin therefore holds at most one
        // threshold, and the single comparison in operator() is enough. Fewer bins would break
        // that.
        for (int k = 1; k < 256; ++k)
            thresholds[k] = float(decode((k - 0.5) / 255.0));
        thresholds[256] = std::numeric_limits<float>::infinity();
        // Both the thresholds and the bin values ascend, so byte only moves forward and one pass
        // fills the whole index.
        int byte = 0;
        for (int i = 0; i <= Bins; ++i) {
            const float value = float(i) / Bins;
            while (thresholds[byte + 1] <= value)
                ++byte;
            start[i] = static_cast<unsigned char>(byte);
        }
    }

    unsigned char operator()(float linear) const
    {
        // The clamp keeps the index within 0 to Bins, since matrix results can fall below 0 or
        // above 1.
        const float x = std::clamp(linear, 0.0f, 1.0f);
        int byte = start[int(x * Bins)];
        // Example: 0.0002 falls in bin 0, where start gives 0; thresholds[1] is about 0.000152,
        // not above it, so the result is byte 1.
        if (thresholds[byte + 1] <= x)
            ++byte;
        return static_cast<unsigned char>(byte);
    }
};

const EncodeTable &encodeTable()
{
    // A static local is initialised once even when several threads arrive together.
    static const EncodeTable table;
    return table;
}

// The simulation of one pixel, shared by the single colour and the image so that both agree.
struct VisionKernel
{
    float m[9];
    // Both pointers refer to static tables that last as long as the program; the kernel does not
    // own them, so copying it is cheap.
    const float *decoded;
    const EncodeTable *encoder;

    VisionKernel(Vision vision, double severity)
        : decoded(decodeTable().data())
        , encoder(&encodeTable())
    {
        // The matrix is worked out in double and narrowed once here, so the pixel loop runs in
        // float alone.
        const Matrix3 matrix = visionMatrix(vision, severity);
        for (int i = 0; i < 9; ++i)
            m[i] = float(matrix[size_t(i)]);
    }

    void apply(unsigned char r8, unsigned char g8, unsigned char b8, unsigned char *r,
               unsigned char *g, unsigned char *b) const
    {
        // The inputs are passed by value and looked up before the first write, so r, g and b may
        // point at the very bytes the pixel was read from, as simulateImage does.
        const float lr = decoded[r8];
        const float lg = decoded[g8];
        const float lb = decoded[b8];
        *r = (*encoder)(m[0] * lr + m[1] * lg + m[2] * lb);
        *g = (*encoder)(m[3] * lr + m[4] * lg + m[5] * lb);
        *b = (*encoder)(m[6] * lr + m[7] * lg + m[8] * lb);
    }
};

LinearRgb multiply(const double m[9], double l, double mm, double s)
{
    // LinearRgb serves as a plain triple here: the OKLab conversions also keep cone responses and
    // Lab values in its r, g and b.
    return {m[0] * l + m[1] * mm + m[2] * s, m[3] * l + m[4] * mm + m[5] * s,
            m[6] * l + m[7] * mm + m[8] * s};
}

// The encoded value without clamping, extended to values outside 0-1.
double encodeUnclamped(double linear)
{
    // Negative values take this straight branch as well, so pow never gets a negative base, which
    // would give NaN. Example: -0.01 becomes -0.1292.
    if (linear <= 0.0031308)
        return 12.92 * linear;
    return 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

bool channelInGamut(double linear)
{
    const double code = encodeUnclamped(linear) * 255.0;
    // These are the limits within which rounding half up still lands on 0 to 255: -0.5 gives byte
    // 0, while 255.5 would give 256. The half byte of slack also absorbs the rounding errors of
    // the matrices, so pure white counts as inside.
    return code >= -0.5 && code < 255.5;
}

LinearRgb clampToGamut(const LinearRgb &c)
{
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

} // namespace

double decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encode(double linear)
{
    return encodeUnclamped(std::clamp(linear, 0.0, 1.0));
}

int encodeByte(double linear)
{
    // Adding 0.5 before floor rounds halves up, the same rule as the thresholds of EncodeTable.
    // Example: linear 0.5 encodes to 0.7354, times 255 is 187.5, and the byte is 188. The clamp in
    // encode keeps the result within 0-255.
    return int(std::floor(encode(linear) * 255.0 + 0.5));
}

const std::array<float, 256> &decodeTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values {};
        for (int i = 0; i < 256; ++i)
            values[size_t(i)] = float(decode(i / 255.0));
        return values;
    }();
    return table;
}

LinearRgb toLinear(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // red() and its siblings return 8-bit components, so finer precision held by the QColor is
    // dropped here.
    return {decode(rgb.red() / 255.0), decode(rgb.green() / 255.0), decode(rgb.blue() / 255.0)};
}

QColor fromLinear(const LinearRgb &linear)
{
    return QColor(encodeByte(linear.r), encodeByte(linear.g), encodeByte(linear.b));
}

OkLab linearToOkLab(const LinearRgb &c)
{
    static constexpr double ToLms[9]
        = {0.4122214708, 0.5363325363, 0.0514459929, 0.2119034982, 0.6806995451,
           0.1073969566, 0.0883024619, 0.2817188376, 0.6299787005};
    static constexpr double ToLab[9]
        = {0.2104542553, 0.7936177850, -0.0040720468, 1.9779984951, -2.4285922050,
           0.4505937099, 0.0259040371, 0.7827717662,  -0.8086757660};
    const LinearRgb lms = multiply(ToLms, c.r, c.g, c.b);
    // cbrt accepts negative cone responses, which colours outside the gamut can produce; pow with
    // 1/3 would return NaN for them.
    const LinearRgb lab = multiply(ToLab, std::cbrt(lms.r), std::cbrt(lms.g), std::cbrt(lms.b));
    return {lab.r, lab.g, lab.b};
}

LinearRgb okLabToLinear(const OkLab &lab)
{
    static constexpr double ToLms[9]
        = {1.0,           0.3963377774, 0.2158037573,  1.0,          -0.1055613458,
           -0.0638541728, 1.0,          -0.0894841775, -1.2914855480};
    static constexpr double ToRgb[9]
        = {4.0767416621,  -3.3077115913, 0.2309699292,  -1.2684380046, 2.6097574011,
           -0.3413193965, -0.0041960863, -0.7034186147, 1.7076147010};
    const LinearRgb root = multiply(ToLms, lab.L, lab.a, lab.b);
    // Cubing undoes the cube root and keeps the sign. The result is deliberately not clamped:
    // channels below 0 or above 1 are how inGamut recognises a colour that does not fit.
    return multiply(ToRgb, root.r * root.r * root.r, root.g * root.g * root.g,
                    root.b * root.b * root.b);
}

OkLab toOkLab(const QColor &color)
{
    OkLab lab = linearToOkLab(toLinear(color));
    const QColor rgb = color.toRgb();
    // Greys lie on the lightness axis; the published matrices' rounding leaves them a trace of
    // chroma with a meaningless hue.
    if (rgb.red() == rgb.green() && rgb.green() == rgb.blue())
        lab.a = lab.b = 0.0;
    return lab;
}

OkLch toOkLch(const OkLab &lab)
{
    const double chroma = std::hypot(lab.a, lab.b);
    // Near the axis the angle is only rounding noise, so the hue is reported as 0.
    if (chroma < 1e-8)
        return {lab.L, chroma, 0.0};
    double hue = std::atan2(lab.b, lab.a) * 180.0 / Pi;
    if (hue < 0.0)
        hue += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360.0, for example -1e-15, so the upper
    // end needs its own test to keep h below 360.
    if (hue >= 360.0)
        hue -= 360.0;
    return {lab.L, chroma, hue};
}

OkLab toOkLab(const OkLch &lch)
{
    const double radians = lch.h * Pi / 180.0;
    // Sine and cosine are periodic, so hues outside 0-360 are accepted, negative ones too.
    return {lch.L, lch.C * std::cos(radians), lch.C * std::sin(radians)};
}

OkLch toOkLch(const QColor &color)
{
    return toOkLch(toOkLab(color));
}

double deltaEOk(const OkLab &x, const OkLab &y)
{
    const double dL = x.L - y.L;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

bool inGamut(const OkLab &lab)
{
    const LinearRgb c = okLabToLinear(lab);
    return channelInGamut(c.r) && channelInGamut(c.g) && channelInGamut(c.b);
}

Mapped fromOkLab(const OkLab &lab)
{
    // NaN or infinity has no nearest colour. It is answered with black and the clipped flag before
    // the arithmetic below could carry it into the bytes.
    if (!std::isfinite(lab.L) || !std::isfinite(lab.a) || !std::isfinite(lab.b))
        return {QColor(0, 0, 0), true};
    // Worked out before the early returns, so that they report it too: lightness 1 without chroma
    // is white and not clipped, lightness 1.2 is white and clipped.
    const bool clipped = !inGamut(lab);
    if (lab.L >= 1.0)
        return {QColor(255, 255, 255), clipped};
    if (lab.L <= 0.0)
        return {QColor(0, 0, 0), clipped};
    // Without a and b the three cone roots all equal L, so the linear grey is simply L cubed.
    // Example: L = 0.5 gives 0.125, which encodes to byte 99.
    if (lab.a == 0.0 && lab.b == 0.0) {
        // Exactly grey, rather than three channels that may round apart.
        const int grey = encodeByte(lab.L * lab.L * lab.L);
        return {QColor(grey, grey, grey), clipped};
    }
    if (!clipped)
        return {fromLinear(okLabToLinear(lab)), false};

    // CSS Color 4: search the chroma for the clipped colour that lies within a just noticeable
    // difference of its unclipped self, and take the clipped one.
    constexpr double JustNoticeable = 0.02;
    // The search ends once the chroma bracket is this narrow, or once the difference is this close
    // below JustNoticeable.
    constexpr double Precision = 0.0001;
    // Only C changes from here on; L and h stay those of the requested colour.
    OkLch current = toOkLch(lab);
    const auto clip = [](const OkLch &lch) {
        return clampToGamut(okLabToLinear(toOkLab(lch)));
    };
    // Plain clipping is tried at full chroma first, so a colour barely outside the gamut loses no
    // more colourfulness than it must.
    LinearRgb result = clip(current);
    if (deltaEOk(linearToOkLab(result), toOkLab(current)) < JustNoticeable)
        return {fromLinear(result), true};
    // low starts at the grey of this lightness, which is inside the gamut because L lies strictly
    // between 0 and 1; high starts at a chroma already found too far out.
    double low = 0.0;
    double high = current.C;
    bool lowInGamut = true;
    // Each pass halves the bracket or leaves early, so the loop ends: a starting chroma of 0.4
    // takes at most 12 passes (0.4 / 4096 is below 0.0001).
    while (high - low > Precision) {
        current.C = (low + high) / 2.0;
        // While low is inside the gamut, a midpoint that is inside too needs no clipping and just
        // raises low; result keeps the last clipped candidate.
        if (lowInGamut && inGamut(toOkLab(current))) {
            low = current.C;
            continue;
        }
        result = clip(current);
        const double difference = deltaEOk(linearToOkLab(result), toOkLab(current));
        if (difference < JustNoticeable) {
            // Example: a difference of 0.01995 is within 0.0001 of the limit, so this candidate is
            // taken.
            if (JustNoticeable - difference < Precision)
                break;
            // low now lies outside the gamut, with a clipping error still too small to notice.
            // Higher midpoints are then judged by the error alone, without the gamut test.
            lowInGamut = false;
            low = current.C;
        } else {
            high = current.C;
        }
    }
    return {fromLinear(result), true};
}

Mapped fromOkLch(const OkLch &lch)
{
    return fromOkLab(toOkLab(lch));
}

double relativeLuminance(const QColor &color)
{
    const LinearRgb c = toLinear(color);
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double x = relativeLuminance(first);
    const double y = relativeLuminance(second);
    // max and min make the order of the arguments irrelevant, and the 0.05 keeps the divisor above
    // zero for black. White on black gives 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

ContrastVerdicts verdicts(double ratio)
{
    // Filled by position, so the order must follow the fields of ContrastVerdicts. A ratio of 4.6
    // gives true, true, false, true, true.
    return {ratio >= 4.5, ratio >= 3.0, ratio >= 7.0, ratio >= 4.5, ratio >= 3.0};
}

double cutRatio(double ratio)
{
    double cut = std::floor(ratio * 100.0) / 100.0;
    // ratio * 100 may round up onto the next hundredth.
    if (cut > ratio)
        cut -= 0.01;
    return cut;
}

QString ratioText(double ratio)
{
    // Formatting alone would round 4.499 up to 4.50; cutting first makes it read 4.49.
    return QStringLiteral("%1:1").arg(cutRatio(ratio), 0, 'f', 2);
}

Matrix3 visionMatrix(Vision vision, double severity)
{
    // clamp would let NaN through, so a severity that is not finite counts as full severity.
    const double s = std::isfinite(severity) ? std::clamp(severity, 0.0, 1.0) : 1.0;
    Matrix3 result = Identity;
    if (vision == Vision::Normal)
        return result;
    if (vision == Vision::Achroma) {
        static constexpr double Luminance[3] = {0.2126, 0.7152, 0.0722};
        // Blends the identity with a matrix whose three rows are all the luminance weights; i % 3
        // is the column. At severity 1 the three channels come out equal, which is grey.
        for (int i = 0; i < 9; ++i)
            result[size_t(i)] = (1.0 - s) * Identity[size_t(i)] + s * Luminance[i % 3];
        return result;
    }
    const double(*steps)[9] = vision == Vision::Protan ? ProtanSteps
        : vision == Vision::Deutan                     ? DeutanSteps
                                                       : TritanSteps;
    // Step k (0-10) is severity k / 10; step 0 is the identity.
    const double position = s * 10.0;
    // Capped at 9 so that severity 1 reads steps[9] with fraction 1 instead of running past the
    // table. Example: severity 0.25 gives position 2.5, lower 2 and fraction 0.5, halfway between
    // the matrices for 0.2 and 0.3.
    const int lower = std::min(int(std::floor(position)), 9);
    const double fraction = position - lower;
    for (int i = 0; i < 9; ++i) {
        // Step k sits at index k - 1, so step 0 has no row and comes from Identity.
        const double from = lower == 0 ? Identity[size_t(i)] : steps[lower - 1][i];
        const double to = steps[lower][i];
        result[size_t(i)] = from + (to - from) * fraction;
    }
    return result;
}

QColor simulate(const QColor &color, Vision vision, double severity)
{
    const QColor rgb = color.toRgb();
    unsigned char r, g, b;
    VisionKernel(vision, severity)
        .apply(static_cast<unsigned char>(rgb.red()), static_cast<unsigned char>(rgb.green()),
               static_cast<unsigned char>(rgb.blue()), &r, &g, &b);
    // The result is opaque; the alpha of the input is not carried over.
    return QColor(r, g, b);
}

bool simulateImage(cv::Mat &image, Vision vision, double severity)
{
    if (image.depth() != CV_8U || (image.channels() != 3 && image.channels() != 4))
        return false;
    // Built once on the calling thread, so the matrix and both tables are ready before the workers
    // start; they only read it.
    const VisionKernel kernel(vision, severity);
    const int channels = image.channels();
    const int width = image.cols;
    // Stripes of a few rows each keep the workers busy without a task per row.
    cv::parallel_for_(
        cv::Range(0, image.rows),
        [&](const cv::Range &rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                // The pointer is fetched anew for each row because the rows of a cv::Mat need not
                // follow one another without gaps. Each worker writes only its own rows, so no
                // lock is needed.
                unsigned char *p = image.ptr<unsigned char>(y);
                // OpenCV stores blue first, hence p[2] is passed as red. With four channels p[3]
                // is skipped and keeps its value.
                for (int x = 0; x < width; ++x, p += channels)
                    kernel.apply(p[2], p[1], p[0], p + 2, p + 1, p);
            }
        },
        std::max(1.0, image.rows / 16.0));
    return true;
}

} // namespace ColorScience
