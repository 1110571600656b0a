/*
 * Exercises the export of photos with a colour bar: rendering the bar, composing it with the
 * image, naming files, and single and batch exports into temporary folders. The export tests build
 * a synthetic picture, supply a palette through the colour store or with the export item, run an
 * engine, and read the written file back to check its size and chosen pixels. Store and image
 * cache are emptied before each test and the clock is reset after it, so no test depends on an
 * earlier one. Background work is waited for, by signal or by draining the pool, before the folder
 * is read.
 */
#include "PhotoFixtures.h"
#include "core/ColorDataStore.h"
#include "photo/ColorExtractor.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <opencv2/imgcodecs.hpp>

namespace {

// The shares fall in order and add up to 1, so block lengths can be worked out by hand, and each
// colour has a different strongest channel, so a swapped block or swapped red and blue shows up at
// once.
const QList<ColorInfo> Three = {
    ColorInfo::fromRgb(200, 40, 40, 0.5),
    ColorInfo::fromRgb(40, 160, 60, 0.3),
    ColorInfo::fromRgb(30, 40, 200, 0.2),
};

// Building a QColor from a QRgb value drops the alpha, so this helper sees each pixel as opaque.
// Tests that care about transparency read pixelColor() instead.
QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// A photo of one flat colour, written to disk and given a palette in the store as a card would.
QString makePhoto(const QDir &dir, const QString &name, const QSize &size, const QColor &fill,
                  const QList<ColorInfo> &colors = Three)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    const QString path = dir.filePath(name);
    // An empty path tells the caller that the photo could not be written; in that case the store
    // is left untouched.
    if (!image.save(path))
        return {};
    // An empty palette leaves the store without an entry for this path, which is how a test gets a
    // photo whose colours were never extracted.
    if (!colors.isEmpty())
        ColorDataStore::instance().setColors(path, colors);
    return path;
}

// Gives the reference palette by the direct route, cached pixels straight into the extractor, so a
// test can compare it with what an export drew. The store is not involved.
QList<ColorInfo> extracted(const QString &path, int count)
{
    return ColorExtractor::extractColors(ImageCache::instance().loadForProcessing(path), count);
}

// Minutes and seconds are deliberately not zero: hour 15 must give the stamp 2026030415, with
// nothing of 15:20:05 beyond the hour in it.
QDateTime fixedTime(int hour)
{
    return QDateTime(QDate(2026, 3, 4), QTime(hour, 20, 5));
}

void touch(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    // The file stays empty, since only its name matters to the callers. A failed check returns
    // from this helper alone; the failure is recorded, but the calling test runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_ExportEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerColorInfoMetaTypes(); }
    // Palettes and pixels are looked up in the process-wide store and cache: start each test
    // without what an earlier one left there.
    void init()
    {
        ColorDataStore::instance().clear();
        ImageCache::instance().clear();
    }
    // Runs even when a test left early on a failed check, so a fixed clock cannot leak into the
    // tests that follow.
    void cleanup() { ExportEngine::setClock(nullptr); }

    void barBlockLengths_data();
    void barBlockLengths();
    void barRejectsEmptyInput();
    void hexTextFitsItsBlock_data();
    void hexTextFitsItsBlock();
    void hexTextColourAndNarrowBlocks();
    void composePositions_data();
    void composePositions();
    void composeWithNullParts();

    void fileNames_data();
    void fileNames();
    void fileNameInWorkingDirectoryAndClock();

    void exportModes_data();
    void exportModes();
    void exportWithBarOnEachSide_data();
    void exportWithBarOnEachSide();
    void exportFailures_data();
    void exportFailures();
    void exportExtractsMissingColours_data();
    void exportExtractsMissingColours();
    void failedExportKeepsExistingFile();
    void batchIntoNewNestedFolder();
    void engineGoingAwayStopsItsBatch();
    void paletteChoice_data();
    void paletteChoice();
    void transparencyIsKept_data();
    void transparencyIsKept();
    void withdrawnImagesAreSkipped();
    void batchTakesPalettesAndPixelsAsGiven();
    void singleExportInBackground_data();
    void singleExportInBackground();
};

// ---- colour bar ---------------------------------------------------------------------------------

void tst_ExportEngine::barBlockLengths_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal") << true;
    QTest::newRow("vertical") << false;
}

void tst_ExportEngine::barBlockLengths()
{
    QFETCH(bool, horizontal);
    // The bar is drawn without hex texts so that each probed pixel is pure block colour. A block's
    // length is three quarters by share plus an equal part of the last quarter: for the first,
    // (0.5 * 0.75 + 0.25 / 3) * 600 = 275.
    const QImage bar = ExportEngine::renderColorBar(Three, 600, 40, horizontal, false);
    QCOMPARE(bar.size(), horizontal ? QSize(600, 40) : QSize(40, 600));
    // Blocks of 275, 185 and the remaining 140 pixels.
    const QList<QPair<int, int>> probes
        = {{0, 0}, {274, 0}, {275, 1}, {459, 1}, {460, 2}, {599, 2}};
    // The probes sit on both sides of each boundary, 274 and 275, then 459 and 460, so a length
    // that is off by one pixel fails. They run along the middle of the 40 pixel thickness, in x
    // for a horizontal bar and in y for a vertical one.
    for (const auto &[pos, block] : probes) {
        const QColor expected = Three.at(block).color();
        const QColor got = horizontal ? at(bar, pos, 20) : at(bar, 20, pos);
        QVERIFY2(got == expected, qPrintable(QStringLiteral("pixel %1").arg(pos)));
    }
}

void tst_ExportEngine::barRejectsEmptyInput()
{
    // Each call breaks one input: no colours, zero length, zero thickness, negative length. All of
    // them must give a null image rather than an empty or partly drawn one.
    QVERIFY(ExportEngine::renderColorBar({}, 600, 40, true, true).isNull());
    QVERIFY(ExportEngine::renderColorBar(Three, 0, 40, true, true).isNull());
    QVERIFY(ExportEngine::renderColorBar(Three, 600, 0, false, true).isNull());
    QVERIFY(ExportEngine::renderColorBar(Three, -5, 40, false, true).isNull());
}

