// The photo page's states and its export of palettes the user has not looked at: what a user
// sees on the page and what lands on disk.
#include "ImageFixtures.h"
#include "PhotoFixtures.h"
#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "photo/ColorExtractor.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/PhotoColorModule.h"
#include "tools/DropZone.h"
#include "tools/SegmentedToggle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page with its folder dialog answered by the test.
class FolderPage : public PhotoColorModule
{
public:
    // The tests set this before `onExportClicked()`, and the override below hands it back
    // unchanged.
    QString directoryAnswer;

protected:
    // Both overrides return at once, so an export started by a test never waits for someone to
    // answer a dialog.
    QString askExportDirectory(const QString &) override { return directoryAnswer; }
    void showMessage(const QString &, const QString &) override { }
};

// The expected palette for a photo at a given count. Tests compare it exactly with what cards and
// exported files hold, so extraction has to give the same colours each time for the same pixels.
QList<ColorInfo> extracted(const QString &path, int count)
{
    return ColorExtractor::extractColors(ImageCache::instance().loadForProcessing(path), count);
}

// The conversion matters because QImage's equality also compares the pixel format; files read back
// from disk are brought to RGB32 in the same way.
QImage barOf(const QList<ColorInfo> &colors)
{
    // The page's defaults: 600 pixels long, 50 thick.
    return ExportEngine::renderColorBar(colors, 600, 50, true, false)
        .convertToFormat(QImage::Format_RGB32);
}

// Bar only, no texts: the written file is exactly the palette's bar.
void exportBarsOnly(PhotoColorModule &page)
{
    // Both lookups go by object name, so renaming either widget in the page means changing the
    // name here too.
    page.findChild<SegmentedToggle *>(QStringLiteral("exportModeToggle"))
        ->setCurrentValue(QStringLiteral("colorBarOnly"));
    page.findChild<QCheckBox *>(QStringLiteral("showHexCheck"))->setChecked(false);
}

// Polled by QTRY_COMPARE, at times before the first message has arrived. The empty string keeps
// the polling going, where `last()` on an empty list is not allowed.
QString lastReport(const QStringList &reports)
{
    return reports.isEmpty() ? QString() : reports.last();
}

} // namespace

// The colour store, image cache, error handler and export clock are shared by the whole process
// and outlive a single test. Each test that writes photos therefore uses its own temporary
// directory, so paths do not meet palettes left by an earlier one.
class tst_PhotoPage : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test function and data row, even a failed one. A failing QVERIFY returns
    // early, so a reset at the end of the test that sets the clock could be missed.
    void cleanup() { ExportEngine::setClock(nullptr); }

    void exportUsesTheCurrentPalette();
    void photoDeletedDuringItsExportIsSkipped();
    void tooSmallOrBrokenImagesGetAFinalState_data();
    void tooSmallOrBrokenImagesGetAFinalState();
    void failedCardsSayWhy_data();
    void failedCardsSayWhy();
    void selectAllKeepsOneWidth();
    void buttonsThatCanDoNothingAreDisabled();
    void emptyPageShowsTheDropZone();
};

