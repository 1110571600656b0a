/*
 * Checks how PaletteFormats writes and reads four swatch formats: ACO, Procreate swatches, ACT and
 * hex lists. Palettes go out and back through the encoder and decoder, while byte strings worked
 * out by hand pin each side separately, so an error the two share cannot cancel out. The swatches
 * format is JSON inside a zip archive, so helpers built on SwatchZip make good archives and then
 * damage them. Most tests are tables: a slot ending in _data fills the rows, and the slot of the
 * same name runs once for each row.
 */
#include "PaletteFixtures.h"
#include "core/PaletteFormats.h"
#include "core/SwatchZip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Photoshop swatches, Procreate swatches, Adobe colour tables and hex lists.

using Format = PaletteFormats::Format;

namespace {

// Makes n predictable colours: index 0 is black, index 1 is (37, 91, 13). The factors are odd, so
// the first 256 colours are distinct and index 256 is black again. Longer palettes therefore hold
// repeats, and a codec that dropped duplicates would fail the round trip.
Palette manyColors(int n)
{
    QList<QColor> colors;
    for (int i = 0; i < n; ++i)
        colors.append(QColor::fromRgb((i * 37) % 256, (i * 91) % 256, (i * 13) % 256));
    return Palette::fromColors(QStringLiteral("many"), colors);
}

// Packs one entry with the same SwatchZip the program uses. A failure ends the whole run through
// qFatal, because QVERIFY returns without a value and cannot stand in a function that returns
// bytes.
QByteArray zipOf(const QByteArray &entryName, const QByteArray &content)
{
    QByteArray archive;
    QString detail;
    const SwatchZip::Result result
        = SwatchZip::instance().pack(entryName, content, &archive, &detail);
    if (result != SwatchZip::Result::Done)
        qFatal("cannot make a zip archive: %s", qPrintable(detail));
    return archive;
}

// Every uncompressed size field, in the local header and the central directory, set to `size`:
// what an archive that lies about its content declares.
QByteArray withDeclaredSize(QByteArray archive, quint32 size)
{
    // Finds the first header with this signature and overwrites four bytes at an offset counted
    // from the signature's start. One match is enough because the archives passed in hold a single
    // entry. The archive is a by-value copy, so the caller's bytes stay as they were.
    const auto patch = [&](const QByteArray &signature, int offset) {
        const qsizetype at = archive.indexOf(signature);
        if (at < 0)
            qFatal("no zip header to patch");
        // Zip stores its numbers little-endian whatever the host's byte order.
        qToLittleEndian(size, archive.data() + at + offset);
    };
    // The central directory record has an extra two-byte version field near its start, so its size
    // field lies at 24 and not at 22.
    patch(QByteArray("PK\x03\x04"), 22);
    patch(QByteArray("PK\x01\x02"), 24);
    return archive;
}

// A red and a green swatch between the empty places of Procreate's grid, as the format
// describes the file.
const QByteArray HandSwatchesJson
    = "[{\"name\":\"Hand\",\"swatches\":[null,"
      "{\"hue\":0,\"saturation\":1,\"brightness\":1,\"alpha\":1,\"colorSpace\":0},null,"
      "{\"hue\":0.3333333333333333,\"saturation\":1,\"brightness\":0.5,\"alpha\":1,"
      "\"colorSpace\":0}]}]";

QByteArray repeated(const QByteArray &line, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += line;
    return out;
}

} // namespace

