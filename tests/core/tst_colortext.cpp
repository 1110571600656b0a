/*
 * Pins the exact text in which colours are copied and shown, and the rule for reading a typed hex
 * entry. The output tests compare whole strings, so letter case, spaces and decimals are all part
 * of the contract: the copied rgb form has spaces after its commas, the readout has none. The
 * entry test goes the other way, from text to colour, with an invalid QColor standing for a
 * refusal.
 */
#include "core/ColorInfo.h"
#include "core/ColorText.h"

#include <QTest>

class TestColorText : public QObject
{
    Q_OBJECT
private slots:
    void copyTexts_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("pure red") << QColor(255, 0, 0) << "#FF0000"
                                  << "rgb(255, 0, 0)";
        QTest::newRow("black keeps six digits") << QColor(0, 0, 0) << "#000000"
                                                << "rgb(0, 0, 0)";
        QTest::newRow("letters upper case") << QColor(0xab, 0xcd, 0xef) << "#ABCDEF"
                                            << "rgb(171, 205, 239)";
        QTest::newRow("single-digit components") << QColor(1, 2, 3) << "#010203"
                                                 << "rgb(1, 2, 3)";
        // Alpha 128 must leave no trace: 26, 43 and 60 are 1A, 2B and 3C, and no fourth component
        // appears in either text.
        QTest::newRow("alpha left out") << QColor(26, 43, 60, 128) << "#1A2B3C"
                                        << "rgb(26, 43, 60)";
        // Colours built in HSV (the wheel, the picker's square) are copied as their RGB.
        QTest::newRow("navy from HSV") << QColor::fromHsv(240, 255, 128) << "#000080"
                                       << "rgb(0, 0, 128)";
    }

    void copyTexts()
    {
        QFETCH(QColor, color);
        QFETCH(QString, hex);
        QFETCH(QString, rgb);
        QCOMPARE(ColorText::hex(color), hex);
        QCOMPARE(ColorText::rgb(color), rgb);
        // The overload for three integers must give the same text as the one for a QColor. The
        // conversion to RGB comes first because the navy row is held as HSV.
        const QColor plain = color.toRgb();
        QCOMPARE(ColorText::rgb(plain.red(), plain.green(), plain.blue()), rgb);
    }

    void readouts_data()
    {
        QTest::addColumn<ColorInfo>("color");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("readout");
        // The ratio is a fraction of 1 and is shown as a percentage with one decimal: 0.12345
        // becomes 12.345 and then 12.3%. Likewise 0.99951 becomes 99.951 and rounds up to 100.0%,
        // keeping its decimal.
        QTest::newRow("one decimal, rounded") << ColorInfo::fromRgb(255, 136, 0, 0.12345) << "12.3%"
                                              << "#FF8800 | RGB(255,136,0) | 12.3%";
        QTest::newRow("rounds up to a whole") << ColorInfo::fromRgb(1, 2, 3, 0.99951) << "100.0%"
                                              << "#010203 | RGB(1,2,3) | 100.0%";
        QTest::newRow("trace keeps its decimal") << ColorInfo::fromRgb(0, 0, 0, 0.0004) << "0.0%"
                                                 << "#000000 | RGB(0,0,0) | 0.0%";
    }

    void readouts()
    {
        QFETCH(ColorInfo, color);
        QFETCH(QString, share);
        QFETCH(QString, readout);
        QCOMPARE(ColorText::share(color.ratio), share);
        QCOMPARE(ColorText::readout(color), readout);
    }

    void hexEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("expected"); // invalid: not a colour
        QTest::newRow("with #") << "#00A0FF" << QColor(0x00, 0xa0, 0xff);
        QTest::newRow("without #, lower case") << "ff8800" << QColor(0xff, 0x88, 0x00);
        QTest::newRow("blanks around") << "  #3366cc " << QColor(0x33, 0x66, 0xcc);
        QTest::newRow("five digits") << "#12345" << QColor();
        QTest::newRow("seven digits") << "1234567" << QColor();
        QTest::newRow("letter that is no digit") << "#12345g" << QColor();
        // QColor itself understands short forms and colour names, so handing the text straight to
        // it would accept this row and the next two. The entry takes exactly six hex digits, with
        // or without a leading #.
        QTest::newRow("short form") << "#fff" << QColor();
        QTest::newRow("colour name") << "red" << QColor();
        QTest::newRow("seven-letter colour name") << "fuchsia" << QColor();
        // Like "fuchsia", this has seven characters, the length of a # with six digits. Checking
        // the length is therefore not enough; what follows the first # must consist of digits
        // only.
        QTest::newRow("two hashes") << "##12345" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void hexEntries()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, expected);
        const QColor parsed = ColorText::parseHex(typed);
        // Validity is compared first because an invalid QColor still reports the channel values of
        // black. Comparing rgb alone would let a refused entry pass for #000000.
        QCOMPARE(parsed.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(parsed.rgb(), expected.rgb());
    }
};

QTEST_GUILESS_MAIN(TestColorText)
#include "tst_colortext.moc"
