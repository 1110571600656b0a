/*
 * Checks the eyedropper in layers: the placement and painting of the magnifier, the reading of
 * screen pixels, the overlay's life under EyedropperTool, and the way back from simulated to true
 * colours. Most tests run on the test platform with windows of one flat colour at known positions,
 * so each expected pixel can be worked out. A pick with a real pointer needs an X display:
 * realScreenPick starts a private server and runs realScreenPickOnDisplay there in a child
 * process. The simulation is shared by the whole program, so tests that switch it on set it back
 * to normal at their end.
 */
#include "core/ColorScience.h"
#include "core/VisionSimulation.h"
#include "tools/ColorPicker.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/EyedropperOverlay.h"
#include "tools/EyedropperTool.h"
#include "tools/HueBar.h"
#include "tools/PickerEyedropperButton.h"
#include "tools/SVArea.h"

#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {

// A plain top-level window of one colour at a fixed desktop position.
class SolidWindow : public QWidget
{
public:
    // Frameless, so the geometry is exactly the painted area and a desktop point can be matched to
    // a pixel of the window.
    SolidWindow(const QColor &color, const QRect &geometry)
        : QWidget(nullptr, Qt::FramelessWindowHint)
        , m_color(color)
    {
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

// A window of this program: it paints its colour as the window's colour-vision simulation
// shows it.
class SimulatedWindow : public SolidWindow
{
public:
    using SolidWindow::SolidWindow;

protected:
    // Asks the simulation at each paint and stores nothing, so rendering the window while the
    // simulation is suspended gives the true colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), VisionSimulation::instance().apply(color()));
    }
};

// The size is in logical pixels: 20 x 40 at a ratio of 2 makes an image of 40 x 80 pixels.
QImage filled(const QSize &size, const QColor &color, qreal ratio = 1.0)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.fill(color);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Red grows with the column and green with the row, so a shifted or transposed zoom shows up:
// pixel (3, 2) is (70, 50, 99). Sizes above 13 would push a channel past 255.
QImage zoomImage(int size, const QColor &centre)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j)
            image.setPixelColor(j, i, QColor(10 + 20 * j, 10 + 20 * i, 99));
    }
    // Pixel (5, 5) is the centre of an 11 x 11 zoom; a size of 5 or less has no such pixel and
    // ignores the centre colour.
    if (size > 5)
        image.setPixelColor(5, 5, centre);
    return image;
}

} // namespace

class TestEyedropper : public QObject
{
    Q_OBJECT

private slots:
    void magnifierPlacement_data();
    void magnifierPlacement();
    void magnifierPainting_data();
    void magnifierPainting();
    void samplingWithoutScreen();
    void samplingReadsTheScreen();
    void zoomAtScreenCorner();
    void overlayEnds_data();
    void overlayEnds();
    void overlayFollowsPointer();
    void restartReplacesOverlay();
    void toolDestroysOpenOverlay();
    void trueColorOfOwnWindows_data();
    void trueColorOfOwnWindows();
    void ownWindowsGrabbedTrue();
    void realScreenPick();
    void realScreenPickOnDisplay();
};

void TestEyedropper::magnifierPlacement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("overlay");
    QTest::addColumn<QPoint>("expected");

    const QSize desktop(1920, 1080);
    // The box is 154 wide and 182 high, the strip of 28 included, and sits 20 away from the
    // pointer on both axes.
    QTest::newRow("top-left corner") << QPoint(0, 0) << desktop << QPoint(20, 20);
    QTest::newRow("middle") << QPoint(500, 400) << desktop << QPoint(520, 420);
    // 1746 + 20 + 154 = 1920 just fits. One pixel further the box goes to the other side, at 1747
    // - 20 - 154 = 1573.
    QTest::newRow("last column keeping right side")
        << QPoint(1746, 400) << desktop << QPoint(1766, 420);
    QTest::newRow("first column flipping left")
        << QPoint(1747, 400) << desktop << QPoint(1573, 420);
    // The same rule downwards: 878 + 20 + 182 = 1080 fits, and 879 flips to 879 - 20 - 182 = 677.
    QTest::newRow("last row keeping bottom side")
        << QPoint(400, 878) << desktop << QPoint(420, 898);
    QTest::newRow("first row flipping up") << QPoint(400, 879) << desktop << QPoint(420, 677);
    QTest::newRow("bottom-right corner") << QPoint(1919, 1079) << desktop << QPoint(1745, 877);
    // Neither side has room: flipping gives -74 and -52, and both are raised to 0.
    QTest::newRow("flipped but clamped at zero")
        << QPoint(100, 150) << QSize(200, 250) << QPoint(0, 0);
}

