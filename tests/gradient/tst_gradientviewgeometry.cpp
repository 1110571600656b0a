/*
 * Checks the arithmetic that places a picture in its label: fitting and zooming it, splitting it
 * between original and result, clamping the pan and mapping a label point back to an image pixel.
 * Some tests call the free functions alone and compare fixed numbers. Others hand whole images to
 * GradientComparison, set the original before composing, and read pixels of what comes back. Zoom
 * and pan go from zoomAt through viewport to mapToImage, and the cursor test follows that path
 * step by step. The tests share no state, so they can run in any order.
 */
#include "gradient/GradientComparison.h"
#include "gradient/GradientViewGeometry.h"

#include <QtTest>

using namespace GradientViewGeometry;

namespace {

// Every pixel a colour of its own: red = x, green = y.
QImage coordinateImage(int w, int h)
{
    // Channels hold 8 bits, so w and h must not exceed 256; beyond that a coordinate no longer
    // fits its colour. The callers here stay at 40 x 30 or below.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor(x, y, 0));
    return image;
}

// Smooth scaling and blending may shift a channel by rounding, hence the tolerance of 2 per
// channel. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Qt Test runs the private slots and calls a slot once for each row that its partner ending in
// _data adds. A renamed slot must take its partner along, or QFETCH finds no data.
class TestGradientViewGeometry : public QObject
{
    Q_OBJECT

private slots:
    void canvasSize_data();
    void canvasSize();
    void compareSplit_data();
    void compareSplit();
    void composedSplit_data();
    void composedSplit();
    void zoomLimits_data();
    void zoomLimits();
    void zoomKeepsThePointUnderTheCursor();
    void panIsClamped_data();
    void panIsClamped();
    void mapToImageInvertsTheDisplay_data();
    void mapToImageInvertsTheDisplay();
    void deepZoomBuildsOnlyTheVisiblePart();
};

// The expected size is the largest one with the image's proportions that fits the label,
// multiplied by the zoom. For 400 x 100 in 200 x 200 the scale is min(200 / 400, 200 / 100) = 0.5,
// which gives 200 x 50.
void TestGradientViewGeometry::canvasSize_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide image fits the width")
        << QSize(400, 100) << QSize(200, 200) << 1.0 << QSize(200, 50);
    QTest::newRow("tall image fits the height")
        << QSize(100, 400) << QSize(200, 200) << 1.0 << QSize(50, 200);
    QTest::newRow("zoom 2 doubles it")
        << QSize(400, 100) << QSize(200, 200) << 2.0 << QSize(400, 100);
    QTest::newRow("1 x 1 image fills the smaller side")
        << QSize(1, 1) << QSize(300, 200) << 1.0 << QSize(200, 200);
    // The scale is 100 / 3, so the height is 2 * 33.33 = 66.67 and must come out as 67; cutting
    // off would give 66.
    QTest::newRow("3 x 2 into 100 x 100 rounds half up")
        << QSize(3, 2) << QSize(100, 100) << 1.0 << QSize(100, 67);
    // An empty label must give an invalid QSize(), not a 0 x 0 one; the two compare as different.
    QTest::newRow("empty label") << QSize(10, 10) << QSize(0, 0) << 1.0 << QSize();
}

void TestGradientViewGeometry::canvasSize()
{
    QFETCH(QSize, image);
    QFETCH(QSize, label);
    QFETCH(double, zoom);
    QFETCH(QSize, expected);
    QCOMPARE(GradientViewGeometry::canvasSize(image, label, zoom), expected);
}

void TestGradientViewGeometry::compareSplit_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("line");
    QTest::newRow("0: result only, no line") << 0 << 200 << 0 << false;
    QTest::newRow("30 of 200") << 30 << 200 << 60 << true;
    QTest::newRow("50 of 201 truncates") << 50 << 201 << 100 << true;
    QTest::newRow("100: original only, no line") << 100 << 200 << 200 << false;
}

