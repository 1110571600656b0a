/*
 * Drives the photo page through its widgets, events and public calls, and checks its cards,
 * selection, exports, palette files and reports. ScriptedPage answers the dialogs from fields a
 * test sets beforehand and records what the page proposed; Reports gathers what passes through the
 * shared error handler. Settings, colour store, theme and error handler are singletons, so init
 * resets the last export folder and the store before each test. Extraction and export finish in
 * the background, so tests await them with the QTRY macros, and a test that needs extracted
 * colours shows the page, because cards start by themselves only when in view.
 */
#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "core/PaletteFormats.h"
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/PhotoColorModule.h"
#include "tools/SegmentedToggle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

namespace {

// The page with its dialogs answered by the test.
class ScriptedPage : public PhotoColorModule
{
public:
    // Answers are set before the click that opens the dialog. Left empty, they stand for a
    // cancelled dialog, which is how each page starts out.
    QStringList filesToOpen;
    QString saveAnswer;
    QString directoryAnswer;
    // What the page passed to its dialogs, kept until the next ask. To prove that no dialog
    // opened, a test clears the field first, as singleExport does.
    QString proposedFile;
    QString startFolder;
    // Counted, because a second ask with the same start folder would leave startFolder looking the
    // same.
    int directoryAsks = 0;
    QStringList messages;

protected:
    QStringList askImageFiles() override { return filesToOpen; }
    QString askSaveFile(const QString &proposal) override
    {
        proposedFile = proposal;
        return saveAnswer;
    }
    QString askExportDirectory(const QString &start) override
    {
        ++directoryAsks;
        startFolder = start;
        return directoryAnswer;
    }
    // Keeps the message as "title/text" and returns at once, so there is no window for the test to
    // close.
    void showMessage(const QString &title, const QString &text) override
    {
        messages.append(title + QLatin1Char('/') + text);
    }

public:
    QString paletteAnswer;
    int paletteFilterAnswer = 0; // index into the filters offered
    QStringList paletteFilters;
    QString paletteProposal;

protected:
    QString askPaletteFile(const QString &proposal, const QStringList &filters,
                           QString *selectedFilter) override
    {
        paletteProposal = proposal;
        // The filter is set even when the path is empty, that is, for a cancelled dialog. For an
        // index past the end of the list, value() gives an empty string.
        paletteFilters = filters;
        *selectedFilter = filters.value(paletteFilterAnswer);
        return paletteAnswer;
    }
};

// Everything reported through the error handler, as "severity:message".
class Reports : public QObject
{
public:
    // With this as the context object, the connection ends when the object is destroyed. Only
    // reports made during its lifetime are gathered; the tests create it after the page, so
    // whatever is reported while the page is built is not counted.
    Reports()
    {
        connect(&ErrorHandler::instance(), &ErrorHandler::errorOccurred, this,
                [this](ErrorHandler::Severity severity, const QString &message) {
                    // The severity's number leads the text: the tests expect 0 for plain notices,
                    // 1 for warnings and 2 for errors.
                    all.append(QString::number(int(severity)) + QLatin1Char(':') + message);
                });
    }
    QStringList all;
    QString last() const { return all.isEmpty() ? QString() : all.last(); }
};

// The entry that Reports holds for a plain notice with this text.
QString info(const QString &text)
{
    return QStringLiteral("0:") + text;
}

// Paints an upper red half and a lower blue half, so there are just two flat colours to find;
// colourCountChange asks for three and relies on getting two. The names passed in end in .png,
// which is lossless and keeps the halves flat. If the file cannot be saved, the result is an empty
// string.
QString writePhoto(const QDir &dir, const QString &name, const QSize &size = {160, 120})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() / 2, QColor(220, 60, 40));
    // The lower part takes the remainder, so an odd height leaves no row unpainted: of 121 rows,
    // 60 go above and 61 below. A new QImage starts with undefined pixels, which would otherwise
    // show up as extra colours.
    painter.fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2,
                     QColor(30, 90, 200));
    // Painting has to end before save() reads the image.
    painter.end();
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// Sends the press straight to the card, so it also works on a page that was never shown and on a
// card scrolled out of view. No release follows, since the selection changes on the press.
void clickCard(ImageCard *card, Qt::KeyboardModifiers modifiers)
{
    // On the thumbnail: never a colour block.
    const QPoint pos(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), card->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(card, &press);
}

// Reads the selection from both the page's entries and the cards themselves. The indexes come out
// in ascending order whatever the order of the clicks. A mismatch on card 0 gives -1 and on card 2
// gives -3, so it can never equal an expected index.
QList<int> selectedIndexes(const PhotoColorModule &page)
{
    QList<int> indexes;
    const auto entries = page.entries();
    for (int i = 0; i < entries.size(); ++i) {
        // A card and its entry that disagree show up as a negative index.
        if (entries.at(i).selected != page.cards().at(i)->isSelected())
            indexes.append(-1 - i);
        else if (entries.at(i).selected)
            indexes.append(i);
    }
    return indexes;
}

} // namespace

class tst_PhotoColorModule : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once at the start, init before each test function and before each
    // of its data rows, and cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void addFilesFiltersBySuffix_data();
    void addFilesFiltersBySuffix();
    void uploadDialogAddsFiles();
    void dropAddsLocalFilesAndCountsTheRest();
    void pasteImageDataCreatesCard();
    void pasteLocalFilesAndOddContent();
    void cardSelection_data();
    void cardSelection();
    void selectAllDeleteAndClear();
    void pressOnEmptyAreaDeselects();
    void lazyExtractionOnlyForVisibleCards();
    void colourCountChange();
    void exportOptionsFromPanel_data();
    void exportOptionsFromPanel();
    void exportNeedsImagesAndSelection();
    void singleExport();
    void batchExport();
    void batchExportsCardsOutOfView();
    void savePalettes();
    void exportPaletteFiles_data();
    void exportPaletteFiles();
    void exportPaletteFailures();
    void deletingCardsWhileExtracting();
    void relaysColourBlockSelection();
    void followsThemeAndStoreEdits();

