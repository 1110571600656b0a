/*
 * Checks painting on the mask channels of a MaskStore, from the brush stamp to the undo steps, the
 * red overlay and the brush cursor. A stroke goes through begin, addPoint and end; addPoint
 * changes the store and returns the rectangles it touched, which then tell the overlay where to
 * redraw. Several tests depend on buffer ownership: a stroke puts its pixels in a new buffer, so
 * masks handed out earlier and stored undo steps keep their old content. Stores, strokes and
 * widgets are built inside the tests, so nothing carries over between them.
 */
#include "gradient/BrushCursor.h"
#include "gradient/GradientEditModel.h"
#include "gradient/GradientUndoState.h"
#include "gradient/MaskOverlay.h"
#include "gradient/MaskStore.h"
#include "gradient/MaskStroke.h"

#include <QImage>
#include <QtTest>

#include <opencv2/core.hpp>

namespace {

// A store whose channel holds a constant mask.
MaskStore storeWith(int channel, uchar value, int width = 60, int height = 50)
{
    // The other channels keep the 255 that initMasks gives them, so tests can use them to spot a
    // stray write.
    MaskStore store;
    store.initMasks(width, height);
    store.setMask(channel, cv::Mat(height, width, CV_8UC1, cv::Scalar(value)));
    return store;
}

// Takes x before y, while cv::Mat wants the row first. The channel must lie in 0 to 8, and the
// position inside the mask.
int at(const MaskStore &store, int channel, int x, int y)
{
    return store.masks().at(channel).at<uchar>(y, x);
}

QImage greyRamp(int width, int height)
{
    // Rows have to be addressed through scanLine, because QImage pads them to 4 bytes: a row 70
    // pixels wide takes 72. Neighbouring pixels differ, so an overlay drawn at a wrong offset
    // shows up in a comparison.
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.scanLine(y)[x] = uchar((x * 7 + y * 3) % 256);
    return grey;
}

} // namespace

class TestMaskBrush : public QObject
{
    Q_OBJECT

private slots:
    void stampValues_data();
    void stampValues();
    void crossingStrokeAddsOnePass();
    void eraseClearsInsideTheBrush();
    void dirtyRectsCoverEveryChangedPixel();
    void strokeNeverWritesAHandedOutBuffer();
    void strokeNeedsAValidStoreAndActiveStroke();
    void sizeSteps_data();
    void sizeSteps();
    void hardnessDrag_data();
    void hardnessDrag();
    void moveDirtyRectIsClippedToTheImage();
    void storeBasics();
    void undoStateRestoresTheStroke();
    void undoStateOfAnotherImageIsRefused();
    void pageUndoStepsShareAnUnchangedMask();
    void overlayPixel_data();
    void overlayPixel();
    void overlayDirtyUpdateMatchesFullRender();
    void overlayRejectsMismatchedInputs();
    void cursorGeometry_data();
    void cursorGeometry();
    void cursorDrawsModeColours();
};

// Within the core, which is hardness percent of the radius, the value is 255. From there it falls
// as 1 - t^2, where t runs from 0 at the core to 1 at the radius.
void TestMaskBrush::stampValues_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("hardness");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("value");

    // size 21: centre 10, radius 10.5
    QTest::newRow("soft centre") << 21 << 0 << 10 << 10 << 255;
    QTest::newRow("soft d=5") << 21 << 0 << 10 << 15 << 197; // (1 - (5/10.5)^2) * 255
    QTest::newRow("soft d=10") << 21 << 0 << 10 << 20 << 24;
    QTest::newRow("soft corner outside") << 21 << 0 << 0 << 0 << 0;
    QTest::newRow("hard d=10") << 21 << 100 << 10 << 20 << 255;
    QTest::newRow("hard d=9.9") << 21 << 100 << 3 << 3 << 255;
    QTest::newRow("hard d=10.6 outside") << 21 << 100 << 2 << 3 << 0;
    QTest::newRow("half d=5 inside core") << 21 << 50 << 10 << 15 << 255;
    // The core ends at 5.25, so t = (8 - 5.25) / 5.25 = 0.524 and (1 - 0.274) * 255 = 185.
    QTest::newRow("half d=8") << 21 << 50 << 10 << 18 << 185;
    QTest::newRow("size 1") << 1 << 0 << 0 << 0 << 255;
    QTest::newRow("size 0 is one pixel") << 0 << 50 << 0 << 0 << 255;
}