void TestGradientViewGeometry::compareSplit()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(bool, line);
    QCOMPARE(compareSplitX(value, width), x);
    // The line test receives the split column, not the percentage, so both functions must be given
    // the same width.
    QCOMPARE(showsCompareLine(compareSplitX(value, width), width), line);
}

void TestGradientViewGeometry::composedSplit_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("redUntil"); // columns [0, redUntil) show the original
    QTest::addColumn<int>("blueFrom"); // columns [blueFrom, 200) show the result
    QTest::newRow("0 shows only the result") << 0 << 0 << 0;
    QTest::newRow("100 shows only the original") << 100 << 200 << 200;
    // The split falls on column 200 * 30 / 100 = 60. Columns 59 and 60 belong to the line and are
    // left out of both ranges.
    QTest::newRow("30: line at 30 % of the width") << 30 << 59 << 61;
}

void TestGradientViewGeometry::composedSplit()
{
    QFETCH(int, value);
    QFETCH(int, redUntil);
    QFETCH(int, blueFrom);
    // 400 x 200 fitted into the 200 x 150 label gives 200 x 100, so the shown image is smaller
    // than the label and holds no letterbox bars. The result has the same 2:1 proportions and has
    // to be scaled up to line up with it.
    QImage original(400, 200, QImage::Format_RGB888);
    original.fill(Qt::red);
    QImage result(100, 50, QImage::Format_RGB888); // a preview is smaller than the original
    result.fill(Qt::blue);
    GradientComparison comparison;
    comparison.setOriginal(original);
    QPointF pan;
    const QImage shown = comparison.compose(result, QImage(), QSize(200, 150), 1.0, &pan, value,
                                            Qt::SmoothTransformation);
    QCOMPARE(shown.size(), QSize(200, 100));
    for (int x = 0; x < 200; ++x) {
        const QColor c = shown.pixelColor(x, 50);
        // Red and blue both have no green, while white at alpha 200 adds about 200 of it. A green
        // value above 150 can therefore only come from the line.
        if (x < redUntil)
            QVERIFY2(near(c, Qt::red), qPrintable(QStringLiteral("x=%1 %2").arg(x).arg(c.name())));
        else if (x >= blueFrom)
            QVERIFY2(near(c, Qt::blue), qPrintable(QStringLiteral("x=%1 %2").arg(x).arg(c.name())));
        else // the white line, alpha 200, over the two halves
            QVERIFY2(c.green() > 150, qPrintable(QStringLiteral("x=%1 %2").arg(x).arg(c.name())));
    }
}

void TestGradientViewGeometry::zoomLimits_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("expectedZoom");
    QTest::addColumn<bool>("panReset");
    QTest::newRow("below 1 is refused") << 1.0 << -120 << 1.0 << true;
    QTest::newRow("one notch up") << 1.0 << 120 << 1.15 << false;
    QTest::newRow("two notches up") << 1.0 << 240 << 1.15 * 1.15 << false;
    QTest::newRow("down to 1 resets the pan") << 1.15 << -120 << 1.0 << true;
    // Ten notches from 250 would reach 250 * 1.15^10, about 1011, so the cap has to take effect.
    QTest::newRow("capped far out") << 250.0 << 1200 << MaxZoom << false;
}

void TestGradientViewGeometry::zoomLimits()
{
    QFETCH(double, zoom);
    QFETCH(int, delta);
    QFETCH(double, expectedZoom);
    QFETCH(bool, panReset);
    // The starting pan is not zero, which shows that a return to zoom 1 really clears it. The
    // cursor lies away from the label centre (100, 50), so zooming in has to move the pan.
    const ZoomChange change
        = zoomAt(zoom, QPointF(12, -7), delta, QPointF(30, 40), QSize(200, 100));
    // The factors are products of 1.15, and rounding may differ in the last bits, so an exact
    // comparison would be too strict.
    QVERIFY(qFuzzyCompare(change.zoom, expectedZoom));
    if (panReset)
        QCOMPARE(change.pan, QPointF());
    else
        QVERIFY(change.pan != QPointF());
}