private:
    // The folder and its photos are removed when the test object is destroyed. That comes after
    // cleanupTestCase has waited for the decodes that may still read them.
    QTemporaryDir m_dir;
    QStringList m_photos; // six small photos
    // Used by pasteImageDataCreatesCard alone, as the folder its guard returns to.
    QString m_previousDir;
};

void tst_PhotoColorModule::initTestCase()
{
    // From here on QStandardPaths answers with test folders instead of the user's own. This runs
    // before init first touches the settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    for (int i = 0; i < 6; ++i)
        m_photos.append(writePhoto(dir, QStringLiteral("photo%1.png").arg(i)));
}

void tst_PhotoColorModule::cleanupTestCase()
{
    // Decodes of deleted cards may still run; the application must outlive them.
    QVERIFY(ImageCache::backgroundPool()->waitForDone(60000));
    // waitForDone gives false after 60000 ms, so a stuck job fails the run instead of hanging it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
}

void tst_PhotoColorModule::init()
{
    // The page builds its proposals and start folders from this setting, so a folder left by an
    // earlier export would show up in the next test.
    SettingsManager::instance().setLastExportDir(QString());
    // Cards take a path's palette from the shared store: none from an earlier test.
    ColorDataStore::instance().clear();
}

void tst_PhotoColorModule::addFilesFiltersBySuffix_data()
{
    QTest::addColumn<QStringList>("names");
    // Accepted counts the paths that pass the suffix check, repeats included, while cards counts
    // what is shown: a.png twice and b.png once give 3 and 2.
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("warning"); // empty: none

    QTest::newRow("supported, any case")
        << QStringList {"a.png", "b.JPG", "c.jpeg", "d.tiff", "e.NEF", "f.cr3", "g.webp"} << 7 << 7
        << QString();
    QTest::newRow("tif is not tiff")
        << QStringList {"a.tif", "b.tif", "c.png"} << 1 << 1 << "已跳过 2 个不支持的文件";
    QTest::newRow("duplicates kept once")
        << QStringList {"a.png", "a.png", "b.png"} << 3 << 2 << QString();
    QTest::newRow("nothing supported")
        << QStringList {"notes.txt", "archive", "x.psd"} << 0 << 0 << "已跳过 3 个不支持的文件";
    QTest::newRow("empty") << QStringList {} << 0 << 0 << QString();
}

void tst_PhotoColorModule::addFilesFiltersBySuffix()
{
    QFETCH(QStringList, names);
    QFETCH(int, accepted);
    QFETCH(int, cards);
    QFETCH(QString, warning);

    ScriptedPage page;
    Reports reports;
    QSignalSpy changed(&page, &PhotoColorModule::imagesChanged);
    QStringList paths;
    // No file exists under these paths, so the counts show that addFiles judges by suffix and does
    // not need to open the file.
    for (const QString &name : names)
        paths.append(QStringLiteral("/nowhere/") + name);
    QCOMPARE(page.addFiles(paths), accepted);
    QCOMPARE(page.cards().size(), cards);
    QCOMPARE(page.entries().size(), cards);
    // One signal covers the whole batch, however many files it held, and there is none when
    // nothing was accepted.
    QCOMPARE(changed.count(), accepted > 0 ? 1 : 0);
    QCOMPARE(reports.all, warning.isEmpty() ? QStringList() : QStringList {"1:" + warning});
    // The save button follows whether there are images.
    QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("savePaletteButton"))->isEnabled(),
             cards > 0);
    if (cards > 0) {
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("共 %1 张图片，已选中 0 张").arg(cards));
        // Cards sit in order before the drop hint, which stays last.
        auto *layout = page.findChild<QWidget *>(QStringLiteral("imageArea"))->layout();
        QCOMPARE(layout->count(), cards + 1);
        QCOMPARE(layout->itemAt(cards)->widget()->objectName(), QStringLiteral("dropHintLabel"));
        QCOMPARE(layout->itemAt(0)->widget(), page.cards().first());
    }
}

void tst_PhotoColorModule::uploadDialogAddsFiles()
{
    ScriptedPage page;
    page.filesToOpen = {m_photos.at(0), m_photos.at(1)};
    page.findChild<QPushButton *>(QStringLiteral("uploadButton"))->click();
    QCOMPARE(page.cards().size(), 2);

    // A release on the drop hint opens the same dialog; a cancelled dialog adds nothing.
    page.filesToOpen = {m_photos.at(2)};
    auto *hint = page.findChild<QLabel *>(QStringLiteral("dropHintLabel"));
    // The release is sent without a press before it; the hint acts on the release alone.
    QTest::mouseRelease(hint, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(page.cards().size(), 3);
    page.filesToOpen.clear();
    page.onUploadClicked();
    QCOMPARE(page.cards().size(), 3);
}

void tst_PhotoColorModule::dropAddsLocalFilesAndCountsTheRest()
{
    ScriptedPage page;
    Reports reports;
    QMimeData mime;
    // Of these five, two become cards and the warning counts two more, so one of the remaining
    // three is left out of the count.
    mime.setUrls({QUrl::fromLocalFile(m_photos.at(0)), QUrl::fromLocalFile(m_photos.at(1)),
                  QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("scan.tif"))),
                  QUrl::fromLocalFile(m_dir.path()), // a folder
                  QUrl(QStringLiteral("https://example.org/remote.png"))});

    // The events are sent by hand, as no real drag runs here. In a real one Qt delivers the drop
    // only to a widget that accepted the drag, so the enter event is checked as well.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(page.cards().size(), 2);
    QCOMPARE(reports.all, QStringList {"1:已跳过 2 个不支持的文件"});

    // Drags without URLs are refused.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so that only an accept by the page can make the check below fail.
    textEnter.setAccepted(false);
    QApplication::sendEvent(&page, &textEnter);
    QVERIFY(!textEnter.isAccepted());
}

