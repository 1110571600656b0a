/*
 * Drives the real photo page and its palette dialog with simulated mouse input on a small painted
 * photo of three flat colours. Each test starts with a new page, waits for the colour extraction,
 * opens the dialog and drags markers or a region in its view. The effects are then read from the
 * shared colour store, the card, the markers and the undo history, which have to agree. The store
 * and the history outlive a page, so they are cleared between tests.
 */
#include "MinimalDng.h"
#include "core/ColorDataStore.h"
#include "core/UndoManager.h"
#include "photo/ImageCard.h"
#include "photo/PaletteOnPhotoDialog.h"
#include "photo/PhotoColorModule.h"
#include "photo/PhotoPointsView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// A photo's palette edited on the photo: markers, picks, the history step, resets and regions.

namespace {

// The three colours lie far apart, red and blue by 190+20+160=370 in summed channel difference, so
// nearestIndex can tell them apart even if extraction is slightly off.
const QColor Red(220, 40, 40);
const QColor Blue(30, 60, 200);
const QColor Yellow(240, 220, 40);
const QString PhotoHistory = QStringLiteral("photo");

// Left half red with a yellow patch, right half blue; the top-right corner transparent.
QString writePhoto(const QDir &dir)
{
    QImage image(160, 100, QImage::Format_ARGB32);
    image.fill(Red);
    QPainter painter(&image);
    painter.fillRect(80, 0, 80, 100, Blue);
    painter.fillRect(20, 30, 30, 30, Yellow);
    // With the default mode, painting a transparent colour would leave the blue as it is. Source
    // mode replaces the pixels, clearing x 140..159 and y 0..19.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(140, 0, 20, 20, Qt::transparent);
    // The painter has to let go of the image before it is saved.
    painter.end();
    const QString path = dir.filePath(QStringLiteral("patches.png"));
    return image.save(path) ? path : QString();
}

// The palette entry nearest colour.
int nearestIndex(const QList<ColorInfo> &palette, const QColor &colour)
{
    // Tests look entries up by colour because they do not rely on the order of the extracted
    // palette. On a tie the earlier entry wins, and an empty palette gives -1, which must not be
    // used as an index.
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int d = std::abs(palette.at(i).r - colour.red())
            + std::abs(palette.at(i).g - colour.green())
            + std::abs(palette.at(i).b - colour.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The limit applies to the sum over the channels: 2+2+2 passes, a difference of 7 in one channel
// does not.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue())
        <= 6;
}

} // namespace

// The tests share the photo file, which they only read, while init and cleanup give each one its
// own page.
class tst_PaletteOnPhoto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void markersSitOnTheirColours();
    void dropPicksTheColourAsOneStep();
    void dropOnTransparencyChangesNothing();
    void resetRestoresTheExtractedColour();
    void regionExtractsFromThatPartOnly();
    void closesWhenItsPhotoGoes();
    void cameraRawOpens();
    void pickAveragesUntilZoomedIn();

private:
    // Opens the dialog on the first card once the card has its palette.
    PaletteOnPhotoDialog *open();
    // Drags marker index of the view to the image pixel target.
    void drag(PhotoPointsView *view, int index, const QPoint &target);

    QTemporaryDir m_dir;
    QString m_photo;
    // Owned by the test: created in init, deleted in cleanup.
    PhotoColorModule *m_page = nullptr;
};

void tst_PaletteOnPhoto::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = writePhoto(QDir(m_dir.path()));
    QVERIFY(!m_photo.isEmpty());
}

