/*
 * Checks PaletteFormats from both ends: what it writes is held against bytes worked out by hand or
 * read back through its own decoder, and damaged input must be refused with a message that says
 * why. The table tests take their rows from the matching _data slot, while the rest build one
 * palette, sheet or temporary file of their own. Most of the bad ASE input is made from HandAse,
 * the hand-made file that also serves as the expected output, by cutting it short or patching a
 * number at a fixed offset. The cases share nothing that changes, so they can run alone or in any
 * order.
 */
#include "PaletteFixtures.h"
#include "core/PaletteFormats.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using Format = PaletteFormats::Format;

namespace {

// Makes n colours that all differ, so a lost, doubled or misplaced entry shows up in a comparison.
// Red counts up and carries into green: entry 300 is (44, 1, 7), and entry 9999 is (15, 39, 7).
// This holds up to 65536 entries, after which green would leave the range of a colour.
Palette manyColors(int n)
{
    Palette palette;
    palette.name = QStringLiteral("many");
    for (int i = 0; i < n; ++i)
        palette.entries.append(PaletteEntry::fromColor(QColor::fromRgb(i % 256, i / 256, 7)));
    return palette;
}

// One red colour in a group "P", laid out as the format describes it: signature, version 1.0,
// block count; then group start, colour entry (UTF-16BE name with its zero, "RGB ", three
// big-endian floats, type 2 = normal) and group end.
const QByteArray HandAse = QByteArray::fromHex("41534546"
                                               "00010000"
                                               "00000003"
                                               "c001"
                                               "00000006"
                                               "0002"
                                               "00500000"
                                               "0001"
                                               "00000024"
                                               "0008"
                                               "0023004600460030003000300030"
                                               "0000"
                                               "52474220"
                                               "3f800000"
                                               "00000000"
                                               "00000000"
                                               "0002"
                                               "c002"
                                               "00000000");

// Overwrites four bytes with the value, highest byte first as ASE stores its numbers. The array is
// taken by value, so HandAse stays as it was and calls can be nested to patch two places. The
// array does not grow, so offset + 3 must lie inside it.
QByteArray withU32At(QByteArray data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (24 - 8 * i)) & 0xff);
    return data;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a test with its rows by name: badFiles takes
// its rows from badFiles_data, wherever the two stand in the class. Renaming one of a pair without
// the other leaves the test without its table.
class TestPaletteFormats : public QObject
{
    Q_OBJECT

private slots:
    void handWorkedBytes_data()
    {
        // The type given to a column must be the one QFETCH asks for, or the test stops with an
        // assertion. Formats therefore go in as int here and are cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<Palette>("palette");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ase, one red colour in group P")
            << int(Format::Ase) << paletteOf("P", {"#FF0000"}) << HandAse;
        // The expected text is wrapped in QByteArray because a bare literal in a row is stored as
        // a QString, which would not fit this column.
        QTest::newRow("gpl, two colours")
            << int(Format::Gpl) << paletteOf("P", {"#FF0000", "#0080FF"})
            << QByteArray("GIMP Palette\nName: P\nColumns: 2\n#\n"
                          "255   0   0\t#FF0000\n"
                          "  0 128 255\t#0080FF\n");
        QTest::newRow("css, name as comment")
            << int(Format::Css) << paletteOf("Sea */ x", {"#0080FF"})
            << QByteArray(":root {\n  /* Sea * / x */\n  --tinzel-1: #0080ff;\n}\n");
        // Keyed by place, not by Tailwind's lightness steps, which share order does not follow.
        QTest::newRow("tailwind module, colours keyed by place")
            << int(Format::Tailwind) << manyColors(10)
            << QByteArray("module.exports = {\n  \"palette\": {\n"
                          "    \"1\": \"#000007\",\n    \"2\": \"#010007\",\n"
                          "    \"3\": \"#020007\",\n    \"4\": \"#030007\",\n"
                          "    \"5\": \"#040007\",\n    \"6\": \"#050007\",\n"
                          "    \"7\": \"#060007\",\n    \"8\": \"#070007\",\n"
                          "    \"9\": \"#080007\",\n    \"10\": \"#090007\"\n  }\n};\n");
    }

    void handWorkedBytes()
    {
        QFETCH(int, format);
        QFETCH(Palette, palette);
        QFETCH(QByteArray, expected);
        QCOMPARE(PaletteFormats::encode(palette, Format(format)), expected);
    }