void tst_ExportEngine::hexTextFitsItsBlock_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("too small for anything") << 8;
    QTest::newRow("smallest room") << 9;
    QTest::newRow("vertical bar of 40") << 32;
    QTest::newRow("tight") << 50;
    QTest::newRow("a little more") << 60;
    QTest::newRow("roomy") << 300;
}

// Glyph widths depend on the fonts installed, so no exact point size is expected. The test checks
// the rules instead: 0 when there is no room, otherwise the largest size from 6 to 10 points whose
// text fits in the room less 8 pixels.
void tst_ExportEngine::hexTextFitsItsBlock()
{
    QFETCH(int, room);
    // Font metrics depend on the resolution of the paint device. The same canvas serves the
    // function and the measurements below, so both convert points to pixels alike.
    const QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    const QString text = QStringLiteral("#1A2B3C");
    const int size = ExportEngine::hexFontPointSize(text, room, canvas);
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    // Measures independently of the function under test, in bold Arial. If the font used for the
    // hex texts changes, this one has to change with it, or the two widths no longer agree.
    auto widthAt = [&](int points) {
        font.setPointSize(points);
        return QFontMetrics(font, &canvas).horizontalAdvance(text);
    };
    // Taking 8 pixels off a room of 8 leaves nothing, so the answer is 0 whatever the font. A room
    // of 9 is the first that leaves a pixel.
    if (room < 9) {
        QCOMPARE(size, 0);
        return;
    }
    if (size == 0) {
        // Nothing fits: not even 6 points.
        QVERIFY(widthAt(6) > room - 8);
        return;
    }
    QVERIFY(size >= 6 && size <= 10);
    QVERIFY(widthAt(size) <= room - 8);
    // At 10 points the upper limit ends the search, not the width, so the next size may well fit
    // and is not tested.
    if (size < 10)
        QVERIFY(widthAt(size + 1) > room - 8); // the largest size that fits
    // Reached only when the real text did fit, so the 0 here can come from nothing but the empty
    // text.
    QCOMPARE(ExportEngine::hexFontPointSize(QString(), room, canvas), 0);
}

void tst_ExportEngine::hexTextColourAndNarrowBlocks()
{
    // A dark block gets white text, a light one black text.
    const QList<ColorInfo> two
        = {ColorInfo::fromRgb(20, 20, 60, 0.5), ColorInfo::fromRgb(240, 230, 120, 0.5)};
    // Equal shares of 0.5 give (0.5 * 0.75 + 0.125) * 400 = 200 pixels each, which is why x = 200
    // separates the two halves below.
    const QImage bar = ExportEngine::renderColorBar(two, 400, 40, true, true);
    int white = 0;
    int black = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QColor c = at(bar, x, y);
            // Only pure white and pure black are counted. Smoothed glyph edges mix with the block
            // colour and are left out, so the counts need to pass just a small threshold.
            if (x < 200 && c == QColor(Qt::white))
                ++white;
            if (x >= 200 && c == QColor(Qt::black))
                ++black;
        }
    }
    QVERIFY(white > 10);
    QVERIFY(black > 10);

    // Blocks narrower than 9 pixels along a horizontal bar never carry text.
    const QList<ColorInfo> narrow
        = {ColorInfo::fromRgb(10, 10, 10, 1.0), ColorInfo::fromRgb(10, 10, 10, 0.0)};
    // Both blocks are nearly black, so a text on the last one would be white and stand out. Its
    // share is 0, yet it still gets a few pixels from the part of the length that is split
    // equally.
    const QImage small = ExportEngine::renderColorBar(narrow, 30, 40, true, true);
    // Lengths: round((0.999 * 0.75 + 0.125) * 30) = 26, the last block 4.
    for (int y = 0; y < 40; ++y)
        for (int x = 26; x < 30; ++x)
            QCOMPARE(at(small, x, y), QColor(10, 10, 10));

    // Without hex texts every pixel is a block colour.
    const QImage plain = ExportEngine::renderColorBar(two, 400, 40, true, false);
    for (int x = 0; x < 400; ++x)
        QCOMPARE(at(plain, x, 20), two.at(x < 200 ? 0 : 1).color());
}

void tst_ExportEngine::composePositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPoint>("barAt");
    QTest::addColumn<QPoint>("imageAt");
    // Positions are coded 0 top, 1 bottom, 2 left and 3 right. The photo is 100 x 80 and the bar
    // 20 thick, so the canvas grows to 80 + 20 = 100 rows or to 100 + 20 = 120 columns, and
    // whichever part comes second is shifted by the size of the first.
    QTest::newRow("top") << 0 << QSize(100, 100) << QPoint(0, 0) << QPoint(0, 20);
    QTest::newRow("bottom") << 1 << QSize(100, 100) << QPoint(0, 80) << QPoint(0, 0);
    QTest::newRow("left") << 2 << QSize(120, 80) << QPoint(0, 0) << QPoint(20, 0);
    QTest::newRow("right") << 3 << QSize(120, 80) << QPoint(100, 0) << QPoint(0, 0);
}