void tst_PaletteOnPhoto::init()
{
    // The photo has the same path in every test, so colours edited by an earlier one would
    // otherwise still be stored under it.
    ColorDataStore::instance().clear();
    UndoManager::instance().clear();
    m_page = new PhotoColorModule;
    // Both callbacks hold the bare page pointer, so they may run only until cleanup deletes that
    // page. The next init registers the same key with its new page.
    UndoManager::instance().registerUndo(
        PhotoHistory, [page = m_page] { return page->undoState(); },
        [page = m_page](const QVariant &state) { page->restoreUndoState(state); });
    m_page->resize(1200, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // Set before the photo is added, so that the first extraction already asks for three colours,
    // as many as the photo has.
    m_page->onColorCountChanged(3);
    QCOMPARE(m_page->addFiles({m_photo}), 1);
}

void tst_PaletteOnPhoto::cleanup()
{
    // The history goes first, while the page its callbacks point to still exists.
    UndoManager::instance().clear();
    delete m_page;
    m_page = nullptr;
}

// Extraction and photo loading finish on their own time, so each gets up to 20 seconds with the
// event loop running. A timeout at either stage returns null, which callers must check before
// using the dialog. There must be at least one card.
PaletteOnPhotoDialog *tst_PaletteOnPhoto::open()
{
    ImageCard *card = m_page->cards().constFirst();
    if (!QTest::qWaitFor([card] { return card->hasCurrentPalette(); }, 20000))
        return nullptr;
    m_page->editOnPhoto(card);
    PaletteOnPhotoDialog *dialog = m_page->photoDialog();
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isLoaded(); }, 20000))
        return nullptr;
    // Whole pixels on screen, so that a drop lands where the test aims.
    dialog->view()->setZoom(2.0, QPointF(0, 0));
    return dialog;
}

// Positions go through the view's own mapping, so the drag fits the current zoom and offset. The
// pointer passes a halfway point, which makes this a movement and not a single jump, and the
// button is released where the last move ended. The index has to be valid.
void tst_PaletteOnPhoto::drag(PhotoPointsView *view, int index, const QPoint &target)
{
    const QPoint from = view->toScreen(view->markers().at(index).point).toPoint();
    const QPoint to = view->toScreen(target).toPoint();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

void tst_PaletteOnPhoto::markersSitOnTheirColours()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    // Markers and palette entries correspond by index, which is why both lists are walked together
    // below.
    const QList<ColorInfo> palette = ColorDataStore::instance().colors(m_photo);
    const QList<PhotoPointsView::Marker> markers = dialog->view()->markers();
    QCOMPARE(markers.size(), palette.size());
    QCOMPARE(markers.size(), 3);
    for (int i = 0; i < markers.size(); ++i) {
        QVERIFY(!markers.at(i).moved);
        const QColor under = dialog->view()->pickAt(markers.at(i).point);
        QVERIFY2(near(under, palette.at(i).color()),
                 qPrintable(under.name() + QStringLiteral(" under ") + palette.at(i).hex));
    }
}

void tst_PaletteOnPhoto::dropPicksTheColourAsOneStep()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    const QList<ColorInfo> before = ColorDataStore::instance().colors(m_photo);
    const int red = nearestIndex(before, Red);
    // Extraction by itself must leave no step, or the single undo further down would prove
    // nothing.
    QVERIFY(!UndoManager::instance().canUndo(PhotoHistory));

    // The red marker onto the blue half.
    drag(dialog->view(), red, QPoint(110, 70));
    const QList<ColorInfo> after = ColorDataStore::instance().colors(m_photo);
    // An exact match is possible because the drop point lies well inside the flat blue half, so
    // even an averaged pick gives pure blue.
    QCOMPARE(after.at(red).color(), Blue);
    QCOMPARE(after.at(red).ratio, before.at(red).ratio); // the share stays the cluster's
    for (int i = 0; i < after.size(); ++i)
        if (i != red)
            QCOMPARE(after.at(i), before.at(i));
    QVERIFY(dialog->view()->markers().at(red).moved);
    QCOMPARE(dialog->view()->markers().at(red).point, QPoint(110, 70));
    // The card has to show the edit too, not just the store.
    QCOMPARE(m_page->cards().constFirst()->colors().at(red).color(), Blue);

    // One step: one undo brings the extracted colour and the marker back.
    UndoManager::instance().undo(PhotoHistory);
    QVERIFY(!UndoManager::instance().canUndo(PhotoHistory));
    QCOMPARE(ColorDataStore::instance().colors(m_photo), before);
    QVERIFY(!dialog->view()->markers().at(red).moved);
}