void TestEyedropper::magnifierPlacement()
{
    QFETCH(QPoint, pointer);
    QFETCH(QSize, overlay);
    QFETCH(QPoint, expected);
    QCOMPARE(Eyedropper::magnifierTopLeft(pointer, overlay), expected);
}

void TestEyedropper::magnifierPainting_data()
{
    QTest::addColumn<QImage>("zoom");
    QTest::addColumn<QColor>("sampled");

    QTest::newRow("full zoom") << zoomImage(11, QColor(250, 200, 5)) << QColor(250, 200, 5);
    QTest::newRow("no screen, empty zoom") << QImage() << QColor(Qt::black);
    // Only cells 0 to 3 have a pixel behind them in each direction, so the centre cell is black,
    // like the sampled colour.
    QTest::newRow("zoom smaller than 11 x 11") << zoomImage(4, Qt::red) << QColor(Qt::black);
}

void TestEyedropper::magnifierPainting()
{
    QFETCH(QImage, zoom);
    QFETCH(QColor, sampled);

    QImage canvas(300, 300, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    const QPoint a(30, 40);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        // The empty row hands over a null pixmap, which is also what grabZoom() returns without a
        // screen.
        Eyedropper::paintMagnifier(painter, a, zoom.isNull() ? QPixmap() : QPixmap::fromImage(zoom),
                                   sampled);
    }

    // Cell (j, i) shows zoom pixel (j, i); where the zoom has no pixel the cell is black.
    for (int i = 0; i < Eyedropper::ZoomPixels; ++i) {
        for (int j = 0; j < Eyedropper::ZoomPixels; ++j) {
            const QColor expected = (j < zoom.width() && i < zoom.height()) ? zoom.pixelColor(j, i)
                                                                            : QColor(Qt::black);
            // Cells are 14 pixels wide and high, so adding 7 reads the middle, clear of anything
            // drawn along the edges.
            const QColor cell = canvas.pixelColor(a.x() + 14 * j + 7, a.y() + 14 * i + 7);
            QVERIFY2(cell == expected,
                     qPrintable(QStringLiteral("cell %1,%2 is %3").arg(j).arg(i).arg(cell.name())));
        }
    }
    // The swatch in the strip below shows the sampled colour, the same one as the centre cell.
    QCOMPARE(canvas.pixelColor(a.x() + 14, a.y() + 154 + 14), sampled);
    // The centre cell starts at 5 * 14 = 70, and its middle is at 77. The smaller zooms have no
    // pixel there.
    if (zoom.width() == 11)
        QCOMPARE(canvas.pixelColor(a.x() + 77, a.y() + 77), sampled);
    // White frame around zoom and strip.
    QCOMPARE(canvas.pixelColor(a.x() - 1, a.y() + 100), QColor(Qt::white));
    // 154 + 28 is the first row below the strip and -1 the first column left of the box, so the
    // frame lies outside the 154 x 182 area.
    QCOMPARE(canvas.pixelColor(a.x() + 100, a.y() + 154 + 28), QColor(Qt::white));
}

void TestEyedropper::samplingWithoutScreen()
{
    QCOMPARE(Eyedropper::grabPixel(nullptr, QPoint(10, 10)), QColor(Qt::black));
    QVERIFY(Eyedropper::grabZoom(nullptr, QPoint(10, 10)).isNull());
    // Far off every screen: there is no pixel to read.
    QCOMPARE(Eyedropper::sampleScreenColor(QPoint(-50000, -50000)), QColor(Qt::black));
    // Hex digits are upper case and padded to two: 10 becomes 0A and 200 becomes C8.
    QCOMPARE(Eyedropper::colorInfoText(QColor(10, 11, 200)),
             QStringLiteral("#0A0BC8  RGB(10,11,200)"));
}