void tst_ExportEngine::composePositions()
{
    QFETCH(int, position);
    QFETCH(QSize, canvas);
    QFETCH(QPoint, barAt);
    QFETCH(QPoint, imageAt);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    // Positions 0 and 1 lay the bar along the width of the image, 2 and 3 along its height; the
    // bar is made to match that side exactly, so no background should remain.
    const bool horizontal = position <= 1;
    QImage bar(horizontal ? QSize(100, 20) : QSize(20, 80), QImage::Format_RGB32);
    bar.fill(QColor(0, 0, 255));

    const QImage out = ExportEngine::composeWithBar(image, bar, position);
    QCOMPARE(out.size(), canvas);
    const QRect barRect(barAt, bar.size());
    const QRect imageRect(imageAt, image.size());
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QColor expected = barRect.contains(x, y) ? QColor(0, 0, 255) : QColor(255, 0, 0);
            // Each pixel must belong to the bar or to the image: the expected rectangles
            // themselves have to cover the whole canvas, otherwise the colour check would assume
            // red where nothing was drawn.
            QVERIFY(barRect.contains(x, y) || imageRect.contains(x, y));
            if (at(out, x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_ExportEngine::composeWithNullParts()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImage bar(30, 5, QImage::Format_RGB32);
    bar.fill(Qt::blue);
    // With one part null the other comes back unchanged, with no canvas built around it and no
    // white margin added.
    QCOMPARE(ExportEngine::composeWithBar(image, QImage(), 1), image);
    QCOMPARE(ExportEngine::composeWithBar(QImage(), bar, 1), bar);
    // A bar longer than the image: the canvas takes the longer side and stays white elsewhere.
    QImage longBar(50, 5, QImage::Format_RGB32);
    longBar.fill(Qt::blue);
    const QImage out = ExportEngine::composeWithBar(image, longBar, 0);
    // The width is the larger of 30 and 50, the height 5 + 20. Pixel (40, 15) lies below the five
    // rows of the bar and outside the 30 pixels of the image, so it shows the background.
    QCOMPARE(out.size(), QSize(50, 25));
    QCOMPARE(at(out, 40, 15), QColor(Qt::white));
}

// ---- naming -----------------------------------------------------------------------------------

void tst_ExportEngine::fileNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("expected");

    // A name holds the label, the stamp down to the hour and a number of at least two digits. The
    // number is one more than the largest already in the folder for the same label, hour and png
    // suffix, and starts at 01 when there is none.
    QTest::newRow("empty folder") << QStringList {} << "M1" << 15 << "TNZ_M1_2026030415_01.png";
    QTest::newRow("same hour continues")
        << QStringList {"TNZ_M1_2026030415_01.png"} << "M1" << 15 << "TNZ_M1_2026030415_02.png";
    // Numbers 02 to 04 are free but are not filled in: 5 + 1 gives 06, so a new file always sorts
    // after the existing ones of its hour here.
    QTest::newRow("after the largest, gaps stay")
        << QStringList {"TNZ_M1_2026030415_01.png", "TNZ_M1_2026030415_05.png"} << "M1" << 15
        << "TNZ_M1_2026030415_06.png";
    QTest::newRow("next hour restarts")
        << QStringList {"TNZ_M1_2026030415_01.png", "TNZ_M1_2026030415_02.png"} << "M1" << 16
        << "TNZ_M1_2026030416_01.png";
    QTest::newRow("jpeg names do not count")
        << QStringList {"TNZ_M1_2026030415_01.png", "TNZ_M1_2026030415_07.jpg"} << "M1" << 15
        << "TNZ_M1_2026030415_02.png";
    QTest::newRow("other label does not count")
        << QStringList {"TNZ_M2_2026030415_04.png"} << "M1" << 15 << "TNZ_M1_2026030415_01.png";
    // Each of these comes close to a valid name but fails on one point: a letter before the digit,
    // something after the suffix, or no digits at all. A looser match would continue at 04.
    QTest::newRow("stray names ignored")
        << QStringList {"TNZ_M1_2026030415_x3.png", "TNZ_M1_2026030415_03.png.bak",
                        "TNZ_M1_2026030415_.png"}
        << "M1" << 15 << "TNZ_M1_2026030415_01.png";
    // Two digits is a minimum width, not a limit, so 99 is followed by 100 and does not wrap or
    // get cut.
    QTest::newRow("past two digits")
        << QStringList {"TNZ_M1_2026030415_99.png"} << "M1" << 15 << "TNZ_M1_2026030415_100.png";
    // 9223372036854775807 is the largest signed 64-bit value, so it has no successor. It is
    // ignored instead of overflowing, and the count goes on from 03.
    QTest::newRow("planted largest number is passed over")
        << QStringList {"TNZ_M1_2026030415_03.png", "TNZ_M1_2026030415_9223372036854775807.png"}
        << "M1" << 15 << "TNZ_M1_2026030415_04.png";
    QTest::newRow("number past 64 bits is passed over")
        << QStringList {"TNZ_M1_2026030415_99999999999999999999.png"} << "M1" << 15
        << "TNZ_M1_2026030415_01.png";
    // This number still has a successor that fits in 64 bits, so it counts like any other;
    // together with the row on the largest value it pins the limit to exactly one number.
    QTest::newRow("one below the largest still counts")
        << QStringList {"TNZ_M1_2026030415_9223372036854775806.png"} << "M1" << 15
        << "TNZ_M1_2026030415_9223372036854775807.png";
    // Read as a regular expression, M+ would match the MM file and miss its own, giving 10. The
    // label has to be taken literally, so 02 leads to 03.
    QTest::newRow("label with pattern characters")
        << QStringList {"TNZ_M+_2026030415_02.png", "TNZ_MM_2026030415_09.png"} << "M+" << 15
        << "TNZ_M+_2026030415_03.png";
}

void tst_ExportEngine::fileNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, label);
    QFETCH(int, hour);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &name : existing)
        touch(QDir(dir.path()), name);
    QCOMPARE(ExportEngine::generateFileName(label, dir.path(), fixedTime(hour)), expected);
}

void tst_ExportEngine::fileNameInWorkingDirectoryAndClock()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // No time is passed to generateFileName below, so it has to ask the clock set here. The empty
    // folder name stands for the current directory, where the file numbered 03 lies.
    ExportEngine::setClock([] { return fixedTime(9); });
    touch(QDir(dir.path()), QStringLiteral("TNZ_M2_2026030409_03.png"));
    const QString name = ExportEngine::generateFileName(QStringLiteral("M2"), QString());
    // The working directory belongs to the whole process. It is put back before the comparison,
    // because a failed comparison returns at once and would leave later tests inside a folder that
    // is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(name, QStringLiteral("TNZ_M2_2026030409_04.png"));

    // Back on the system clock the stamp is the present hour.
    ExportEngine::setClock(nullptr);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHH"));
    // The folder holds just one file, labelled M2, so the number for M1 is 01 whatever the hour.
    const QString now = ExportEngine::generateFileName(QStringLiteral("M1"), dir.path());
    // The hour may turn between the two readings; either stamp is right.
    const QString later = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHH"));
    QVERIFY(now == QStringLiteral("TNZ_M1_%1_01.png").arg(stamp)
            || now == QStringLiteral("TNZ_M1_%1_01.png").arg(later));
}

