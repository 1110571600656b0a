#include "core/CssColor.h"
#include "core/ThemeManager.h"
#include "core/UndoManager.h"
#include "tools/ColorWheelDraft.h"
#include "tools/DeleteButton.h"
#include "tools/EyedropperButton.h"
#include "tools/EyedropperTool.h"
#include "tools/SavedPaletteRow.h"
#include "tools/SwatchWidget.h"
#include "tools/WheelGeometry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace {

// The wheel's message boxes and file dialogs replaced by records.
class RecordedDialogs : public PaletteFileActions
{
public:
    using PaletteFileActions::PaletteFileActions;

    // One message box that would have been shown. The third string handed to showInformation() is
    // not recorded, so no test can depend on it.
    struct Message
    {
        // True for a box from showWarning(), false for one from showInformation(). Failure tests
        // check it as well as the title.
        bool warning;
        QString title;
        QString text;
    };
    QList<Message> messages;
    // Path handed out as the user's choice in the export dialog. Left empty, it plays the
    // cancelled dialog, as exportCancelled() does.
    QString exportTarget;
    PaletteFormats::Format exportFormat = PaletteFormats::Format::Json;
    QString importSource;
    // Counts the file dialogs asked for, export and import together. It tells a dialog that was
    // cancelled from one that never opened, since neither leaves a message.
    int dialogs = 0;

    void showWarning(const QString &title, const QString &text) override
    {
        messages.append({true, title, text});
    }
    void showInformation(const QString &title, const QString &text, const QString &) override
    {
        messages.append({false, title, text});
    }

protected:
    // Answers at once with the prepared target and writes the prepared format through the pointer,
    // so the caller has to pass a valid one. The format is set even when the returned name is
    // empty.
    QString askExportFileName(PaletteFormats::Format *format) override
    {
        ++dialogs;
        *format = exportFormat;
        return exportTarget;
    }
    QString askImportFileName() override
    {
        ++dialogs;
        return importSource;
    }
};

// Delivers one mouse event straight to the widget, and returns after it has been handled. By Qt's
// convention button is the one that caused the event and buttons are those held afterwards: a
// press passes left and left, a drag move passes none and left, a release passes left and none. A
// move with no button held counts as hovering, so the last argument decides between drag and
// hover.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Turns a hue in degrees and a saturation in percent into a pixel of the 323 pixel canvas. The
// sine is subtracted because screen y grows downwards. Hue 90 at 50 percent gives a radius of
// 73.75 and y = 87.75, hence the point (162, 88). Rounding shifts the point by up to 0.71 pixels,
// so tests that read a hue back from it need a tolerance.
QPoint canvasPoint(double hue, double satPercent)
{
    const double r = WheelGeometry::usableRadius(QSizeF(323, 323)) * satPercent / 100.0;
    const double a = hue * M_PI / 180.0;
    return QPoint(int(std::round(161.5 + std::cos(a) * r)),
                  int(std::round(161.5 - std::sin(a) * r)));
}

// Reads the node's place from the model at the time of the call. After any change that moves nodes
// the point has to be computed again, or the press lands beside the node.
QPoint nodePoint(const ColorWheelDraft &wheel, int i)
{
    return WheelGeometry::nodePosition(wheel.model().node(i), QSizeF(323, 323)).toPoint();
}

// Finds a swatch by the node it shows, not by its place in the row; the two differ once the
// display order has been changed. Returns null when no swatch shows that node.
SwatchWidget *swatchFor(const ColorWheelDraft &wheel, int node)
{
    for (SwatchWidget *swatch : wheel.swatches()) {
        if (swatch->nodeIndex() == node)
            return swatch;
    }
    return nullptr;
}

} // namespace

// Makes HarmonyRule usable as the type of a test data column in dragFollowsRule_data(). The macro
// has to stand at global scope, hence its place after the unnamed namespace is closed.
Q_DECLARE_METATYPE(HarmonyRule)