void TestEyedropper::samplingReadsTheScreen()
{
    const QColor colour(40, 160, 90);
    SolidWindow window(colour, QRect(100, 100, 120, 80));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(Eyedropper::sampleScreenColor(QPoint(150, 130)), colour);
    // The zoom covers x 145 to 155 and y 125 to 135, wholly inside the window, so even its corner
    // pixels must have the colour.
    const QImage zoom
        = Eyedropper::grabZoom(Eyedropper::screenForPoint(QPoint(150, 130)), QPoint(150, 130))
              .toImage();
    QCOMPARE(zoom.size(), QSize(11, 11));
    QCOMPARE(zoom.pixelColor(0, 0), colour);
    QCOMPARE(zoom.pixelColor(10, 10), colour);
}

void TestEyedropper::zoomAtScreenCorner()
{
    const QColor colour(200, 30, 60);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QPoint corner = screen->geometry().topLeft();
    SolidWindow window(colour, QRect(corner, QSize(60, 60)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The pointer's pixel stays in the centre; the part beyond the screen is black.
    const QImage zoom = Eyedropper::grabZoom(screen, corner).toImage();
    QCOMPARE(zoom.size(), QSize(11, 11));
    QCOMPARE(zoom.pixelColor(5, 5), colour);
    QCOMPARE(zoom.pixelColor(10, 10), colour);
    // One pixel left of the screen's edge; (5, 4) is one above it. Together with (5, 5) they show
    // that the zoom is padded, not shifted back into the screen.
    QCOMPARE(zoom.pixelColor(4, 5), QColor(Qt::black));
    QCOMPARE(zoom.pixelColor(5, 4), QColor(Qt::black));
    QCOMPARE(zoom.pixelColor(0, 0), QColor(Qt::black));
}

void TestEyedropper::overlayEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("cancelled");

    QTest::newRow("left click picks") << "left" << 1 << 0;
    QTest::newRow("escape cancels") << "escape" << 0 << 1;
    QTest::newRow("right press and release cancels") << "right" << 0 << 1;
    // A release counts only if its press reached the overlay as well.
    QTest::newRow("right release without press") << "right release" << 0 << 0;
    QTest::newRow("other key ignored") << "key A" << 0 << 0;
}

void TestEyedropper::overlayEnds()
{
    QFETCH(QString, action);
    QFETCH(int, picked);
    QFETCH(int, cancelled);

    EyedropperTool tool;
    QSignalSpy pickedSpy(&tool, &EyedropperTool::colorPicked);
    QSignalSpy cancelledSpy(&tool, &EyedropperTool::cancelled);
    tool.startPicking();
    // The overlay is destroyed during the test, and a QPointer turns null then where a plain
    // pointer would dangle.
    QPointer<EyedropperOverlay> overlay = tool.overlay();
    QVERIFY(overlay);
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QCOMPARE(overlay->geometry(), EyedropperOverlay::virtualDesktopGeometry());

    // QTest takes positions in widget coordinates, and the overlay's origin is that of the virtual
    // desktop, which need not be (0, 0).
    const QPoint target = overlay->mapFromGlobal(QPoint(180, 160));
    if (action == QLatin1String("left")) {
        QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, target);
    } else if (action == QLatin1String("escape")) {
        QTest::keyClick(overlay, Qt::Key_Escape);
    } else if (action == QLatin1String("right")) {
        QTest::mousePress(overlay, Qt::RightButton, Qt::NoModifier, target);
        QCOMPARE(cancelledSpy.count(), 0); // the press alone does not end picking
        QTest::mouseRelease(overlay, Qt::RightButton, Qt::NoModifier, target);
    } else if (action == QLatin1String("right release")) {
        QTest::mouseRelease(overlay, Qt::RightButton, Qt::NoModifier, target);
    } else {
        QTest::keyClick(overlay, Qt::Key_A);
    }

    // Counted without waiting, so the signals have to be sent while the input event is handled.
    QCOMPARE(pickedSpy.count(), picked);
    QCOMPARE(cancelledSpy.count(), cancelled);
    if (picked) {
        // What the screen grab returns under the test platform is its own business; the
        // colour itself is checked on a real X screen in realScreenPick.
        const QColor pickedColour = pickedSpy.at(0).at(0).value<QColor>();
        QVERIFY(pickedColour.isValid());
        QCOMPARE(pickedColour.alpha(), 255);
    }
    if (picked || cancelled) {
        // The tool lets go of the overlay and hides it at once, but the object goes only on a
        // later turn of the event loop: it is still handling the event that ended the picking.
        QVERIFY(!tool.overlay());
        QVERIFY(overlay->isHidden());
        QTRY_VERIFY(overlay.isNull());
    } else {
        // Input that ends nothing leaves the same overlay open.
        QCOMPARE(tool.overlay(), overlay.data());
        QVERIFY(overlay->isVisible());
    }
}