// ---- single exports ---------------------------------------------------------------------------

void tst_ExportEngine::exportModes_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<bool>("colorBarOnly");
    QTest::addColumn<bool>("imageOnly");
    QTest::addColumn<int>("barLength");
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("expected");

    // Photo 300 x 200, thickness 40.
    QTest::newRow("with image, bottom") << true << false << false << -1 << 1 << QSize(300, 240);
    // Any length of 0 or less selects the automatic length of 600. The photo's own width of 300
    // plays no part when the bar is exported alone.
    QTest::newRow("bar only, automatic length")
        << false << true << false << -1 << 1 << QSize(600, 40);
    QTest::newRow("bar only, zero length") << false << true << false << 0 << 0 << QSize(600, 40);
    // At position 3 the bar stands upright, so the length becomes the height and the result is 40
    // x 250.
    QTest::newRow("bar only, vertical") << false << true << false << 250 << 3 << QSize(40, 250);
    // When several modes are set, the bar alone comes first, then the image alone, then the two
    // together; the size of the result tells which one was taken.
    QTest::newRow("bar only wins over image") << true << true << true << 120 << 1 << QSize(120, 40);
    QTest::newRow("image only wins over with image")
        << true << false << true << -1 << 1 << QSize(300, 200);
    QTest::newRow("no mode is the bar alone")
        << false << false << false << 333 << 1 << QSize(333, 40);
}

void tst_ExportEngine::exportModes()
{
    QFETCH(bool, withImage);
    QFETCH(bool, colorBarOnly);
    QFETCH(bool, imageOnly);
    QFETCH(int, barLength);
    QFETCH(int, position);
    QFETCH(QSize, expected);

    QTemporaryDir dir;
    const QString photo
        = makePhoto(QDir(dir.path()), QStringLiteral("modes.png"), {300, 200}, Qt::darkGray);
    ExportOptions options;
    options.withImage = withImage;
    options.colorBarOnly = colorBarOnly;
    options.imageOnly = imageOnly;
    options.barLength = barLength;
    options.barPosition = position;
    options.barThickness = 40;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    ExportEngine engine;
    QVERIFY(engine.exportImage(photo, options, out));
    const QImage written(out);
    QCOMPARE(written.size(), expected);
}

void tst_ExportEngine::exportWithBarOnEachSide_data()
{
    // The photo is 1000 x 800 and the bar 50 thick. The bar rectangle lies in the coordinates of
    // the finished picture, so at the bottom it starts at row 800 and on the right at column 1000.
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("barRect");
    QTest::newRow("top") << 0 << QSize(1000, 850) << QRect(0, 0, 1000, 50);
    QTest::newRow("bottom") << 1 << QSize(1000, 850) << QRect(0, 800, 1000, 50);
    QTest::newRow("left") << 2 << QSize(1050, 800) << QRect(0, 0, 50, 800);
    QTest::newRow("right") << 3 << QSize(1050, 800) << QRect(1000, 0, 50, 800);
}

void tst_ExportEngine::exportWithBarOnEachSide()
{
    QFETCH(int, position);
    QFETCH(QSize, size);
    QFETCH(QRect, barRect);
    QTemporaryDir dir;
    const QColor photoColour(90, 90, 90);
    const QString photo
        = makePhoto(QDir(dir.path()), QStringLiteral("side.png"), {1000, 800}, photoColour);
    ExportOptions options;
    options.barPosition = position;
    options.barThickness = 50;
    // Without hex texts no glyph can fall on one of the pixels probed below.
    options.showHex = false;
    const QString out = dir.filePath(QStringLiteral("side-out.jpg"));
    ExportEngine engine;
    QVERIFY(engine.exportImage(photo, options, out));
    const QImage written(out);
    QCOMPARE(written.size(), size);

    // JPEG: compare with a tolerance, away from block edges.
    auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12
            && qAbs(a.blue() - b.blue()) < 12;
    };
    const bool horizontal = position <= 1;
    // 25 is half the bar's thickness and 100 lies well inside the first block, which takes about
    // 458 of 1000 pixels or 367 of 800.
    const QPoint firstBlock
        = barRect.topLeft() + QPoint(horizontal ? 100 : 25, horizontal ? 25 : 100);
    // The last block begins near 766 of 1000 pixels or 613 of 800. Stepping 60 back from the end,
    // to 939 or 739, stays inside it and clear of the edges that JPEG blurs.
    const QPoint lastBlock
        = barRect.bottomRight() - QPoint(horizontal ? 60 : 25, horizontal ? 25 : 60);
    QVERIFY(near(written.pixelColor(firstBlock), Three.first().color()));
    QVERIFY(near(written.pixelColor(lastBlock), Three.last().color()));
    // What remains of the canvas once the bar is cut off its side: for the left position, columns
    // 50 to 1049 and all 800 rows.
    const QRect imageRect = QRect(QPoint(0, 0), size)
                                .adjusted(position == 2 ? 50 : 0, position == 0 ? 50 : 0,
                                          position == 3 ? -50 : 0, position == 1 ? -50 : 0);
    QVERIFY(near(written.pixelColor(imageRect.center()), photoColour));
    QVERIFY(near(written.pixelColor(imageRect.topLeft() + QPoint(3, 3)), photoColour));
}

void tst_ExportEngine::exportExtractsMissingColours_data()
{
    QTest::addColumn<bool>("barOnly");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("firstBlock"); // a pixel inside the bar's first block
    // The bar is 30 thick and sits below the image by default, so row 160 + 15 = 175 is its
    // middle. On its own it has the automatic length of 600 and its middle is row 15.
    QTest::newRow("with image") << false << QSize(240, 160 + 30) << QPoint(5, 175);
    QTest::newRow("bar only") << true << QSize(600, 30) << QPoint(5, 15);
}