// Exports three photos whose palettes come from different places: one shown on its card, one
// stored at an outdated count, one edited by hand. Each written bar is then compared with the
// palette that should have won.
void tst_PhotoPage::exportUsesTheCurrentPalette()
{
    QTemporaryDir dir;
    const QDir source(dir.path());
    ExportEngine::setClock([] { return QDateTime(QDate(2026, 5, 6), QTime(9, 0)); });
    QStringList photos;
    for (int i = 0; i < 3; ++i)
        photos << writeBusyPhoto(source, QStringLiteral("p%1.png").arg(i), i);
    // The two lower photos were extracted at the old count of 5 earlier on (their cards then
    // scrolled away); the user edited one colour of the last.
    ColorDataStore &store = ColorDataStore::instance();
    // The store is filled before `addFiles()`, so the page meets these palettes as already
    // existing.
    store.setColors(photos.at(1), extracted(photos.at(1), 5));
    store.setColors(photos.at(2), extracted(photos.at(2), 5));
    store.setColor(photos.at(2), 0, QColor(255, 0, 255));
    // Read back from the store rather than built by hand, so it is the full stored palette with
    // the edit in it.
    const QList<ColorInfo> edited = store.colors(photos.at(2));

    QStringList reports;
    // Ends the connection when the test returns. Declared after `reports`, it is destroyed first,
    // so the lambda never writes to a list that is gone.
    QObject listener;
    connect(&ErrorHandler::instance(), &ErrorHandler::errorOccurred, &listener,
            [&reports](ErrorHandler::Severity, const QString &message) { reports << message; });
    FolderPage page;
    page.resize(1200, 320); // room for the first card only
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(photos);
    // The first card has to finish at the initial count before the count changes; only then does
    // the next wait show a second extraction.
    QTRY_VERIFY(page.cards().at(0)->hasCurrentPalette());

    auto *combo = page.findChild<QComboBox *>(QStringLiteral("colorCountCombo"));
    // Looks the entry up by its item data, not by its position or visible text.
    combo->setCurrentIndex(combo->findData(4));
    QTRY_VERIFY(page.cards().at(0)->hasCurrentPalette());
    QCOMPARE(page.cards().at(0)->colors().size(), 4);
    // The rest of the test depends on this: had these cards extracted, the export could take its
    // colours from them and the cases below would no longer be told apart.
    QVERIFY(!page.cards().at(1)->extractionStarted());
    QVERIFY(!page.cards().at(2)->extractionStarted());

    exportBarsOnly(page);
    page.toggleSelectAll();
    // A directory of its own, so the listing below holds exported files and not the source photos.
    page.directoryAnswer = source.filePath(QStringLiteral("out"));
    page.onExportClicked();
    // Compares the last message because progress messages come through the same signal before the
    // closing one.
    QTRY_COMPARE(lastReport(reports), QStringLiteral("导出完成，成功 3 张"));

    const QDir out(page.directoryAnswer);
    // Sorted by name so that index i stands for photo i, which relies on the output names keeping
    // the order p0, p1, p2.
    const QStringList files = out.entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    auto written = [&out, &files](int i) {
        return QImage(out.filePath(files.at(i))).convertToFormat(QImage::Format_RGB32);
    };
    // As the card shows it, at the new count.
    QCOMPARE(written(0), barOf(page.cards().at(0)->colors()));
    // Never in view and untouched: extracted afresh at 4, not the stored 5.
    QCOMPARE(written(1), barOf(extracted(photos.at(1), 4)));
    // Never in view but edited: the user's colours.
    QCOMPARE(written(2), barOf(edited));
    // The export reads palettes; it does not replace what the store holds.
    QCOMPARE(store.colors(photos.at(2)), edited);
}

// Starts an export of three photos, removes one before any work can run, then lets the batch go.
// The batch must finish with the remaining two instead of failing or waiting for the third.
void tst_PhotoPage::photoDeletedDuringItsExportIsSkipped()
{
    QTemporaryDir dir;
    const QDir source(dir.path());
    QStringList photos;
    for (int i = 0; i < 3; ++i)
        photos << writeBusyPhoto(source, QStringLiteral("d%1.png").arg(i), i + 3);
    QStringList reports;
    QObject listener;
    connect(&ErrorHandler::instance(), &ErrorHandler::errorOccurred, &listener,
            [&reports](ErrorHandler::Severity, const QString &message) { reports << message; });
    FolderPage page;
    page.addFiles(photos); // hidden page: no card extracts, the export does it
    page.toggleSelectAll();
    page.directoryAnswer = source.filePath(QStringLiteral("out"));

    // Hold the batch back until the photo has gone, by keeping the global pool busy.
    GlobalPoolGate gate;
    // The batch is made up here, with all three photos selected, but its work stays queued behind
    // the gate.
    page.onExportClicked();
    // Deselecting cards 1 and 0 leaves card 2 as the only one `deleteSelected()` removes. The
    // running batch is not affected by the changed selection.
    page.cards().at(1)->setSelected(false);
    page.cards().at(0)->setSelected(false);
    page.deleteSelected(); // the last photo
    // Checked before the gate opens, so the photo is certain to be gone when the batch gets to
    // run.
    QCOMPARE(page.cards().size(), 2);
    gate.open();

    QTRY_COMPARE(lastReport(reports), QStringLiteral("导出完成，成功 2 张"));
    // The skipped photo still counts as a step: three progress messages, but two successes and two
    // files.
    QCOMPARE(reports.filter(QStringLiteral("导出进度")).size(), 3);
    QCOMPARE(QDir(page.directoryAnswer).entryList(QDir::Files).size(), 2);
}