void TestEyedropper::overlayFollowsPointer()
{
    EyedropperTool tool;
    tool.startPicking();
    EyedropperOverlay *overlay = tool.overlay();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));

    // The second point is 30 pixels from the right edge, less than the 174 the box needs, so the
    // box flips to the left there.
    for (const QPoint global : {QPoint(350, 250), QPoint(overlay->width() - 30, 40)}) {
        const QPoint local = overlay->mapFromGlobal(global);
        // Built by hand to carry the exact global position, which the overlay must report back;
        // the real cursor stays where it is.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
        QCOMPARE(overlay->pointerPosition(), global);
        const QImage zoom = overlay->zoom().toImage();
        QCOMPARE(zoom.size(), QSize(11, 11));

        // The box sits where the placement rule puts it; its centre cell shows the zoom's
        // centre pixel and the strip's swatch the sampled colour.
        const QImage shown = overlay->grab().toImage();
        const QPoint box = Eyedropper::magnifierTopLeft(local, overlay->size());
        // The offsets are those of magnifierPainting(), here counted from the box's place in the
        // overlay.
        QCOMPARE(shown.pixelColor(box + QPoint(14, 154 + 14)).rgb(), overlay->currentColor().rgb());
        QCOMPARE(shown.pixelColor(box + QPoint(77, 77)).rgb(), zoom.pixel(5, 5));
        QCOMPARE(shown.pixelColor(box + QPoint(-1, 100)), QColor(Qt::white));
    }
}

void TestEyedropper::restartReplacesOverlay()
{
    EyedropperTool tool;
    QSignalSpy cancelledSpy(&tool, &EyedropperTool::cancelled);
    tool.startPicking();
    QPointer<EyedropperOverlay> first = tool.overlay();
    QVERIFY(first);
    tool.startPicking();
    // Checked with no event loop in between: a restart destroys the old overlay immediately,
    // unlike a pick or a cancel.
    QVERIFY(first.isNull());
    QVERIFY(tool.overlay());
    QVERIFY(tool.overlay()->isVisible());
    // Starting over is not a cancel, so listeners hear nothing.
    QCOMPARE(cancelledSpy.count(), 0);

    // topLevelWidgets() lists hidden windows as well, so an old overlay that was merely hidden
    // would be counted.
    int overlays = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        overlays += qobject_cast<EyedropperOverlay *>(widget) != nullptr;
    QCOMPARE(overlays, 1);
}

void TestEyedropper::toolDestroysOpenOverlay()
{
    QPointer<EyedropperOverlay> overlay;
    {
        // The tool goes out of scope while picking is still on, and must take its overlay along.
        EyedropperTool tool;
        tool.startPicking();
        overlay = tool.overlay();
        QVERIFY(overlay);
    }
    QVERIFY(overlay.isNull());
}