void tst_ExportEngine::exportExtractsMissingColours()
{
    QFETCH(bool, barOnly);
    QFETCH(QSize, size);
    QFETCH(QPoint, firstBlock);

    // A photo whose card never extracted its colours: 70 % red, 30 % blue, nothing stored.
    QTemporaryDir dir;
    QImage painted(240, 160, QImage::Format_RGB32);
    painted.fill(QColor(30, 40, 200));
    // 168 of 240 columns are 70 percent. The painter is a temporary that ends with this statement,
    // so the drawing is finished before the image is saved.
    QPainter(&painted).fillRect(0, 0, 168, 160, QColor(200, 40, 40));
    const QString photo = dir.filePath(QStringLiteral("unseen.png"));
    QVERIFY(painted.save(photo));
    // Uses the same count of 3 that the export is given later. As the same pixels and count give
    // the same palette, the exact comparison with the drawn bar can hold.
    const QList<ColorInfo> expected
        = ColorExtractor::extractColors(ImageCache::instance().loadForProcessing(photo), 3);
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.first().r > 150 && expected.first().b < 100); // red covers the most

    ExportOptions options;
    options.colorBarOnly = barOnly;
    options.withImage = !barOnly;
    options.barThickness = 30;
    options.showHex = false;
    ExportEngine engine;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    QVERIFY(!engine.exportImage(photo, options, out)); // no count given: no colours, no file
    QVERIFY(!QFileInfo::exists(out));

    // With a count the engine extracts the missing palette itself, so the call that has just
    // failed now succeeds with no other change.
    options.colorCount = 3;
    QVERIFY(engine.exportImage(photo, options, out));
    const QImage written(out);
    QCOMPARE(written.size(), size);
    QCOMPARE(written.pixelColor(firstBlock), expected.first().color());
    // The export reads the palette; it does not decide what the card will show.
    QVERIFY(ColorDataStore::instance().colors(photo).isEmpty());
}

void tst_ExportEngine::exportFailures_data()
{
    QTest::addColumn<QString>("photoName");
    QTest::addColumn<bool>("storeColours");
    QTest::addColumn<bool>("imageOnly");
    QTest::addColumn<QString>("outName");

    QTest::newRow("never extracted") << "plain.png" << false << false << "out.png";
    // An image on its own draws no bar, but without a palette and without a count the export is
    // still refused.
    QTest::newRow("never extracted, image only") << "plain.png" << false << true << "out.png";
    QTest::newRow("unknown suffix") << "plain.png" << true << false << "out.xyz";
    QTest::newRow("no suffix") << "plain.png" << true << false << "out";
    // A plain file called blocker lies in the folder, so a directory of that name cannot be
    // created for the output.
    QTest::newRow("folder cannot exist") << "plain.png" << true << false << "blocker/out.png";
    QTest::newRow("undecodable image") << "broken.png" << true << false << "out.png";
}

void tst_ExportEngine::exportFailures()
{
    QFETCH(QString, photoName);
    QFETCH(bool, storeColours);
    QFETCH(bool, imageOnly);
    QFETCH(QString, outName);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QString photo;
    if (photoName == QLatin1String("broken.png")) {
        photo = folder.filePath(photoName);
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file opens with a valid PNG signature but has no image data after it, so it is
        // recognised by its first bytes and fails only when decoded. The stored palette makes sure
        // that missing colours are not the reason for the failure.
        file.write("\x89PNG\r\n\x1a\n truncated");
        // Closing writes the buffered bytes to disk before the export reads the file.
        file.close();
        ColorDataStore::instance().setColors(photo, Three);
    } else {
        photo = makePhoto(folder, photoName, {64, 48}, Qt::gray,
                          storeColours ? Three : QList<ColorInfo> {});
    }
    touch(folder, QStringLiteral("blocker")); // a file where a folder would have to be

    ExportOptions options;
    options.imageOnly = imageOnly;
    ExportEngine engine;
    const QString out = folder.filePath(outName);
    QVERIFY(!engine.exportImage(photo, options, out));
    // A failure must not leave an empty or half-written file behind.
    QVERIFY(!QFileInfo::exists(out));
}

void tst_ExportEngine::failedExportKeepsExistingFile()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // The cache serves a matrix of another type for this key: the export must fail late, after
    // colours were found, and leave the file it would have replaced alone.
    const QString key = QStringLiteral("tinzel-test:grey-matrix");
    // A single-channel matrix where colour pixels are expected. No file belongs to this key, so
    // the pixels can come only from the cache.
    ImageCache::instance().storeProcessingImage(key, cv::Mat(20, 30, CV_8UC1, cv::Scalar(9)));
    ColorDataStore::instance().setColors(key, Three);
    const QString out = folder.filePath(QStringLiteral("keep.png"));
    // 7 x 7 differs from anything an export of the 30 x 20 matrix could give, so the size alone
    // shows that the old file is still there.
    QImage previous(7, 7, QImage::Format_RGB32);
    previous.fill(Qt::green);
    QVERIFY(previous.save(out));

    ExportEngine engine;
    QVERIFY(!engine.exportImage(key, ExportOptions(), out));
    QCOMPARE(QImage(out).size(), QSize(7, 7));
    ImageCache::instance().removeImage(key);
}

// ---- batch ------------------------------------------------------------------------------------

