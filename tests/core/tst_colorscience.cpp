/*
 * Checks colour arithmetic against reference numbers and against rules that must hold over many
 * colours: conversion to OKLab and OKLCH and back, chroma reduction at the edge of sRGB, contrast
 * ratios, simulated colour vision and shade scales. Tests with a table take one row per run from
 * the slot of the same name ending in _data, while sweeps such as the round trip walk a coarse RGB
 * cube. The image test uses the single-colour function as its reference, so a wrong coefficient
 * shared by both shows up only in the vector tests. No state passes from one test to another.
 */
#include "core/ColorScience.h"
#include "core/ColorScienceImage.h"
#include "core/ShadeScale.h"

#include <QTest>

#include <cmath>

using namespace ColorScience;

// Lets Vision travel through the QVariant-based data tables, so that addColumn and QFETCH can use
// it. The macro has to stand at global scope, and the unqualified name resolves there because of
// the using directive above.
Q_DECLARE_METATYPE(Vision)

namespace {

// QColor::name writes lower-case digits, whereas the tables hold upper-case ones, hence toUpper.
// HexRgb leaves alpha out, so two colours that differ only in alpha give the same text.
QString hexOf(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// The colours of a cube with levels 0, 17, ... 255 on each axis.
QList<QColor> cube16()
{
    // Sixteen levels per axis make 4096 colours. The step of 17 divides 255 exactly, so black,
    // white, the pure primaries and sixteen greys are all included, which are the places where
    // rounding and gamut limits matter most.
    QList<QColor> colors;
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17)
                colors.append(QColor(r, g, b));
    return colors;
}

// Hues lie on a circle, so the shorter way round counts: for 359 and 1 the difference is 358, and
// min(358, 360 - 358) gives 2. Without this, reds on either side of 0 would seem far apart.
double hueDistance(double x, double y)
{
    const double d = std::fmod(std::abs(x - y), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

class TestColorScience : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before okLabVectors and then calls okLabVectors once per row. The
    // column names and types must match the QFETCH lines there exactly, because they are looked up
    // at run time.
    void okLabVectors_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        // The vectors carry six decimals, so their own rounding error is at most 0.0000005 and
        // stays below the tolerance of 1e-6 used in the test.
        QTest::newRow("red") << QColor(255, 0, 0) << 0.627955 << 0.224863 << 0.125846;
        QTest::newRow("blue") << QColor(0, 0, 255) << 0.452014 << -0.032457 << -0.311528;
        QTest::newRow("green") << QColor(0, 255, 0) << 0.866440 << -0.233888 << 0.179498;
        QTest::newRow("white") << QColor(255, 255, 255) << 1.0 << 0.0 << 0.0;
        QTest::newRow("black") << QColor(0, 0, 0) << 0.0 << 0.0 << 0.0;
    }

    void okLabVectors()
    {
        QFETCH(QColor, color);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        const OkLab lab = toOkLab(color);
        // On failure the computed value is printed with ten digits, since the default six would
        // hide a deviation of this size.
        QVERIFY2(std::abs(lab.L - L) < 1e-6, qPrintable(QString::number(lab.L, 'g', 10)));
        QVERIFY2(std::abs(lab.a - a) < 1e-6, qPrintable(QString::number(lab.a, 'g', 10)));
        QVERIFY2(std::abs(lab.b - b) < 1e-6, qPrintable(QString::number(lab.b, 'g', 10)));
    }

    void redHue()
    {
        // The expected polar values follow from the red vector above: the chroma is sqrt(0.224863²
        // + 0.125846²), about 0.2577, and the hue is the angle of (a, b), about 29.23 degrees.
        const OkLch lch = toOkLch(QColor(255, 0, 0));
        QVERIFY(std::abs(lch.h - 29.23) < 0.005);
        QVERIFY(std::abs(lch.C - 0.2577) < 0.00005);
        // QCOMPARE on doubles is relative, so against 0.0 it accepts nothing but zero. A grey
        // whose a and b hold mere rounding noise must therefore get hue 0 explicitly, not the
        // arbitrary angle of that noise.
        QCOMPARE(toOkLch(QColor(128, 128, 128)).h, 0.0);
    }

    // Every colour of the cube comes back byte for byte through OKLab and through OKLCH.
    void roundTrip()
    {
        // Mismatches are counted over the whole cube and only the first is kept as text, so one
        // failure message shows both how widespread a break is and an example of it.
        int mismatches = 0;
        QString first;
        for (const QColor &color : cube16()) {
            const OkLab lab = toOkLab(color);
            const Mapped viaLab = fromOkLab(lab);
            const Mapped viaLch = fromOkLch(toOkLch(lab));
            // The clipped flags matter as much as the bytes. Cube colours on the surface of the
            // gamut, such as pure red, may come back a hair outside 0 to 1 through floating-point
            // error, and this must not count as out of gamut.
            if (viaLab.color != color || viaLch.color != color || viaLab.clipped
                || viaLch.clipped) {
                if (mismatches++ == 0)
                    first = hexOf(color) + QStringLiteral(" -> ") + hexOf(viaLab.color) + ' '
                        + hexOf(viaLch.color);
            }
        }
        QVERIFY2(mismatches == 0, qPrintable(QString::number(mismatches) + ", first " + first));
    }

    void linearTransfer()
    {
        for (int byte = 0; byte < 256; ++byte) {
            // Each byte must survive decoding to linear light and encoding again. The lookup table
            // is held to the same function, with the expected value narrowed to float first,
            // because the table's entries carry only that precision.
            const double linear = decode(byte / 255.0);
            QCOMPARE(encodeByte(linear), byte);
            QCOMPARE(double(decodeTable()[size_t(byte)]), double(float(linear)));
        }
        // Linear values outside 0 to 1 have to saturate. Converting them to a byte without a clamp
        // could wrap round and turn an overbright channel dark.
        QCOMPARE(encodeByte(-0.5), 0);
        QCOMPARE(encodeByte(2.0), 255);
        // The linear segment and the power segment meet at 0.04045.
        QVERIFY(std::abs(decode(0.04045) - 0.04045 / 12.92) < 1e-12);
    }

    void gamutMapping_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("C");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<QString>("hex"); // empty: only the hue is checked
        QTest::newRow("in gamut stays") << 0.7 << 0.1 << 200.0 << false << "";
        QTest::newRow("vivid green beyond sRGB") << 0.8 << 0.4 << 145.0 << true << "";
        QTest::newRow("deep blue beyond sRGB") << 0.4 << 0.35 << 265.0 << true << "";
        QTest::newRow("pale pink beyond sRGB") << 0.95 << 0.2 << 0.0 << true << "";
        // At lightness 1 the only sRGB colour is white, so a chroma of 0.3 is given up entirely
        // and clipped is true. The next row reaches the same white with no chroma to lose, so
        // clipped stays false.
        QTest::newRow("lightness 1 is white") << 1.0 << 0.3 << 30.0 << true << "#FFFFFF";
        QTest::newRow("lightness 1 grey is white") << 1.0 << 0.0 << 0.0 << false << "#FFFFFF";
        QTest::newRow("lightness 0 is black") << 0.0 << 0.2 << 30.0 << true << "#000000";
        QTest::newRow("achromatic mid grey") << 0.6 << 0.0 << 0.0 << false << "#808080";
    }