void TestEyedropper::trueColorOfOwnWindows_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("screen");
    QTest::addColumn<QColor>("expected");

    // Window A at (100, 100) 50 x 40 shows #204060 for its true #C03020; window B, drawn at
    // twice the pixel density, at (300, 100) shows #506070 for #A0B0C0.
    const QColor shownA(0x20, 0x40, 0x60), trueA(0xc0, 0x30, 0x20);
    const QColor shownB(0x50, 0x60, 0x70), trueB(0xa0, 0xb0, 0xc0);
    QTest::newRow("inside a window showing it") << QPoint(120, 120) << shownA << trueA;
    // 50 x 40 pixels from (100, 100) end at (149, 139); x = 150 is already outside.
    QTest::newRow("its last pixel") << QPoint(149, 139) << shownA << trueA;
    // The screen does not show what the window would, so something else is on top and the screen's
    // colour stands.
    QTest::newRow("something covers the window")
        << QPoint(120, 120) << QColor(1, 2, 3) << QColor(1, 2, 3);
    // The colour matches the window's but the point does not lie in it, so a match of colour alone
    // changes nothing.
    QTest::newRow("just outside") << QPoint(150, 120) << shownA << shownA;
    QTest::newRow("another program") << QPoint(700, 500) << QColor(9, 9, 9) << QColor(9, 9, 9);
    // The point is (19, 39) within the window, which is pixel (38, 78) of the dense 40 x 80 image.
    QTest::newRow("second window, dense pixels") << QPoint(319, 139) << shownB << trueB;
}

void TestEyedropper::trueColorOfOwnWindows()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, screen);
    QFETCH(QColor, expected);
    // Each entry holds the window's desktop rectangle, its image as shown and its image in true
    // colours.
    const QList<Eyedropper::WindowShot> windows = {
        {QRect(100, 100, 50, 40), filled({50, 40}, QColor(0x20, 0x40, 0x60)),
         filled({50, 40}, QColor(0xc0, 0x30, 0x20))},
        {QRect(300, 100, 20, 40), filled({20, 40}, QColor(0x50, 0x60, 0x70), 2.0),
         filled({20, 40}, QColor(0xa0, 0xb0, 0xc0), 2.0)},
    };
    QCOMPARE(Eyedropper::trueColorAt(windows, point, screen), expected);
}

// Each of this program's windows as shown and as it is, rendered off screen while the screen
// keeps the simulation.
void TestEyedropper::ownWindowsGrabbedTrue()
{
    const QColor truth(200, 40, 40);
    const QColor other(30, 160, 90);
    SimulatedWindow ours(truth, QRect(100, 100, 120, 80));
    SolidWindow unsimulated(other, QRect(300, 100, 120, 80));
    ours.show();
    unsimulated.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ours));
    QVERIFY(QTest::qWaitForWindowExposed(&unsimulated));
    QVERIFY(Eyedropper::grabOwnWindows(nullptr).isEmpty()); // nothing simulated

    VisionSimulation::instance().set(Vision::Deutan, 1.0);
    const QColor seen = ColorScience::simulate(truth, Vision::Deutan, 1.0);
    // Created after the simulation was set, so it counts only what the grab itself causes.
    QSignalSpy changed(&VisionSimulation::instance(), &VisionSimulation::changed);
    const QList<Eyedropper::WindowShot> shots = Eyedropper::grabOwnWindows(&unsimulated);
    // Suspended and back on, announced both times, so that styled widgets follow.
    QCOMPARE(changed.count(), 2);
    QVERIFY(VisionSimulation::instance().isActive());
    // The window paints simulated again, so the grab left no trace on it.
    QCOMPARE(ours.grab().toImage().pixelColor(10, 10).rgb(), seen.rgb());

    const auto shot = std::find_if(shots.cbegin(), shots.cend(), [](const auto &s) {
        return s.geometry == QRect(100, 100, 120, 80);
    });
    // Has to hold before the iterator is used below.
    QVERIFY(shot != shots.cend());
    // The window passed to grabOwnWindows() must not be among the shots.
    QVERIFY(std::none_of(shots.cbegin(), shots.cend(),
                         [](const auto &s) { return s.geometry == QRect(300, 100, 120, 80); }));
    QCOMPARE(shot->shown.pixelColor(60, 40).rgb(), seen.rgb());
    QCOMPARE(shot->truth.pixelColor(60, 40).rgb(), truth.rgb());
    // (160, 140) on the desktop is (60, 40) in the window, the pixel compared just above.
    QCOMPARE(Eyedropper::trueColorAt(shots, QPoint(160, 140), seen).rgb(), truth.rgb());
    VisionSimulation::instance().set(Vision::Normal);
}