// Each row gives the bytes of a file, the problem the card must report and whether a palette is
// still expected. The enum travels as an int, so the column needs no meta type for it.
void tst_PhotoPage::failedCardsSayWhy_data()
{
    using Problem = ImageCache::Problem;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<bool>("colours"); // a truncated JPEG still gives the part it holds

    // Busy enough that most of the JPEG is scan data.
    cv::Mat halves(160, 160, CV_8UC3);
    // The upper bound is exclusive, so values run from 0 to 119. In OpenCV's blue, green, red
    // order the next line lifts the lower half to blue 120 to 239 and green 100 to 219, which
    // gives two distinct colour regions without saturating at 255.
    cv::randu(halves, cv::Scalar::all(0), cv::Scalar::all(120));
    halves.rowRange(80, 160) += cv::Scalar(120, 100, 0);
    const QByteArray jpeg = encode(halves, ".jpg");
    const QByteArray png = encode(halves, ".png");
    QTest::newRow("text named .png")
        << QByteArray("no picture in here") << int(Problem::NotAnImage) << false;
    QTest::newRow("empty file") << QByteArray() << int(Problem::EmptyFile) << false;
    QTest::newRow("header of 20000 x 20000")
        << pngWithHugeHeader(20000, 20000) << int(Problem::TooManyPixels) << false;
    QTest::newRow("JPEG headers without scan data")
        << jpegHeadersOnly(jpeg) << int(Problem::Truncated) << false;
    // Reported as the same problem as the cut JPEG below, but here no colours are expected.
    QTest::newRow("PNG cut in its data")
        << png.left(png.size() / 2) << int(Problem::Truncated) << false;
    // Multiplies before dividing, so 1000 bytes become 750. The cut has to fall inside the scan,
    // leaving the headers and the first rows readable.
    QTest::newRow("JPEG cut in its scan")
        << jpeg.left(jpeg.size() * 3 / 4) << int(Problem::Truncated) << true;
    // The control row: an intact file must report no problem.
    QTest::newRow("whole JPEG") << jpeg << int(Problem::None) << true;
}

// Drives a single card without a page: set the image, grab it while waiting, start the extraction
// by hand, then check its state, tooltip and picture against the row.
void tst_PhotoPage::failedCardsSayWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(bool, colours);
    QTemporaryDir dir;
    // Every row uses this name, the JPEG ones too, so the expected result has to follow from the
    // bytes and not from the suffix.
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(writeFile(path, bytes));
    ImageCard card;
    card.resize(900, ImageCard::CardHeight);
    card.setImage(path, 5);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // The baseline for the thumbnail comparison below, so it must be taken before
    // `startExtraction()`.
    const QImage waiting = card.grab().toImage();
    card.startExtraction();
    // Palette and thumbnail are waited for separately; grabbing after just one of them could catch
    // the card half updated.
    QTRY_VERIFY(card.extractionFinished());
    QTRY_VERIFY(!card.thumbnailPending());
    QCOMPARE(int(card.problem()), problem);
    QCOMPARE(card.hasCurrentPalette(), colours);
    // The reason shows on the card and in its tooltip, with the file's path.
    const QString reason = ImageCard::problemText(ImageCache::Problem(problem));
    QVERIFY(card.toolTip().contains(QDir::toNativeSeparators(path)));
    // An intact file has no reason to show. A truncated one that still gave colours says where
    // they come from instead of the plain reason.
    if (problem != int(ImageCache::Problem::None))
        QVERIFY2(card.toolTip().contains(colours ? ImageCard::tr("文件被截断：颜色取自能读出的部分")
                                                 : reason),
                 qPrintable(card.toolTip()));
    const QImage shown = card.grab().toImage();
    QVERIFY(shown.copy(ImageCard::thumbnailBox()) != waiting.copy(ImageCard::thumbnailBox()));
    if (!colours)
        return;
    // What decodes of a truncated file gives the same palette as the command line's read.
    const cv::Mat image = ImageCache::instance().loadForProcessing(path);
    // The count must match the 5 given to `setImage()`.
    QCOMPARE(card.colors(), ColorExtractor::extractColors(image, 5));
}

void tst_PhotoPage::tooSmallOrBrokenImagesGetAFinalState_data()
{
    QTest::addColumn<QString>("kind");
    // The literal is stored as a QString, which matches the column type; QTest has an overload for
    // this.
    QTest::newRow("3 x 3: too few pixels for any colour") << "tiny";
    QTest::newRow("not an image at all") << "broken";
    QTest::newRow("a photo: colours") << "photo";
}

// Follows a card from waiting to its final state and back. An image that yields no colours must
// end as finished too, not stay waiting for ever.
void tst_PhotoPage::tooSmallOrBrokenImagesGetAFinalState()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path;
    if (kind == QLatin1String("photo")) {
        path = writeBusyPhoto(QDir(dir.path()), QStringLiteral("fine.png"), 1);
    } else if (kind == QLatin1String("tiny")) {
        QImage tiny(3, 3, QImage::Format_RGB32);
        tiny.fill(QColor(20, 120, 200));
        path = dir.filePath(QStringLiteral("tiny.png"));
        QVERIFY(tiny.save(path));
    } else {
        path = dir.filePath(QStringLiteral("broken.png"));
        // Closed and flushed when this block ends, before the card reads the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture in here");
    }
    ImageCard card;
    card.resize(900, ImageCard::CardHeight);
    card.setImage(path, 5);
    QVERIFY(!card.extractionFinished());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QImage waiting = card.grab().toImage();
    card.startExtraction();
    QTRY_VERIFY(card.extractionFinished());
    // Once finished, exactly one of the two holds: the card found nothing or it has a palette.
    QCOMPARE(card.extractionFoundNothing(), kind != QLatin1String("photo"));
    QCOMPARE(card.hasCurrentPalette(), kind == QLatin1String("photo"));
    // The colour area no longer says it is waiting.
    const QRect area = ImageCard::colorArea(card.width());
    QVERIFY(card.grab().toImage().copy(area) != waiting.copy(area));

    // A new count starts over, waiting again.
    card.setImage(path, 4);
    // Checked without waiting: `setImage()` itself must drop the old result, even though the path
    // is the same.
    QVERIFY(!card.extractionFinished());
    QVERIFY(!card.extractionFoundNothing());
}