    // Out of gamut, lightness and hue are kept and only chroma gives way; the mapped colour is
    // never wrapped round to another hue.
    void gamutMapping()
    {
        QFETCH(double, L);
        QFETCH(double, C);
        QFETCH(double, h);
        QFETCH(bool, clipped);
        QFETCH(QString, hex);
        const Mapped mapped = fromOkLch({L, C, h});
        QCOMPARE(mapped.clipped, clipped);
        // Rows with a fixed result end here. White and black have no chroma left, so the demand
        // further down that a clipped colour keeps some of it would fail for them.
        if (!hex.isEmpty()) {
            QCOMPARE(hexOf(mapped.color), hex);
            return;
        }
        // Within a just noticeable difference (0.02) of the hue's ray at the same lightness,
        // allowing for the 8-bit rounding, and on the ray's side of the grey axis.
        const OkLab result = toOkLab(mapped.color);
        // Chroma 1 at hue h gives the unit vector of that hue in the a, b plane. The dot product
        // is then the chroma kept along the hue, and the cross product the sideways drift. For hue
        // 0 the vector is (1, 0), so along is simply a and across is b.
        const OkLab direction = toOkLab(OkLch {0.0, 1.0, h});
        const double along = result.a * direction.a + result.b * direction.b;
        const double across = result.b * direction.a - result.a * direction.b;
        QVERIFY2(std::abs(result.L - L) < 0.025, qPrintable(QString::number(result.L)));
        QVERIFY2(std::abs(across) < 0.025, qPrintable(QString::number(across)));
        // Mapping may lower chroma but not raise it; the 0.002 leaves room for rounding to bytes.
        // A colour flipped to the opposite hue would have a small across too, but a negative
        // along, which the check for clipped rows catches.
        QVERIFY(along <= C + 0.002);
        if (clipped)
            QVERIFY(along > 0.02); // mapped to the edge of the gamut, not to a grey
    }