// Zooms in three times at different cursors, each time starting from the zoom and pan the previous
// step left. An error in the pan would thus carry over into later steps.
void TestGradientViewGeometry::zoomKeepsThePointUnderTheCursor()
{
    const QSize image(3000, 2000);
    const QSize label(600, 400);
    double zoom = 1.0;
    QPointF pan;
    const QList<QPointF> cursors = {QPointF(150, 120), QPointF(420, 300), QPointF(300, 200)};
    for (const QPointF &cursor : cursors) {
        const QPointF before = mapToImage(cursor, label, image, zoom, pan);
        // A delta of 360 is three notches, a factor of 1.15^3 or about 1.52.
        const ZoomChange change = zoomAt(zoom, pan, 360, cursor, label);
        zoom = change.zoom;
        // zoomAt alone does not give the final pan: viewport limits it to the new canvas first,
        // and the next step must start from that limited value.
        pan = viewport(GradientViewGeometry::canvasSize(image, label, zoom), label, zoom,
                       change.pan)
                  .pan;
        const QPointF after = mapToImage(cursor, label, image, zoom, pan);
        // The bound is in image pixels. At zoom 1 a label pixel spans 3000 / 600 = 5 of them,
        // after the first step about 3.3, so 2 is less than one pixel on screen there.
        QVERIFY2(std::abs(after.x() - before.x()) < 2.0 && std::abs(after.y() - before.y()) < 2.0,
                 qPrintable(QStringLiteral("(%1,%2) -> (%3,%4)")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    }
}

// A positive pan moves the picture right and down, so the source rectangle moves left and up. With
// a 400 wide canvas and a 200 wide label, source x is (400 - 200) / 2 - pan, which limits the pan
// to the range -100 to 100.
void TestGradientViewGeometry::panIsClamped_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QPointF>("clampedPan");
    // Label 200 x 100 throughout, zoom 2.
    QTest::newRow("centred") << QSize(400, 200) << QPointF(0, 0) << QRect(100, 50, 200, 100)
                             << QPointF(0, 0);
    QTest::newRow("far right stops at the left edge")
        << QSize(400, 200) << QPointF(1000, 1000) << QRect(0, 0, 200, 100) << QPointF(100, 50);
    QTest::newRow("far left stops at the right edge")
        << QSize(400, 200) << QPointF(-1000, -1000) << QRect(200, 100, 200, 100)
        << QPointF(-100, -50);
    // The 150 wide canvas fits inside the label, so its horizontal pan drops to 0 and the full
    // width is shown. Vertically 100 rows are spare, and the source starts at 50 - 20 = 30.
    QTest::newRow("narrow canvas axis stays centred")
        << QSize(150, 200) << QPointF(40, 20) << QRect(0, 30, 150, 100) << QPointF(0, 20);
}

void TestGradientViewGeometry::panIsClamped()
{
    QFETCH(QSize, canvas);
    QFETCH(QPointF, pan);
    QFETCH(QRect, source);
    QFETCH(QPointF, clampedPan);
    const Viewport v = viewport(canvas, QSize(200, 100), 2.0, pan);
    QCOMPARE(v.source, source);
    QCOMPARE(v.pan, clampedPan);
}

void TestGradientViewGeometry::mapToImageInvertsTheDisplay_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("pan");
    QTest::newRow("fitted, letterboxed") << QSize(40, 30) << QSize(230, 150) << 1.0 << QPointF();
    QTest::newRow("fitted, odd scale") << QSize(37, 23) << QSize(200, 151) << 1.0 << QPointF();
    QTest::newRow("zoomed and panned")
        << QSize(40, 30) << QSize(200, 150) << 3.0 << QPointF(57, -31);
    QTest::newRow("zoomed, pan beyond the edge")
        << QSize(40, 30) << QSize(200, 150) << 2.5 << QPointF(-900, 900);
}