// The button's text changes between its two states; neither it nor the export button may move when
// that happens.
void tst_PhotoPage::selectAllKeepsOneWidth()
{
    QTemporaryDir dir;
    FolderPage page;
    page.resize(1400, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // One photo is needed because `click()` does nothing on a disabled button, and the page
    // disables this one while empty.
    page.addFiles({writeBusyPhoto(QDir(dir.path()), QStringLiteral("a.png"), 1)});
    auto *selectAll = page.findChild<QPushButton *>(QStringLiteral("selectAllButton"));
    auto *exportButton = page.findChild<QPushButton *>(QStringLiteral("exportButton"));
    // Lets pending layout requests run, so the recorded geometry is the settled one.
    QCoreApplication::processEvents();
    const QRect before = selectAll->geometry();
    const QPoint exportBefore = exportButton->mapTo(&page, QPoint(0, 0));
    selectAll->click();
    QCOMPARE(selectAll->text(), QStringLiteral("取消全选"));
    // A relayout caused by the new text would arrive as a posted event. Without this call the old
    // geometry would still be in place and the comparison would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(selectAll->geometry(), before);
    QCOMPARE(exportButton->mapTo(&page, QPoint(0, 0)), exportBefore);
    // Both texts fit the one width.
    for (const QString &text : {QStringLiteral("全选"), QStringLiteral("取消全选")})
        QVERIFY(selectAll->fontMetrics().horizontalAdvance(text) < before.width());
}

// Walks one page through empty, filled, selected and cleared. The states are read without waiting,
// so the page has to update its buttons within each call.
void tst_PhotoPage::buttonsThatCanDoNothingAreDisabled()
{
    QTemporaryDir dir;
    FolderPage page;
    auto button = [&page](const char *name) {
        return page.findChild<QPushButton *>(QLatin1String(name));
    };
    for (const char *name :
         {"selectAllButton", "clearButton", "exportButton", "deleteButton", "savePaletteButton"})
        QVERIFY2(!button(name)->isEnabled(), name);
    QVERIFY(button("uploadButton")->isEnabled());

    page.addFiles({writeBusyPhoto(QDir(dir.path()), QStringLiteral("b.png"), 2)});
    for (const char *name : {"selectAllButton", "clearButton", "exportButton"})
        QVERIFY2(button(name)->isEnabled(), name);
    QVERIFY(!button("deleteButton")->isEnabled()); // nothing selected to delete
    page.toggleSelectAll();
    QVERIFY(button("deleteButton")->isEnabled());

    page.clearAll();
    // The delete button is included because the photo was still selected when the page was
    // cleared.
    for (const char *name : {"selectAllButton", "clearButton", "exportButton", "deleteButton"})
        QVERIFY2(!button(name)->isEnabled(), name);
}

void tst_PhotoPage::emptyPageShowsTheDropZone()
{
    FolderPage page;
    auto *zone = page.findChild<DropZone *>(QStringLiteral("dropHintLabel"));
    QVERIFY(zone);
    QCOMPARE(zone->text(), QStringLiteral("拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"));

    // Icon above the text, both inside the dashed outline, at every width a page may have.
    for (int width : {220, 480, 1400}) {
        const QSize size(width, 260);
        // Measures the wrapped text as 60 pixels narrower than the zone, so 160 wide at the
        // smallest width. The height of 1000 just leaves room for the lines.
        const QSize text = zone->fontMetrics()
                               .boundingRect(QRect(0, 0, width - 60, 1000),
                                             Qt::AlignCenter | Qt::TextWordWrap, zone->text())
                               .size();
        // `place()` works from sizes alone, so the widths are tried without resizing or showing
        // the widget.
        const DropZone::Placement placed = DropZone::place(size, text);
        QVERIFY(placed.outline.contains(placed.icon));
        QVERIFY(placed.outline.contains(placed.text));
        QVERIFY(placed.icon.bottom() < placed.text.top());
        // Compared in whole pixels: for a width of 220 the centre is (0 + 219) / 2 = 109.
        QCOMPARE(placed.icon.center().x(), QRect(QPoint(0, 0), size).center().x());
    }
}

// Supplies `main()` with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_PhotoPage)
#include "tst_photopage.moc"