class TestColorWheel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. The raw pointer is taken
    // before the unique_ptr is moved into the wheel, since files is empty afterwards. The fixed
    // window size matters because swatch widths follow the width of the palette area, and the wait
    // for exposure is needed before visibility checks and grabs mean anything.
    void init()
    {
        m_wheel = std::make_unique<ColorWheelDraft>();
        auto files = std::make_unique<RecordedDialogs>(m_wheel.get());
        m_files = files.get();
        m_wheel->setFileActions(std::move(files));
        m_wheel->resize(572, 1000);
        m_wheel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wheel.get()));
    }
    void cleanup()
    {
        // The wheel goes first, so that anything it does to the history while being destroyed is
        // cleared as well. m_files points at an object owned by the wheel and must not be used
        // from here until the next init().
        m_wheel.reset();
        UndoManager::instance().clear(); // nothing bound to the destroyed widget stays behind
    }

    void startState()
    {
        QCOMPARE(m_wheel->ruleSelector()->currentText(), QStringLiteral("类比"));
        QCOMPARE(m_wheel->ruleSelector()->count(), 9);
        // Pins the item data of a selector entry to the enum value. Other tests select a rule by
        // casting the enum to an index, which works only while entries and enum values line up.
        QCOMPARE(m_wheel->ruleSelector()->itemData(7).toInt(), int(HarmonyRule::Shades));
        QCOMPARE(m_wheel->swatches().size(), 5);
        QVERIFY(m_wheel->nodeEditor()->isVisible());
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), 210);
        QCOMPARE(m_wheel->nodeEditor()->saturationSpin()->value(), 90);
        QCOMPARE(m_wheel->nodeEditor()->brightnessSpin()->value(), 100);
        QCOMPARE(m_wheel->nodeEditor()->hueSlider()->value(), 210);
        // The expected saturation is 90 percent of 255, that is 229.5, rounded up to 230. The
        // editor shows the name in upper case, whereas QColor::name() gives lower case.
        QCOMPARE(m_wheel->nodeEditor()->hexEdit()->text(),
                 QColor::fromHsv(210, 230, 255).name().toUpper());
        // The label pointer is non-null only while no palette is saved; savedPanel() checks that
        // it becomes null after the first save.
        QVERIFY(m_wheel->emptySavedLabel());
        QCOMPARE(m_wheel->emptySavedLabel()->text(), QStringLiteral("暂无存档\n点击上方按钮保存"));
        QCOMPARE(m_wheel->canvas()->size(), QSize(323, 323));
        QCOMPARE(m_wheel->savedPanel()->size(), QSize(230, 340));
        QCOMPARE(m_wheel->addButton()->objectName(), QStringLiteral("addNodeButton"));
        QCOMPARE(m_wheel->saveButton()->objectName(), QStringLiteral("savePaletteButton"));
        // Six swatches fit across the palette area, so five leave one place free and a seventh
        // starts a second row.
        QCOMPARE(m_wheel->swatches().first()->width(), m_wheel->paletteArea()->width() / 6);
        QVERIFY(m_wheel->swatches().first()->hasBaseMark());
        QVERIFY(m_wheel->swatches().first()->isSelected());
        QVERIFY(!m_wheel->swatches().at(1)->hasBaseMark());
    }

    void resizeKeepsSwatches()
    {
        // A resize only re-widths the swatches: the same widgets stay, so a drag or hover on
        // one survives it, and nothing is built and polished again.
        QList<QPointer<SwatchWidget>> before;
        // QPointer turns null when its widget is destroyed. A plain pointer could compare equal to
        // a new swatch that happened to be allocated at the same address.
        for (SwatchWidget *swatch : m_wheel->swatches())
            before.append(swatch);
        const int oldWidth = before.first()->width();
        m_wheel->resize(800, 1000);
        // The layout may settle only after events have run, so the test waits for the width to
        // change before it compares anything. Without the wait the old widths could still be in
        // place.
        QTRY_VERIFY(m_wheel->paletteArea()->width() / 6 != oldWidth);
        QCOMPARE(m_wheel->swatches().size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            QVERIFY(before.at(i));
            QCOMPARE(m_wheel->swatches().at(i), before.at(i).data());
            QCOMPARE(before.at(i)->width(), m_wheel->paletteArea()->width() / 6);
        }
    }

    // Each expected value is a node index, or -1 for no hit. The rows probe both sides of each
    // reach: 14 pixels for a plain node, 18 for the master and for the selected node.
    void hitRadii_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        // Canvas 324: centre 162, radius 148, so half saturation lies 74 pixels out.
        QTest::newRow("plain node at 14") << QPoint(88 + 14, 162) << 1;
        QTest::newRow("plain node at 15") << QPoint(88 + 15, 162) << -1;
        QTest::newRow("master at 18") << QPoint(236 - 18, 162) << 0;
        QTest::newRow("master at 19") << QPoint(236 - 19, 162) << -1;
        QTest::newRow("selected at 18") << QPoint(162, 88 + 18) << 2;
        QTest::newRow("selected at 19") << QPoint(162, 88 + 19) << -1;
        QTest::newRow("same place, lower index") << QPoint(162, 236) << 3;
        QTest::newRow("nearest wins") << QPoint(162, 224) << 5;
        QTest::newRow("centre hits nothing") << QPoint(162, 162) << -1;
    }

    // Node 0 is the master and node 2 the selected one. Nodes 3 and 4 share one place, (162, 236),
    // so the tie must go to the lower index. Node 5 has saturation 0.4 and lies 59.2 pixels out,
    // at y = 221.2; the point at y = 224 is 2.8 pixels from it but 12 from nodes 3 and 4, so it
    // wins despite its higher index.
    void hitRadii()
    {
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        const QList<WheelNode> nodes = {{0, 0.5, 1},   {180, 0.5, 1}, {90, 0.5, 1},
                                        {270, 0.5, 1}, {270, 0.5, 1}, {270, 0.4, 1}};
        QCOMPARE(WheelGeometry::hitTest(nodes, 2, 0, QSizeF(324, 324), point), expected);
    }

    // Points on the axes give exact results. The hue rises counterclockwise from the right, so a
    // point above the centre reads 90. The last point is 162 pixels out where the radius is 148,
    // and its saturation must stop at 100 instead of reaching about 109.
    void pointToHueSat_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("sat");
        QTest::newRow("right") << QPoint(236, 162) << 0.0 << 50.0;
        QTest::newRow("up is 90") << QPoint(162, 88) << 90.0 << 50.0;
        QTest::newRow("down is 270") << QPoint(162, 236) << 270.0 << 50.0;
        QTest::newRow("beyond the rim") << QPoint(0, 162) << 180.0 << 100.0;
    }

    void pointToHueSat()
    {
        QFETCH(QPoint, point);
        // Both start at -1, a value no row expects, so an output that is never written makes the
        // test fail.
        double hue = -1, sat = -1;
        WheelGeometry::pointToHueSat(point, QSizeF(324, 324), &hue, &sat);
        QTEST(hue, "hue");
        QTEST(sat, "sat");
    }

    void geometryHelpers()
    {
        // The veil is the black laid over the disc for a dimmer master: half brightness gives
        // 127.5, rounded to 128. At 0.995 a plain product would give about 1.3, but the expected
        // value is 0, so brightness just below full already counts as unveiled.
        QCOMPARE(WheelGeometry::veilAlpha(0.5), 128);
        QCOMPARE(WheelGeometry::veilAlpha(1.0), 0);
        QCOMPARE(WheelGeometry::veilAlpha(0.995), 0);
        QCOMPARE(WheelGeometry::veilAlpha(0.0), 255);
        // The second argument is the master's index. It is moved to the end and the others keep
        // their order, which puts the master on top when nodes overlap.
        QCOMPARE(WheelGeometry::paintOrder(4, 0), QList<int>({1, 2, 3, 0}));
        QCOMPARE(WheelGeometry::paintOrder(3, 1), QList<int>({0, 2, 1}));
        // A sixth of 90 would be 15, but the swatch stays at 93 pixels; 564 divides into six
        // widths of 94.
        QCOMPARE(WheelGeometry::swatchWidth(90), 93);
        QCOMPARE(WheelGeometry::swatchWidth(564), 94);
        // Half the side less a margin of 14 pixels: 161.5 - 14 = 147.5. The same rule gives the
        // 148 used with the 324 pixel canvas.
        QCOMPARE(WheelGeometry::usableRadius(QSizeF(323, 323)), 147.5);
        const QImage disc = WheelGeometry::renderDisc();
        QCOMPARE(disc.size(), QSize(323, 323));
        // The corner lies outside the circle and has to stay transparent, so the widget's
        // background shows around the disc.
        QCOMPARE(disc.pixelColor(0, 0).alpha(), 0);
        // Saturated red near the rim at hue 0, white in the middle.
        const QColor rim = disc.pixelColor(303, 161);
        // Pixel 303 is about 141.5 of 147.5 pixels from the centre, a saturation near 96 percent.
        // Green and blue are then about 10, not 0, hence the loose limits.
        QVERIFY(rim.red() > 240 && rim.green() < 40 && rim.blue() < 40);
        const QColor middle = disc.pixelColor(161, 161);
        QVERIFY(middle.red() > 245 && middle.green() > 245 && middle.blue() > 245);
    }

    void paintedCanvas()
    {
        // A dark node on the master's place, and the master at brightness 50 %.
        QVariantMap state = m_wheel->captureState();
        QVariantList handles = state.value("handles").toList();
        // The list taken from the state is a copy. Edited nodes reach the wheel only after the
        // list is put back into the map and the map is passed to restoreState().
        handles[1] = HarmonyPalette::nodeToMap({210, 0.9, 0.2});
        handles[0] = HarmonyPalette::nodeToMap({210, 0.9, 0.5, true, false});
        state["handles"] = handles;
        state["selectedIdx"] = 0;
        m_wheel->restoreState(state);
        const QImage shot = m_wheel->canvas()->grab().toImage();

        // The master is drawn last although it has the lowest index.
        const QPoint master = nodePoint(*m_wheel, 0);
        // Node 1 has the same hue and saturation but brightness 0.2. Had it been painted after the
        // master, this pixel would show its much darker colour.
        QCOMPARE(shot.pixelColor(master).rgb(),
                 HarmonyPalette::nodeColor(m_wheel->model().node(0)).rgb());

        // The disc away from nodes and spokes carries a black veil of alpha 128.
        const QPoint free = canvasPoint(300, 40);
        const QColor disc = m_wheel->wheelImage().pixelColor(free);
        const QColor veiled = shot.pixelColor(free);
        // Black at alpha 128 leaves 1 - 128/255, about 0.498, of each channel: 200 turns into
        // roughly 100. The slack of 2 absorbs rounding while blending.
        const double keep = 1.0 - 128 / 255.0;
        QVERIFY(std::abs(veiled.red() - disc.red() * keep) <= 2);
        QVERIFY(std::abs(veiled.green() - disc.green() * keep) <= 2);
        QVERIFY(std::abs(veiled.blue() - disc.blue() * keep) <= 2);

        // Full brightness: no veil.
        state["handles"] = QVariantList {HarmonyPalette::nodeToMap({210, 0.9, 1.0, true, false}),
                                         HarmonyPalette::nodeToMap({30, 0.9, 1.0})};
        // The palette shrinks from five nodes to two, so the display order has to shrink with it;
        // the old one would still name nodes 2 to 4. The new nodes lie at hues 210 and 30, which
        // keeps the probe at hue 300 clear of them and their spokes.
        state["displayOrder"] = QVariantList {0, 1};
        m_wheel->restoreState(state);
        const QImage bright = m_wheel->canvas()->grab().toImage();
        QVERIFY(std::abs(bright.pixelColor(free).red() - disc.red()) <= 2);
    }

    // Checks that a drag updates the model with each move but announces colours at a limited rate,
    // and that the whole gesture, selection included, can be undone in one step. The state is
    // captured before the press because the press already changes the selection from 0 to 2.
    void dragBurstsChangeSignals()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        QSignalSpy base(m_wheel.get(), &ColorWheelDraft::baseColorChanged);
        QWidget *canvas = m_wheel->canvas();
        const QVariantMap before = m_wheel->captureState();
        const QPoint start = nodePoint(*m_wheel, 2);
        sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(m_wheel->dragIndex(), 2);
        QCOMPARE(m_wheel->model().selectedIdx(), 2);
        QCOMPARE(canvas->cursor().shape(), Qt::ClosedHandCursor);

        // Measures the time available for signals. The upper limit further down is derived from
        // this clock, so it grows on a slow machine instead of failing there.
        QElapsedTimer clock;
        clock.start();
        // At least 100 ms and at least 40 moves, however busy the machine is.
        int moves = 0;
        while (clock.elapsed() < 100 || moves < 40) {
            // The hue sweeps from 240 down to 190.5 and starts again every 100 ms, so the node
            // keeps moving and there is something new to announce.
            const double hue = 240 - (clock.elapsed() % 100) * 0.5;
            sendMouse(canvas, QEvent::MouseMove, canvasPoint(hue, 70), Qt::NoButton,
                      Qt::LeftButton);
            ++moves;
            // Without this the loop would block the event loop, no timed burst could fire, and
            // every announcement would have to wait until after the release.
            QCoreApplication::processEvents();
        }
        // Ends the drag at a known place whatever the loop did last. The checks on spread, hue and
        // saturation below depend on this point.
        sendMouse(canvas, QEvent::MouseMove, canvasPoint(250, 70), Qt::NoButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, canvasPoint(250, 70), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(m_wheel->dragIndex(), -1);
        // The last burst still arrives after the release.
        QTRY_COMPARE(colors.last().first().value<QList<QColor>>(), m_wheel->currentColors());
        // Bursts, not one signal per move: at most one per 16 ms tick plus the final one.
        const qint64 elapsed = clock.elapsed();
        const QByteArray counts = QByteArray::number(colors.size()) + " signals for "
            + QByteArray::number(moves) + " moves in " + QByteArray::number(elapsed) + " ms";
        QVERIFY2(colors.size() >= 2, counts);
        // In 100 ms there is room for 100 / 16 = 6 ticks, so at most 8 signals pass against at
        // least 40 moves. The 2 on top cover a burst at the edge of the interval and the final
        // one.
        QVERIFY2(colors.size() <= elapsed / 16 + 2, counts);
        QVERIFY2(colors.size() < moves, counts);
        // Both signals leave together in each burst, although the master's own colour does not
        // change in this drag.
        QCOMPARE(base.size(), colors.size());

        // Analogous: the dragged node (k = 1) sets the spread, the master stays.
        // The spread comes from the pointer's hue, the node's place from the truncated spread.
        QVERIFY(std::abs(m_wheel->model().angleA() - 40) < 1.0);
        // Aiming at hue 250 hits pixel (126, 259), whose hue is about 249.99. The spread is then
        // about 39.99, is truncated to 39, and puts the node at 249. Comparing with 250 would be
        // wrong here.
        QCOMPARE(m_wheel->model().node(2).h, 210 + std::trunc(m_wheel->model().angleA()));
        QCOMPARE(m_wheel->model().node(0).h, 210.0);
        QVERIFY(std::abs(m_wheel->model().node(2).s - 0.7) < 0.01);
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), int(m_wheel->model().node(2).h));

        // One undo step for the whole drag.
        UndoManager::instance().undo(QStringLiteral("wheel"));
        QCOMPARE(m_wheel->captureState(), before);
    }

    // Each row names the node dragged, the hue it is dragged to and the hue the master must then
    // have. Triadic nodes stand 120 degrees apart: 30 - 120 = -90, which is 270. Complementary
    // uses 180: 90 - 180 is 270 as well. Custom ties no nodes together, so the master stays at
    // 210.
    void dragFollowsRule_data()
    {
        QTest::addColumn<HarmonyRule>("rule");
        QTest::addColumn<int>("node");
        QTest::addColumn<double>("targetHue");
        QTest::addColumn<double>("masterHue");
        QTest::newRow("triadic k odd") << HarmonyRule::Triadic << 2 << 30.0 << 270.0;
        QTest::newRow("complementary") << HarmonyRule::Complementary << 1 << 90.0 << 270.0;
        QTest::newRow("custom") << HarmonyRule::Custom << 3 << 10.0 << 210.0;
    }

    void dragFollowsRule()
    {
        QFETCH(HarmonyRule, rule);
        QFETCH(int, node);
        QFETCH(double, targetHue);
        QFETCH(double, masterHue);
        m_wheel->ruleSelector()->setCurrentIndex(int(rule));
        const QList<QColor> before = m_wheel->currentColors();
        QWidget *canvas = m_wheel->canvas();
        sendMouse(canvas, QEvent::MouseButtonPress, nodePoint(*m_wheel, node), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, canvasPoint(targetHue, 60), Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, canvasPoint(targetHue, 60), Qt::LeftButton,
                  Qt::NoButton);
        // One degree is enough for pixel rounding: at 60 percent the radius is 88.5, where a shift
        // of 0.71 pixels turns the hue by about 0.46 degrees.
        QVERIFY(std::abs(m_wheel->model().node(node).h - targetHue) < 1.0);
        QVERIFY(std::abs(HarmonyPalette::cdiff(m_wheel->model().node(0).h, masterHue)) < 1.0);
        if (rule == HarmonyRule::Custom) {
            const QList<QColor> after = m_wheel->currentColors();
            for (int i = 0; i < after.size(); ++i) {
                if (i != node)
                    QCOMPARE(after.at(i), before.at(i));
            }
        }
    }

    // A press on the bare disc must neither start a drag nor change the selection. The moves
    // afterwards carry no button, so they are hovers and only switch the cursor between cross and
    // open hand.
    void pressOffNodeKeepsSelection()
    {
        m_wheel->restoreState(m_wheel->captureState()); // selection 0
        sendMouse(m_wheel->canvas(), QEvent::MouseButtonPress, canvasPoint(60, 40), Qt::LeftButton,
                  Qt::LeftButton);
        QCOMPARE(m_wheel->dragIndex(), -1);
        QCOMPARE(m_wheel->model().selectedIdx(), 0);
        sendMouse(m_wheel->canvas(), QEvent::MouseMove, canvasPoint(60, 41), Qt::NoButton,
                  Qt::NoButton);
        QCOMPARE(m_wheel->canvas()->cursor().shape(), Qt::CrossCursor);
        sendMouse(m_wheel->canvas(), QEvent::MouseMove, nodePoint(*m_wheel, 3), Qt::NoButton,
                  Qt::NoButton);
        QCOMPARE(m_wheel->canvas()->cursor().shape(), Qt::OpenHandCursor);
    }

    void lockedNodeIgnoresDrag()
    {
        QVariantMap state = m_wheel->captureState();
        QVariantList handles = state.value("handles").toList();
        // toMap() returns a copy too, so the flag travels back in three steps: map into list, list
        // into state, state into the wheel.
        QVariantMap locked = handles.at(1).toMap();
        locked["locked"] = true;
        handles[1] = locked;
        state["handles"] = handles;
        m_wheel->restoreState(state);
        const QList<QColor> before = m_wheel->currentColors();
        sendMouse(m_wheel->canvas(), QEvent::MouseButtonPress, nodePoint(*m_wheel, 1),
                  Qt::LeftButton, Qt::LeftButton);
        // The press still registers the locked node as the one being dragged, but does not select
        // it. The lock takes effect in the move, which must leave all colours alone, and the
        // release then ends the drag as usual.
        QCOMPARE(m_wheel->dragIndex(), 1);
        QCOMPARE(m_wheel->model().selectedIdx(), 0);
        sendMouse(m_wheel->canvas(), QEvent::MouseMove, canvasPoint(10, 80), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(m_wheel->currentColors(), before);
        sendMouse(m_wheel->canvas(), QEvent::MouseButtonRelease, canvasPoint(10, 80),
                  Qt::LeftButton, Qt::NoButton);
        QCOMPARE(m_wheel->dragIndex(), -1);
    }

    void ruleChangeUndoRestoresExactly()
    {
        // Gives the palette fractional values before the rule changes. Applying the old rule
        // afresh would not bring them back, so the undo can pass only by restoring the stored
        // state.
        m_wheel->setNodeFromWheel(3, 123.4, 45.6, 78.9);
        const QVariantMap before = m_wheel->captureState();
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);

        m_wheel->ruleSelector()->setCurrentIndex(int(HarmonyRule::Shades));
        QCOMPARE(colors.size(), 1);
        QCOMPARE(m_wheel->model().rule(), HarmonyRule::Shades);
        const QVariantMap after = m_wheel->captureState();
        QVERIFY(after != before);
        QVERIFY(UndoManager::instance().canUndo(QStringLiteral("wheel")));

        UndoManager::instance().undo(QStringLiteral("wheel"));
        QCOMPARE(m_wheel->captureState(), before);
        QCOMPARE(m_wheel->ruleSelector()->currentText(), QStringLiteral("类比"));
        QCOMPARE(colors.size(), 2); // the restore announces the palette once
        QCOMPARE(colors.last().first().value<QList<QColor>>(), m_wheel->currentColors());
        // Setting the selector back recorded and applied nothing: redo returns to Shades.
        QVERIFY(UndoManager::instance().canRedo(QStringLiteral("wheel")));
        UndoManager::instance().redo(QStringLiteral("wheel"));
        QCOMPARE(m_wheel->captureState(), after);
    }

    void selectorIndexOutOfRange()
    {
        const QVariantMap before = m_wheel->captureState();
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        // -1 is what a combo box reports when nothing is selected, and 9 is one past the last of
        // the nine rules. Neither they nor the rule already in force may change the state or emit
        // anything.
        m_wheel->onHarmonyRuleChanged(-1);
        m_wheel->onHarmonyRuleChanged(9);
        m_wheel->onHarmonyRuleChanged(0); // the rule already in force
        QCOMPARE(m_wheel->captureState(), before);
        QCOMPARE(colors.size(), 0);
    }

    void arrangeButton()
    {
        m_wheel->ruleSelector()->setCurrentIndex(int(HarmonyRule::Custom));
        m_wheel->setNodeFromWheel(2, 10, 50, 50);
        const QList<QColor> custom = m_wheel->currentColors();
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        QTest::mouseClick(m_wheel->arrangeButton(), Qt::LeftButton);
        // The signal follows the click even though Custom leaves every colour as it was. The spy
        // is created after the edit above, so only the click is counted.
        QCOMPARE(colors.size(), 1);
        QCOMPARE(m_wheel->currentColors(), custom); // Custom arranges nothing

        m_wheel->ruleSelector()->setCurrentIndex(int(HarmonyRule::Analogous));
        m_wheel->setNodeFromWheel(2, 290, 50, 50); // spread 80
        QTest::mouseClick(m_wheel->arrangeButton(), Qt::LeftButton);
        // Arranging drops the dragged spread and returns to the default of 30, which puts node 2
        // at 210 + 30 = 240.
        QCOMPARE(m_wheel->model().angleA(), 30.0);
        QCOMPARE(m_wheel->model().node(2).h, 240.0);
    }

    void addNodeLimit()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        // Five nodes at the start plus seven clicks reach the limit of 12 exactly, with no message
        // yet. The eighth click below is the one that is refused.
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(m_wheel->addButton(), Qt::LeftButton);
        QCOMPARE(m_wheel->model().nodeCount(), 12);
        QCOMPARE(m_wheel->swatches().size(), 12);
        QVERIFY(m_files->messages.isEmpty());
        // Seven or more swatches wrap after six.
        const SwatchWidget *seventh = m_wheel->swatches().at(6);
        QCOMPARE(seventh->pos(), QPoint(0, 80));

        QTest::mouseClick(m_wheel->addButton(), Qt::LeftButton);
        QCOMPARE(m_wheel->model().nodeCount(), 12);
        QCOMPARE(m_files->messages.size(), 1);
        QVERIFY(m_files->messages.first().warning);
        QCOMPARE(m_files->messages.first().title, QStringLiteral("添加失败"));
        QCOMPARE(m_files->messages.first().text, QStringLiteral("已达到 12 个颜色的上限！"));
        // Neither the successful additions nor the refused one emit colorsChanged.
        QCOMPARE(colors.size(), 0);
    }

    void swatchDeleteButton()
    {
        SwatchWidget *third = m_wheel->swatches().at(2);
        QCOMPARE(third->nodeIndex(), 2);
        QList<QColor> expected = m_wheel->currentColors();
        expected.removeAt(2);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), third->mapToGlobal(QPointF(5, 5)));
        // The enter event is sent by hand, since the real pointer is not over the swatch. It is
        // what reveals the delete button.
        QApplication::sendEvent(third, &enter);
        QVERIFY(third->deleteButton()->isVisible());
        QCOMPARE(third->deleteButton()->pos(), QPoint(third->width() - 20, 4));
        QTest::mouseClick(third->deleteButton(), Qt::LeftButton);
        QCOMPARE(m_wheel->currentColors(), expected);
        // The model drops the node during the click, so the colours can be compared at once, but
        // the swatches may follow later and have to be waited for.
        QTRY_COMPARE(m_wheel->swatches().size(), 4);

        while (m_wheel->model().nodeCount() > 2) {
            const int count = m_wheel->model().nodeCount();
            QTest::mouseClick(m_wheel->swatches().last()->deleteButton(), Qt::LeftButton);
            // The next round takes swatches().last() again. Without waiting for the row to shrink
            // it could click the button of a swatch whose node is already gone.
            QTRY_COMPARE(m_wheel->swatches().size(), count - 1);
        }
        QVERIFY(m_files->messages.isEmpty());
        const QVariantMap two = m_wheel->captureState();
        QTest::mouseClick(m_wheel->swatches().last()->deleteButton(), Qt::LeftButton);
        QCOMPARE(m_files->messages.size(), 1);
        QCOMPARE(m_files->messages.first().title, QStringLiteral("删除失败"));
        QCOMPARE(m_files->messages.first().text, QStringLiteral("色组至少需保留 2 个颜色！"));
        QCOMPARE(m_wheel->captureState(), two);
    }

    void swatchDropSwapsPlaces()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        const QList<QColor> before = m_wheel->currentColors();
        SwatchWidget *target = swatchFor(*m_wheel, 3);
        QMimeData mime;
        // The payload is the node index of the dragged swatch as text, not its place in the row.
        // The self-drop below shows the difference: node 3 then sits at place 1, and its payload
        // is still 3.
        mime.setText(QStringLiteral("1"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QTRY_COMPARE(m_wheel->swatches().at(1)->nodeIndex(), 3);
        QCOMPARE(m_wheel->swatches().at(3)->nodeIndex(), 1);
        QCOMPARE(m_wheel->swatches().at(1)->color(), before.at(3));
        QCOMPARE(m_wheel->model().displayOrder(), QList<int>({0, 3, 2, 1, 4}));
        // Only the display order changes. currentColors() follows the node order, so it stays
        // equal and no change is announced.
        QCOMPARE(m_wheel->currentColors(), before);
        QCOMPARE(colors.size(), 0);

        // Dropping a swatch on itself changes nothing.
        mime.setText(QStringLiteral("3"));
        QDropEvent self(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(swatchFor(*m_wheel, 3), &self);
        // Gives any deferred work the chance to run first; otherwise a swap that was merely
        // delayed would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(m_wheel->model().displayOrder(), QList<int>({0, 3, 2, 1, 4}));
    }

    void swatchClicks_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("selected");
        // Qt Test collects the rows before init() runs, so no wheel exists yet. A default
        // HarmonyPalette supplies the colour instead and has to match the wheel's start state.
        const QColor third = HarmonyPalette().nodeColor(2);
        // An empty clipboard text means that nothing may be copied. Only this row moves the
        // selection to node 2; the copying clicks must leave it on node 0.
        QTest::newRow("plain selects") << Qt::KeyboardModifiers() << QString() << 2;
        QTest::newRow("ctrl copies hex")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << third.name().toUpper() << 0;
        QTest::newRow("shift copies rgb") << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                          << QStringLiteral("rgb(%1, %2, %3)")
                                                 .arg(third.red())
                                                 .arg(third.green())
                                                 .arg(third.blue())
                                          << 0;
        QTest::newRow("ctrl and shift copy oklch")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << CssColor::oklch(ColorScience::toOkLch(third)) << 0;
    }

    void swatchClicks()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, clipboard);
        QFETCH(int, selected);
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        // A marker that shows whether the click wrote to the clipboard at all, whatever an earlier
        // row left there.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        // The point lies near the left edge, away from the delete button at the right, which would
        // otherwise take the click.
        QTest::mouseClick(m_wheel->swatches().at(2), Qt::LeftButton, modifiers, QPoint(20, 20));
        if (clipboard.isEmpty()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
            QTRY_VERIFY(m_wheel->swatches().at(2)->isSelected());
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        }
        QCoreApplication::processEvents();
        QCOMPARE(m_wheel->model().selectedIdx(), selected);
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), int(m_wheel->model().node(selected).h));
        QCOMPARE(colors.size(), 0);
    }

    void swatchShowsCopyHintWhileModifierHeld_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("hint");
        QTest::newRow("none") << Qt::KeyboardModifiers() << false;
        QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    }

    void swatchShowsCopyHintWhileModifierHeld()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, hint);
        SwatchWidget *swatch = m_wheel->swatches().at(1);
        // Taken before hovering and without a modifier, as the reference. In the first row
        // hovering alone must reproduce this picture exactly.
        const QImage plain = swatch->grab().toImage();
        // The modifier state as the platform reports it after a key event.
        QTest::keyPress(swatch->window(), Qt::Key_A, modifiers);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), swatch->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(swatch, &enter);
        QVERIFY(swatch->isHovered());
        swatch->deleteButton()->hide(); // compare the painted face only
        const QImage hovered = swatch->grab().toImage();
        // Released before the comparison because a failing QCOMPARE leaves the function at once,
        // and the modifier would then stay pressed for later tests.
        QTest::keyRelease(swatch->window(), Qt::Key_A, modifiers);
        QCOMPARE(hovered != plain, hint);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(swatch, &leave);
        QVERIFY(!swatch->deleteButton()->isVisible());
    }

    void swatchDoubleClickMakesMaster()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        QSignalSpy base(m_wheel.get(), &ColorWheelDraft::baseColorChanged);
        const QVariantMap before = m_wheel->captureState();
        // The first swatch already is the master, so the double-click must change nothing and
        // announce nothing.
        QTest::mouseDClick(m_wheel->swatches().at(0), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_wheel->captureState(), before);
        QCOMPARE(colors.size(), 0);

        const QColor chosen = m_wheel->nodeColor(3);
        QTest::mouseDClick(m_wheel->swatches().at(3), Qt::LeftButton);
        QTRY_COMPARE(base.size(), 1);
        // The chosen colour moves into node 0, which remains the master's index; node 3 does not
        // become the master itself. The selection and the editor follow to node 0.
        QCOMPARE(base.first().first().value<QColor>(), chosen);
        QCOMPARE(colors.size(), 1);
        QCOMPARE(m_wheel->nodeColor(0), chosen);
        QCOMPARE(m_wheel->model().selectedIdx(), 0);
        QCOMPARE(m_wheel->nodeEditor()->hexEdit()->text(), chosen.name().toUpper());
    }

    void savedPanel()
    {
        QVERIFY(m_wheel->emptySavedLabel());
        QTest::mouseClick(m_wheel->saveButton(), Qt::LeftButton);
        QCOMPARE(m_wheel->savedRows().size(), 1);
        QVERIFY(!m_wheel->emptySavedLabel());
        SavedPaletteRow *row = m_wheel->savedRows().first();
        QCOMPARE(row->objectName(), QStringLiteral("savedPaletteRow"));
        QCOMPARE(row->height(), 40);
        QCOMPARE(row->name(), QStringLiteral("色组 1"));
        QCOMPARE(row->stripeArea()
                     ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                     .size(),
                 5 + 1); // five stripes and the delete button

        // Twenty more saves make 21 in all, one over the limit of 20, and the oldest one, with hue
        // 210, drops out. The hue differs in each save, so the first entry left must be the one
        // with hue 10.
        for (int i = 1; i < 21; ++i) {
            m_wheel->setNodeFromWheel(0, i * 10, 90, 100);
            m_wheel->saveCurrentPalette();
        }
        QCOMPARE(m_wheel->savedRows().size(), 20);
        QCOMPARE(m_wheel->model().savedPalettes().first().nodes.first().h, 10.0);
        QCOMPARE(m_wheel->savedRows().last()->paletteIndex(), 19);

        // Double-click loads: the rule comes back and nothing is emitted.
        m_wheel->ruleSelector()->setCurrentIndex(int(HarmonyRule::Square));
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        QTest::mouseDClick(m_wheel->savedRows().first()->stripeArea(), Qt::LeftButton);
        // The spy was created after the switch to Square, so the count of 0 further down covers
        // the loading alone.
        QCOMPARE(m_wheel->model().node(0).h, 10.0);
        QCOMPARE(m_wheel->ruleSelector()->currentText(), QStringLiteral("类比"));
        QCOMPARE(colors.size(), 0);
        QCOMPARE(m_wheel->savedRows().size(), 20);

        // Hovering a row reveals its delete button; clicking it removes that palette.
        row = m_wheel->savedRows().at(1);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(row, &enter);
        DeleteButton *remove = row->findChild<DeleteButton *>();
        QVERIFY(remove && remove->isVisible());
        const QWidget *stripes = row->stripeArea();
        // Places the button 22 pixels from the right edge and centres it vertically for a height
        // of 18.
        QCOMPARE(remove->pos(), QPoint(stripes->width() - 22, (stripes->height() - 18) / 2));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(m_wheel->savedRows().size(), 19);
        // The entries began with hues 10, 20, 30. With the second one removed, hue 30 moves up to
        // index 1.
        QCOMPARE(m_wheel->model().savedPalettes().at(1).nodes.first().h, 30.0);

        // With 19 palettes left the valid indices are 0 to 18, so 19 is just past the end and -1
        // just before the start. Both must be ignored.
        m_wheel->deleteSavedPalette(19);
        m_wheel->deleteSavedPalette(-1);
        QCOMPARE(m_wheel->savedRows().size(), 19);
    }

    void importedPalettes()
    {
        const QList<QColor> a = {QColor("#FF0000"), QColor("#00FF00"), QColor("#0000FF")};
        // Of the three lists one is kept: the repeated one and the empty one are dropped. The same
        // colours reversed, added next, count as a different palette, so order is part of the
        // comparison.
        m_wheel->addSavedPalettes({a, a, {}});
        QCOMPARE(m_wheel->savedRows().size(), 1);
        m_wheel->addSavedPalettes({{a.at(2), a.at(1), a.at(0)}});
        QCOMPARE(m_wheel->savedRows().size(), 2);
        // Stripes show the colours in display order.
        QWidget *firstStripe = m_wheel->savedRows()
                                   .at(1)
                                   ->stripeArea()
                                   ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                                   .first();
        QVERIFY(firstStripe->styleSheet().contains(QStringLiteral("#0000ff")));
    }

    void nodeEditorFields()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        // HEX without '#': the master takes the colour and the other fields follow.
        m_wheel->nodeEditor()->hexEdit()->setText(QStringLiteral("ff8800"));
        // setText() does not emit editingFinished, so the signal that normally follows Enter or
        // loss of focus is emitted here to commit the text.
        emit m_wheel->nodeEditor()->hexEdit()->editingFinished();
        // Green 0x88 is 136, and 136 / 255 * 60 gives hue 32. The expected colour is built with
        // fromHsv() because QColor's comparison also takes the colour model into account.
        QCOMPARE(m_wheel->nodeColor(0), QColor::fromHsv(32, 255, 255));
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), 32);
        QCOMPARE(m_wheel->nodeEditor()->hueSlider()->value(), 32);
        QCOMPARE(m_wheel->nodeEditor()->redSpin()->value(), 255);
        QCOMPARE(colors.size(), 1);

        // A rejected HEX leaves the palette as it was (the change signal still follows).
        const QList<QColor> before = m_wheel->currentColors();
        m_wheel->nodeEditor()->hexEdit()->setText(QStringLiteral("#12345"));
        emit m_wheel->nodeEditor()->hexEdit()->editingFinished();
        QCOMPARE(m_wheel->currentColors(), before);
        QCOMPARE(colors.size(), 2);

        // RGB: a grey keeps hue 0.
        m_wheel->nodeEditor()->greenSpin()->setValue(0);
        QCOMPARE(m_wheel->nodeEditor()->hexEdit()->text(), QStringLiteral("#FF0000"));
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), 0);
        QCOMPARE(m_wheel->nodeColor(0).rgb(), QColor(255, 0, 0).rgb());

        // HSB on a non-master node under Analogous keeps its saturation and brightness.
        QTest::mouseClick(m_wheel->swatches().at(1), Qt::LeftButton);
        QTRY_COMPARE(m_wheel->model().selectedIdx(), 1);
        m_wheel->nodeEditor()->brightnessSlider()->setValue(40);
        QCOMPARE(m_wheel->nodeEditor()->brightnessSpin()->value(), 40);
        QCOMPARE(m_wheel->model().node(1).v, 0.4);
        QCOMPARE(m_wheel->model().node(0).v, 1.0);
        QCOMPARE(colors.last().first().value<QList<QColor>>(), m_wheel->currentColors());
    }

    void sliderStyles()
    {
        m_wheel->setNodeFromWheel(0, 210, 90, 50);
        m_wheel->restoreState(m_wheel->captureState());
        const bool dark = ThemeManager::instance().isDarkMode();
        const QString handle = dark ? QStringLiteral("#cae0ff") : QStringLiteral("#20233B");
        const QString s = m_wheel->nodeEditor()->saturationSlider()->styleSheet();
        // The saturation groove runs from 0 to 255 at the node's hue and brightness; 50 percent of
        // 255 is truncated to 127. The brightness groove below uses saturation 229, which is 90
        // percent truncated, not the rounded 230 of the node's colour.
        QVERIFY(s.contains(QColor::fromHsv(210, 0, 127).name()));
        QVERIFY(s.contains(QColor::fromHsv(210, 255, 127).name()));
        QVERIFY(s.contains(QStringLiteral("border: 2px solid ") + handle));
        const QString b = m_wheel->nodeEditor()->brightnessSlider()->styleSheet();
        QVERIFY(b.contains(QColor::fromHsv(210, 229, 0).name()));
        QVERIFY(b.contains(QColor::fromHsv(210, 229, 255).name()));
        QVERIFY(m_wheel->nodeEditor()->hueSlider()->styleSheet().startsWith(
            QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(")));

        // A theme switch re-colours the handles.
        ThemeManager::instance().toggleTheme();
        const QString other = dark ? QStringLiteral("#20233B") : QStringLiteral("#cae0ff");
        QVERIFY(m_wheel->nodeEditor()->saturationSlider()->styleSheet().contains(
            QStringLiteral("border: 2px solid ") + other));
        QVERIFY(m_wheel->nodeEditor()->hueSlider()->styleSheet().contains(
            QStringLiteral("border: 2px solid ") + other));
        // The theme manager is shared by the whole process, so the second toggle gives later tests
        // the theme they started with. It also shows that the style returns to exactly the same
        // text.
        ThemeManager::instance().toggleTheme();
        QCOMPARE(m_wheel->nodeEditor()->saturationSlider()->styleSheet(), s);

        // No valid selection: the editor hides and the styles stay.
        QVariantMap state = m_wheel->captureState();
        // Index 9 does not exist among five nodes, which amounts to no selection.
        state["selectedIdx"] = 9;
        m_wheel->restoreState(state);
        QVERIFY(!m_wheel->nodeEditor()->isVisible());
        QCOMPARE(m_wheel->nodeEditor()->saturationSlider()->styleSheet(), s);
    }

    void eyedropperSetsMaster()
    {
        QSignalSpy colors(m_wheel.get(), &ColorWheelDraft::colorsChanged);
        const QVariantMap before = m_wheel->captureState();
        QCOMPARE(m_wheel->eyedropperButton()->parentWidget(), m_wheel->canvas());
        QCOMPARE(m_wheel->eyedropperButton()->geometry(), QRect(267, 4, 56, 56));
        // Emitting the tool's signal takes the place of picking a pixel on screen; from there on
        // the wheel reacts as to a real pick.
        emit m_wheel->eyedropperTool()->colorPicked(QColor::fromHsv(100, 255, 255));
        QCOMPARE(m_wheel->nodeColor(0), QColor::fromHsv(100, 255, 255));
        // The Analogous spread of 30 is kept around the new master: 100 - 30 = 70. The change can
        // be undone, yet it emits no colorsChanged.
        QCOMPARE(m_wheel->model().node(1).h, 70.0);
        QCOMPARE(m_wheel->nodeEditor()->hueSpin()->value(), 100);
        QCOMPARE(colors.size(), 0);
        UndoManager::instance().undo(QStringLiteral("wheel"));
        QCOMPARE(m_wheel->captureState(), before);
    }

    void exportJson()
    {
        QTemporaryDir dir;
        // The fraction shows how the export handles hues: 210.7 has to appear as 210, truncated,
        // where rounding would give 211.
        m_wheel->setNodeFromWheel(0, 210.7, 90, 100);
        m_files->exportTarget = dir.filePath(QStringLiteral("palette.json"));
        m_wheel->onExportClicked();
        QCOMPARE(m_files->messages.size(), 1);
        QCOMPARE(m_files->messages.first().title, QStringLiteral("导出成功"));
        QCOMPARE(m_files->messages.first().text, QStringLiteral("配色方案已导出"));

        QFile file(m_files->exportTarget);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY(data.contains("\n    \"colors\"")); // indented
        const QJsonObject doc = QJsonDocument::fromJson(data).object();
        QCOMPARE(doc.value("name").toString(), QStringLiteral("Color Palette"));
        QCOMPARE(doc.value("harmony").toString(), QStringLiteral("类比"));
        const QJsonArray colors = doc.value("colors").toArray();
        QCOMPARE(colors.size(), 5);
        const QJsonObject master = colors.at(0).toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about
        // the order in which they were written.
        QCOMPARE(master.keys(), QStringList({"b", "g", "h", "hex", "r", "s", "v"}));
        QCOMPARE(master.value("h").toInt(), 210);
        QCOMPARE(master.value("s").toInt(), 90);
        QCOMPARE(master.value(PaletteFormats::BrightnessKey).toInt(), 100);
        const QColor color = m_wheel->nodeColor(0);
        QCOMPARE(master.value("hex").toString(), color.name());
        QCOMPARE(master.value("r").toInt(), color.red());
        QCOMPARE(master.value("b").toInt(), color.blue());
        // Node order, not display order.
        m_wheel->swapDisplayOrder(0, 4);
        m_wheel->onExportClicked();
        QCOMPARE(m_files->messages.size(), 2);
        QVERIFY(!m_files->messages.last().warning);
        QFile reread(m_files->exportTarget);
        QVERIFY(reread.open(QIODevice::ReadOnly));
        // The second export goes to the same path and must replace the old content. Text appended
        // to the first document would not parse, and the array would come back empty.
        const QJsonArray again
            = QJsonDocument::fromJson(reread.readAll()).object()["colors"].toArray();
        QCOMPARE(again.at(0).toObject().value("hex").toString(), color.name());
        QCOMPARE(again.at(4).toObject().value("hex").toString(), m_wheel->nodeColor(4).name());
    }

    void exportFailures_data()
    {
        QTest::addColumn<QString>("relativeTarget");
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/palette.json");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
    }

    void exportFailures()
    {
        QFETCH(QString, relativeTarget);
        QTemporaryDir dir;
        // Only the second row needs this folder: its target path names a directory, which cannot
        // be opened for writing. The first row fails because its parent folders do not exist. Both
        // must end in the same single warning.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        m_files->exportTarget = dir.filePath(relativeTarget);
        m_wheel->onExportClicked();
        QCOMPARE(m_files->messages.size(), 1);
        QVERIFY(m_files->messages.first().warning);
        QCOMPARE(m_files->messages.first().title, QStringLiteral("导出失败"));
        QCOMPARE(m_files->messages.first().text, QStringLiteral("无法写入文件"));
    }

    void languageSwitchRetranslates()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/app_en.qm")));
        QVERIFY(QCoreApplication::installTranslator(&english));
        // Installing a translator sends language change events, which the widgets may handle only
        // later, so the first check waits. Once the button has its new text, the others are
        // compared directly.
        QTRY_COMPARE(m_wheel->arrangeButton()->text(), QStringLiteral("Auto Layout"));
        QCOMPARE(m_wheel->arrangeButton()->toolTip(),
                 QStringLiteral("Re-apply current harmony rule"));
        QCOMPARE(m_wheel->ruleSelector()->currentText(), QStringLiteral("Analogous"));
        QCOMPARE(m_wheel->ruleSelector()->itemText(2), QStringLiteral("Triadic"));
        QCOMPARE(m_wheel->emptySavedLabel()->text(),
                 QStringLiteral("No saved palettes\nClick the button above to save"));
        // The export names the rule in the language shown.
        QCOMPARE(PaletteFormats::jsonObject(m_wheel->currentPalette()).value("harmony").toString(),
                 QStringLiteral("Analogous"));
        QVERIFY(QCoreApplication::removeTranslator(&english));
        // With the translator removed, the Chinese source texts come back; they need no
        // translation file of their own.
        QTRY_COMPARE(m_wheel->arrangeButton()->text(), QStringLiteral("一键排布"));
        QCOMPARE(m_wheel->emptySavedLabel()->text(), QStringLiteral("暂无存档\n点击上方按钮保存"));
    }

    void exportCancelled()
    {
        m_files->exportTarget.clear();
        QTest::mouseClick(m_wheel->exportButton(), Qt::LeftButton);
        // One dialog and no message: cancelling is neither a success nor a failure.
        QCOMPARE(m_files->dialogs, 1);
        QVERIFY(m_files->messages.isEmpty());
    }

private:
    std::unique_ptr<ColorWheelDraft> m_wheel;
    // Not owned. The object belongs to the wheel, so the pointer is valid from init() until
    // cleanup() destroys the wheel.
    RecordedDialogs *m_files = nullptr;
};

// Supplies main() with the application object the widgets need. The include after it brings in the
// moc output, required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestColorWheel)
#include "tst_colorwheel.moc"