namespace {

// True only if the program started and ended with code 0. The call blocks without running this
// program's event loop, so callers must wait before they look for the effect of the input.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Button 1 is the left one and 3 the right. A failed move stops here, so nothing is clicked at a
// wrong place.
bool clickAt(const QPoint &global, int button)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                    QString::number(global.y())})
        && xdotool({QStringLiteral("click"), QString::number(button)});
}

} // namespace

// The test platform has no real screen, so this starts a private X server and runs
// realScreenPickOnDisplay in a second copy of this program on it.
void TestEyedropper::realScreenPick()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("already on a display; see realScreenPickOnDisplay");
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs Xvfb and xdotool");

    QProcess server;
    // -displayfd picks a free display and reports its number once it accepts clients.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QVERIFY2(server.waitForStarted(10000), "Xvfb did not start");
    QByteArray number;
    // The number may arrive in pieces, and the newline marks its end. If nothing comes in time the
    // loop stops and the check below fails.
    while (!number.contains('\n') && server.waitForReadyRead(20000))
        number += server.readAllStandardOutput();
    QVERIFY2(number.contains('\n'), "Xvfb reported no display");
    // A reply of "99" and a newline becomes ":99".
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcess child;
    // Starts from the full environment, so the child still finds xdotool and its libraries; only
    // the platform and the display are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A test name as argument makes Qt Test run just that function. It takes a new process because
    // the platform is fixed once the application object exists.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("realScreenPickOnDisplay")});
    const bool finished = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    if (!finished)
        child.kill();
    // The server is stopped before the results are checked, since a failing QVERIFY2 returns from
    // the function at once.
    server.terminate();
    server.waitForFinished(10000);

    QVERIFY2(finished, output.constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // A skipped test also exits with code 0, so the PASS line is needed to know that the pick
    // really ran.
    QVERIFY2(output.contains("PASS   : TestEyedropper::realScreenPickOnDisplay()"),
             output.constData());
}