void tst_PaletteOnPhoto::dropOnTransparencyChangesNothing()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    const QList<ColorInfo> before = ColorDataStore::instance().colors(m_photo);
    // Whichever colour marker 0 stands for, it must return to this point after the refused drop.
    const QPoint start = dialog->view()->markers().at(0).point;
    // (150, 8) lies inside the cleared square, where there is no colour to pick.
    drag(dialog->view(), 0, QPoint(150, 8));
    QCOMPARE(ColorDataStore::instance().colors(m_photo), before);
    QVERIFY(!UndoManager::instance().canUndo(PhotoHistory));
    QCOMPARE(dialog->view()->markers().at(0).point, start);
}

void tst_PaletteOnPhoto::resetRestoresTheExtractedColour()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    const QList<ColorInfo> before = ColorDataStore::instance().colors(m_photo);
    const int red = nearestIndex(before, Red);
    // Looked up before the drags, because afterwards the entries no longer hold these colours.
    const int blue = nearestIndex(before, Blue);
    drag(dialog->view(), red, QPoint(150, 90)); // away from the blue marker
    drag(dialog->view(), blue, QPoint(35, 45)); // onto the yellow patch
    QVERIFY(dialog->view()->markers().at(red).moved);
    QVERIFY(dialog->view()->markers().at(blue).moved);

    auto *reset = dialog->findChild<QPushButton *>(QStringLiteral("resetToExtractedButton"));
    QVERIFY(reset && reset->isEnabled());
    // The selected marker (the last one dragged) alone, then every moved one.
    QCOMPARE(dialog->view()->selectedMarker(), blue);
    reset->click();
    QCOMPARE(ColorDataStore::instance().colors(m_photo).at(blue), before.at(blue));
    QVERIFY(dialog->view()->markers().at(red).moved);
    // With no marker selected, the same button resets every moved marker; with a selection it
    // resets that one alone.
    dialog->view()->setSelectedMarker(-1);
    reset->click();
    QCOMPARE(ColorDataStore::instance().colors(m_photo), before);
    // Nothing is moved any more, so there is nothing left to reset.
    QVERIFY(!reset->isEnabled());
    // Each reset was a step of its own, after the two drops.
    for (int step = 0; step < 4; ++step) {
        QVERIFY(UndoManager::instance().canUndo(PhotoHistory));
        UndoManager::instance().undo(PhotoHistory);
    }
    QVERIFY(!UndoManager::instance().canUndo(PhotoHistory));
}

void tst_PaletteOnPhoto::regionExtractsFromThatPartOnly()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    PhotoPointsView *view = dialog->view();
    ImageCard *card = m_page->cards().constFirst();

    // Shift and a drag over the blue half, below the transparent corner.
    const QPoint from = view->toScreen(QPoint(90, 30)).toPoint();
    const QPoint to = view->toScreen(QPoint(150, 90)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, to);
    // A QRect made from two points includes both, so the region is 61 by 61 image pixels. The
    // equality also shows that the screen positions were mapped back without a rounding error.
    QCOMPARE(card->region(), QRect(QPoint(90, 30), QPoint(150, 90)));
    QVERIFY(m_page->exportOptions().regions.contains(m_photo));

    // The store is read only after the card reports a current palette again, since the region
    // needs an extraction of its own.
    QTRY_VERIFY_WITH_TIMEOUT(card->hasCurrentPalette(), 20000);
    const QList<ColorInfo> palette = ColorDataStore::instance().colors(m_photo);
    // Three colours were asked for, but the region holds a single flat one.
    QCOMPARE(palette.size(), 1);
    QVERIFY(near(palette.first().color(), Blue));
    // The markers may follow the palette a little later, hence the retry.
    QTRY_COMPARE(view->markers().size(), 1);
    QVERIFY(QRect(QPoint(90, 30), QPoint(150, 90)).contains(view->markers().first().point));

    // The whole photo again.
    auto *whole = dialog->findChild<QPushButton *>(QStringLiteral("wholePhotoButton"));
    QVERIFY(whole && whole->isEnabled());
    whole->click();
    // An invalid rectangle stands for the whole photo.
    QVERIFY(!card->region().isValid());
    QTRY_VERIFY_WITH_TIMEOUT(card->hasCurrentPalette(), 20000);
    QCOMPARE(ColorDataStore::instance().colors(m_photo).size(), 3);
    QTRY_COMPARE(view->markers().size(), 3);
}