class TestSwatchFormats : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<Palette>("palette");
        // Channel values at and next to both ends of the range, plus a near grey. Swatches store
        // hue, saturation and brightness as fractions, so #7F7F80, with a saturation of only
        // 1/128, must still round back to the same three bytes.
        const Palette extremes = paletteOf("Extremes",
                                           {"#000000", "#FFFFFF", "#010203", "#FEFDFC", "#FF0000",
                                            "#00FF01", "#7F7F80", "#0000FF", "#FF00FE"});
        for (Format f : {Format::Aco, Format::Swatches, Format::Act, Format::Hex}) {
            const QByteArray name = PaletteFormats::suffix(f).toLatin1();
            QTest::newRow(name + ", extremes") << int(f) << extremes;
            QTest::newRow(name + ", one colour") << int(f) << paletteOf("One", {"#123456"});
            // A format that holds fewer than 1000 colours is filled to its capacity. The others
            // stop at 1000, since a hex list of 1001 is refused on reading.
            QTest::newRow(name + ", as many as it holds")
                << int(f) << manyColors(std::min(PaletteFormats::capacity(f), 1000));
        }
    }

    // Read back through the name, as the import does, and by content alone, as for a file
    // that lost its suffix.
    void roundTrip()
    {
        QFETCH(int, format);
        QFETCH(Palette, palette);
        const QByteArray bytes = PaletteFormats::encode(palette, Format(format));
        QVERIFY(!bytes.isEmpty());
        const QString name = PaletteFormats::withSuffix(QStringLiteral("p"), Format(format));
        // Decoding by content works for these palettes because none starts with the bytes 00 01;
        // an .act file that did would look like an ACO file.
        for (const PaletteFormats::ReadResult &result :
             {PaletteFormats::decodeFile(bytes, name), PaletteFormats::decode(bytes)}) {
            QVERIFY2(result.ok(), qPrintable(result.error));
            QCOMPARE(result.palettes.size(), 1);
            QCOMPARE(hexesOf(result.palettes.first()), hexesOf(palette));
        }
    }

    // None of these formats keeps palettes apart, so encoding a list has to join them into one.
    void onePaletteHoldsTheColoursOfAll_data()
    {
        QTest::addColumn<int>("format");
        for (Format f : {Format::Aco, Format::Swatches, Format::Act, Format::Hex})
            QTest::newRow(PaletteFormats::suffix(f).toLatin1()) << int(f);
    }

    void onePaletteHoldsTheColoursOfAll()
    {
        QFETCH(int, format);
        const QList<Palette> photos
            = {paletteOf("a.jpg", {"#112233", "#445566"}), paletteOf("b.jpg", {"#778899"})};
        const PaletteFormats::ReadResult result
            = PaletteFormats::decode(PaletteFormats::encode(photos, Format(format)));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.size(), 1);
        // The joined palette keeps the order of the list: both colours of the first photo, then
        // the one of the second.
        QCOMPARE(hexesOf(result.palettes.first()), QStringList({"#112233", "#445566", "#778899"}));
    }

    // Pins the writer's exact bytes, which a round trip cannot do: a mistake made alike in writing
    // and reading would pass there.
    void handWorkedBytes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<Palette>("palette");
        QTest::addColumn<QByteArray>("expected");
        Palette shared = paletteOf("P", {"#FF8000"});
        // The share shows up in the version 2 name, "#FF8000 25.0%". That is 13 characters, 14
        // with the terminating zero, hence the length 0000000e. The channel 0x80 is scaled by 257,
        // so 128 becomes 32896, or 8080 in hex.
        shared.entries[0].share = 0.25;
        // Version 1: one RGB colour (space 0, three words scaled to 0..65535, a zero word);
        // version 2: the same colour and its name, a 32-bit length counting the terminating
        // zero, UTF-16 big-endian.
        QTest::newRow("aco, orange with its share")
            << int(Format::Aco) << shared
            << QByteArray::fromHex("0001"
                                   "0001"
                                   "0000ffff80800000"
                                   "0000"
                                   "0002"
                                   "0001"
                                   "0000ffff80800000"
                                   "0000"
                                   "0000000e"
                                   "0023004600460038003000300030"
                                   "002000320035002e00300025"
                                   "0000");
        // 256 RGB triples, unused ones black, then the count and "no transparent colour".
        QTest::newRow("act, two colours")
            << int(Format::Act) << paletteOf("P", {"#FF8000", "#0000FF"})
            << QByteArray::fromHex("ff80000000ff") + QByteArray(768 - 6, '\0')
                + QByteArray::fromHex("0002ffff");
        // The last line ends with a newline too.
        QTest::newRow("hex, lower case without #")
            << int(Format::Hex) << paletteOf("P", {"#FF8000", "#0000FF"})
            << QByteArray("ff8000\n0000ff\n");
    }

    void handWorkedBytes()
    {
        QFETCH(int, format);
        QFETCH(Palette, palette);
        QFETCH(QByteArray, expected);
        // Compared as hex so that a mismatch prints readable digits instead of raw bytes.
        QCOMPARE(PaletteFormats::encode(palette, Format(format)).toHex(), expected.toHex());
    }

    // Opens the archive with SwatchZip and parses the JSON directly, without the palette reader,
    // so the key names and value ranges are checked on their own.
    void swatchesHoldWhatProcreateReads()
    {
        Palette palette = paletteOf("Sea", {"#FF0000", "#808080"});
        QByteArray json;
        qint64 declared = 0;
        QString detail;
        QCOMPARE(SwatchZip::instance().unpack(PaletteFormats::encode(palette, Format::Swatches),
                                              "Swatches.json", 1 << 20, &json, &declared, &detail),
                 SwatchZip::Result::Done);
        const QJsonArray document = QJsonDocument::fromJson(json).array();
        QCOMPARE(document.size(), 1);
        QCOMPARE(document.at(0)["name"].toString(), QStringLiteral("Sea"));
        const QJsonArray swatches = document.at(0)["swatches"].toArray();
        QCOMPARE(swatches.size(), 2);
        const QJsonObject red = swatches.at(0).toObject();
        QCOMPARE(red["hue"].toDouble(), 0.0);
        QCOMPARE(red["saturation"].toDouble(), 1.0);
        QCOMPARE(red["brightness"].toDouble(), 1.0);
        QCOMPARE(red["alpha"].toDouble(), 1.0);
        // The fallback of -1 makes a missing key fail; a plain toInt() would turn it into the
        // expected 0.
        QCOMPARE(red["colorSpace"].toInt(-1), 0);
        const QJsonObject grey = swatches.at(1).toObject();
        QCOMPARE(grey["saturation"].toDouble(), 0.0);
        // 0x80 is 128 and full brightness is 255, so the fraction is 128/255 and not one half. The
        // hue of a grey has no meaning and is left unchecked.
        QCOMPARE(grey["brightness"].toDouble(), 128 / 255.0);
    }

    // Files built by hand that the reader must accept. An ACO file opens with a version word and a
    // count, then has five words for each colour: the colour space and four components. Lab
    // components are hundredths, with a and b signed: 0fa0 is L 40, 07d0 is a 20, and e890 is
    // -6000, so b is -60.
    void handMadeFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("hexes");
        QTest::newRow("aco version 1 alone, rgb") << "a.aco"
                                                  << QByteArray::fromHex("00010001"
                                                                         "0000ffff00000000"
                                                                         "0000")
                                                  << QStringList {"#FF0000"};
        // A version 2 colour is followed by its name: the length 2 counts the letter B and the
        // terminating zero.
        QTest::newRow("aco version 2 alone, named") << "a.aco"
                                                    << QByteArray::fromHex("00020001"
                                                                           "000000000000ffff0000"
                                                                           "00000002"
                                                                           "00420000")
                                                    << QStringList {"#0000FF"};
        // 5555 is 21845, exactly a third of 65535, so the hue is 120 degrees.
        QTest::newRow("aco hsb: a third of the turn is green")
            << "a.aco"
            << QByteArray::fromHex("00010001"
                                   "00015555ffffffff0000")
            << QStringList {"#00FF00"};
        // The cyan word is 0, which is full ink, and ffff in the other three means none. Red is
        // absorbed while green and blue stay at 255.
        QTest::newRow("aco cmyk: 0 is full ink, so this is cyan")
            << "a.aco"
            << QByteArray::fromHex("00010001"
                                   "00020000ffffffffffff")
            << QStringList {"#00FFFF"};
        QTest::newRow("aco cmyk: full black ink") << "a.aco"
                                                  << QByteArray::fromHex("00010001"
                                                                         "0002ffffffffffff0000")
                                                  << QStringList {"#000000"};
        // L 100 is white; L 50 neutral is Y 0.1842, 119 in sRGB.
        QTest::newRow("aco lab: white and mid grey") << "a.aco"
                                                     << QByteArray::fromHex("00010002"
                                                                            "00072710000000000000"
                                                                            "00071388000000000000")
                                                     << QStringList {"#FFFFFF", "#777777"};
        // Worked out with Lindbloom's Bradford and sRGB matrices: 66.7, 86.4, 194.1.
        QTest::newRow("aco lab: signed a and b") << "a.aco"
                                                 << QByteArray::fromHex("00010001"
                                                                        "00070fa007d0e8900000")
                                                 << QStringList {"#4356C2"};
        // These words run from 0 to 10000, not to 65535. Half ink leaves 127.5, which rounds up to
        // 128, or 80 in hex.
        QTest::newRow("aco greyscale: 0 ink is white, 10000 black, 5000 half")
            << "a.aco"
            << QByteArray::fromHex("00010003"
                                   "00080000000000000000"
                                   "00082710000000000000"
                                   "00081388000000000000")
            << QStringList {"#FFFFFF", "#000000", "#808080"};
        // Six bytes of colour and 762 of filler make the 768-byte table. The filler is not black,
        // so reading past the count of 2 would add visible extra colours.
        QTest::newRow("act with count") << "a.act"
                                        << QByteArray::fromHex("0102030a0b0c")
                + QByteArray(762, 'x') + QByteArray::fromHex("0002ffff")
                                        << QStringList {"#010203", "#0A0B0C"};
        // Offset 765 is 255 * 3, the red byte of the last entry. Without a count after the table,
        // the 255 blacks before it are real colours and must not be trimmed.
        QByteArray table(768, '\0');
        table[765] = char(0xff);
        QTest::newRow("act without count: all 256")
            << "a.act" << table << QStringList(255, "#000000") + QStringList {"#FF0000"};
        // The four bytes after the table are the count 3 and the transparent index 1, so the
        // middle colour, 0a0b0c, is left out.
        QTest::newRow("act skips its transparent colour")
            << "a.act"
            << QByteArray::fromHex("0102030a0b0c111213") + QByteArray(759, '\0')
                + QByteArray::fromHex("00030001")
            << QStringList {"#010203", "#111213"};
        // Its first colour (0, 1, 0) reads as an ACO version word: the name decides.
        QTest::newRow("act that looks like an aco") << "a.act"
                                                    << QByteArray::fromHex("000100")
                + QByteArray(765, '\0') + QByteArray::fromHex("0001ffff")
                                                    << QStringList {"#000100"};
        // One list with a byte order mark, a CRLF line end, an optional #, a blank line,
        // surrounding spaces and mixed case. The reader has to tolerate them together.
        QTest::newRow("hex, mixed forms")
            << "a.hex" << QByteArray("\xef\xbb\xbf#FF0000\r\nff8000\n\n  0080fF  \n")
            << QStringList {"#FF0000", "#FF8000", "#0080FF"};
        // The null places are skipped. The second swatch has a hue of a third and a brightness of
        // 0.5, and 127.5 rounds to 128, which gives #008000.
        QTest::newRow("swatches written by hand")
            << "a.swatches" << zipOf("Swatches.json", HandSwatchesJson)
            << QStringList {"#FF0000", "#008000"};
    }

    void handMadeFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, hexes);
        const PaletteFormats::ReadResult result = PaletteFormats::decodeFile(data, fileName);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.size(), 1);
        QCOMPARE(hexesOf(result.palettes.first()), hexes);
    }

    // Files the reader must refuse, each with a fragment its error has to contain. The fragments
    // are distinct enough to show which check fired, so changing the wording or the order of the
    // checks can fail a row.
    void badFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QString broken = QStringLiteral("ACO 文件不完整或已损坏");
        const QString noColours = QStringLiteral("没有颜色");
        // One ACO colour of ten bytes: space 0, red at full, and three zero words. The rows below
        // put different headers and tails around it.
        const QByteArray red = QByteArray::fromHex("0000ffff000000000000");
        QTest::newRow("aco empty") << "a.aco" << QByteArray() << broken;
        QTest::newRow("aco version 3") << "a.aco" << QByteArray::fromHex("00030001") + red
                                       << QStringLiteral("不支持的 ACO 版本 3");
        // The header promises two colours but only one follows.
        QTest::newRow("aco count beyond the file")
            << "a.aco" << QByteArray::fromHex("00010002") + red << broken;
        // This file is also too short for its count, yet the error speaks of too many colours: the
        // limit is tested before the length.
        QTest::newRow("aco count of 65535 in a small file")
            << "a.aco" << QByteArray::fromHex("0001ffff") + red << QStringLiteral("颜色过多");
        QTest::newRow("aco pantone colour") << "a.aco"
                                            << QByteArray::fromHex("00010001"
                                                                   "00030001000200030004")
                                            << QStringLiteral("不支持的 ACO 色彩空间 3");
        // 2711 is 10001, a single step above the 10000 that stands for L 100.
        QTest::newRow("aco lab lightness above 100") << "a.aco"
                                                     << QByteArray::fromHex("00010001"
                                                                            "00072711000000000000")
                                                     << QStringLiteral("颜色值无效");
        QTest::newRow("aco grey above 100%") << "a.aco"
                                             << QByteArray::fromHex("00010001"
                                                                    "0008ffff000000000000")
                                             << QStringLiteral("颜色值无效");
        // The file ends right after the second count, so the mismatch with the first count has to
        // be noticed before any version 2 colour is read.
        QTest::newRow("aco named copy with another count")
            << "a.aco" << QByteArray::fromHex("00010001") + red + QByteArray::fromHex("00020002")
            << QStringLiteral("数量不一致");
        // The length 7fffffff counts two-byte characters, so the size in bytes does not fit in a
        // signed 32-bit number. The length must be checked without overflowing.
        QTest::newRow("aco name longer than the file")
            << "a.aco"
            << QByteArray::fromHex("00020001") + red + QByteArray::fromHex("7fffffff0000")
            << broken;
        // After the version 1 colours only a version 2 section may follow, and a zero word does
        // not start one.
        QTest::newRow("aco something after the colours")
            << "a.aco" << QByteArray::fromHex("00010001") + red + QByteArray::fromHex("00000000")
            << QStringLiteral("多余的数据");
        QTest::newRow("aco no colours") << "a.aco" << QByteArray::fromHex("00010000") << noColours;
        // The tables accepted above have 768 bytes, or 772 with the count and transparent index;
        // 700 is neither.
        QTest::newRow("act too short")
            << "a.act" << QByteArray(700, '\0') << QStringLiteral("有 700 字节");
        // 0101 is 257, one more than the table has room for.
        QTest::newRow("act count above 256")
            << "a.act" << QByteArray(768, '\0') + QByteArray::fromHex("0101ffff")
            << QStringLiteral("257 个颜色");
        // A stored count of 0 means no colours. It is not the same as a missing count, which means
        // all 256.
        QTest::newRow("act count 0")
            << "a.act" << QByteArray(768, '\0') + QByteArray(4, '\0') << noColours;
        // The count is 1 and the transparent index is 0, so skipping that colour leaves nothing.
        QTest::newRow("act only its transparent colour")
            << "a.act" << QByteArray(768, '\0') + QByteArray::fromHex("00010000") << noColours;
        // Lines are numbered from 1, and one bad line rejects the whole list although the first
        // line is good.
        QTest::newRow("hex junk line")
            << "a.hex" << QByteArray("ff0000\nred\n") << QStringLiteral("第 2 行不是颜色");
        QTest::newRow("hex short form")
            << "a.hex" << QByteArray("#f00\n") << QStringLiteral("第 1 行不是颜色");
        // The byte ff cannot occur anywhere in UTF-8 text.
        QTest::newRow("hex not UTF-8")
            << "a.hex" << QByteArray("ff0000\n\xff\n") << QStringLiteral("UTF-8");
        QTest::newRow("hex empty") << "a.hex" << QByteArray("\n\n") << noColours;
        QTest::newRow("hex 1001 colours")
            << "a.hex" << repeated("123456\n", 1001) << QStringLiteral("颜色过多");
        // The opening bytes are a genuine local header signature, so checking the signature alone
        // would not catch this.
        QTest::newRow("swatches not a zip")
            << "a.swatches" << QByteArray("PK\x03\x04 and then nothing a zip holds")
            << QStringLiteral("zip");
        // A zip without a comment ends in a 22-byte record that locates the directory. Cutting 30
        // bytes removes that record and the tail of the directory itself.
        QTest::newRow("swatches cut short")
            << "a.swatches" << zipOf("Swatches.json", HandSwatchesJson).chopped(30)
            << QStringLiteral("zip");
        QTest::newRow("swatches without Swatches.json")
            << "a.swatches" << zipOf("Other.json", HandSwatchesJson)
            << QStringLiteral("没有 Swatches.json");
        // The archive is intact here; the JSON breaks off right after the first hue key, so the
        // error comes from the parser and not from the zip code.
        QTest::newRow("swatches json cut short")
            << "a.swatches" << zipOf("Swatches.json", HandSwatchesJson.left(40))
            << QStringLiteral("格式错误");
        // The outermost JSON value has to be an array of palettes, even when there is only one.
        QTest::newRow("swatches json an object")
            << "a.swatches" << zipOf("Swatches.json", "{\"swatches\": []}")
            << QStringLiteral("没有色板列表");
        QTest::newRow("swatches hue above 1")
            << "a.swatches"
            << zipOf("Swatches.json",
                     "[{\"swatches\":[{\"hue\":1.5,\"saturation\":1,\"brightness\":1}]}]")
            << QStringLiteral("第 1 个颜色无效");
        // The null in the first place is counted, so the number in the message is the place in the
        // grid, here 2, not the position among the real colours.
        QTest::newRow("swatches another colour space")
            << "a.swatches"
            << zipOf("Swatches.json",
                     "[{\"swatches\":[null,{\"hue\":0,\"saturation\":1,"
                     "\"brightness\":1,\"colorSpace\":1}]}]")
            << QStringLiteral("第 2 个颜色的色彩空间");
        QTest::newRow("swatches only empty places")
            << "a.swatches" << zipOf("Swatches.json", "[{\"name\":\"x\",\"swatches\":[null]}]")
            << noColours;
        // 16 MB of blanks deflate to some 16 KB: refused by the size it declares.
        QTest::newRow("swatches zip bomb")
            << "a.swatches" << zipOf("Swatches.json", QByteArray(16 << 20, ' '))
            << QStringLiteral("解压后有 16777216 字节");
        // The content is still the small hand-written JSON, so only the declared size can cause
        // this refusal. 0x7FFFFFFF is the 2147483647 in the message.
        QTest::newRow("swatches declaring 2 GB")
            << "a.swatches"
            << withDeclaredSize(zipOf("Swatches.json", HandSwatchesJson), 0x7FFFFFFFu)
            << QStringLiteral("解压后有 2147483647 字节");
        // Declaring less than it holds does not get more than declared inflated.
        QTest::newRow("swatches understating its size")
            << "a.swatches" << withDeclaredSize(zipOf("Swatches.json", HandSwatchesJson), 20)
            << QStringLiteral("zip");
    }

    void badFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const PaletteFormats::ReadResult result = PaletteFormats::decodeFile(data, fileName);
        QVERIFY(!result.ok());
        QVERIFY(result.palettes.isEmpty()); // nothing half read
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
    }

    // Probes both sides of a limit: 30 swatches fit and 31 do not, 256 table entries fit and 257
    // do not.
    void writersRefuseWhatTheFormatCannotHold_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("colors");
        QTest::addColumn<bool>("refused");
        QTest::newRow("swatches, 30") << int(Format::Swatches) << 30 << false;
        QTest::newRow("swatches, 31") << int(Format::Swatches) << 31 << true;
        QTest::newRow("act, 256") << int(Format::Act) << 256 << false;
        QTest::newRow("act, 257") << int(Format::Act) << 257 << true;
        QTest::newRow("hex, 1000") << int(Format::Hex) << 1000 << false;
    }

    void writersRefuseWhatTheFormatCannotHold()
    {
        QFETCH(int, format);
        QFETCH(int, colors);
        QFETCH(bool, refused);
        const QList<Palette> palettes {manyColors(colors)};
        // The two calls must agree: encodeError() gives a reason exactly when encode() returns no
        // bytes, so a caller may rely on either one.
        const QString error = PaletteFormats::encodeError(palettes, Format(format));
        QCOMPARE(!error.isEmpty(), refused);
        QCOMPARE(PaletteFormats::encode(palettes, Format(format)).isEmpty(), refused);
        // The message has to state how many colours were offered, such as 31.
        if (refused)
            QVERIFY2(error.contains(QString::number(colors)), qPrintable(error));
    }

    // As a colour table the first colour gives the bytes 00 01 00, which start like an ACO version
    // word, so the right colours come back only if readFile() goes by the suffix. The palette's
    // name is empty and the table has no place for one, so "dusk" must come from the file name.
    void importReadsByName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dusk.act"));
        QVERIFY(PaletteFormats::writeFile(
            path, PaletteFormats::encode(paletteOf("", {"#000100", "#FFFFFF"}), Format::Act)));
        const PaletteFormats::ReadResult result = PaletteFormats::readFile(path);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.palettes.first().name, QStringLiteral("dusk"));
        QCOMPARE(hexesOf(result.palettes.first()), QStringList({"#000100", "#FFFFFF"}));
    }
};

// No display is needed: QColor works as a plain value without a QGuiApplication.
QTEST_GUILESS_MAIN(TestSwatchFormats)
#include "tst_swatchformats.moc"
