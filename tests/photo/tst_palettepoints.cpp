#include "photo/PalettePoints.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

// Where a palette's markers sit on a photo, and what a pick reads.

namespace {

const cv::Scalar Red(40, 40, 220); // BGR
const cv::Scalar Blue(200, 60, 30);
const cv::Scalar Green(60, 180, 60);

QColor qColor(const cv::Scalar &bgr)
{
    return QColor(int(bgr[2]), int(bgr[1]), int(bgr[0]));
}

// Left half red, right half blue.
cv::Mat halves(int width, int height)
{
    cv::Mat image(height, width, CV_8UC3, Red);
    image(cv::Rect(width / 2, 0, width - width / 2, height)).setTo(Blue);
    return image;
}

// A red frame around a blue square: the blue area's edge is where a careless search lands.
cv::Mat framed()
{
    cv::Mat image(60, 80, CV_8UC3, Red);
    image(cv::Rect(20, 15, 40, 30)).setTo(Blue);
    return image;
}

// A transparent left half that hides black, and a green right half.
cv::Mat cutOut()
{
    cv::Mat image(40, 60, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    image(cv::Rect(30, 0, 30, 40)).setTo(cv::Scalar(Green[0], Green[1], Green[2], 255));
    return image;
}

// How deep point lies inside its colour's area: the distance (in whole pixels, along rows,
// columns and diagonals) to the nearest pixel of another colour, a transparent one, or the
// image's edge.
int depthInColour(const cv::Mat &image, const QPoint &point)
{
    const QColor own = PalettePoints::pixelAt(image, point);
    const auto differs = [&](int x, int y) {
        return PalettePoints::pixelAt(image, QPoint(x, y)) != own;
    };
    // Square rings of growing size around the point, each only along its edge.
    for (int d = 1;; ++d) {
        for (int i = -d; i <= d; ++i) {
            if (differs(point.x() + i, point.y() - d) || differs(point.x() + i, point.y() + d)
                || differs(point.x() - d, point.y() + i) || differs(point.x() + d, point.y() + i))
                return d - 1;
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(cv::Mat)
using Present = QList<bool>;

class tst_PalettePoints : public QObject
{
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
    void sampleAt_data();
    void sampleAt();
};

void tst_PalettePoints::locate_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<QList<QColor>>("colors");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<Present>("present"); // which colours get a marker
    QTest::addColumn<int>("depth"); // how deep inside its colour's area each must sit

    QTest::newRow("two halves") << halves(60, 40) << QList<QColor> {qColor(Red), qColor(Blue)}
                                << QRect() << Present {true, true} << 3;
    QTest::newRow("a square in a frame") << framed() << QList<QColor> {qColor(Blue), qColor(Red)}
                                         << QRect() << Present {true, true} << 3;
    // The search runs on a reduced copy; the marker must still land deep in the full-size area.
    QTest::newRow("a large photo")
        << halves(2400, 1200) << QList<QColor> {qColor(Red), qColor(Blue)} << QRect()
        << Present {true, true} << 20;
    QTest::newRow("a colour the photo lacks")
        << halves(60, 40) << QList<QColor> {qColor(Red), qColor(Blue), qColor(Green)} << QRect()
        << Present {true, true, false} << 3;
    QTest::newRow("within a region") << halves(60, 40) << QList<QColor> {qColor(Red), qColor(Blue)}
                                     << QRect(34, 4, 20, 30) << Present {false, true} << 3;
    // Black lies under the transparent half only: it must not be picked there.
    QTest::newRow("transparent pixels") << cutOut() << QList<QColor> {Qt::black, qColor(Green)}
                                        << QRect() << Present {false, true} << 3;
    QTest::newRow("a region of transparency")
        << cutOut() << QList<QColor> {qColor(Green)} << QRect(0, 0, 20, 40) << Present {false} << 0;
}

void tst_PalettePoints::locate()
{
    QFETCH(cv::Mat, image);
    QFETCH(QList<QColor>, colors);
    QFETCH(QRect, region);
    QFETCH(Present, present);
    QFETCH(int, depth);

    const QList<QPoint> points = PalettePoints::locate(image, colors, region);
    QCOMPARE(points.size(), colors.size());
    for (int i = 0; i < points.size(); ++i) {
        const QPoint point = points.at(i);
        if (!present.at(i)) {
            QCOMPARE(point, QPoint(-1, -1));
            continue;
        }
        QCOMPARE(PalettePoints::pixelAt(image, point), colors.at(i));
        if (region.isValid())
            QVERIFY(region.contains(point));
        const int inside = depthInColour(image, point);
        QVERIFY2(inside >= depth,
                 qPrintable(QStringLiteral("colour %1 at (%2, %3), %4 deep")
                                .arg(i)
                                .arg(point.x())
                                .arg(point.y())
                                .arg(inside)));
    }
}

void tst_PalettePoints::sampleAt_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("expected");

    // Stripes one pixel wide: 0 and 90 alternate along x.
    cv::Mat stripes(9, 9, CV_8UC3);
    for (int x = 0; x < 9; ++x)
        stripes.col(x).setTo(cv::Scalar::all(x % 2 ? 90 : 0));
    QTest::newRow("3 x 3 mean") << stripes << QPoint(4, 4) << 3 << QColor(60, 60, 60);
    QTest::newRow("one pixel") << stripes << QPoint(4, 4) << 1 << QColor(0, 0, 0);
    QTest::newRow("cut at the corner") << stripes << QPoint(0, 0) << 3 << QColor(45, 45, 45);
    QTest::newRow("outside") << stripes << QPoint(9, 0) << 3 << QColor();

    cv::Mat cut = cutOut();
    QTest::newRow("transparency left out")
        << cut << QPoint(29, 10) << 3 << qColor(Green); // two of three columns are transparent
    QTest::newRow("only transparency") << cut << QPoint(10, 10) << 3 << QColor();
}

void tst_PalettePoints::sampleAt()
{
    QFETCH(cv::Mat, image);
    QFETCH(QPoint, point);
    QFETCH(int, size);
    QFETCH(QColor, expected);
    QCOMPARE(PalettePoints::sampleAt(image, point, size), expected);
}

QTEST_GUILESS_MAIN(tst_PalettePoints)
#include "tst_palettepoints.moc"