void TestMaskBrush::stampValues()
{
    QFETCH(int, size);
    QFETCH(int, hardness);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, value);
    const cv::Mat stamp = MaskStroke::makeBrushStamp(size, hardness);
    QCOMPARE(stamp.type(), CV_8UC1);
    // A size of 0 is raised to 1, so the stamp is never an empty matrix.
    QCOMPARE(stamp.rows, std::max(1, size));
    QCOMPARE(stamp.cols, std::max(1, size));
    QCOMPARE(int(stamp.at<uchar>(row, col)), value);
}

// Within one stroke a pixel gets the opacity once, however often the brush passes over it. At 50
// percent that is 127.5, rounded to 128; adding up stamp by stamp would push the crossing at (30,
// 25) higher.
void TestMaskBrush::crossingStrokeAddsOnePass()
{
    MaskStore store = storeWith(3, 0);
    MaskStroke stroke;
    stroke.begin(3, false, 9, 100, 50);
    for (const QPointF &p :
         {QPointF(5, 25), QPointF(50, 25), QPointF(30, 5), QPointF(30, 45), QPointF(5, 25)})
        stroke.addPoint(p, store);
    stroke.end();
    QCOMPARE(at(store, 3, 30, 25), 128); // crossed twice
    QCOMPARE(at(store, 3, 5, 25), 128); // start and end point
    QCOMPARE(at(store, 3, 40, 25), 128);
    QCOMPARE(at(store, 3, 58, 2), 0); // never reached
    QCOMPARE(at(store, 0, 30, 25), 255); // other channels untouched

    // A second stroke is a new pass.
    stroke.begin(3, false, 9, 100, 50);
    stroke.addPoint(QPointF(30, 25), store);
    stroke.end();
    // The second pass adds its 50 percent to the 128 already there and reaches 255. Blending
    // towards white would stop near 192.
    QCOMPARE(at(store, 3, 30, 25), 255);
}

void TestMaskBrush::eraseClearsInsideTheBrush()
{
    MaskStore store = storeWith(0, 255);
    MaskStroke stroke;
    stroke.begin(0, true, 11, 100, 100);
    stroke.addPoint(QPointF(20, 20), store);
    stroke.addPoint(QPointF(20.4, 20.3), store); // below a pixel: one more stamp
    stroke.end();
    QCOMPARE(at(store, 0, 20, 20), 0);
    // The radius is 11 / 2 = 5.5 and this pixel is 5 away, so it is cleared. The corner checked
    // next is 7.07 away and stays.
    QCOMPARE(at(store, 0, 25, 20), 0); // on the radius
    QCOMPARE(at(store, 0, 15, 15), 255); // square corner, outside the circle
    QCOMPARE(at(store, 0, 40, 40), 255);
}