    void contrastVectors_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("aa");
        QTest::addColumn<bool>("aaLarge");
        QTest::addColumn<bool>("aaa");
        QTest::addColumn<bool>("nonText");
        const QColor white(255, 255, 255);
        QTest::newRow("black on white")
            << QColor(0, 0, 0) << white << 21.0 << "21.00:1" << true << true << true << true;
        QTest::newRow("#767676 passes AA") << QColor(0x76, 0x76, 0x76) << white << 4.5422
                                           << "4.54:1" << true << true << false << true;
        // 4.478 rounds to 4.48 but is cut to 4.47: a shown ratio never claims more than it is.
        QTest::newRow("#777777 fails AA") << QColor(0x77, 0x77, 0x77) << white << 4.4781 << "4.47:1"
                                          << false << true << false << true;
        QTest::newRow("blue passes AAA")
            << QColor(0, 0, 255) << white << 8.5925 << "8.59:1" << true << true << true << true;
        // The ratio 2.9953 would read 3.00 if rounded, although it fails the threshold of 3 for
        // large text and for non-text parts. Cutting it to 2.99 keeps the text in agreement with
        // the verdicts.
        QTest::newRow("#959595 just under 3") << QColor(0x95, 0x95, 0x95) << white << 2.9953
                                              << "2.99:1" << false << false << false << false;
        QTest::newRow("same colour") << QColor(40, 90, 200) << QColor(40, 90, 200) << 1.0
                                     << "1.00:1" << false << false << false << false;
    }

    void contrastVectors()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QFETCH(QString, shown);
        QFETCH(bool, aa);
        QFETCH(bool, aaLarge);
        QFETCH(bool, aaa);
        QFETCH(bool, nonText);
        const double exact = contrastRatio(foreground, background);
        QVERIFY2(std::abs(exact - ratio) < 0.0001, qPrintable(QString::number(exact, 'g', 10)));
        // Contrast does not depend on which colour is the text, because the lighter luminance is
        // divided by the darker one. Swapping the arguments must give the same number and never
        // one below 1.
        QCOMPARE(contrastRatio(background, foreground), exact);
        QCOMPARE(ratioText(exact), shown);
        // The verdicts are taken from the exact ratio, not from the shown text. The rows pin the
        // limits from both sides: 4.5422 passes AA and 4.4781 fails it, while 4.4781 still passes
        // for large text, which needs 3.
        const ContrastVerdicts v = verdicts(exact);
        QCOMPARE(v.aa, aa);
        QCOMPARE(v.aaLarge, aaLarge);
        QCOMPARE(v.aaa, aaa);
        QCOMPARE(v.aaaLarge, aa); // both at 4.5
        QCOMPARE(v.nonText, nonText);
    }

    void ratioCut_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("aa");
        QTest::newRow("4.4999 is no 4.50") << 4.4999 << "4.49:1" << false;
        // nextafter gives the largest double below 4.5. Formatting it to two decimals in the usual
        // way would print 4.50 next to a failed verdict, so this row breaks as soon as the cut is
        // replaced by rounding.
        QTest::newRow("just under 4.5") << std::nextafter(4.5, 0.0) << "4.49:1" << false;
        QTest::newRow("exactly 4.5") << 4.5 << "4.50:1" << true;
        QTest::newRow("4.509 cut") << 4.509 << "4.50:1" << true;
        QTest::newRow("just under 3") << std::nextafter(3.0, 0.0) << "2.99:1" << false;
        QTest::newRow("exactly 7") << 7.0 << "7.00:1" << true;
    }

    // A shown ratio of 4.50 or more always passes AA.
    void ratioCut()
    {
        QFETCH(double, ratio);
        QFETCH(QString, shown);
        QFETCH(bool, aa);
        QCOMPARE(ratioText(ratio), shown);
        // The cut value may equal the ratio, as for 4.5, but may not exceed it. For 4.509 it is
        // 4.50, where rounding would give 4.51.
        QVERIFY(cutRatio(ratio) <= ratio);
        QCOMPARE(verdicts(ratio).aa, aa);
    }

    void simulation_data()
    {
        QTest::addColumn<Vision>("vision");
        QTest::addColumn<double>("severity");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("seen");
        QTest::newRow("protan red") << Vision::Protan << 1.0 << QColor(255, 0, 0) << "#6D5F00";
        QTest::newRow("protan green") << Vision::Protan << 1.0 << QColor(0, 255, 0) << "#FFE500";
        QTest::newRow("protan orange") << Vision::Protan << 1.0 << QColor(255, 128, 0) << "#A69100";
        QTest::newRow("deutan red") << Vision::Deutan << 1.0 << QColor(255, 0, 0) << "#A39000";
        QTest::newRow("deutan blue") << Vision::Deutan << 1.0 << QColor(0, 0, 255) << "#003DFB";
        QTest::newRow("tritan red") << Vision::Tritan << 1.0 << QColor(255, 0, 0) << "#FF000F";
        QTest::newRow("tritan blue") << Vision::Tritan << 1.0 << QColor(0, 0, 255) << "#006B96";
        // This row shows that the matrix works on linear light: red's luminance weight of 0.2126
        // encodes to about 0.498, which is byte 127 or 7F in all three channels. Applied straight
        // to the encoded bytes, it would give about 54.
        QTest::newRow("achroma red") << Vision::Achroma << 1.0 << QColor(255, 0, 0) << "#7F7F7F";
    }

    void simulation()
    {
        QFETCH(Vision, vision);
        QFETCH(double, severity);
        QFETCH(QColor, color);
        QFETCH(QString, seen);
        QCOMPARE(hexOf(simulate(color, vision, severity)), seen);
    }

    void severityInterpolates_data()
    {
        QTest::addColumn<Vision>("vision");
        // The index into the nine matrix coefficients, stored row by row. Entry 1 is the share of
        // green in the resulting red, which is why the achroma row expects half of green's
        // luminance weight there.
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("severity");
        QTest::addColumn<double>("expected");
        QTest::newRow("protan tabulated 0.5") << Vision::Protan << 0 << 0.5 << 0.458064;
        QTest::newRow("protan halfway 0.5-0.6")
            << Vision::Protan << 0 << 0.55 << (0.458064 + 0.385450) / 2;
        // Severity 0.225 lies a quarter of the way from 0.2 to 0.3, so the coefficient moves a
        // quarter of the way as well: 0.090568 + 0.034735 / 4 is about 0.099252.
        QTest::newRow("deutan a quarter 0.2-0.3")
            << Vision::Deutan << 3 << 0.225 << 0.090568 + (0.125303 - 0.090568) / 4;
        // Below the first tabulated step the matrix blends with the identity. Entry 7 lies off the
        // diagonal, so it starts from 0 and reaches half of 0.054813 at severity 0.05.
        QTest::newRow("tritan halfway identity-0.1") << Vision::Tritan << 7 << 0.05 << 0.054813 / 2;
        QTest::newRow("achroma half") << Vision::Achroma << 1 << 0.5 << 0.7152 / 2;
        // Severity is clamped, so 3.0 must give the full-severity matrix and not extrapolate
        // beyond the table.
        QTest::newRow("above 1 is 1") << Vision::Deutan << 0 << 3.0 << 0.367322;
    }

    void severityInterpolates()
    {
        QFETCH(Vision, vision);
        QFETCH(int, entry);
        QFETCH(double, severity);
        QFETCH(double, expected);
        QVERIFY(std::abs(visionMatrix(vision, severity)[size_t(entry)] - expected) < 1e-9);
    }

    void severityZeroIsIdentity_data()
    {
        QTest::addColumn<Vision>("vision");
        QTest::newRow("protan") << Vision::Protan;
        QTest::newRow("deutan") << Vision::Deutan;
        QTest::newRow("tritan") << Vision::Tritan;
        QTest::newRow("achroma") << Vision::Achroma;
        QTest::newRow("normal") << Vision::Normal;
    }

    void severityZeroIsIdentity()
    {
        // The comparison is exact, so decoding, multiplying by the identity and encoding must not
        // shift a single byte for any kind of vision.
        QFETCH(Vision, vision);
        for (const QColor &color : cube16())
            QCOMPARE(simulate(color, vision, 0.0), color);
    }

    // Every grey survives protan and deutan vision, at every severity.
    void greysSurvive()
    {
        // A grey has equal linear channels and so comes through only if each matrix row sums to 1,
        // apart from what byte rounding absorbs. Of the severities, 0.75 falls between two
        // tabulated steps, so blended matrices are covered too.
        for (Vision vision : {Vision::Protan, Vision::Deutan}) {
            for (double severity : {0.3, 0.75, 1.0}) {
                for (int v = 0; v < 256; ++v)
                    QCOMPARE(simulate(QColor(v, v, v), vision, severity), QColor(v, v, v));
            }
        }
    }

    void image_data()
    {
        QTest::addColumn<int>("channels");
        QTest::newRow("BGR") << 3;
        QTest::newRow("BGRA, alpha kept") << 4;
    }

    // The image path gives each pixel what the single colour gives, in OpenCV's BGR order, over
    // all rows of an image large enough to be split between threads.
    void image()
    {
        QFETCH(int, channels);
        cv::Mat image(203, 157, CV_8UC(channels));
        for (int y = 0; y < image.rows; ++y) {
            for (int x = 0; x < image.cols; ++x) {
                uchar *p = image.ptr<uchar>(y) + x * channels;
                // The casts to uchar wrap modulo 256, which gives varied channels without random
                // data. Alpha varies as well, so an alpha that is overwritten or shifted by a
                // pixel is noticed.
                p[0] = uchar(x * 13 + y);
                p[1] = uchar(y * 7 + x * 3);
                p[2] = uchar((x * y) % 256);
                if (channels == 4)
                    p[3] = uchar(x + y);
            }
        }
        // simulateImage works in place and a plain cv::Mat copy shares its pixels, so the input
        // has to be cloned first. Otherwise the reference would be computed from colours already
        // transformed.
        const cv::Mat original = image.clone();
        QVERIFY(simulateImage(image, Vision::Deutan, 0.7));
        for (int y = 0; y < image.rows; ++y) {
            for (int x = 0; x < image.cols; ++x) {
                const uchar *in = original.ptr<uchar>(y) + x * channels;
                const uchar *out = image.ptr<uchar>(y) + x * channels;
                // OpenCV stores blue first, so the indices run 2, 1, 0 to build the QColor.
                // Swapped channels in the image path would give clearly different colours, since
                // each channel has its own pattern.
                const QColor seen = simulate(QColor(in[2], in[1], in[0]), Vision::Deutan, 0.7);
                if (seen != QColor(out[2], out[1], out[0]) || (channels == 4 && out[3] != in[3]))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    // Other depths and channel counts are refused with false, and the pixels must keep their
    // values. Each matrix is filled with one known value per channel, and a sample pixel is read
    // back with the element type that matches its depth.
    void imageOfOtherTypeLeftAlone()
    {
        cv::Mat grey(4, 4, CV_8UC1, cv::Scalar(77));
        QVERIFY(!simulateImage(grey, Vision::Protan));
        QCOMPARE(grey.at<uchar>(2, 2), uchar(77));
        cv::Mat deep(4, 4, CV_16UC3, cv::Scalar(1000, 2000, 3000));
        QVERIFY(!simulateImage(deep, Vision::Protan));
        QCOMPARE(deep.at<cv::Vec3w>(1, 1)[2], ushort(3000));
    }

    void shadeScale_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QString>("baseStep"); // the step the base colour must take
        QTest::newRow("tailwind blue-500") << QColor(0x3b, 0x82, 0xf6) << "500";
        QTest::newRow("pure red") << QColor(255, 0, 0) << "500";
        QTest::newRow("brand orange") << QColor(0xf9, 0x73, 0x16) << "400";
        QTest::newRow("emerald") << QColor(0x10, 0xb9, 0x81) << "400";
        QTest::newRow("violet") << QColor(0x7c, 0x3a, 0xed) << "600";
        QTest::newRow("dark navy") << QColor(0x0f, 0x17, 0x2a) << "950";
        QTest::newRow("dark brown") << QColor(0x5c, 0x33, 0x1a) << "800";
        QTest::newRow("light yellow") << QColor(0xfe, 0xf9, 0xc3) << "50";
        QTest::newRow("pure yellow") << QColor(255, 255, 0) << "50";
        QTest::newRow("mid grey") << QColor(128, 128, 128) << "500";
        QTest::newRow("black") << QColor(0, 0, 0) << "950";
        QTest::newRow("white") << QColor(255, 255, 255) << "50";
        QTest::newRow("pastel pink") << QColor(0xf9, 0xa8, 0xd4) << "200";
    }

    void shadeScale()
    {
        QFETCH(QColor, base);
        QFETCH(QString, baseStep);
        const QList<ShadeStep> steps = ColorScience::shadeScale(base);
        const QStringList names
            = {"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "950"};
        QCOMPARE(steps.size(), names.size());
        const OkLch origin = toOkLch(base);
        const bool grey = base.red() == base.green() && base.green() == base.blue();
        int bases = 0;
        // OKLab lightness does not exceed 1, so 2.0 lets the first step pass the strict comparison
        // without a special case.
        double previous = 2.0;
        for (int i = 0; i < steps.size(); ++i) {
            const ShadeStep &step = steps.at(i);
            QCOMPARE(step.name, names.at(i));
            const OkLch lch = toOkLch(step.color);
            QVERIFY2(lch.L < previous, qPrintable(step.name));
            previous = lch.L;
            // The base colour has to appear in the scale unchanged, not as a recomputed neighbour,
            // and at the step the table names.
            if (step.isBase) {
                ++bases;
                QCOMPARE(step.name, baseStep);
                QCOMPARE(step.color, base);
            }
            // A grey base must give steps with equal channels, since even a slight tint would
            // show. For the other bases the hue is compared only above chroma 0.03: closer to
            // grey, rounding to bytes alone can turn the hue by many degrees.
            if (grey)
                QVERIFY2(step.color.red() == step.color.green()
                             && step.color.green() == step.color.blue(),
                         qPrintable(step.name));
            else if (lch.C > 0.03)
                QVERIFY2(hueDistance(lch.h, origin.h) < 4.0,
                         qPrintable(step.name + ": " + QString::number(lch.h)));
            // Chroma at most the base's near the base, and falling toward both ends.
            QVERIFY2(lch.C <= origin.C + 0.005, qPrintable(step.name));
        }
        QCOMPARE(bases, 1);
        // Whatever the base, the scale must span from near white to near black. A dark navy at
        // step 950 still needs a first step with lightness of at least 0.93, and a white base a
        // last step of at most 0.32.
        QVERIFY(toOkLab(steps.first().color).L >= 0.93);
        QVERIFY(toOkLab(steps.last().color).L <= 0.32);
        QVERIFY(toOkLch(steps.first().color).C <= origin.C);
        QVERIFY(toOkLch(steps.last().color).C <= origin.C);
    }

    // Lightness falls strictly and the base takes one step, for any base colour.
    void shadeScaleOverCube()
    {
        for (const QColor &base : cube16()) {
            const QList<ShadeStep> steps = ColorScience::shadeScale(base);
            double previous = 2.0;
            int bases = 0;
            for (const ShadeStep &step : steps) {
                const double L = toOkLab(step.color).L;
                // Equal lightness fails as well, so two neighbouring steps may not fall together
                // after rounding to bytes. That is hardest for bases close to black or white,
                // where little room is left on one side.
                if (L >= previous)
                    QFAIL(qPrintable(hexOf(base) + " at " + step.name));
                previous = L;
                // A step counts only if it is flagged and also equals the base exactly. A missing
                // flag and an altered base thus both leave the count at 0, and a second flagged
                // copy raises it to 2.
                bases += step.isBase && step.color == base ? 1 : 0;
            }
            QVERIFY2(bases == 1, qPrintable(hexOf(base)));
        }
    }
};

// These tests run without an application object, since they need no event loop or window. The moc
// file is included at the end because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_APPLESS_MAIN(TestColorScience)
#include "tst_colorscience.moc"
