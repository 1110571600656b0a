/*
 * Checks the reading and writing of colours as CSS-like text. Accepted inputs must give a colour
 * and the right clipped flag; refused ones must give no value and an error message that names the
 * problem. The writing test formats a colour as oklch, oklab and hsl, then parses the oklch text
 * again, so the two directions are held to each other. The parser is stricter than CSS in places,
 * for example with units, and wider in others, such as six digits without a #.
 */
#include "core/CssColor.h"

#include <QTest>

#include <limits>

class TestCssColor : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("#RRGGBB") << "#1A2B3C"
                                 << "#1A2B3C" << false;
        QTest::newRow("#rrggbb lower case") << "#abcdef"
                                            << "#ABCDEF" << false;
        // In the short form each digit stands for a pair, so f80 becomes FF, 88, 00. It needs its
        // #: the bare "abc" is among the refused inputs.
        QTest::newRow("#RGB doubles digits") << "#f80"
                                             << "#FF8800" << false;
        QTest::newRow("RRGGBB without #") << "00a0ff"
                                          << "#00A0FF" << false;
        QTest::newRow("blanks around") << "  #123456\t"
                                       << "#123456" << false;
        QTest::newRow("rgb with spaces") << "rgb(255 0 128)"
                                         << "#FF0080" << false;
        QTest::newRow("rgb with commas") << "rgb(255, 0, 128)"
                                         << "#FF0080" << false;
        QTest::newRow("RGB upper case, tight") << "RGB(1,2,3)"
                                               << "#010203" << false;
        // Percentages are taken of 255 and rounded: 50% is 127.5, which becomes 128 or 80 in hex.
        QTest::newRow("rgb percentages") << "rgb(100% 50% 0%)"
                                         << "#FF8000" << false;
        QTest::newRow("rgb fraction rounds") << "rgb(10.4 10.6 0)"
                                             << "#0A0B00" << false;
        // The values are rounded as the writer rounds them, which may carry them slightly past the
        // edge of sRGB. Such a small excess must still read as pure red and not raise the clipped
        // flag.
        QTest::newRow("oklch percent") << "oklch(62.80% 0.2577 29.23)"
                                       << "#FF0000" << false;
        QTest::newRow("oklch fraction") << "oklch(0.627955 0.257627 29.2339)"
                                        << "#FF0000" << false;
        // Hue is periodic, so 389.2339 - 360 = 29.2339 gives the same red as the row above.
        QTest::newRow("oklch hue beyond 360") << "oklch(0.627955 0.257627 389.2339)"
                                              << "#FF0000" << false;
        QTest::newRow("oklch grey") << "oklch(0.6 0 123)"
                                    << "#808080" << false;
        QTest::newRow("oklab") << "oklab(0.452014 -0.032457 -0.311528)"
                               << "#0000FF" << false;
        QTest::newRow("oklab percent lightness") << "oklab(86.644% -0.233888 0.179498)"
                                                 << "#00FF00" << false;
        // For a and b, 100% means 0.4: -58.472% is -0.233888 and 44.8745% is 0.179498, the same
        // green as in the previous row.
        QTest::newRow("oklab a, b as percentages of 0.4") << "oklab(86.644% -58.472% 44.8745%)"
                                                          << "#00FF00" << false;
        // With no hex given, only the clipped flag is checked, so the test does not depend on the
        // exact colour the gamut mapping picks.
        QTest::newRow("oklch out of gamut mapped") << "oklch(0.9 0.4 145)"
                                                   << "" << true;
        QTest::newRow("oklch lightness 100% is white") << "oklch(100% 0.3 20)"
                                                       << "#FFFFFF" << true;
    }

    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QFETCH(bool, clipped);
        QString error;
        const std::optional<CssColor::Parsed> parsed = CssColor::parse(text, &error);
        // This has to come before the optional is dereferenced, as QVERIFY2 leaves the test on
        // failure. The parser's own message then tells why the text was refused.
        QVERIFY2(parsed, qPrintable(error));
        if (!hex.isEmpty())
            QCOMPARE(parsed->color.name(QColor::HexRgb).toUpper(), hex);
        QCOMPARE(parsed->clipped, clipped);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason"); // a word the message must contain
        QTest::newRow("empty") << ""
                               << "empty";
        QTest::newRow("blanks only") << "   "
                                     << "empty";
        QTest::newRow("letter that is no digit") << "#12345G"
                                                 << "hexadecimal";
        QTest::newRow("five digits") << "#12345"
                                     << "digits";
        QTest::newRow("bare three digits") << "abc"
                                           << "not a color";
        QTest::newRow("colour name") << "red"
                                     << "not a color";
        QTest::newRow("red beyond 255") << "rgb(300 0 0)"
                                        << "300";
        // The message must name the channel at fault, while for a value beyond the range, as in
        // the rows around this one, it must quote what was typed.
        QTest::newRow("negative blue") << "rgb(0 0 -1)"
                                       << "blue";
        QTest::newRow("percentage beyond 100") << "rgb(0 101% 0)"
                                               << "101%";
        QTest::newRow("two values") << "rgb(1 2)"
                                    << "three";
        QTest::newRow("four values") << "rgb(1 2 3 4)"
                                     << "three";
        // Separators are either commas throughout or blanks throughout. The next row adds that
        // blanks may be collapsed but commas may not: "1,,3" has an empty value in the middle.
        QTest::newRow("mixed separators") << "rgb(1, 2 3)"
                                          << "commas";
        QTest::newRow("empty value between commas") << "rgb(1,,3)"
                                                    << "commas";
        // Number parsers often read "nan" and "inf" as valid doubles. NaN also slips through range
        // checks written as "below 0 or above 255", because every comparison with it is false, so
        // it needs a refusal of its own.
        QTest::newRow("NaN") << "rgb(NaN 0 0)"
                             << "NaN";
        QTest::newRow("NaN alone") << "NaN"
                                   << "not a color";
        QTest::newRow("infinity") << "oklch(0.5 inf 0)"
                                  << "inf";
        // Units are refused even where CSS allows them; a hue is a plain number of degrees.
        QTest::newRow("unit on a value") << "oklch(0.5 0.1 30deg)"
                                         << "30deg";
        QTest::newRow("missing parenthesis") << "rgb(1 2 3"
                                             << "not a color";
        QTest::newRow("unknown function") << "hsl(0 100% 50%)"
                                          << "hsl";
        QTest::newRow("oklch lightness beyond 1") << "oklch(1.2 0.1 30)"
                                                  << "lightness";
        QTest::newRow("oklch lightness beyond 100%") << "oklch(120% 0.1 30)"
                                                     << "lightness";
        QTest::newRow("oklch negative chroma") << "oklch(0.5 -0.1 30)"
                                               << "chroma";
        // The comma form belongs to rgb alone; the oklch and oklab values are separated by blanks.
        QTest::newRow("oklch commas") << "oklch(0.5, 0.1, 30)"
                                      << "commas";
        QTest::newRow("oklab negative lightness") << "oklab(-0.1 0 0)"
                                                  << "lightness";
    }

    void refused()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!CssColor::parse(text, &error));
        // Only a key word is looked for, in any letter case, so messages can be reworded as long
        // as they still name the cause.
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    }

    void written_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("oklch");
        QTest::addColumn<QString>("oklab");
        QTest::addColumn<QString>("hsl");
        QTest::newRow("red") << QColor(255, 0, 0) << "oklch(62.80% 0.2577 29.23)"
                             << "oklab(62.80% 0.2249 0.1258)"
                             << "hsl(0, 100%, 50%)";
        // The hue is written from 0 up to 360. Both a and b are negative here, so the angle is
        // about -95.95 degrees and becomes 264.05.
        QTest::newRow("blue, negative a and b")
            << QColor(0, 0, 255) << "oklch(45.20% 0.3132 264.05)"
            << "oklab(45.20% -0.0325 -0.3115)"
            << "hsl(240, 100%, 50%)";
        // Zeros must be written without a minus sign, even if the computation leaves tiny negative
        // a or b values. In hsl, lightness 128 / 255 gives 50.2%, while whole numbers are written
        // without a decimal, as in 100%.
        QTest::newRow("grey has hue 0") << QColor(128, 128, 128) << "oklch(59.99% 0.0000 0.00)"
                                        << "oklab(59.99% 0.0000 0.0000)"
                                        << "hsl(0, 0%, 50.2%)";
        QTest::newRow("white") << QColor(255, 255, 255) << "oklch(100.00% 0.0000 0.00)"
                               << "oklab(100.00% 0.0000 0.0000)"
                               << "hsl(0, 0%, 100%)";
        // By hand: the channels 51, 102 and 153 are 0.2, 0.4 and 0.6, so lightness is (0.6 + 0.2)
        // / 2 = 40% and saturation 0.4 / 0.8 = 50%.
        QTest::newRow("hsl with decimals")
            << QColor(0x33, 0x66, 0x99) << "oklch(49.93% 0.0987 250.43)"
            << "oklab(49.93% -0.0330 -0.0930)"
            << "hsl(210, 50%, 40%)";
    }

    void written()
    {
        QFETCH(QColor, color);
        QFETCH(QString, oklch);
        QFETCH(QString, oklab);
        QFETCH(QString, hsl);
        QCOMPARE(CssColor::oklch(ColorScience::toOkLch(color)), oklch);
        QCOMPARE(CssColor::oklab(ColorScience::toOkLab(color)), oklab);
        QCOMPARE(CssColor::hsl(color), hsl);
        // What is written reads back as the same colour.
        const std::optional<CssColor::Parsed> back = CssColor::parse(oklch);
        // Guards the dereference that follows. The exact comparison then shows that the decimals
        // written are enough to recover each byte; with fewer, neighbouring colours would share
        // one text.
        QVERIFY(back);
        QCOMPARE(back->color, color);
    }
};

QTEST_APPLESS_MAIN(TestCssColor)
#include "tst_csscolor.moc"