void tst_PhotoColorModule::pasteImageDataCreatesCard()
{
    // The page writes pasted pixels to a file in the current folder, so the test moves into a
    // temporary one first.
    QTemporaryDir work;
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // The guard also runs when a failed check returns early. It is declared after the temporary
    // folder and so destroyed before it, which means the process has left the folder by the time
    // it is deleted.
    auto restore = qScopeGuard([this] { QDir::setCurrent(m_previousDir); });

    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 120));
    QApplication::clipboard()->setImage(image);

    ScriptedPage page;
    Reports reports;
    QSignalSpy changed(&page, &PhotoColorModule::imagesChanged);
    QTest::keySequence(&page, QKeySequence::Paste);

    QCOMPARE(page.cards().size(), 1);
    QCOMPARE(changed.count(), 1);
    const QString path = page.entries().first().path;
    const QFileInfo file(path);
    // The temporary path may lead through a symbolic link while the current folder is reported
    // resolved, so the comparison needs the canonical form.
    QCOMPARE(file.absolutePath(), QDir(work.path()).canonicalPath());
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{6}\\.png$"))
                .match(file.fileName())
                .hasMatch());
    // Read back from disk: PNG is lossless, so size and colour have to match exactly.
    const QImage back(path);
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back.pixelColor(3, 3), QColor(10, 200, 120));
    QVERIFY(reports.all.isEmpty());

    // A second paste makes a second file, not a duplicate.
    page.pasteFromClipboard();
    QCOMPARE(page.cards().size(), 2);
    QVERIFY(page.entries().at(1).path != path);
}

void tst_PhotoColorModule::pasteLocalFilesAndOddContent()
{
    ScriptedPage page;
    Reports reports;

    // Allocated with new and not deleted here, because the clipboard takes ownership in
    // setMimeData.
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(m_photos.at(3))});
    files->setImageData(QImage(4, 4, QImage::Format_RGB32)); // files win over image data
    QApplication::clipboard()->setMimeData(files);
    page.pasteFromClipboard();
    QCOMPARE(page.cards().size(), 1);
    QCOMPARE(page.entries().first().path, m_photos.at(3));

    // An empty clipboard and plain text get the same notice. Image data that yields no usable
    // image gets a different one, checked further down.
    QApplication::clipboard()->clear();
    page.pasteFromClipboard();
    QCOMPARE(reports.last(), info(QStringLiteral("剪贴板中没有图片")));

    QApplication::clipboard()->setText(QStringLiteral("just words"));
    page.pasteFromClipboard();
    QCOMPARE(reports.last(), info(QStringLiteral("剪贴板中没有图片")));

    // Image data that does not make an image.
    auto *broken = new QMimeData;
    broken->setImageData(QImage());
    QApplication::clipboard()->setMimeData(broken);
    // Makes sure the clipboard claims to hold an image even though it is null. Otherwise the page
    // would take the path for no image at all, and the notice below would be the wrong one to
    // expect.
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    page.pasteFromClipboard();
    QCOMPARE(reports.last(), info(QStringLiteral("剪贴板中没有有效图片")));
    QCOMPARE(page.cards().size(), 1);
}

void tst_PhotoColorModule::cardSelection_data()
{
    // Clicks as "<kind><index>": p plain, c Control, s Shift.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("selected");
    // -1 means that there is no anchor.
    QTest::addColumn<int>("anchor");

    QTest::newRow("plain") << QStringList {"p2"} << QList<int> {2} << 2;
    QTest::newRow("plain replaces") << QStringList {"p2", "p4"} << QList<int> {4} << 4;
    QTest::newRow("control adds") << QStringList {"p1", "c3"} << QList<int> {1, 3} << 3;
    // The second Control click takes card 3 out again, yet the anchor stays on 3, a card that is
    // no longer selected.
    QTest::newRow("control deselects, anchor stays")
        << QStringList {"p1", "c3", "c3"} << QList<int> {1} << 3;
    // Without an anchor the range runs from card 0, and the Shift click does not set an anchor
    // either.
    QTest::newRow("shift without anchor from the first")
        << QStringList {"s3"} << QList<int> {0, 1, 2, 3} << -1;
    QTest::newRow("shift upwards from anchor")
        << QStringList {"p4", "s1"} << QList<int> {1, 2, 3, 4} << 4;
    // p0 selects card 0, c5 adds card 5 and moves the anchor there, and s3 then selects 3 to 5 and
    // drops card 0.
    QTest::newRow("shift replaces other selection")
        << QStringList {"p0", "c5", "s3"} << QList<int> {3, 4, 5} << 5;
    // s5 selects 2 to 5 and s0 then 0 to 2: both ranges start from the anchor at 2, not from the
    // last click.
    QTest::newRow("shift twice keeps anchor")
        << QStringList {"p2", "s5", "s0"} << QList<int> {0, 1, 2} << 2;
    // Control wins when both keys are held: a range would have taken in card 1 as well.
    QTest::newRow("control shift toggles") << QStringList {"p0", "cs2"} << QList<int> {0, 2} << 2;
}

void tst_PhotoColorModule::cardSelection()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, selected);
    QFETCH(int, anchor);

    ScriptedPage page;
    page.addFiles(m_photos);
    QSignalSpy changed(&page, &PhotoColorModule::selectionChanged);
    for (const QString &click : clicks) {
        Qt::KeyboardModifiers modifiers;
        if (click.contains(QLatin1Char('c')))
            modifiers |= Qt::ControlModifier;
        if (click.contains(QLatin1Char('s')))
            modifiers |= Qt::ShiftModifier;
        // Only the last character is read as the index, so a row can name cards 0 to 9, enough for
        // the six photos.
        clickCard(page.cards().at(click.right(1).toInt()), modifiers);
    }
    QCOMPARE(selectedIndexes(page), selected);
    QCOMPARE(page.selectionAnchor(), anchor);
    // The number of signals is left open; what counts is that the change was announced.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
             QStringLiteral("共 6 张图片，已选中 %1 张").arg(selected.size()));
}