    void roundTrip_data()
    {
        // The names are not plain ASCII in one palette and the components touch both ends of the
        // range in the other. ASE holds components as floats, so values next to the ends, such as
        // 1 and 254, would show a conversion that slips by one on the way back.
        QTest::addColumn<int>("format");
        QTest::addColumn<Palette>("palette");
        const Palette extremes
            = paletteOf("Extremes", {"#000000", "#FFFFFF", "#010203", "#FEFDFC"});
        const Palette unicode = paletteOf("海边 🌊 Ünïcode", {"#123456", "#ABCDEF"});
        for (Format f : {Format::Ase, Format::Gpl, Format::Json}) {
            const QByteArray name = PaletteFormats::suffix(f).toLatin1();
            QTest::newRow(name + ", extremes") << int(f) << extremes;
            QTest::newRow(name + ", unicode name") << int(f) << unicode;
            QTest::newRow(name + ", twelve colours") << int(f) << manyColors(12);
        }
        // Twelve colours make the order of keys matter: sorted as text, "10" to "12" would come
        // straight after "1" and the colours would return in the wrong places.
        QTest::newRow("tailwind's object read as json") << int(Format::Tailwind) << manyColors(12);
    }

    void roundTrip()
    {
        QFETCH(int, format);
        QFETCH(Palette, palette);
        QByteArray bytes = PaletteFormats::encode(palette, Format(format));
        if (Format(format) == Format::Tailwind) {
            // The module's object, without "module.exports = " and the closing ";".
            QVERIFY(bytes.startsWith("module.exports = {") && bytes.endsWith("};\n"));
            // The decoder reads JSON, not JavaScript. Starting at the first brace drops the
            // assignment, and chopping two characters drops the semicolon and the line break,
            // which leaves the closing brace as the last character.
            bytes = bytes.mid(bytes.indexOf('{')).chopped(2);
        }
        // No format is passed to decode, so it has to recognise the kind of file from the bytes
        // alone.
        const PaletteFormats::ReadResult result = PaletteFormats::decode(bytes);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.size(), 1);
        QCOMPARE(hexesOf(result.palettes.first()), hexesOf(palette));
        // The module holds its colours under the fixed key "palette", as the hand-worked row
        // shows, so the palette's own name does not survive the trip.
        if (Format(format) != Format::Tailwind)
            QCOMPARE(result.palettes.first().name, palette.name);
    }

    // The palettes differ in length, so a colour that strays into the wrong group changes both
    // lists.
    void aseKeepsOneGroupPerPalette()
    {
        const QList<Palette> photos
            = {paletteOf("a.jpg", {"#112233", "#445566"}), paletteOf("b.jpg", {"#778899"})};
        const PaletteFormats::ReadResult result
            = PaletteFormats::decode(PaletteFormats::encode(photos, Format::Ase));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.size(), 2);
        QCOMPARE(result.palettes.at(0).name, QStringLiteral("a.jpg"));
        QCOMPARE(hexesOf(result.palettes.at(0)), QStringList({"#112233", "#445566"}));
        QCOMPARE(result.palettes.at(1).name, QStringLiteral("b.jpg"));
        QCOMPARE(hexesOf(result.palettes.at(1)), QStringList({"#778899"}));
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        // The messages are matched as parts of the reported error, so the wording around them can
        // change without touching these rows.
        const QString broken = QStringLiteral("ASE 文件不完整或已损坏");
        const QString tooMany = QStringLiteral("颜色过多");
        // The length is given because the data contains a zero byte, at which a plain literal
        // would end. The six bytes stop in the middle of the version.
        QTest::newRow("ase header cut short") << QByteArray("ASEF\0\1", 6) << broken;
        // HandAse is 72 bytes long. Taking off 12 leaves 60, which ends after the green float,
        // while taking off 6 leaves 66, which ends on a block boundary with the group still open.
        QTest::newRow("ase cut inside a colour") << HandAse.left(HandAse.size() - 12) << broken;
        QTest::newRow("ase cut before the group end") << HandAse.left(HandAse.size() - 6) << broken;
        QTest::newRow("ase block count beyond the file")
            << withU32At(HandAse, 8, 0xFFFFFFFFu) << broken;
        // Offset 26 holds the length of the colour block, whose body starts at 30. Added to that
        // position, 0x7FFFFFF0 goes past the largest signed 32-bit number, so a reader that adds
        // before it compares could overflow and miss the error.
        QTest::newRow("ase block length beyond the file")
            << withU32At(HandAse, 26, 0x7FFFFFF0u) << broken;
        // The body really takes 36 bytes: 2 for the name's count, 16 for the name, 4 for the
        // model, 12 for the floats and 2 for the type. A length of 20 ends inside the model, and
        // 0x26, or 38, swallows the tag of the group end.
        QTest::newRow("ase block length shorter than its colour")
            << withU32At(HandAse, 26, 20) << broken;
        QTest::newRow("ase block length two bytes long") << withU32At(HandAse, 26, 0x26) << broken;
        QTest::newRow("ase 10000 colours")
            << PaletteFormats::encode(manyColors(10000), Format::Ase) << tooMany;
        // Lines are counted from 1 with the header included, which makes the junk line the fourth.
        QTest::newRow("gpl junk line")
            << QByteArray("GIMP Palette\nName: x\n255 0 0 red\nthis is not a colour\n")
            << QStringLiteral("第 4 行不是颜色");
        QTest::newRow("gpl last line cut inside its numbers")
            << QByteArray("GIMP Palette\n255 0 0 red\n255 12") << QStringLiteral("第 3 行");
        // All three numbers are there, but with neither a name nor a line break after them the 6
        // could be the start of 60. The edge case ending in "blue" is accepted because its name
        // shows that the numbers are complete.
        QTest::newRow("gpl last line cut after its numbers")
            << QByteArray("GIMP Palette\n255 0 0 red\n255 128 6")
            << QStringLiteral("第 3 行不完整");
        QTest::newRow("gpl component above 255")
            << QByteArray("GIMP Palette\n255 256 0 red\n") << QStringLiteral("第 2 行不是颜色");
        QTest::newRow("gpl name not UTF-8")
            << QByteArray("GIMP Palette\nName: \xff\xfe\n1 2 3\n") << QStringLiteral("UTF-8");
        QTest::newRow("gpl without colours")
            << QByteArray("GIMP Palette\nName: x\n#\n") << QStringLiteral("没有颜色");
        QTest::newRow("gpl 10000 colours")
            << PaletteFormats::encode(manyColors(10000), Format::Gpl) << tooMany;
        // 0xC3 opens a two-byte UTF-8 sequence, and 0x28 cannot continue one.
        QTest::newRow("json name not UTF-8")
            << QByteArray("{\"name\": \"\xc3\x28\", \"colors\": [\"#112233\"]}")
            << QStringLiteral("UTF-8");
        // QColor knows "blue" as a colour name, so this row also holds the reader to hex values.
        // The position in the message counts from 1.
        QTest::newRow("json colour not a colour")
            << QByteArray("{\"colors\": [\"#112233\", \"blue\"]}") << QStringLiteral("第 2 个颜色");
        QTest::newRow("json cut short")
            << QByteArray("{\"colors\": [\"#112233\"") << QStringLiteral("JSON");
        QTest::newRow("json 10000 colours")
            << PaletteFormats::encode(manyColors(10000), Format::Json) << tooMany;
        QTest::newRow("something else") << QByteArray("\x89PNG\r\n") << QStringLiteral(".ase");
    }

    // Values and names a reader takes, put right where they are out of range or malformed.
    void edgeValues_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("hexes");
        // Gives the bit pattern of a float as an integer that withU32At can store. Copying the
        // bytes avoids reading a float through a pointer to another type, which is undefined.
        const auto bits = [](float value) {
            quint32 out = 0;
            std::memcpy(&out, &value, sizeof out);
            return out;
        };
        // Offsets 56 and 60 are the green and blue floats. Green comes down to 1 and blue up to 0,
        // and with red still at 1 the result is #FFFF00.
        QTest::newRow("ase values far out of range are clamped")
            << withU32At(withU32At(HandAse, 56, bits(8.5e6f)), 60, bits(-3.0f)) << "P"
            << QStringList {"#FFFF00"};
        QByteArray loneSurrogate = HandAse;
        // Bytes 20 and 21 are the "P" of the group name. Putting two bytes in place of two keeps
        // the counts and lengths before them true, so the name is the one thing wrong.
        loneSurrogate.replace(20, 2, QByteArray::fromHex("d800"));
        QTest::newRow("ase lone surrogate in a name is replaced")
            << loneSurrogate << QStringLiteral("\uFFFD") << QStringList {"#FF0000"};
        QTest::newRow("gpl last line with its name and no line break")
            << QByteArray("GIMP Palette\nName: g\n255 0 0 red\n0 0 255 blue") << "g"
            << QStringList {"#FF0000", "#0000FF"};
        QTest::newRow("json name of megabytes is cut")
            << "{\"name\": \"" + QByteArray(4 * 1024 * 1024 - 64, 'n')
                + "\", \"colors\": [\"#112233\"]}"
            << QString(PaletteFormats::MaxNameLength, QLatin1Char('n')) << QStringList {"#112233"};
    }

    void edgeValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, name);
        QFETCH(QStringList, hexes);
        const PaletteFormats::ReadResult result = PaletteFormats::decode(data);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.size(), 1);
        QCOMPARE(result.palettes.first().name, name);
        QCOMPARE(hexesOf(result.palettes.first()), hexes);
    }

    // What the writer puts in a name its own reader (and others) must accept.
    void aseNamesAreValidUtf16_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("read");
        const QString pair = QStringLiteral("\U0001F3A8"); // two UTF-16 units
        QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(0xD800)
                + QStringLiteral("b") << QStringLiteral("a\uFFFDb");
        QTest::newRow("lone low surrogate at the end")
            << QStringLiteral("ab") + QChar(0xDC00) << QStringLiteral("ab\uFFFD");
        // The two long rows together fix the limit at 65533 units. Here 65532 letters leave room
        // for half a pair, so the whole pair goes; below, 65531 letters and one pair fill the
        // limit exactly and the second pair is dropped.
        const QString longName = QString(0xFFFE - 2, QLatin1Char('x')) + pair + pair;
        QTest::newRow("cut where a pair would be split")
            << longName << QString(0xFFFE - 2, QLatin1Char('x'));
        const QString fits = QString(0xFFFE - 3, QLatin1Char('x')) + pair;
        QTest::newRow("pair just inside the limit") << fits + pair << fits;
    }

    void aseNamesAreValidUtf16()
    {
        QFETCH(QString, name);
        QFETCH(QString, read);
        const QByteArray bytes = PaletteFormats::encodeAse({paletteOf(name, {"#102030"})});
        const PaletteFormats::ReadResult result = PaletteFormats::decodeAse(bytes);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.first().name, read);
    }

    void badFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const PaletteFormats::ReadResult result = PaletteFormats::decode(data);
        QVERIFY(!result.ok());
        QVERIFY(result.palettes.isEmpty()); // nothing half read
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
    }

    void largeFileRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.gpl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing reaches one byte over the limit without writing any palette text. Such content
        // would fail as a palette too, so the test looks for the message about size.
        QVERIFY(file.resize(PaletteFormats::MaxFileBytes + 1));
        file.close();
        const PaletteFormats::ReadResult result = PaletteFormats::readFile(path);
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains(QStringLiteral("文件过大")));
    }

    void unnamedPaletteTakesFileName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sunset.gpl"));
        // There is no Name line, and decode sees bytes without a path, so it falls to readFile to
        // supply the name.
        QVERIFY(PaletteFormats::writeFile(path, "GIMP Palette\n1 2 3\n"));
        const PaletteFormats::ReadResult result = PaletteFormats::readFile(path);
        QVERIFY(result.ok());
        QCOMPARE(result.palettes.first().name, QStringLiteral("sunset"));
    }

    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.gpl"));
        QVERIFY(PaletteFormats::writeFile(path, "old"));
        QString error;
        // Writing nothing counts as a failure, so an empty result from an encoder cannot wipe a
        // file that is already there.
        QVERIFY(!PaletteFormats::writeFile(path, QByteArray(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!PaletteFormats::writeFile(dir.filePath("missing/p.gpl"), "new", &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void cssSharesAndSeveralPalettes()
    {
        Palette a = paletteOf("a.jpg", {"#112233", "#445566"});
        // 0.625 is exact in binary, so the expected 62.5% does not hang on rounding. The second
        // colour has no share set and must end its line without a comment.
        a.entries[0].share = 0.625;
        const QString css = QString::fromUtf8(
            PaletteFormats::encode({a, paletteOf("b.jpg", {"#778899"})}, Format::Css));
        QVERIFY2(css.contains("--tinzel-1-1: #112233; /* 62.5% */"), qPrintable(css));
        QVERIFY(css.contains("--tinzel-1-2: #445566;\n"));
        QVERIFY(css.contains("--tinzel-2-1: #778899;"));
    }

    void pngSheetShowsEveryColour()
    {
        // Eight colours run over into a second row. Entry 7 is sampled at x = 16 + 120 + 6 = 142
        // and y = 48 + 120 + 6 = 174, six pixels inside its block.
        const Palette palette = manyColors(8);
        QImage sheet;
        QVERIFY(sheet.loadFromData(PaletteFormats::encode(palette, Format::Png), "PNG"));
        // Six blocks of 120 a row after a 16-pixel margin and a 32-pixel title.
        for (int i = 0; i < 8; ++i) {
            const QPoint corner(16 + (i % 6) * 120 + 6, 16 + 32 + (i / 6) * 120 + 6);
            QCOMPARE(sheet.pixelColor(corner).name(), palette.entries.at(i).color.name());
        }
    }

    void filtersChooseTheFormat()
    {
        const QStringList filters = PaletteFormats::exportFilters();
        // Filters are looked up by place here, so adding or moving one means changing this count
        // and the indexes below.
        QCOMPARE(filters.size(), 10);
        QCOMPARE(PaletteFormats::formatForFilter(filters.at(3)), Format::Tailwind);
        QCOMPARE(PaletteFormats::formatForFilter(filters.at(4)), Format::Json);
    }

    // What the user types into a save dialog is kept: a suffix that names a format chooses
    // it, and the filter's suffix is added only where none was typed.
    void typedNameDecides_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("no suffix: the filter's")
            << "a/b" << int(Format::Ase) << int(Format::Ase) << "a/b.ase";
        // The filter already agrees with the suffix, so what counts is the file name: a comparison
        // that minds case would make it a/b.GPL.gpl.
        QTest::newRow("suffix in capitals")
            << "a/b.GPL" << int(Format::Gpl) << int(Format::Gpl) << "a/b.GPL";
        QTest::newRow("typed .gpl under the ASE filter")
            << "name.gpl" << int(Format::Ase) << int(Format::Gpl) << "name.gpl";
        QTest::newRow("typed .json under the Tailwind filter")
            << "x.json" << int(Format::Tailwind) << int(Format::Json) << "x.json";
        QTest::newRow("Tailwind without a suffix")
            << "x" << int(Format::Tailwind) << int(Format::Tailwind) << "x.tailwind.js";
        QTest::newRow("typed .tailwind.js")
            << "x.tailwind.js" << int(Format::Json) << int(Format::Tailwind) << "x.tailwind.js";
        QTest::newRow("typed .js") << "x.js" << int(Format::Css) << int(Format::Tailwind) << "x.js";
        // ".txt" names no format, so the filter decides and its suffix goes after the typed one
        // instead of replacing it.
        QTest::newRow("unknown suffix kept")
            << "x.txt" << int(Format::Css) << int(Format::Css) << "x.txt.css";
    }

    void typedNameDecides()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(int, format);
        QFETCH(QString, file);
        const Format chosen = PaletteFormats::chosenFormat(typed, Format(filter));
        QCOMPARE(int(chosen), format);
        QCOMPARE(PaletteFormats::withSuffix(typed, chosen), file);
    }

    // Each swatch's label stays inside it, wrapped where "#RRGGBB 100.0%" is wider.
    void pngLabelsStayInTheirSwatches()
    {
        Palette palette;
        palette.name = QStringLiteral("labels");
        // Six swatches fill one row, and a share of 1.0 gives the longest percentage.
        for (int i = 0; i < 6; ++i)
            palette.entries.append(PaletteEntry::fromColor(QColor(20, 20, 20), 1.0));
        QImage sheet;
        QVERIFY(sheet.loadFromData(PaletteFormats::encode(palette, Format::Png), "PNG"));
        // Dark blocks side by side: a label running over an edge shows as light pixels there.
        for (int i = 0; i < 6; ++i) {
            // The loop reads the two outermost pixel columns on both sides over the full height of
            // the swatch. PNG loses nothing, so the colour can be compared exactly.
            const int left = 16 + i * 120;
            for (int y = 48; y < 48 + 120; ++y)
                for (int x : {left, left + 1, left + 118, left + 119})
                    QVERIFY2(sheet.pixelColor(x, y) == QColor(20, 20, 20),
                             qPrintable(QStringLiteral("swatch %1 at %2,%3").arg(i).arg(x).arg(y)));
        }
    }
};

// The PNG cases draw text, which needs a QGuiApplication. A main without an application object
// would not do here.
QTEST_MAIN(TestPaletteFormats)
#include "tst_paletteformats.moc"