// Whoever redraws only the returned rectangles must not miss a changed pixel. The reverse is not
// required: a rectangle may also hold pixels that stayed the same, such as the corners around the
// round brush.
void TestMaskBrush::dirtyRectsCoverEveryChangedPixel()
{
    MaskStore store = storeWith(1, 0);
    MaskStroke stroke;
    stroke.begin(1, false, 16, 40, 100);
    QVERIFY(stroke.addPoint(QPointF(10, 10), store).size() == 1);
    // The snapshot needs pixels of its own; a plain cv::Mat assignment would share the store's
    // buffer.
    const cv::Mat before = store.maskCopy(1);
    // distance 40 at spacing 16 / 8 = 2: 20 stamps
    const QList<QRect> rects = stroke.addPoint(QPointF(50, 10), store);
    QCOMPARE(rects.size(), 20);
    QRegion dirty;
    for (const QRect &r : rects)
        dirty += r;
    const cv::Mat after = store.masks().at(1);
    int changed = 0;
    for (int y = 0; y < after.rows; ++y) {
        for (int x = 0; x < after.cols; ++x) {
            if (after.at<uchar>(y, x) != before.at<uchar>(y, x)) {
                ++changed;
                QVERIFY2(dirty.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(changed > 0);
    // Stamps by the border are clipped to the image.
    for (const QRect &r : rects)
        QVERIFY(QRect(0, 0, 60, 50).contains(r));
    const QRect lastStamp = rects.last();
    QCOMPARE(lastStamp, MaskStroke::stampRect(QPointF(50, 10), 16, QSize(60, 50)));
    // The rectangle starts half a brush before the point: 50 - 8 = 42 and 10 - 8 = 2.
    QCOMPARE(lastStamp, QRect(42, 2, 16, 16));
}

// Copying a cv::Mat or a list of them shares the pixels, so a stroke that wrote in place would
// change a mask that a render is still reading. The stroke must move the store to a new buffer
// instead.
void TestMaskBrush::strokeNeverWritesAHandedOutBuffer()
{
    MaskStore store = storeWith(2, 0);
    // What a render still running holds.
    const QList<cv::Mat> handedOut = store.masks();
    const cv::Mat rendered = handedOut.at(2);
    MaskStroke stroke;
    stroke.begin(2, false, 9, 100, 100);
    stroke.addPoint(QPointF(20, 20), store);
    stroke.end();
    QCOMPARE(at(store, 2, 20, 20), 255);
    QCOMPARE(cv::countNonZero(rendered), 0);
    QVERIFY(store.masks().at(2).data != rendered.data);

    // Resets install new buffers as well.
    const cv::Mat painted = store.masks().at(2);
    store.resetAllMasks();
    // Pixel (0, 0) lies outside the brush and was 0 before the reset. It would read 255 here if
    // the reset had filled the old buffer.
    QCOMPARE(int(painted.at<uchar>(0, 0)), 0);
    QCOMPARE(at(store, 2, 0, 0), 255);
}

// Covers the cases where addPoint must return no rectangles and leave the masks alone: a store
// without masks, a stroke that was not begun, a channel out of range and a point too far outside
// the image.
void TestMaskBrush::strokeNeedsAValidStoreAndActiveStroke()
{
    MaskStore empty;
    MaskStroke stroke;
    stroke.begin(0, false, 9, 100, 100);
    QVERIFY(stroke.addPoint(QPointF(1, 1), empty).isEmpty());

    MaskStore store = storeWith(0, 0);
    MaskStroke idle;
    QVERIFY(idle.addPoint(QPointF(20, 20), store).isEmpty());
    QCOMPARE(at(store, 0, 20, 20), 0);

    MaskStroke outOfRange;
    // The store has nine channels, so 9 is the first invalid index.
    outOfRange.begin(9, false, 9, 100, 100);
    QVERIFY(outOfRange.addPoint(QPointF(20, 20), store).isEmpty());

    // Entirely outside the image: nothing painted, nothing reported.
    stroke.begin(0, false, 5, 100, 100);
    QVERIFY(stroke.addPoint(QPointF(-50, -50), store).isEmpty());
    QCOMPARE(cv::countNonZero(store.masks().at(0)), 0);

    stroke.begin(0, false, 200, 100, 100);
    QCOMPARE(stroke.size(), 200);
    // begin limits its values instead of refusing them: the size to at least 1, the hardness to at
    // most 100 and the opacity to at least 0.
    stroke.begin(0, false, -4, 150, -3);
    QCOMPARE(stroke.size(), 1);
    QCOMPARE(stroke.hardness(), 100);
    QCOMPARE(stroke.opacity(), 0);
}

// The step is a tenth of the current size, cut to a whole number and at least 1, and the result
// stays within 1 to 750. From 745 the step of 74 would overshoot, so it ends at 750.
void TestMaskBrush::sizeSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expected");
    QTest::newRow("[ at 1 stays 1") << 1 << -1 << 1;
    QTest::newRow("] at 1") << 1 << 1 << 2;
    QTest::newRow("] at 19 steps 1") << 19 << 1 << 20;
    QTest::newRow("] at 20 steps 2") << 20 << 1 << 22;
    QTest::newRow("[ at 20 steps 2") << 20 << -1 << 18;
    QTest::newRow("[ at 21") << 21 << -1 << 19;
    QTest::newRow("] at 745 stops at 750") << 745 << 1 << 750;
    QTest::newRow("] at 750 stays") << 750 << 1 << 750;
    QTest::newRow("[ at 750") << 750 << -1 << 675;
}

void TestMaskBrush::sizeSteps()
{
    QFETCH(int, size);
    QFETCH(int, direction);
    QFETCH(int, expected);
    QCOMPARE(MaskStroke::steppedSize(size, direction), expected);
}

// Two pixels of drag change the hardness by one point, and the change is cut towards zero: 3
// pixels left is -1.5, which becomes -1 and gives 49.
void TestMaskBrush::hardnessDrag_data()
{
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("startHardness");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("30 px right") << 100 << 50 << 130 << 65;
    QTest::newRow("1 px left rounds to zero") << 100 << 50 << 99 << 50;
    QTest::newRow("3 px left") << 100 << 50 << 97 << 49;
    QTest::newRow("capped at 100") << 0 << 90 << 400 << 100;
    QTest::newRow("floored at 0") << 400 << 10 << 0 << 0;
}

void TestMaskBrush::hardnessDrag()
{
    QFETCH(int, startX);
    QFETCH(int, startHardness);
    QFETCH(int, x);
    QFETCH(int, expected);
    QCOMPARE(MaskStroke::draggedHardness(startX, startHardness, x), expected);
}

// The rectangle spans the brush at its old and new position plus a margin of 2, so that the old
// outline is erased too. From x 20 and 40 the span is 20 - 12 = 8 to 40 + 12 = 52; QRect counts
// both corner points as inside.
void TestMaskBrush::moveDirtyRectIsClippedToTheImage()
{
    // 20 / 2 + 2 = 12 on every side
    QCOMPARE(MaskStroke::moveDirtyRect(QPointF(40, 30), QPointF(20, 25), 20, QSize(100, 100)),
             QRect(QPoint(8, 13), QPoint(52, 42)));
    QCOMPARE(MaskStroke::moveDirtyRect(QPointF(2, 3), QPointF(5, 5), 20, QSize(100, 100)),
             QRect(QPoint(0, 0), QPoint(17, 17)));
    // The margin is 4 / 2 + 2 = 4, so the span ends at -76 and nothing of it is left inside the
    // image.
    QVERIFY(MaskStroke::moveDirtyRect(QPointF(-90, -90), QPointF(-80, -80), 4, QSize(100, 100))
                .isEmpty());
}

void TestMaskBrush::storeBasics()
{
    MaskStore store;
    QVERIFY(!store.isValid());
    QVERIFY(store.maskCopy(0).empty());
    // A size with a zero side leaves the store invalid.
    store.initMasks(0, 10);
    QVERIFY(!store.isValid());

    store.initMasks(8, 6);
    QVERIFY(store.isValid());
    QCOMPARE(store.masks().size(), 9);
    for (const cv::Mat &m : store.masks()) {
        QCOMPARE(m.type(), CV_8UC1);
        QCOMPARE(m.cols, 8);
        QCOMPARE(m.rows, 6);
        // All 8 * 6 = 48 pixels start at 255.
        QCOMPARE(cv::countNonZero(m == 255), 48);
    }
    QVERIFY(store.maskCopy(-1).empty());
    QVERIFY(store.maskCopy(9).empty());

    // maskCopy returns separate pixels, so clearing the copy must not reach the store.
    cv::Mat copy = store.maskCopy(4);
    copy.setTo(0);
    QCOMPARE(at(store, 4, 0, 0), 255);

    store.setMask(4, cv::Mat(6, 8, CV_8UC1, cv::Scalar(7)));
    QCOMPARE(at(store, 4, 3, 3), 7);
    // A mask of another size or type is ignored and the old one stays, which keeps the channels of
    // a store alike.
    store.setMask(4, cv::Mat(5, 8, CV_8UC1, cv::Scalar(9))); // wrong size
    store.setMask(4, cv::Mat(6, 8, CV_8UC3, cv::Scalar(9, 9, 9))); // wrong type
    QCOMPARE(at(store, 4, 3, 3), 7);
    store.resetMask(4);
    QCOMPARE(at(store, 4, 3, 3), 255);
}

void TestMaskBrush::undoStateRestoresTheStroke()
{
    MaskStore store = storeWith(5, 40);
    const QVariantMap before = store.undoState(5);
    QCOMPARE(before.value(QStringLiteral("maskCh")).toInt(), 5);
    QCOMPARE(before.value(QStringLiteral("maskW")).toInt(), 60);
    QCOMPARE(before.value(QStringLiteral("maskH")).toInt(), 50);
    // The bytes are stored without row padding, one for each pixel: 60 * 50 = 3000.
    QCOMPARE(before.value(QStringLiteral("mask")).toByteArray().size(), 60 * 50);
    QVERIFY(store.undoState(9).isEmpty());

    MaskStroke stroke;
    stroke.begin(5, false, 15, 80, 100);
    stroke.addPoint(QPointF(10, 10), store);
    stroke.addPoint(QPointF(40, 30), store);
    stroke.end();
    // (25, 20) is the midpoint between the two stroke points, so it is painted only if the stroke
    // fills the gap between them.
    QVERIFY(at(store, 5, 25, 20) > 40);
    const QVariantMap after = store.undoState(5);
    QVERIFY(after.value(QStringLiteral("mask")) != before.value(QStringLiteral("mask")));

    QVERIFY(store.restoreUndoState(before));
    QCOMPARE(cv::countNonZero(store.masks().at(5) != 40), 0);
    // Going back to the later state is the redo step; both directions use the same kind of map.
    QVERIFY(store.restoreUndoState(after));
    QCOMPARE(store.undoState(5).value(QStringLiteral("mask")), after.value(QStringLiteral("mask")));
    QVERIFY(at(store, 5, 25, 20) > 40);
}

void TestMaskBrush::pageUndoStepsShareAnUnchangedMask()
{
    // Every stop drag takes an undo step; on a large photo a copy of the mask per step would
    // stall the drag and fill memory.
    GradientEditModel model;
    QList<cv::Mat> masks;
    for (int i = 0; i < MaskStore::MaskCount; ++i)
        masks.append(cv::Mat(40, 60, CV_8UC1, cv::Scalar(255)));
    GradientUndoState::MaskBytesCache cache;
    const QVariantMap first = GradientUndoState::capture(model, 0, 100, false, masks, &cache);
    const QVariantMap second = GradientUndoState::capture(model, 0, 100, false, masks, &cache);
    const QByteArray firstBytes = first.value(QStringLiteral("mask")).toByteArray();
    QCOMPARE(firstBytes.size(), 40 * 60);
    // Equal pointers show that both steps hold the same bytes. Comparing content alone would also
    // pass with two copies.
    QCOMPARE(second.value(QStringLiteral("mask")).toByteArray().constData(),
             firstBytes.constData());

    // A stroke leaves the mask in a new buffer: the next step holds its new pixels, and the
    // earlier steps keep theirs.
    masks[0] = masks.at(0).clone();
    masks[0].at<uchar>(3, 4) = 9;
    const QVariantMap third = GradientUndoState::capture(model, 0, 100, false, masks, &cache);
    // The bytes are in row order, so row 3, column 4 is at 3 * 60 + 4. QByteArray gives back char,
    // which may be signed, and without the cast 255 could read as -1.
    QCOMPARE(uchar(third.value(QStringLiteral("mask")).toByteArray().at(3 * 60 + 4)), uchar(9));
    QCOMPARE(uchar(firstBytes.at(3 * 60 + 4)), uchar(255));
    const GradientUndoState::Restored restored = GradientUndoState::restore(first, &model, masks);
    QCOMPARE(restored.mask.at<uchar>(3, 4), uchar(255));

    // Without a cache every step takes its own copy.
    const QVariantMap own = GradientUndoState::capture(model, 0, 100, false, masks);
    QVERIFY(own.value(QStringLiteral("mask")).toByteArray().constData()
            != third.value(QStringLiteral("mask")).toByteArray().constData());
}

// A state fits only a store of the same width and height, with a complete byte array and a valid
// channel. A refusal must leave the masks as they were, so the store still reads 255 after the
// failed attempts.
void TestMaskBrush::undoStateOfAnotherImageIsRefused()
{
    MaskStore store = storeWith(1, 10);
    QVariantMap state = store.undoState(1);
    store.initMasks(61, 50); // a new image of another size
    QVERIFY(!store.restoreUndoState(state));
    QCOMPARE(at(store, 1, 0, 0), 255);

    store.initMasks(60, 50);
    QVariantMap truncated = state;
    truncated[QStringLiteral("mask")] = state.value(QStringLiteral("mask")).toByteArray().left(100);
    QVERIFY(!store.restoreUndoState(truncated));
    QVariantMap badChannel = state;
    badChannel[QStringLiteral("maskCh")] = 12;
    QVERIFY(!store.restoreUndoState(badChannel));
    QVERIFY(!store.restoreUndoState(QVariantMap {}));
    QCOMPARE(at(store, 1, 0, 0), 255);
    // The unchanged state is accepted at the end, which shows that the earlier refusals came from
    // the altered values.
    QVERIFY(store.restoreUndoState(state));
    QCOMPARE(at(store, 1, 0, 0), 10);
}

void TestMaskBrush::overlayPixel_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("no mask shows grey") << 100 << 0 << QColor(100, 100, 100);
    // u = 0.45: red 165 * 0.45 + 55 = 129.25, green 22.5 + 55 = 77.5
    QTest::newRow("full mask tints red") << 100 << 255 << QColor(129, 77, 77);
    // red: 250.25 * 0.45 + 140.25
    QTest::newRow("white under full mask") << 255 << 255 << QColor(252, 197, 197);
    // Both red values above fit 0.55 * grey + 110 before the mix: 165 for grey 100, 250.25 for
    // grey 255. For black, 110 * 0.45 = 49.5 remains and is cut to 49.
    QTest::newRow("black under full mask") << 0 << 255 << QColor(49, 0, 0);
}

void TestMaskBrush::overlayPixel()
{
    QFETCH(int, grey);
    QFETCH(int, mask);
    QFETCH(QColor, expected);
    QCOMPARE(QColor(MaskOverlay::pixel(grey, mask)), expected);
    QImage g(1, 1, QImage::Format_Grayscale8);
    g.scanLine(0)[0] = uchar(grey);
    // A single-pixel render has to agree with pixel(), so the two ways to the colour cannot drift
    // apart.
    const QImage overlay = MaskOverlay::render(g, cv::Mat(1, 1, CV_8UC1, cv::Scalar(mask)));
    QCOMPARE(overlay.format(), QImage::Format_RGB888);
    QCOMPARE(overlay.pixelColor(0, 0), expected);
}

void TestMaskBrush::overlayDirtyUpdateMatchesFullRender()
{
    const QImage grey = greyRamp(70, 40);
    MaskStore store;
    store.initMasks(70, 40);
    QImage overlay = MaskOverlay::render(grey, store.masks().at(0));
    QCOMPARE(overlay.size(), QSize(70, 40));

    MaskStroke stroke;
    // The stroke erases because fresh masks are already at 255, where painting would change
    // nothing.
    stroke.begin(0, true, 12, 50, 100);
    QRect dirty;
    for (const QRect &r : stroke.addPoint(QPointF(20, 20), store))
        dirty |= r;
    for (const QRect &r : stroke.addPoint(QPointF(45, 22), store))
        dirty |= r;
    // The copy proves that the update changed something. If the stroke had no effect, the
    // comparison with the full render would pass without testing the update.
    const QImage stale = overlay.copy();
    QVERIFY(MaskOverlay::update(overlay, grey, store.masks().at(0), dirty));
    QVERIFY(overlay != stale);
    // A full render must match pixel for pixel, so this fails if the joined rectangle misses a
    // change or the update writes to the wrong place.
    QCOMPARE(overlay, MaskOverlay::render(grey, store.masks().at(0)));

    const QRect region(10, 5, 30, 20);
    QCOMPARE(MaskOverlay::renderRegion(grey, store.masks().at(0), region), overlay.copy(region));
    // The region reaches past the 70 x 40 image and is cut to it: 70 - 60 and 40 - 30 leave 10 x
    // 10.
    QCOMPARE(MaskOverlay::renderRegion(grey, store.masks().at(0), QRect(60, 30, 50, 50)).size(),
             QSize(10, 10));
}

// Mask and grey image must have the same size, and the grey image must be 8-bit greyscale.
// Rendering reports a mismatch with a null image; update returns false and leaves the overlay as
// it was, here still blue.
void TestMaskBrush::overlayRejectsMismatchedInputs()
{
    const QImage grey = greyRamp(20, 10);
    const cv::Mat mask(10, 20, CV_8UC1, cv::Scalar(255));
    QVERIFY(MaskOverlay::render(grey, cv::Mat(11, 20, CV_8UC1)).isNull());
    QVERIFY(MaskOverlay::render(grey.convertToFormat(QImage::Format_RGB32), mask).isNull());
    QVERIFY(MaskOverlay::render(QImage(), cv::Mat()).isNull());
    QImage small(10, 10, QImage::Format_RGB888);
    small.fill(Qt::blue);
    QVERIFY(!MaskOverlay::update(small, grey, mask, QRect(0, 0, 5, 5)));
    QCOMPARE(small.pixelColor(0, 0), QColor(Qt::blue));
}

// The side is the brush diameter on screen, at least 1, plus 2 pixels on each edge. At half scale
// that is 65 + 4 = 69, and the left edge 100 - 34.5 = 65.5 rounds to 66.
void TestMaskBrush::cursorGeometry_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("size 130 at scale 1")
        << QPointF(100, 100) << 130 << 1.0 << QRect(33, 33, 134, 134);
    QTest::newRow("half scale, odd side")
        << QPointF(100, 100) << 130 << 0.5 << QRect(66, 66, 69, 69);
    QTest::newRow("size 1, tiny scale") << QPointF(10.2, 20.7) << 1 << 0.1 << QRect(8, 18, 5, 5);
}

void TestMaskBrush::cursorGeometry()
{
    QFETCH(QPointF, centre);
    QFETCH(int, size);
    QFETCH(double, scale);
    QFETCH(QRect, expected);
    QCOMPARE(BrushCursor::geometryFor(centre, size, scale), expected);

    QWidget host;
    host.resize(400, 400);
    // The cursor is declared after its parent and so destroyed first. In the other order the host
    // would try to delete an object on the stack.
    BrushCursor cursor(&host);
    QVERIFY(cursor.isHidden());
    // The cursor lies over the picture, so mouse events have to pass through it to the widget
    // below.
    QVERIFY(cursor.testAttribute(Qt::WA_TransparentForMouseEvents));
    cursor.setBrush(size, 50, scale);
    cursor.moveTo(centre);
    QCOMPARE(cursor.geometry(), expected);
}

void TestMaskBrush::cursorDrawsModeColours()
{
    // Below 24 there is no icon. From there the side is at least 14 and at most 28; in between, 60
    // * 0.35 = 21.
    QCOMPARE(BrushCursor::iconSide(23.9), 0);
    QCOMPARE(BrushCursor::iconSide(24.0), 14);
    QCOMPARE(BrushCursor::iconSide(60.0), 21);
    QCOMPARE(BrushCursor::iconSide(400.0), 28);
    QCOMPARE(BrushCursor::crossArm(10.0), 1.75);
    QCOMPARE(BrushCursor::crossArm(100.0), 4.0);

    // Draws a cursor into a transparent image and returns the number of painted pixels, then the
    // number of cyan ones among them.
    const auto cyanPixels = [](int mode, int size) {
        QWidget host;
        host.resize(300, 300);
        BrushCursor cursor(&host);
        cursor.setBrush(size, 50, 1.0);
        cursor.setMode(mode);
        cursor.moveTo(QPointF(150, 150));
        QImage image(cursor.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget background out of the image,
        // so a pixel with alpha above 0 was painted by the cursor itself.
        cursor.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int cyan = 0;
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                drawn += c.alpha() > 0;
                // The alpha limit leaves out the faint edge pixels of smoothed lines, whose colour
                // is unreliable.
                cyan += c.alpha() > 100 && c.red() < 60 && c.blue() > 180;
            }
        }
        return std::make_pair(drawn, cyan);
    };
    const auto paint = cyanPixels(BrushCursor::Paint, 80);
    const auto erase = cyanPixels(BrushCursor::Erase, 80);
    // Without this check a cursor that draws nothing would also pass the test for zero cyan
    // pixels.
    QVERIFY(paint.first > 0);
    QCOMPARE(paint.second, 0);
    QVERIFY(erase.second > 50); // circle and eraser icon
    QVERIFY(!BrushCursor::icon(BrushCursor::Erase, 24).toImage().isNull());
    // The paint icon is white strokes on transparency.
    const QImage brush = BrushCursor::icon(BrushCursor::Paint, 24).toImage();
    int white = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            white += brush.pixelColor(x, y).alpha() > 200 && brush.pixelColor(x, y).blue() > 200;
    QVERIFY(white > 20);
}

// The cursor widgets and icon pixmaps need the application object that this macro creates before
// the tests run.
QTEST_MAIN(TestMaskBrush)
#include "tst_maskbrush.moc"