void tst_PhotoColorModule::selectAllDeleteAndClear()
{
    ScriptedPage page;
    auto *selectAll = page.findChild<QPushButton *>(QStringLiteral("selectAllButton"));
    QSignalSpy selectionSpy(&page, &PhotoColorModule::selectionChanged);
    page.toggleSelectAll(); // no images: nothing
    QCOMPARE(selectionSpy.count(), 0);
    QCOMPARE(selectAll->text(), QStringLiteral("全选"));

    page.addFiles(m_photos.mid(0, 4));
    selectAll->click();
    QCOMPARE(selectedIndexes(page), QList<int>({0, 1, 2, 3}));
    QCOMPARE(selectAll->text(), QStringLiteral("取消全选"));
    selectAll->click();
    QCOMPARE(selectedIndexes(page), QList<int>());
    QCOMPARE(selectAll->text(), QStringLiteral("全选"));

    // Delete the middle two; the anchor follows its card.
    clickCard(page.cards().at(1), Qt::NoModifier);
    // This gives {1, 2}. The plain click on card 3 replaces it with {3}, Control on 1 and on 2
    // adds both, and the last Control click takes 3 out. What remains is {1, 2} with the anchor on
    // 2, since a click that deselects does not move it.
    clickCard(page.cards().at(2), Qt::ControlModifier);
    clickCard(page.cards().at(3), Qt::NoModifier);
    clickCard(page.cards().at(1), Qt::ControlModifier);
    clickCard(page.cards().at(2), Qt::ControlModifier);
    clickCard(page.cards().at(3), Qt::ControlModifier);
    QCOMPARE(selectedIndexes(page), QList<int>({1, 2}));
    QCOMPARE(page.selectionAnchor(), 2);
    QSignalSpy imagesSpy(&page, &PhotoColorModule::imagesChanged);
    page.findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QCOMPARE(imagesSpy.count(), 1);
    QCOMPARE(page.cards().size(), 2);
    QCOMPARE(page.entries().at(0).path, m_photos.at(0));
    QCOMPARE(page.entries().at(1).path, m_photos.at(3));
    // Card 2 held the anchor and was deleted, so there is none now; it does not pass to a card
    // that stayed.
    QCOMPARE(page.selectionAnchor(), -1);
    // Two cards and the drop hint.
    QCOMPARE(page.findChild<QWidget *>(QStringLiteral("imageArea"))->layout()->count(), 3);

    // Deleting everything resets the select-all text and the status.
    page.toggleSelectAll();
    QCOMPARE(selectAll->text(), QStringLiteral("取消全选"));
    page.deleteSelected();
    QVERIFY(page.cards().isEmpty());
    QCOMPARE(selectAll->text(), QStringLiteral("全选"));
    // Without images the status is blank rather than a count of zero.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QString());
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("savePaletteButton"))->isEnabled());

    page.addFiles(m_photos);
    page.toggleSelectAll();
    page.findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
    QVERIFY(page.cards().isEmpty());
    QVERIFY(page.entries().isEmpty());
    QCOMPARE(selectAll->text(), QStringLiteral("全选"));
    // The search covers the page's whole object tree, and no events have been processed since the
    // click. A card merely scheduled with deleteLater and still parented to the page would be
    // found here.
    QCOMPARE(page.findChildren<ImageCard *>().size(), 0);
}

void tst_PhotoColorModule::pressOnEmptyAreaDeselects()
{
    ScriptedPage page;
    page.resize(1200, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos.mid(0, 1));
    page.toggleSelectAll();
    QCOMPARE(selectedIndexes(page), QList<int> {0});
    auto *area = page.findChild<QWidget *>(QStringLiteral("imageArea"));
    QSignalSpy changed(&page, &PhotoColorModule::selectionChanged);
    // Between the card and the drop hint lies the layout's spacing: the area itself.
    const QPoint gap(20, page.cards().first()->geometry().bottom() + 10);
    // Confirms that the point ten pixels below the card hits neither the card nor the hint, since
    // a press on either would have an effect of its own.
    QCOMPARE(area->childAt(gap), nullptr);
    QTest::mousePress(area, Qt::LeftButton, {}, gap);
    QCOMPARE(selectedIndexes(page), QList<int>());
    QVERIFY(changed.count() >= 1);
}

void tst_PhotoColorModule::lazyExtractionOnlyForVisibleCards()
{
    ScriptedPage page;
    // The height must leave some of the six cards out of view, or there is nothing lazy to see.
    // The check on the last card below guards this.
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    page.addFiles(m_photos);
    const QList<ImageCard *> cards = page.cards();
    // Nothing starts when the cards are added...
    for (ImageCard *card : cards)
        QVERIFY(!card->extractionStarted());
    // ...but shortly after, the cards in view do, and only those.
    QTRY_VERIFY(cards.first()->extractionStarted());
    QWidget *viewport = page.scrollArea()->viewport();
    // Maps the card into the viewport's coordinates. A card that is only partly visible counts as
    // in view.
    auto inView = [viewport](ImageCard *card) {
        return QRect(card->mapTo(viewport, QPoint(0, 0)), card->size())
            .intersects(viewport->rect());
    };
    // If the window had room for all six cards, the loop below could not tell a lazy start from an
    // eager one.
    QVERIFY(!inView(cards.last()));
    for (ImageCard *card : cards)
        QCOMPARE(card->extractionStarted(), inView(card));
    QTRY_VERIFY(!cards.first()->colors().isEmpty());
    QVERIFY(cards.last()->colors().isEmpty());

    // Scrolling to the end starts the last card.
    QScrollBar *bar = page.scrollArea()->verticalScrollBar();
    // Only the scroll position changes here; the page has to notice by itself that other cards
    // have come into view.
    bar->setValue(bar->maximum());
    QTRY_VERIFY(cards.last()->extractionStarted());
    QTRY_VERIFY(!cards.last()->colors().isEmpty());
}