void tst_PaletteOnPhoto::closesWhenItsPhotoGoes()
{
    // QPointer becomes null when the dialog is destroyed, so the test can watch for that without
    // touching a deleted object. The retry below leaves room for a deletion that waits for the
    // event loop.
    QPointer<PaletteOnPhotoDialog> dialog = open();
    QVERIFY(dialog);
    m_page->toggleSelectAll();
    m_page->deleteSelected();
    QTRY_VERIFY(!dialog);
}

void tst_PaletteOnPhoto::cameraRawOpens()
{
    const QString raw = m_dir.filePath(QStringLiteral("red.dng"));
    QFile file(raw);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(redOnlyDng(64, 48)) > 0);
    // Closed first, so that all bytes are on disk when the page reads the file.
    file.close();
    QCOMPARE(m_page->addFiles({raw}), 1);
    // init has already added the painted photo, so the RAW file is the last card. That is also why
    // open(), which takes the first card, is not used here.
    ImageCard *card = m_page->cards().constLast();
    // Waits for the end of extraction, successful or not, so a failure is reported by the next
    // check with its own message instead of as a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(card->extractionFinished(), 20000);
    QVERIFY2(card->hasCurrentPalette(), "the camera RAW gave no palette");

    m_page->editOnPhoto(card);
    PaletteOnPhotoDialog *dialog = m_page->photoDialog();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isLoaded(), 20000);
    const QList<ColorInfo> palette = ColorDataStore::instance().colors(raw);
    const QList<PhotoPointsView::Marker> markers = dialog->view()->markers();
    QCOMPARE(markers.size(), palette.size());
    int placed = 0;
    for (const PhotoPointsView::Marker &marker : markers) {
        // A negative x marks a colour without a place on the photo. Such markers are skipped, but
        // at least one has to be placed.
        if (marker.point.x() < 0)
            continue;
        ++placed;
        QVERIFY(QRect(0, 0, 64, 48).contains(marker.point));
    }
    QVERIFY(placed > 0);
}

void tst_PaletteOnPhoto::pickAveragesUntilZoomedIn()
{
    PaletteOnPhotoDialog *dialog = open();
    QVERIFY(dialog);
    PhotoPointsView *view = dialog->view();
    // The yellow patch's top-left pixel: red on two sides.
    const QPoint corner(20, 30);
    // Just below DetailZoom a pick still averages its surroundings, so red from the left and from
    // above mixes into the corner. At exactly DetailZoom the pick is the single pixel, so the
    // limit itself belongs to the exact side.
    view->setZoom(PhotoPointsView::DetailZoom * 0.9, QPointF(0, 0));
    QVERIFY(view->pickAt(corner) != Yellow);
    view->setZoom(PhotoPointsView::DetailZoom, QPointF(0, 0));
    QCOMPARE(view->pickAt(corner), Yellow);
}

// The page and dialog are widgets, so this main has to provide a full QApplication.
QTEST_MAIN(tst_PaletteOnPhoto)
#include "tst_paletteonphoto.moc"