void tst_ExportEngine::batchIntoNewNestedFolder()
{
    QTemporaryDir dir;
    const QDir source(dir.path());
    // A fixed hour makes the file names predictable and keeps the numbering from restarting if the
    // real hour turns during the batch.
    ExportEngine::setClock([] { return fixedTime(11); });

    QStringList paths;
    paths << makePhoto(source, QStringLiteral("b1.png"), {120, 90}, Qt::red);
    paths << makePhoto(source, QStringLiteral("b2.png"), {80, 60}, Qt::green);
    {
        const QString broken = source.filePath(QStringLiteral("b3.jpg"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a jpeg at all");
        file.close();
        ColorDataStore::instance().setColors(broken, Three);
        paths << broken;
    }
    paths << makePhoto(source, QStringLiteral("b4.png"), {50, 50}, Qt::blue, {}); // no colours
    // Nothing is stored for this photo and the options carry no count, so it fails for lack of
    // colours, while b3 has colours and fails on decoding. Three of the five remain.
    paths << makePhoto(source, QStringLiteral("b5.png"), {60, 100}, Qt::yellow);

    const QString target = source.filePath(QStringLiteral("exports/2026/march"));
    QVERIFY(!QFileInfo::exists(target));

    ExportEngine engine;
    QList<QPair<int, int>> progress;
    bool onGuiThread = true;
    // With this object as the context, signals from the worker are queued to the thread the test
    // lives in. The flag is combined with its earlier value, so one call on a wrong thread is not
    // hidden by later good ones.
    connect(&engine, &ExportEngine::exportProgress, this, [&](int current, int total) {
        progress.append({current, total});
        onGuiThread = onGuiThread && QThread::currentThread() == thread();
    });
    QSignalSpy complete(&engine, &ExportEngine::exportComplete);

    ExportOptions options;
    options.barPosition = 3;
    options.barThickness = 30;
    engine.exportBatch(paths, options, target);
    // The call returns before the batch has reported anything.
    QVERIFY(progress.isEmpty());
    QVERIFY(complete.wait(20000));

    QCOMPARE(complete.count(), 1);
    // The signal carries the number of files written, 3, not the number of images handled;
    // progress counts all five, failed ones included.
    QCOMPARE(complete.at(0).at(0).toInt(), 3);
    const QList<QPair<int, int>> expected = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    QCOMPARE(progress, expected);
    QVERIFY(onGuiThread);

    // Failed images write nothing, so the numbers run on without gaps.
    const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written,
             QStringList({"TNZ_M1_2026030411_01.png", "TNZ_M1_2026030411_02.png",
                          "TNZ_M1_2026030411_03.png"}));
    // Each width grows by the 30 pixel bar: 120 to 150, 80 to 110 and 60 to 90. The order of the
    // sizes also shows that the files are numbered in the order of the batch.
    const QList<QSize> sizes = {{150, 90}, {110, 60}, {90, 100}};
    for (int i = 0; i < written.size(); ++i) {
        const QImage image(QDir(target).filePath(written.at(i)));
        QCOMPARE(image.size(), sizes.at(i));
        // Bar on the right, first block at its top.
        QCOMPARE(image.pixelColor(image.width() - 15, 2), Three.first().color());
    }
}

void tst_ExportEngine::engineGoingAwayStopsItsBatch()
{
    QTemporaryDir dir;
    const QDir source(dir.path());
    ExportEngine::setClock([] { return fixedTime(12); });
    QStringList paths;
    // Twelve large pictures keep the batch busy far longer than the engine exists, so there is
    // still work left to stop when it goes.
    for (int i = 0; i < 12; ++i)
        paths << makePhoto(source, QStringLiteral("s%1.png").arg(i), {1600, 1200},
                           QColor(20 * i, 90, 160));
    const QString target = source.filePath(QStringLiteral("out"));
    {
        ExportEngine engine;
        engine.exportBatch(paths, ExportOptions(), target);
        // The engine goes at once, as when the window closes mid-batch. It does not wait for
        // the image in hand, which is still written, in full.
    }
    // The batch outlives its engine on this pool and no signal announces its end. Draining the
    // pool makes sure nothing is still being written when the folder is read or deleted.
    QVERIFY(ImageCache::backgroundPool()->waitForDone(20000));
    // If the engine went before the first image was started, the folder may be missing or empty.
    // The list is then empty too, which is a valid outcome; a leftover partial file would be
    // listed and fail the size check, 1200 + 40 rows.
    const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
    QVERIFY2(written.size() < paths.size(), qPrintable(QString::number(written.size())));
    // What was written is complete, and nothing else is left in the folder.
    for (const QString &name : written)
        QCOMPARE(QImage(QDir(target).filePath(name)).size(), QSize(1600, 1240));

    // A stopped engine still runs later batches to their end.
    ExportEngine engine;
    QSignalSpy complete(&engine, &ExportEngine::exportComplete);
    // Stopping concerns the batches already handed over. It leaves no lasting mark on the engine,
    // so the next one must report both of its images.
    engine.stopBatches();
    engine.exportBatch(paths.mid(0, 2), ExportOptions(), target);
    QVERIFY(complete.wait(20000));
    QCOMPARE(complete.at(0).at(0).toInt(), 2);
}

void tst_ExportEngine::paletteChoice_data()
{
    QTest::addColumn<QString>("stored"); // what the store holds for the photo
    QTest::addColumn<bool>("current"); // the page says the stored palette is the card's
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("drawn"); // which palette the bar must show
    // A stored palette is drawn when the page calls it current, when the user edited it, or when
    // no count is given. In the other cases the export extracts as many colours as the count says:
    // five are stored here, but four are wanted.
    QTest::newRow("stale count, untouched: extracted again") << "five" << false << 4 << "four";
    QTest::newRow("stale count, edited by the user: kept") << "edited" << false << 4 << "edited";
    QTest::newRow("current: taken as stored") << "four" << true << 4 << "four";
    QTest::newRow("nothing stored: extracted") << "none" << false << 4 << "four";
    QTest::newRow("no count: stored palette as it is") << "five" << false << 0 << "five";
}

void tst_ExportEngine::paletteChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, current);
    QFETCH(int, count);
    QFETCH(QString, drawn);

    QTemporaryDir dir;
    const QString photo = writeBusyPhoto(QDir(dir.path()), QStringLiteral("busy.png"), 3);
    const QList<ColorInfo> five = extracted(photo, 5);
    const QList<ColorInfo> four = extracted(photo, 4);
    // The photo has to yield both counts in full, otherwise the bars for five and for four colours
    // might not differ and the rows would prove nothing.
    QVERIFY(five.size() == 5 && four.size() == 4);
    ColorDataStore &store = ColorDataStore::instance();
    if (stored == QLatin1String("five") || stored == QLatin1String("edited"))
        store.setColors(photo, five);
    else if (stored == QLatin1String("four"))
        store.setColors(photo, four);
    // Changing one colour through the store marks the palette as edited by the user. It still has
    // five colours while the count is 4, and must be kept all the same.
    if (stored == QLatin1String("edited"))
        store.setColor(photo, 1, QColor(255, 0, 255));

    ExportOptions options;
    options.colorBarOnly = true;
    options.withImage = false;
    options.showHex = false;
    options.barThickness = 20;
    options.colorCount = count;
    if (current)
        options.currentPalettes.insert(photo);
    const QString out = dir.filePath(QStringLiteral("bar.png"));
    ExportEngine engine;
    QVERIFY(engine.exportImage(photo, options, out));

    // The edited palette is read back from the store, so it includes the magenta entry in second
    // place.
    const QList<ColorInfo> expected = drawn == QLatin1String("four") ? four
        : drawn == QLatin1String("five")                             ? five
                                                                     : store.colors(photo);
    // Renders the reference with the automatic length of 600 and the thickness set above. Both
    // images are brought to one format, as QImage treats pictures of different formats as unequal.
    const QImage want = ExportEngine::renderColorBar(expected, 600, 20, true, false)
                            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB32), want);
}