void tst_PhotoColorModule::colourCountChange()
{
    ScriptedPage page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos);
    QTRY_VERIFY(!page.cards().first()->colors().isEmpty());
    // The number of cards that start depends on how many fit the window, so it is taken from the
    // run itself. The same number has to start again after the count changes, and at least one
    // card must stay out for that to mean anything.
    const int started = int(std::count_if(page.cards().cbegin(), page.cards().cend(),
                                          [](ImageCard *c) { return c->extractionStarted(); }));
    QVERIFY(started < page.cards().size());

    auto *combo = page.findChild<QComboBox *>(QStringLiteral("colorCountCombo"));
    QCOMPARE(combo->currentText(), QStringLiteral("5"));
    // The same count again changes nothing: colours stay.
    page.onColorCountChanged(5);
    QVERIFY(!page.cards().first()->colors().isEmpty());

    // findData searches the items' data, not their text. If 3 were not stored as data it would
    // return -1, and the box would be cleared instead of changed.
    combo->setCurrentIndex(combo->findData(3));
    QCOMPARE(page.colorCount(), 3);
    // Each card takes the new count and loses its colours at once, those out of view included, so
    // no palette of the old size stays on show.
    for (int i = 0; i < page.cards().size(); ++i) {
        QCOMPARE(page.cards().at(i)->colorCount(), 3);
        QCOMPARE(page.entries().at(i).colorCount, 3);
        QVERIFY(page.cards().at(i)->colors().isEmpty());
    }
    // Only the visible ones start again.
    QTRY_VERIFY(page.cards().first()->extractionStarted());
    QTRY_COMPARE(page.cards().first()->colors().size(), 2); // two flat colours: two found
    QCOMPARE(int(std::count_if(page.cards().cbegin(), page.cards().cend(),
                               [](ImageCard *c) { return c->extractionStarted(); })),
             started);

    // Out-of-range counts are clamped, and the box follows.
    page.onColorCountChanged(40);
    // The limits are 3 and 12: a request for 40 gives 12, and one for 1 gives 3.
    QCOMPARE(page.colorCount(), 12);
    QCOMPARE(combo->currentText(), QStringLiteral("12"));
    page.onColorCountChanged(1);
    QCOMPARE(page.colorCount(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("3"));
}

void tst_PhotoColorModule::exportOptionsFromPanel_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("lengthBox");
    // With the photo in the export, the length is -1 whatever the box says. The box counts only
    // for the bar on its own, and there its minimum, though shown as automatic, goes through as
    // the plain number 100.
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("with image ignores length") << "withImage" << 900 << -1;
    QTest::newRow("with image, box at auto") << "withImage" << 100 << -1;
    QTest::newRow("bar only uses the box") << "colorBarOnly" << 900 << 900;
    QTest::newRow("bar only at the minimum") << "colorBarOnly" << 100 << 100;
}

void tst_PhotoColorModule::exportOptionsFromPanel()
{
    QFETCH(QString, mode);
    QFETCH(int, lengthBox);
    QFETCH(int, expectedLength);

    ScriptedPage page;
    auto *toggle = page.findChild<SegmentedToggle *>();
    auto *position = page.findChild<QComboBox *>(QStringLiteral("barPositionCombo"));
    auto *thickness = page.findChild<QSpinBox *>(QStringLiteral("barThicknessSpinBox"));
    auto *length = page.findChild<QSpinBox *>(QStringLiteral("barLengthSpinBox"));
    auto *hex = page.findChild<QCheckBox *>(QStringLiteral("showHexCheck"));
    // The starting values are checked first, because the changes below would hide them.
    QCOMPARE(toggle->currentValue().toString(), QStringLiteral("withImage"));
    QCOMPARE(position->currentText(), QStringLiteral("下方"));
    QCOMPARE(length->text(), QStringLiteral("600 px"));

    toggle->setCurrentValue(mode);
    length->setValue(lengthBox);
    // 100 is the box's minimum, where it shows a word instead of the number.
    if (lengthBox == 100)
        QCOMPARE(length->text(), QStringLiteral("自动"));
    position->setCurrentIndex(2);
    thickness->setValue(77);
    hex->setChecked(false);

    const bool withImage = mode == QLatin1String("withImage");
    // The position matters only beside a photo and the length only for a bar on its own, so
    // exactly one of the two controls is enabled in either mode.
    QCOMPARE(position->isEnabled(), withImage);
    QCOMPARE(length->isEnabled(), !withImage);
    const ExportOptions options = page.exportOptions();
    QCOMPARE(options.withImage, withImage);
    QCOMPARE(options.colorBarOnly, !withImage);
    QCOMPARE(options.imageOnly, false);
    QCOMPARE(options.barPosition, 2);
    QCOMPARE(options.barThickness, 77);
    QCOMPARE(options.barLength, expectedLength);
    QCOMPARE(options.showHex, false);
}

// The two refusals come in this order: no images at all, then images with none selected. Both go
// through showMessage, unlike the hint in savePalettes, which goes to the error handler.
void tst_PhotoColorModule::exportNeedsImagesAndSelection()
{
    ScriptedPage page;
    page.onExportClicked();
    page.addFiles(m_photos.mid(0, 2));
    page.findChild<QPushButton *>(QStringLiteral("exportButton"))->click();
    QCOMPARE(page.messages, QStringList({"导出/请先上传图片", "导出/请先选择要导出的图片"}));
}

void tst_PhotoColorModule::singleExport()
{
    QTemporaryDir out;
    ScriptedPage page;
    Reports reports;
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos.mid(0, 1));
    QTRY_VERIFY(!page.cards().first()->colors().isEmpty());
    clickCard(page.cards().first(), Qt::NoModifier);

    // Cancelled dialog: nothing happens.
    page.onExportClicked();
    // The proposal is recorded although the dialog counts as cancelled, because saveAnswer is
    // still empty.
    QVERIFY(page.proposedFile.startsWith(QStringLiteral("TNZ_M1_")));
    QVERIFY(reports.all.isEmpty());

    // A file with a suffix no writer knows fails, with an error.
    auto *button = page.findChild<QPushButton *>(QStringLiteral("exportButton"));
    page.saveAnswer = out.filePath(QStringLiteral("palette.xyz"));
    page.onExportClicked();
    // last() gives an empty string while nothing has been reported, so it can be polled from the
    // start.
    QTRY_COMPARE(reports.last(), QStringLiteral("2:导出失败"));
    QVERIFY(!QFileInfo::exists(page.saveAnswer));
    QVERIFY(button->isEnabled());

    // The export runs in the background: the call returns with the button showing it, and the
    // result is reported once the file is written. The folder is remembered for next time.
    page.saveAnswer = out.filePath(QStringLiteral("mine.png"));
    // The failed export is already in the list, so the success is recognised by the list growing
    // by exactly one.
    const int reported = int(reports.all.size());
    page.onExportClicked();
    // The checks down to the next QTRY line count on no events being processed in between. A wait
    // placed here could let the export finish and enable the button again.
    QCOMPARE(reports.all.size(), reported);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("导出中..."));
    // Cleared so that a new dialog would give itself away: askSaveFile would fill the field again.
    page.proposedFile.clear();
    page.onExportClicked(); // a second export waits for the first: no dialog
    QVERIFY(page.proposedFile.isEmpty());
    QTRY_COMPARE(reports.all.size(), reported + 1);
    QCOMPARE(reports.last(), info(QStringLiteral("导出成功")));
    // With the panel untouched the bar goes below the photo and adds 50 pixels to the height, so
    // 160 x 120 becomes 160 x 170.
    QCOMPARE(QImage(page.saveAnswer).size(), QSize(160, 120 + 50));
    QCOMPARE(SettingsManager::instance().lastExportDir(), QDir(out.path()).absolutePath());
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("导出"));

    // The empty answer cancels this export, but the proposal is still recorded and now has to lie
    // in the folder used last.
    page.saveAnswer.clear();
    page.onExportClicked();
    QCOMPARE(QFileInfo(page.proposedFile).absolutePath(), QDir(out.path()).absolutePath());
    QVERIFY(QFileInfo(page.proposedFile).fileName().startsWith(QStringLiteral("TNZ_M1_")));
}