void TestEyedropper::realScreenPickOnDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display; realScreenPick provides one");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");

    const QColor target(18, 200, 120);
    // Covers x 200 to 499 and y 150 to 349, around the point (350, 250) picked below; the picker
    // at x = 600 stays clear of it.
    SolidWindow solid(target, QRect(200, 150, 300, 200));
    solid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&solid));

    ColorPicker picker;
    picker.setColor(QColor(90, 20, 160));
    picker.move(600, 60);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    EyedropperTool *tool = picker.eyedropperTool();
    // Connected after setColor(), so the starting colour is not counted as a change.
    QSignalSpy changed(&picker, &ColorPicker::colorChanged);
    QSignalSpy cancelled(tool, &EyedropperTool::cancelled);

    // Opens the overlay the way a user does, with a real click on the picker's button. Gives null
    // if the click fails or no overlay is up within ten seconds, so each caller checks the result
    // first.
    const auto openOverlay = [&]() -> EyedropperOverlay * {
        QPushButton *button = picker.eyedropperButton();
        if (!clickAt(button->mapToGlobal(button->rect().center()), 1))
            return nullptr;
        if (!QTest::qWaitFor([&] { return tool->overlay() != nullptr; }, 10000))
            return nullptr;
        EyedropperOverlay *overlay = tool->overlay();
        return QTest::qWaitForWindowExposed(overlay) ? overlay : nullptr;
    };

    // Pick: move over the coloured window, the magnifier follows, a left click picks.
    EyedropperOverlay *overlay = openOverlay();
    QVERIFY(overlay);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("350"), QStringLiteral("250")}));
    // The move reaches the overlay as an X event, so it has to be waited for; the colour and zoom
    // belong to that same move.
    QTRY_COMPARE(overlay->pointerPosition(), QPoint(350, 250));
    QCOMPARE(overlay->currentColor(), target);
    QCOMPARE(overlay->zoom().toImage().pixelColor(5, 5), target);
    const QString shot = qEnvironmentVariable("TINZEL_EYEDROPPER_SHOT");
    if (!shot.isEmpty()) {
        // The swatch as it stands on the real screen: pointer plus 20 for the gap, then 14 across
        // and 154 + 14 down, at (384, 438). Waiting for it keeps the picture from being saved
        // before the box is painted.
        QTRY_COMPARE(QGuiApplication::primaryScreen()
                         ->grabWindow(0, 350 + 20 + 14, 250 + 20 + 154 + 14, 1, 1)
                         .toImage()
                         .pixelColor(0, 0),
                     target);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
    }
    // No move first: the pointer still rests on the target.
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>().rgb(), target.rgb());
    QTRY_VERIFY(!tool->overlay());

    // The picked colour reached every control.
    QCOMPARE(picker.color().rgb(), target.rgb());
    QCOMPARE(picker.hexEdit()->text(), QStringLiteral("#12C878"));
    QCOMPARE(picker.redSpin()->value(), 18);
    QCOMPARE(picker.greenSpin()->value(), 200);
    QCOMPARE(picker.blueSpin()->value(), 120);
    const int hue = target.hsvHue();
    // QColor counts saturation and value from 0 to 255, while the controls show percent.
    const int saturation = ColorPicker::toPercent(target.hsvSaturation());
    const int brightness = ColorPicker::toPercent(target.value());
    QCOMPARE(picker.hueSpin()->value(), hue);
    QCOMPARE(picker.hueSlider()->value(), hue);
    QCOMPARE(picker.saturationSpin()->value(), saturation);
    QCOMPARE(picker.saturationSlider()->value(), saturation);
    QCOMPARE(picker.brightnessSpin()->value(), brightness);
    QCOMPARE(picker.brightnessSlider()->value(), brightness);
    QCOMPARE(picker.hueBar()->hue(), hue);
    QCOMPARE(picker.svArea()->hue(), hue);
    // The area works with fractions from 0 to 1, taken from the rounded percentage and not from
    // the colour's own 0 to 255 value.
    QVERIFY(qAbs(picker.svArea()->saturation() - saturation / 100.0) < 1e-9);
    QVERIFY(qAbs(picker.svArea()->value() - brightness / 100.0) < 1e-9);
    QCOMPARE(picker.preview()->color().rgb(), target.rgb());

    // Escape cancels and leaves the colour alone.
    overlay = openOverlay();
    QVERIFY(overlay);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QVERIFY(cancelled.wait(10000));
    QTRY_VERIFY(!tool->overlay());

    // So does a right click.
    overlay = openOverlay();
    QVERIFY(overlay);
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    QVERIFY(cancelled.wait(10000));
    // One from Escape and one from the right click, while colorChanged still stands at the single
    // pick.
    QCOMPARE(cancelled.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(picker.color().rgb(), target.rgb());

    // Under a colour-vision simulation the screen shows this program's windows simulated, yet a
    // pick over them gives the true colour, and the screen keeps the simulation.
    const QColor truth(200, 40, 40);
    VisionSimulation::instance().set(Vision::Deutan, 1.0);
    SimulatedWindow simulated(truth, QRect(200, 420, 200, 120));
    simulated.show();
    QVERIFY(QTest::qWaitForWindowExposed(&simulated));
    const QColor seen = ColorScience::simulate(truth, Vision::Deutan, 1.0);
    // Confirms that the screen really shows the simulated colour; otherwise the true colour found
    // below would prove nothing.
    QTRY_COMPARE(Eyedropper::sampleScreenColor(QPoint(300, 480)).rgb(), seen.rgb());
    overlay = openOverlay();
    QVERIFY(overlay);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("480")}));
    QTRY_COMPARE(overlay->pointerPosition(), QPoint(300, 480));
    // The overlay reports the true colour while a plain sample of the same point still gives the
    // simulated one.
    QCOMPARE(overlay->currentColor().rgb(), truth.rgb());
    QCOMPARE(Eyedropper::sampleScreenColor(QPoint(300, 480)).rgb(), seen.rgb());
    QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.last().at(0).value<QColor>().rgb(), truth.rgb());
    QTRY_VERIFY(!tool->overlay());
    // Waits for the window to be uncovered and painted again once the overlay has gone.
    QTRY_COMPARE(Eyedropper::sampleScreenColor(QPoint(300, 480)).rgb(), seen.rgb());
    VisionSimulation::instance().set(Vision::Normal);
}

QTEST_MAIN(TestEyedropper)
#include "tst_eyedropper.moc"