void tst_ExportEngine::transparencyIsKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("barOnImage");
    QTest::addColumn<bool>("transparent"); // the hidden corner stays transparent
    QTest::newRow("png with bar") << "out.png" << true << true;
    QTest::newRow("png image alone") << "out.png" << false << true;
    QTest::newRow("jpeg has no alpha: white, not black") << "out.jpg" << true << false;
}

void tst_ExportEngine::transparencyIsKept()
{
    QFETCH(QString, file);
    QFETCH(bool, barOnImage);
    QFETCH(bool, transparent);

    // A 200 x 100 cut-out: a red disc on a transparent background that hides black.
    QTemporaryDir dir;
    // Fully transparent pixels still carry a colour, black here. A writer that merely drops the
    // alpha would bring it out, which is what the JPEG row guards against.
    cv::Mat bgra(100, 200, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    // The disc has a radius of 40 around (100, 50), so the probe at (3, 3) lies far outside it and
    // the one at its centre well inside. OpenCV orders channels blue, green, red, alpha, so the
    // disc is red 210.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x - 100) * (x - 100) + (y - 50) * (y - 50) < 40 * 40)
                bgra.at<cv::Vec4b>(y, x) = cv::Vec4b(40, 40, 210, 255);
    const QString photo = dir.filePath(QStringLiteral("cutout.png"));
    QVERIFY(cv::imwrite(QFile::encodeName(photo).toStdString(), bgra));
    ColorDataStore::instance().setColors(photo, Three);

    ExportOptions options;
    options.withImage = barOnImage;
    options.imageOnly = !barOnImage;
    options.barPosition = 1;
    options.barThickness = 30;
    options.showHex = false;
    const QString out = dir.filePath(file);
    ExportEngine engine;
    QVERIFY(engine.exportImage(photo, options, out));
    const QImage written(out);
    QCOMPARE(written.size(), QSize(200, barOnImage ? 130 : 100));

    const QColor corner = written.pixelColor(3, 3);
    if (transparent) {
        QVERIFY(written.hasAlphaChannel());
        QCOMPARE(corner.alpha(), 0);
    } else {
        // JPEG is lossy, so near-white is accepted in place of an exact value.
        QVERIFY2(corner.red() > 240 && corner.green() > 240 && corner.blue() > 240,
                 qPrintable(corner.name()));
    }
    const QColor disc = written.pixelColor(100, 50);
    QCOMPARE(disc.alpha(), 255);
    QVERIFY(disc.red() > 190 && disc.blue() < 70);
    // Row 115 is the middle of the bar that starts at row 100, and column 5 is in its first block.
    // The exact comparison, alpha included, holds because the rows with a bar are written as PNG.
    if (barOnImage) // the bar stays solid
        QCOMPARE(written.pixelColor(5, 115).rgba(), Three.first().color().rgba());
}

void tst_ExportEngine::withdrawnImagesAreSkipped()
{
    // Photos removed from the page while a batch is under way are not written. The batch is
    // held back until the removal by keeping the global pool busy.
    QTemporaryDir dir;
    const QDir source(dir.path());
    ExportEngine::setClock([] { return fixedTime(13); });
    QStringList paths;
    for (int i = 0; i < 3; ++i) // nothing stored: each one is extracted during the batch
        paths << writeBusyPhoto(source, QStringLiteral("w%1.png").arg(i), i);
    const QString target = source.filePath(QStringLiteral("out"));

    // The gate has to be in place before the batch starts; otherwise the second image could be
    // written before withdraw() is called and the result would depend on timing.
    GlobalPoolGate gate;

    ExportEngine engine;
    QSignalSpy progress(&engine, &ExportEngine::exportProgress);
    QSignalSpy complete(&engine, &ExportEngine::exportComplete);
    ExportOptions options;
    options.colorCount = 5;
    engine.exportBatch(paths, options, target);
    // Takes back the middle image, so the batch has to carry on past the gap and not merely end
    // early.
    engine.withdraw(paths.at(1));
    gate.open();

    QVERIFY(complete.wait(20000));
    // Two files are written, while progress still reports three steps, so a progress display
    // reaches its end even when images are withdrawn.
    QCOMPARE(complete.at(0).at(0).toInt(), 2);
    QCOMPARE(progress.count(), 3); // still counted through to the end
    QCOMPARE(QDir(target).entryList(QDir::Files).size(), 2);

    // A later batch is not affected by the earlier withdrawal.
    engine.exportBatch(paths.mid(1, 1), options, target);
    QVERIFY(complete.wait(20000));
    // The spy keeps the first result, so the second batch is at index 1. It exports the very image
    // that was withdrawn before and must write it.
    QCOMPARE(complete.at(1).at(0).toInt(), 1);
}

void tst_ExportEngine::batchTakesPalettesAndPixelsAsGiven()
{
    // Neither the colour data store nor the image cache knows these keys: everything the batch
    // needs is handed to it.
    QTemporaryDir dir;
    ExportEngine::setClock([] { return fixedTime(14); });
    const QHash<QString, cv::Mat> pictures = {
        {QStringLiteral("memory:wide"), cv::Mat(30, 80, CV_8UC3, cv::Scalar(0, 200, 0))},
        {QStringLiteral("memory:tall"), cv::Mat(90, 40, CV_8UC3, cv::Scalar(200, 0, 0))},
    };
    ExportEngine engine;
    // The loader runs as part of the background batch while the test reads the counter, hence an
    // atomic one.
    QAtomicInt loads;
    engine.setImageLoader([&pictures, &loads](const QString &key) {
        loads.ref();
        // An unknown key gives an empty matrix, which counts as a failed load. The clone gives
        // each caller its own pixels, so nothing done to them reaches the shared pictures.
        return pictures.value(key).clone();
    });
    const QList<ColorInfo> two = Three.mid(1);
    const QList<ExportItem> items = {
        {QStringLiteral("memory:wide"), Three},
        {QStringLiteral("memory:missing"), Three}, // no pixels: fails
        {QStringLiteral("memory:none"), {}}, // no palette and no count: fails without a decode
        {QStringLiteral("memory:tall"), two},
    };
    // Confirms the starting point: with an empty store, the palettes in the bars can come only
    // from the items.
    QVERIFY(ColorDataStore::instance().colors(QStringLiteral("memory:wide")).isEmpty());
    ExportOptions options;
    options.barThickness = 20;
    options.showHex = false;
    QSignalSpy complete(&engine, &ExportEngine::exportComplete);
    const QString target = dir.filePath(QStringLiteral("out"));
    engine.exportBatch(items, options, target);
    QVERIFY(complete.wait(20000));
    QCOMPARE(complete.at(0).at(0).toInt(), 2);
    // Wide, missing and tall are asked for. The item with neither palette nor count is turned down
    // before its pixels are loaded.
    QCOMPARE(loads.loadRelaxed(), 3);

    const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written.size(), 2);
    const QImage wide(QDir(target).filePath(written.at(0)));
    const QImage tall(QDir(target).filePath(written.at(1)));
    // OpenCV takes rows before columns, so the wide picture is 80 x 30 and becomes 80 x 50 with
    // its 20 pixel bar; the tall one goes from 40 x 90 to 40 x 110.
    QCOMPARE(wide.size(), QSize(80, 50));
    QCOMPARE(tall.size(), QSize(40, 110));
    QCOMPARE(wide.pixelColor(10, 10), QColor(0, 200, 0));
    // The matrix was filled with 200 in its first channel, which is blue in OpenCV's order, so red
    // and blue must be exchanged on the way to the file.
    QCOMPARE(tall.pixelColor(10, 10), QColor(0, 0, 200));
    // Each bar shows the palette handed in with its image.
    QCOMPARE(wide.pixelColor(2, 40), Three.first().color());
    // The palette without its first colour starts with green, so this bar must differ from the
    // other one; row 100 lies 10 rows into it.
    QCOMPARE(tall.pixelColor(2, 100), two.first().color());
}