void tst_PhotoColorModule::batchExport()
{
    QTemporaryDir out;
    ScriptedPage page;
    Reports reports;
    page.resize(1200, 2000); // every card in view, so every card has colours
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos.mid(0, 3));
    for (ImageCard *card : page.cards())
        QTRY_VERIFY(!card->colors().isEmpty());
    // One photo that cannot be decoded: counted as a failure, the batch still finishes.
    const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
    {
        // The block ends before the page gets the path, so the file is closed and its bytes are
        // written by then.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
    }
    // A file that cannot be decoded would never get colours of its own. Taking them from the store
    // lets the card count as ready, so the failure comes from the photo and not from a missing
    // palette.
    ColorDataStore::instance().setColors(broken, {ColorInfo::fromRgb(1, 2, 3, 1.0)});
    page.addFiles({broken});
    page.toggleSelectAll();

    SettingsManager::instance().setLastExportDir(out.path());
    // Neither level of this folder exists yet; the batch export has to create both.
    page.directoryAnswer = out.filePath(QStringLiteral("batch/nested"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("exportButton"));
    button->click();
    QCOMPARE(page.startFolder, out.path());
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("导出中..."));
    QCOMPARE(reports.last(), info(QStringLiteral("开始导出 4 张图片...")));
    // The shortcut path while the batch runs starts nothing.
    page.onExportClicked();
    QCOMPARE(page.directoryAsks, 1);

    QTRY_COMPARE(reports.last(), info(QStringLiteral("导出完成，成功 3 张")));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("导出"));
    // A failed photo moves the progress on as well, so it reaches 4/4 although the final report
    // counts only 3 successes.
    QStringList progress = reports.all.filter(QStringLiteral("导出进度"));
    QCOMPARE(progress,
             QStringList({info("导出进度: 1/4"), info("导出进度: 2/4"), info("导出进度: 3/4"),
                          info("导出进度: 4/4")}));
    QCOMPARE(QDir(page.directoryAnswer).entryList(QDir::Files).size(), 3);
    QCOMPARE(SettingsManager::instance().lastExportDir(), page.directoryAnswer);
}

void tst_PhotoColorModule::batchExportsCardsOutOfView()
{
    QTemporaryDir out;
    ScriptedPage page;
    Reports reports;
    page.resize(1200, 300); // room for one card: the others never extract by themselves
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos.mid(0, 3));
    QTRY_VERIFY(!page.cards().first()->colors().isEmpty());
    // At least the last card has no colours when the export starts, so three successes below mean
    // that the export gets missing colours itself.
    QVERIFY(page.cards().last()->colors().isEmpty());
    page.toggleSelectAll();

    page.directoryAnswer = out.filePath(QStringLiteral("all"));
    page.onExportClicked();
    QTRY_COMPARE(reports.last(), info(QStringLiteral("导出完成，成功 3 张")));
    QCOMPARE(QDir(page.directoryAnswer).entryList(QDir::Files).size(), 3);
}