void TestGradientViewGeometry::mapToImageInvertsTheDisplay()
{
    QFETCH(QSize, image);
    QFETCH(QSize, label);
    QFETCH(double, zoom);
    QFETCH(QPointF, pan);
    // Show a picture whose pixels name their own coordinates, with nearest-pixel scaling, and
    // read back what is on screen under each label point.
    GradientComparison comparison;
    comparison.setOriginal(coordinateImage(image.width(), image.height()));
    QPointF shownPan = pan;
    // A value of 100 shows the original alone, so no line covers the coordinates and the result
    // may be a null image.
    const QImage shown = comparison.compose(QImage(), QImage(), label, zoom, &shownPan, 100,
                                            Qt::FastTransformation);
    const Viewport v
        = viewport(GradientViewGeometry::canvasSize(image, label, zoom), label, zoom, pan);
    int checked = 0;
    // Positions are in label space, while the shown image starts at the target corner. Fitted into
    // 230 x 150, a 40 x 30 image becomes 200 x 150 and starts at x = 15. The outermost pixel ring
    // is skipped.
    for (int y = v.target.y() + 1; y < v.target.y() + shown.height() - 1; y += 7) {
        for (int x = v.target.x() + 1; x < v.target.x() + shown.width() - 1; x += 5) {
            const QColor onScreen = shown.pixelColor(x - v.target.x(), y - v.target.y());
            // The half added to x and y aims at the centre of the label pixel. One image pixel of
            // difference is accepted below, because scaling and mapping may round differently at a
            // pixel border.
            const QPointF p = mapToImage(QPointF(x + 0.5, y + 0.5), label, image, zoom, shownPan);
            QVERIFY2(std::abs(int(p.x()) - onScreen.red()) <= 1
                         && std::abs(int(p.y()) - onScreen.green()) <= 1,
                     qPrintable(QStringLiteral("label (%1,%2): screen (%3,%4), mapped (%5,%6)")
                                    .arg(x)
                                    .arg(y)
                                    .arg(onScreen.red())
                                    .arg(onScreen.green())
                                    .arg(p.x())
                                    .arg(p.y())));
            ++checked;
        }
    }
    // Without this count an empty shown image would skip the loops and let the test pass with
    // nothing compared.
    QVERIFY(checked > 100);
    // Outside the picture the point is clamped onto its border.
    const QPointF corner = mapToImage(QPointF(-100000, 100000), label, image, zoom, shownPan);
    QCOMPARE(corner.x(), 0.0);
    QCOMPARE(corner.y(), double(image.height() - 1));
}

void TestGradientViewGeometry::deepZoomBuildsOnlyTheVisiblePart()
{
    QImage original(6000, 4000, QImage::Format_RGB888);
    original.fill(Qt::darkGreen);
    GradientComparison comparison;
    comparison.setOriginal(original);
    QPointF pan(123, 45);
    QImage result(6000, 4000, QImage::Format_RGB888);
    result.fill(Qt::magenta);
    const QImage resultProxy = GradientComparison::makeProxy(result);
    // The longer side is brought down to 2560, and the other follows: 4000 * 2560 / 6000 =
    // 1706.67, rounded to 1707.
    QCOMPARE(resultProxy.size(), QSize(2560, 1707));
    // Unzoomed, both sides come from the display copies and still show the right pixels.
    QPointF none;
    const QImage fitted = comparison.compose(result, resultProxy, QSize(900, 600), 1.0, &none, 50,
                                             Qt::SmoothTransformation);
    QCOMPARE(fitted.size(), QSize(900, 600));
    QVERIFY(near(fitted.pixelColor(100, 300), Qt::darkGreen));
    QVERIFY(near(fitted.pixelColor(800, 300), Qt::magenta));
    // The original also serves as the result here, so the sampled pixel is green on either side of
    // the split. The returned image must have the label's size, however large the zoomed canvas
    // would be.
    const QImage shown = comparison.compose(original, QImage(), QSize(900, 600), MaxZoom, &pan, 50,
                                            Qt::SmoothTransformation);
    QCOMPARE(shown.size(), QSize(900, 600));
    QVERIFY(near(shown.pixelColor(10, 10), Qt::darkGreen));
}

// The moc include below has to stay, because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestGradientViewGeometry)
#include "tst_gradientviewgeometry.moc"