void tst_ExportEngine::singleExportInBackground_data()
{
    QTest::addColumn<QString>("source"); // "photo", "broken" or "unseen" (no colours)
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("written");
    QTest::newRow("png") << "photo"
                         << "out.png" << true;
    QTest::newRow("jpeg") << "photo"
                          << "out.jpg" << true;
    // Here the pixels and the palette are both fine and only writing can fail, which leaves the
    // existing file as the thing at risk.
    QTest::newRow("suffix no writer knows") << "photo"
                                            << "out.xyz" << false;
    QTest::newRow("image that cannot be decoded") << "broken"
                                                  << "out.png" << false;
    QTest::newRow("no colours and no count") << "unseen"
                                             << "out.png" << false;
}

void tst_ExportEngine::singleExportInBackground()
{
    QFETCH(QString, source);
    QFETCH(QString, file);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QDir folder(dir.path());
    QString path = makePhoto(folder, QStringLiteral("single.png"), {64, 48}, Qt::darkCyan,
                             source == QLatin1String("unseen") ? QList<ColorInfo>() : Three);
    if (source == QLatin1String("broken")) {
        path = folder.filePath(QStringLiteral("broken.png"));
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no image here");
    }
    // A file already there stays as it was when the export fails.
    const QString out = folder.filePath(file);
    {
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The handle closes at the end of this block, before the export tries to replace the file.
        old.write("old");
    }

    ExportEngine engine;
    ExportOptions options;
    options.barThickness = 16;
    QSignalSpy done(&engine, &ExportEngine::imageExported);
    bool onGuiThread = false;
    connect(&engine, &ExportEngine::imageExported, this,
            [&] { onGuiThread = QThread::currentThread() == thread(); });
    // The palette as the page hands it over: the stored one (none for an unseen photo).
    ExportItem item = ExportEngine::storedItems({path}, options).constFirst();
    // The store knows no colours for the broken file. They are supplied by hand so that the export
    // fails on decoding and not for want of a palette.
    if (source == QLatin1String("broken"))
        item.colors = Three;
    QCOMPARE(item.colors.isEmpty(), source == QLatin1String("unseen"));
    engine.exportImageInBackground(item, options, out);
    // Checked before any event loop runs. A signal sent directly from within the call would
    // already be counted, and a page that reacts to it would be re-entered.
    QCOMPARE(done.count(), 0); // reported later, never from inside the call
    QVERIFY(done.wait(20000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toString(), out);
    // The signal comes for failures too, with the output path and a flag, so whoever waits for it
    // is not left hanging.
    QCOMPARE(done.at(0).at(1).toBool(), written);
    QVERIFY(onGuiThread);
    if (written) {
        // The old three bytes must have been replaced by a readable picture, the photo's 48 rows
        // plus 16 for the bar.
        QCOMPARE(QImage(out).size(), QSize(64, 48 + 16));
    } else {
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

// A full GUI application is needed here, because measuring and drawing the hex texts uses fonts.
QTEST_MAIN(tst_ExportEngine)
#include "tst_exportengine.moc"