void tst_PhotoColorModule::savePalettes()
{
    ScriptedPage page;
    Reports reports;
    // Tall enough for both cards to be in view, so that both extract without scrolling.
    page.resize(1200, 2000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(m_photos.mid(0, 2));
    QSignalSpy requested(&page, &PhotoColorModule::savePalettesRequested);

    page.onSavePaletteClicked();
    QCOMPARE(reports.last(), info(QStringLiteral("请先选择要保存的图片")));
    for (ImageCard *card : page.cards())
        QTRY_VERIFY(!card->colors().isEmpty());
    page.addFiles({m_dir.filePath(QStringLiteral("missing.png"))}); // never gets colours
    page.toggleSelectAll();
    page.findChild<QPushButton *>(QStringLiteral("savePaletteButton"))->click();
    QCOMPARE(requested.count(), 1);
    // The spy keeps each argument as a QVariant. The type asked for must match the signal's
    // argument, or value() gives an empty list.
    const auto palettes = requested.at(0).at(0).value<QList<QList<QColor>>>();
    // Three cards are selected but two palettes arrive: the card without colours is left out and
    // does not hold back the others.
    QCOMPARE(palettes.size(), 2);
    const QList<ColorInfo> colors = page.cards().first()->colors();
    QCOMPARE(palettes.first().size(), colors.size());
    for (int i = 0; i < colors.size(); ++i)
        QCOMPARE(palettes.first().at(i), QColor(colors.at(i).r, colors.at(i).g, colors.at(i).b));
}

void tst_PhotoColorModule::exportPaletteFiles_data()
{
    using Format = PaletteFormats::Format;
    // The format's number also serves as the index into the filters offered, because
    // paletteFilterAnswer picks by position. The enum and the list of filters must therefore keep
    // the same order.
    QTest::addColumn<int>("filter"); // the palette formats, in order
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file"); // the one file written

    QTest::newRow("ASE filter names the file") << int(Format::Ase) << "mine"
                                               << "mine.ase";
    // A palette suffix typed by hand decides the format; the filter decides only when the name has
    // no suffix the page knows.
    QTest::newRow("typed .gpl wins over the ASE filter") << int(Format::Ase) << "name.gpl"
                                                         << "name.gpl";
    QTest::newRow("typed .css wins over the GPL filter") << int(Format::Gpl) << "x.css"
                                                         << "x.css";
    QTest::newRow("Tailwind filter gives .tailwind.js") << int(Format::Tailwind) << "colors"
                                                        << "colors.tailwind.js";
    QTest::newRow("typed .js is a Tailwind module") << int(Format::Json) << "colors.js"
                                                    << "colors.js";
    QTest::newRow("typed .json is JSON, not Tailwind") << int(Format::Tailwind) << "colors.json"
                                                       << "colors.json";
    QTest::newRow("unknown suffix kept, the filter's added") << int(Format::Gpl) << "x.txt"
                                                             << "x.txt.gpl";
}

void tst_PhotoColorModule::exportPaletteFiles()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, file);

    QTemporaryDir out;
    const QDir source(out.path());
    const QString coast = writePhoto(source, QStringLiteral("coast.png"));
    const QString field = writePhoto(source, QStringLiteral("field.png"));
    const QString other = writePhoto(source, QStringLiteral("other.png"));
    const QList<ColorInfo> coastColors
        = {ColorInfo::fromRgb(10, 80, 160, 0.7), ColorInfo::fromRgb(240, 230, 200, 0.3)};
    const QList<ColorInfo> fieldColors = {ColorInfo::fromRgb(60, 140, 40, 1.0)};
    // Stored before the files are added, so the cards have palettes at once and no extraction is
    // awaited. The values differ from the photos' painted colours, so the exported file shows that
    // they came from the store.
    ColorDataStore::instance().setColors(coast, coastColors);
    ColorDataStore::instance().setColors(field, fieldColors);
    ColorDataStore::instance().setColors(other, {ColorInfo::fromRgb(1, 2, 3, 1.0)});

    ScriptedPage page;
    Reports reports;
    // The unselected photo lies between the two selected ones, so an export that ignored the
    // selection, or took a range, would bring in its colour.
    page.addFiles({coast, other, field});
    auto *button = page.findChild<QPushButton *>(QStringLiteral("exportPaletteButton"));
    QVERIFY(button);
    QVERIFY(!button->isEnabled()); // nothing selected
    clickCard(page.cards().at(0), Qt::NoModifier);
    clickCard(page.cards().at(2), Qt::ControlModifier);
    QVERIFY(button->isEnabled());

    // A folder apart from the photos, so that the listing below holds the exported file and
    // nothing else.
    const QString target = source.filePath(QStringLiteral("palettes"));
    QVERIFY(QDir().mkpath(target));
    page.paletteFilterAnswer = filter;
    page.paletteAnswer = QDir(target).filePath(typed);
    button->click();
    QCOMPARE(page.paletteFilters, PaletteFormats::exportFilters());
    // The proposed name is the same in each row, whichever filter is picked afterwards.
    QCOMPARE(QFileInfo(page.paletteProposal).fileName(), QStringLiteral("palettes.ase"));
    QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name), QStringList {file});
    QCOMPARE(reports.last(), info(QStringLiteral("已导出 %1").arg(file)));
    QCOMPARE(SettingsManager::instance().lastExportDir(), target);

    // Read back: the selected photos' palettes, in the page's order, and nothing else.
    const QString written = QDir(target).filePath(file);
    QFile bytes(written);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QByteArray content = bytes.readAll();
    const QList<QColor> coastExpected {QColor(10, 80, 160), QColor(240, 230, 200)};
    const QList<QColor> fieldExpected {QColor(60, 140, 40)};
    if (file.endsWith(QLatin1String(".js"))) {
        // A module whose object is the colours keyed by place, a palette per photo.
        QVERIFY2(content.startsWith("module.exports = {"), content.constData());
        // Cuts the text before the first brace and the one character after the closing brace,
        // which leaves plain JSON that Qt can parse.
        const QByteArray object = content.mid(content.indexOf('{')).trimmed().chopped(1);
        const QJsonObject palettes = QJsonDocument::fromJson(object).object();
        // The numbers give the place among the exported palettes, so the skipped photo leaves no
        // gap: palette-1 is coast and palette-2 is field. The keys inside count from 1 too, so "2"
        // is coastExpected.at(1).
        QCOMPARE(palettes.keys(), QStringList({"palette-1", "palette-2"}));
        QCOMPARE(palettes.value("palette-1").toObject().value("2").toString(),
                 coastExpected.at(1).name());
        QCOMPARE(palettes.value("palette-2").toObject().value("1").toString(),
                 fieldExpected.at(0).name());
        return;
    }
    if (file.endsWith(QLatin1String(".css"))) {
        // The first number is the palette and the second the colour, both from 1. So 1-2 is
        // coast's second colour: 240, 230, 200 is f0 e6 c8 in hex.
        QVERIFY(content.contains("--tinzel-1-2: #f0e6c8;"));
        QVERIFY(content.contains("--tinzel-2-1: #3c8c28;"));
        return;
    }
    // decode gets only the bytes, neither the name nor the format, so the file has to be
    // recognisable by its content.
    const PaletteFormats::ReadResult back = PaletteFormats::decode(content);
    QVERIFY2(back.ok(), qPrintable(back.error));
    // The colours of all palettes are strung together, so the check covers their order but not
    // where one palette ends and the next begins.
    QList<QColor> colours;
    for (const Palette &palette : back.palettes)
        colours += palette.colors();
    QCOMPARE(colours, coastExpected + fieldExpected);
}

void tst_PhotoColorModule::exportPaletteFailures()
{
    QTemporaryDir out;
    const QDir source(out.path());
    const QString coast = writePhoto(source, QStringLiteral("coast2.png"));
    const QString unseen = writePhoto(source, QStringLiteral("unseen2.png")); // no colours
    ColorDataStore::instance().setColors(coast, {ColorInfo::fromRgb(10, 80, 160, 1.0)});
    // The page is not shown and the test waits for nothing, so unseen2.png gets no extraction and
    // stays without colours.
    ScriptedPage page;
    Reports reports;
    page.addFiles({coast, unseen});

    // Nothing selected (the shortcut path): a hint, no dialog.
    page.onExportPaletteClicked();
    QCOMPARE(reports.last(), info(QStringLiteral("请先选择要导出的图片")));
    // Only askPaletteFile fills this list, so finding it empty proves that the dialog never
    // opened.
    QVERIFY(page.paletteFilters.isEmpty());

    page.toggleSelectAll();
    // Cancelled: nothing written, nothing said.
    const int reported = int(reports.all.size());
    page.onExportPaletteClicked();
    QCOMPARE(reports.all.size(), reported);

    // A photo without colours is named; the other one is still written.
    page.paletteFilterAnswer = int(PaletteFormats::Format::Gpl);
    page.paletteAnswer = source.filePath(QStringLiteral("each/x.gpl"));
    // The folder has to exist beforehand: unlike the batch export of images, this export fails on
    // a missing folder, as the last case shows.
    QVERIFY(QDir().mkpath(source.filePath(QStringLiteral("each"))));
    page.onExportPaletteClicked();
    // A partial success is a single warning that names both the file written and the photo left
    // out.
    QCOMPARE(reports.last(), QStringLiteral("1:已导出 x.gpl，其余未导出: “unseen2.png”还没有颜色"));
    QCOMPARE(QDir(source.filePath(QStringLiteral("each"))).entryList(QDir::Files),
             QStringList({"x.gpl"}));

    // A folder that cannot be written: an error, and no file.
    page.paletteFilterAnswer = 0;
    page.paletteAnswer = source.filePath(QStringLiteral("missing/folder/all.ase"));
    page.onExportPaletteClicked();
    // Only the opening is compared; the reason after the colon is left open.
    QVERIFY2(reports.last().startsWith(QStringLiteral("2:色组导出失败: ")),
             qPrintable(reports.last()));
    QVERIFY(!QFileInfo::exists(page.paletteAnswer));
}

void tst_PhotoColorModule::deletingCardsWhileExtracting()
{
    // Photos of 2400 x 1800 take long enough to decode that work is likely to be under way when
    // their cards are deleted.
    QTemporaryDir big;
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths.append(
            writePhoto(QDir(big.path()), QStringLiteral("big%1.png").arg(i), {2400, 1800}));
    ScriptedPage page;
    page.resize(1200, 2000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.addFiles(paths);
    // Once the last card has started, the deletion meets extractions already begun instead of
    // cards still waiting their turn.
    QTRY_VERIFY(page.cards().last()->extractionStarted());
    page.toggleSelectAll();
    page.deleteSelected();
    QVERIFY(page.cards().isEmpty());
    // Lets results that are already queued arrive after their cards are gone. There is nothing to
    // compare; the check is that the test survives it.
    QCoreApplication::processEvents();
    // The same paths again, while work for the deleted cards may still be running. This round
    // removes them through clearAll instead of deleteSelected.
    page.addFiles(paths);
    QTRY_VERIFY(page.cards().first()->extractionStarted());
    page.clearAll();
    QCoreApplication::processEvents();
    QVERIFY(page.findChildren<ImageCard *>().isEmpty());
}

void tst_PhotoColorModule::relaysColourBlockSelection()
{
    ScriptedPage page;
    page.addFiles(m_photos.mid(0, 1));
    ImageCard *card = page.cards().first();
    // The page is never shown, so the card gets its size by hand. The press at (500, 50) has to
    // land on a colour block, and where the blocks lie depends on that size.
    card->resize(1000, ImageCard::CardHeight);
    // Hands the card its result directly, so no decode is awaited. There is a single colour, so
    // the block pressed can only be index 0.
    card->onExtractionComplete(m_photos.at(0), {ColorInfo::fromRgb(9, 8, 7, 1.0)});
    QSignalSpy spy(&page, &PhotoColorModule::colorBlockSelected);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 50),
                      card->mapToGlobal(QPointF(500, 50)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), m_photos.at(0));
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
    QCOMPARE(spy.at(0).at(2).value<QColor>(), QColor(9, 8, 7));
    QCOMPARE(selectedIndexes(page), QList<int>()); // block clicks never select cards
}

void tst_PhotoColorModule::followsThemeAndStoreEdits()
{
    ScriptedPage page;
    auto *toggle = page.findChild<SegmentedToggle *>();
    QCOMPARE(toggle->isDarkMode(), ThemeManager::instance().isDarkMode());
    ThemeManager::instance().toggleTheme();
    QCOMPARE(toggle->isDarkMode(), ThemeManager::instance().isDarkMode());
    // The second toggle checks the way back and also restores the theme, which the whole process
    // shares, for whatever runs later.
    ThemeManager::instance().toggleTheme();
    QCOMPARE(toggle->isDarkMode(), ThemeManager::instance().isDarkMode());

    // An edit made in the store reaches the card showing that photo when the page is told.
    page.addFiles(m_photos.mid(4, 2));
    ImageCard *card = page.cards().at(1);
    // init emptied the store and nothing else here adds this path, so the edit below can work only
    // if the card passes its colours on to the store.
    card->onExtractionComplete(
        m_photos.at(5), {ColorInfo::fromRgb(1, 1, 1, 0.7), ColorInfo::fromRgb(2, 2, 2, 0.3)});
    ColorDataStore::instance().setColor(m_photos.at(5), 1, QColor(200, 100, 50));
    page.refreshCard(m_photos.at(5));
    // 200, 100, 50 is C8 64 32 in hex. The card's text is in capitals, whereas QColor::name()
    // gives small letters, so the two cannot be compared directly.
    QCOMPARE(card->colors().at(1).hex, QStringLiteral("#C86432"));
    // The refresh concerns one path only; the other card still has no colours.
    QVERIFY(page.cards().at(0)->colors().isEmpty());
}

QTEST_MAIN(tst_PhotoColorModule)
#include "tst_photocolormodule.moc"
