/*
 * Checks the gradient bar at two levels: GradientBarModel is driven with scripted pointer events,
 * and the real GradientBar widget receives Qt mouse, key and context menu events. Both levels are
 * judged by the order of the reported signals and by the stop list left at the end. The describe()
 * overloads turn stops and signals into short strings, so one table row can state a whole expected
 * history. Colour lookup is tested apart from events, in RGB and in OkLab, where strip, painted
 * gradient and lookup table have to agree. Pixel positions in the rows rely on the bar being
 * BarWidth wide.
 */
#include "gradient/GradientBar.h"
#include "gradient/GradientBarModel.h"
#include "gradient/GradientMath.h"

#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Bar 216 px wide: the strip spans x = 8 .. 208, so x = 8 + 200 * position.
constexpr int BarWidth = 216;

// Writes a stop as position, colour and an "e" for endpoints, so a black left endpoint reads
// 0#000000e. Six significant digits hide floating point noise: 107 / 200 prints as 0.535.
QString describe(const QList<ColorStop> &stops)
{
    QStringList parts;
    for (const ColorStop &s : stops)
        parts << QStringLiteral("%1%2%3")
                     .arg(s.position, 0, 'g', 6)
                     .arg(s.color.name())
                     .arg(s.endpoint ? QStringLiteral("e") : QString());
    return parts.join(QLatin1Char(' '));
}

// Keeps the order in which signals were collected, because the order is part of what the rows
// check. Only StopSelected carries its index and colour into the text. A kind without a case here
// would vanish from the string unnoticed, so a new kind needs a case of its own.
QString describe(const GradientBarModel::Signals &collected)
{
    QStringList parts;
    for (const GradientBarSignal &s : collected) {
        switch (s.kind) {
        case GradientBarSignal::StopsChanged:
            parts << QStringLiteral("changed");
            break;
        case GradientBarSignal::StopSelected:
            parts << QStringLiteral("selected:%1%2").arg(s.index).arg(s.color.name());
            break;
        case GradientBarSignal::DragStarted:
            parts << QStringLiteral("started");
            break;
        case GradientBarSignal::DragFinished:
            parts << QStringLiteral("finished");
            break;
        case GradientBarSignal::EditStarted:
            parts << QStringLiteral("edit");
            break;
        case GradientBarSignal::SelectionCleared:
            parts << QStringLiteral("cleared");
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// The red inner stop has its handle at x = 108, and the endpoints sit at x = 8 and x = 208. Most
// drag rows grab one of these three handles at y = 34.
QList<ColorStop> withRedAtHalf()
{
    return {ColorStop {0.0, QColor(0, 0, 0), true}, ColorStop {0.5, QColor(255, 0, 0), false},
            ColorStop {1.0, QColor(255, 255, 255), true}};
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus "_data".
class TestGradientBar : public QObject
{
    Q_OBJECT

private slots:
    void eventSequences_data();
    void eventSequences();
    void colorAt_data();
    void colorAt();
    void selectedStopFollowsWhenPassingOthers();
    void setStopColorOutOfRangeIsSilent();
    void widgetEmitsInOrder();
    void deleteKeyBeatsTheWindowShortcut();
    void contextMenuRemovesTheStopItWasOpenedOn_data();
    void contextMenuRemovesTheStopItWasOpenedOn();
    void equalPositionsPaintAHardEdge();
    void okLabStripShowsWhatTheMapUses();
};

// Each row is replayed on a new model, so no row depends on another. The values streamed into a
// row must follow the order of the addColumn() calls, and their types must match exactly.
void TestGradientBar::eventSequences_data()
{
    QTest::addColumn<QList<ColorStop>>("initial");
    // "p x,y" press, "m x,y" move, "r x,y" release (left button), "d" removes the selected
    // stop.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expectedSignals");
    QTest::addColumn<QString>("expectedStops");

    // These two strings are how describe() prints the default stops and withRedAtHalf(). Rows that
    // must leave the stops alone, or end up back at the two endpoints, compare against them.
    const QList<ColorStop> plain = GradientBarModel::defaultStops();
    const QString plainStops = QStringLiteral("0#000000e 1#ffffffe");
    const QString redStops = QStringLiteral("0#000000e 0.5#ff0000 1#ffffffe");

    // x = 108 is position 0.5, where black to white gives 127.5, cut to 127 = 7f. The stop is
    // added on the press; the release reports nothing more, not even a finish.
    QTest::newRow("strip click adds a truncated colour and selects it")
        << plain << "p 108,10 r 108,10"
        << "started changed selected:1#7f7f7f"
        << "0#000000e 0.5#7f7f7f 1#ffffffe";
    // x = 8 maps to position 0 and x = 208 to position 1, where the endpoints already sit. The
    // press still reports a start, but no stop is added there.
    QTest::newRow("click at x=8 adds nothing but starts") << plain << "p 8,10"
                                                          << "started" << plainStops;
    QTest::newRow("click at w-8 adds nothing but starts") << plain << "p 208,10"
                                                          << "started" << plainStops;
    // The press area ends between y = 43 and y = 44. The next row is the accepted side of the
    // limit: x = 58 is position 0.25, and 63.75 is cut to 63 = 3f.
    QTest::newRow("press at y=44 is not the bar's") << plain << "p 58,44"
                                                    << "" << plainStops;
    QTest::newRow("press at y=43 in the handle row adds") << plain << "p 58,43"
                                                          << "started changed selected:1#3f3f3f"
                                                          << "0#000000e 0.25#3f3f3f 1#ffffffe";
    // The handle centre is (108, 34), so this press is 5 px right and 6 px down: 25 + 36 = 61,
    // inside the limit of 69. A hit on a handle selects the stop and does not add one.
    QTest::newRow("handle hit (25+36 < 69) beats the strip")
        << withRedAtHalf() << "p 113,40 r 113,40"
        << "selected:1#ff0000" << redStops;
    // 7 px right and 5 px down gives 74, over the limit, so the press adds a stop at 107 / 200 =
    // 0.535. That is 0.07 of the way from red to white, and 0.07 * 255 = 17.85 is cut to 17 = 11
    // in hex.
    QTest::newRow("just outside a handle (49+25) adds")
        << withRedAtHalf() << "p 115,39"
        << "started changed selected:2#ff1111"
        << "0#000000e 0.5#ff0000 0.535#ff1111 1#ffffffe";
    // The pointer is 2 px right and 1 px down from the press, which the row counts as 3 px.
    // Selection is reported for a press that never became a drag, so the next row, with 4 px, has
    // no "selected" at all.
    QTest::newRow("move of 3 px is still a click")
        << withRedAtHalf() << "p 108,34 m 110,35 r 110,35"
        << "selected:1#ff0000" << redStops;
    // (112 - 8) / 200 = 0.52. The start is reported with the move that crosses the threshold, not
    // with the press on the handle.
    QTest::newRow("move of 4 px starts the drag") << withRedAtHalf() << "p 108,34 m 112,34 r 112,34"
                                                  << "started changed finished"
                                                  << "0#000000e 0.52#ff0000 1#ffffffe";
    // x = 0 would be position -0.04. An inner stop is held within 0.001 .. 0.999, so it cannot
    // land exactly on position 0 or 1; the next row checks the upper limit with x = 300.
    QTest::newRow("inner stop stops at 0.001") << withRedAtHalf() << "p 108,34 m 0,34 r 0,34"
                                               << "started changed finished"
                                               << "0#000000e 0.001#ff0000 1#ffffffe";
    QTest::newRow("inner stop stops at 0.999") << withRedAtHalf() << "p 108,34 m 300,34 r 300,34"
                                               << "started changed finished"
                                               << "0#000000e 0.999#ff0000 1#ffffffe";
    // The dragged endpoint goes to (158 - 8) / 200 = 0.75 and the list is sorted again, so the red
    // stop comes first. Code must therefore find endpoints by their flag and not by their place in
    // the list.
    QTest::newRow("left endpoint passes a stop and keeps its flag")
        << withRedAtHalf() << "p 8,34 m 158,34 r 158,34"
        << "started changed finished"
        << "0.5#ff0000 0.75#000000e 1#ffffffe";
    // Leaving the bar vertically removes inner stops only; an endpoint just takes the horizontal
    // position, here 50 / 200 = 0.25.
    QTest::newRow("endpoint released 100 px below stays")
        << withRedAtHalf() << "p 8,34 m 58,134 r 58,134"
        << "started changed finished"
        << "0.25#000000e 0.5#ff0000 1#ffffffe";
    // The first "changed" belongs to the move, the second to the removal on release. "finished"
    // comes last, so a listener already has the final stops when the drag ends.
    QTest::newRow("inner stop released at y=61 is removed")
        << withRedAtHalf() << "p 108,34 m 108,61 r 108,61"
        << "started changed changed finished" << plainStops;
    // y = 60 is the last row that keeps the stop, as y = -8 is at the top. The move reports
    // "changed" although x, and with it the position, stayed the same.
    QTest::newRow("inner stop released at y=60 stays")
        << withRedAtHalf() << "p 108,34 m 108,60 r 108,60"
        << "started changed finished" << redStops;
    QTest::newRow("inner stop released at y=-9 is removed")
        << withRedAtHalf() << "p 108,34 m 108,-9 r 108,-9"
        << "started changed changed finished" << plainStops;
    QTest::newRow("inner stop released at y=-8 stays")
        << withRedAtHalf() << "p 108,34 m 108,-8 r 108,-8"
        << "started changed finished" << redStops;
    // Without a press of its own the model ignores moves and releases, so a pointer that arrives
    // with the button already held cannot edit the gradient.
    QTest::newRow("release without a press is not the bar's") << plain << "r 108,10"
                                                              << "" << plainStops;
    QTest::newRow("move without a press is not the bar's") << plain << "m 108,34"
                                                           << "" << plainStops;
    // Both inner stops share the handle centre (108, 34). The one later in the list wins, so the
    // blue stop at index 2 is selected and not the red one at index 1.
    QTest::newRow("overlapping handles: the last one is hit")
        << QList<ColorStop> {ColorStop {0.0, QColor(0, 0, 0), true},
                             ColorStop {0.5, QColor(255, 0, 0), false},
                             ColorStop {0.5, QColor(0, 0, 255), false},
                             ColorStop {1.0, QColor(255, 255, 255), true}}
        << "p 108,34 r 108,34"
        << "selected:2#0000ff"
        << "0#000000e 0.5#ff0000 0.5#0000ff 1#ffffffe";

    // The edit is announced before the stops change, and the cleared selection is reported after
    // it. A listener can use the first signal to store the state that an undo should return to.
    QTest::newRow("delete removes the clicked stop as one edit")
        << withRedAtHalf() << "p 108,34 r 108,34 d"
        << "selected:1#ff0000 edit changed cleared" << plainStops;
    QTest::newRow("delete with nothing selected does nothing") << withRedAtHalf() << "d"
                                                               << "" << redStops;
    // Adding a stop also selects it, so the removal needs no second click.
    QTest::newRow("an added stop is selected and can go")
        << plain << "p 58,10 r 58,10 d"
        << "started changed selected:1#3f3f3f edit changed cleared" << plainStops;
    // An endpoint can be selected but not removed. The attempt is silent: no edit is announced, so
    // it cannot leave an empty undo step behind.
    QTest::newRow("a selected endpoint stays") << withRedAtHalf() << "p 8,34 r 8,34 d"
                                               << "selected:0#000000" << redStops;
    // Black moves from 0 to 0.75 and the red stop slips from index 1 to index 0. The removal must
    // take red, not whatever now sits at index 1, so the selection has to be adjusted when the
    // list is sorted.
    QTest::newRow("selection follows its stop when an endpoint passes it")
        << withRedAtHalf() << "p 108,34 r 108,34 p 8,34 m 158,34 r 158,34 d"
        << "selected:1#ff0000 started changed finished edit changed cleared"
        << "0.75#000000e 1#ffffffe";
    // The selected stop goes to (58 - 8) / 200 = 0.25 and is still the one the removal takes. The
    // drag reports no new selection.
    QTest::newRow("selection follows a dragged stop")
        << withRedAtHalf() << "p 108,34 r 108,34 p 108,34 m 58,34 r 58,34 d"
        << "selected:1#ff0000 started changed finished edit changed cleared" << plainStops;
    // y = 70 is past the limit of 60. The selection is cleared after the removal is reported and
    // before the drag finishes.
    QTest::newRow("dragging the selected stop off clears the selection")
        << withRedAtHalf() << "p 108,34 r 108,34 p 108,34 m 108,70 r 108,70 d"
        << "selected:1#ff0000 started changed changed cleared finished" << plainStops;
    // Green at index 1 is dragged off, so the selected red stop slips from index 2 to 1. No
    // "cleared" appears for green, and the later removal must still find red.
    QTest::newRow("dragging another stop off keeps the selection")
        << QList<ColorStop> {ColorStop {0.0, QColor(0, 0, 0), true},
                             ColorStop {0.25, QColor(0, 255, 0), false},
                             ColorStop {0.5, QColor(255, 0, 0), false},
                             ColorStop {1.0, QColor(255, 255, 255), true}}
        << "p 108,34 r 108,34 p 58,34 m 58,70 r 58,70 d"
        << "selected:2#ff0000 started changed changed finished edit changed cleared" << plainStops;
}

// Signals of all steps go into one list, so the expected text covers the whole script and not just
// its last event.
void TestGradientBar::eventSequences()
{
    QFETCH(QList<ColorStop>, initial);
    QFETCH(QString, script);
    QFETCH(QString, expectedSignals);
    QFETCH(QString, expectedStops);

    GradientBarModel model;
    // The width has to be set before the first event, because it is what turns an x into a
    // position.
    model.setWidth(BarWidth);
    model.setStops(initial);
    GradientBarModel::Signals collected;
    const QStringList steps = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A pointer step takes two tokens, a letter and its point, but "d" takes one. Stepping back
    // before the loop adds 2 gives a net advance of 1: in "p 58,10 r 58,10 d" the "d" has index 4,
    // i drops to 3, then becomes 5 and the loop ends.
    for (int i = 0; i < steps.size(); i += 2) {
        if (steps.at(i) == QLatin1String("d")) {
            model.removeCurrent(&collected);
            --i;
            continue;
        }
        const QStringList xy = steps.at(i + 1).split(QLatin1Char(','));
        const QPoint point(xy.at(0).toInt(), xy.at(1).toInt());
        if (steps.at(i) == QLatin1String("p"))
            model.press(point, &collected);
        else if (steps.at(i) == QLatin1String("m"))
            model.move(point, &collected);
        else
            model.release(point, &collected);
    }
    QCOMPARE(describe(collected), expectedSignals);
    QCOMPARE(describe(model.stops()), expectedStops);
}

// These rows call the lookup without an interpolation argument, so they cover the RGB default.
void TestGradientBar::colorAt_data()
{
    QTest::addColumn<QList<ColorStop>>("stops");
    QTest::addColumn<double>("t");
    QTest::addColumn<QColor>("expected");

    const QList<ColorStop> grey = GradientBarModel::defaultStops();
    QTest::newRow("no stops is black") << QList<ColorStop>() << 0.5 << QColor(0, 0, 0);
    QTest::newRow("one stop is its colour")
        << QList<ColorStop> {ColorStop {0.3, QColor(10, 20, 30), false}} << 0.9
        << QColor(10, 20, 30);
    QTest::newRow("127.5 truncates to 127") << grey << 0.5 << QColor(127, 127, 127);
    QTest::newRow("t below 0 is clamped") << grey << -3.0 << QColor(0, 0, 0);
    QTest::newRow("t above 1 is clamped") << grey << 7.0 << QColor(255, 255, 255);
    const QList<ColorStop> shared
        = {ColorStop {0.0, QColor(0, 0, 0), true}, ColorStop {0.5, QColor(255, 0, 0), false},
           ColorStop {0.5, QColor(0, 0, 255), false}, ColorStop {1.0, QColor(255, 255, 255), true}};
    // Two stops share 0.5, and t = 0.5 belongs to the segment ending there. Red is the answer, so
    // the second colour starts only to the right of the edge.
    QTest::newRow("equal positions give the left stop") << shared << 0.5 << QColor(255, 0, 0);
    // Neither stop reaches the end of the bar. Outside 0.3 .. 0.8 the nearest stop's colour is
    // held, with no blend towards black or white.
    const QList<ColorStop> inset
        = {ColorStop {0.3, QColor(200, 0, 0), true}, ColorStop {0.8, QColor(0, 0, 200), true}};
    QTest::newRow("before the first stop its colour, as painted")
        << inset << 0.1 << QColor(200, 0, 0);
    QTest::newRow("after the last stop its colour") << inset << 0.9 << QColor(0, 0, 200);
}

void TestGradientBar::colorAt()
{
    QFETCH(QList<ColorStop>, stops);
    QFETCH(double, t);
    QFETCH(QColor, expected);
    QCOMPARE(GradientBarModel::colorAt(stops, t), expected);
}

// The press is never released, so each move acts on the same open drag. The stop must keep its
// identity and its index while it nears the left endpoint.
void TestGradientBar::selectedStopFollowsWhenPassingOthers()
{
    GradientBarModel model;
    model.setWidth(BarWidth);
    model.setStops(withRedAtHalf());
    GradientBarModel::Signals collected;
    model.press(QPoint(108, 34), &collected);
    model.move(QPoint(18, 34), &collected); // 0.05
    model.move(QPoint(13, 34), &collected); // 0.025: still the red stop that moves
    QCOMPARE(model.selectedIndex(), 1);
    QCOMPARE(describe(model.stops()), QStringLiteral("0#000000e 0.025#ff0000 1#ffffffe"));
    // x = 8 is position 0, so the lower limit holds the stop at 0.001, still to the right of the
    // endpoint.
    model.move(QPoint(8, 34), &collected);
    QCOMPARE(describe(model.stops()), QStringLiteral("0#000000e 0.001#ff0000 1#ffffffe"));
}

// Five stops make 0 .. 4 the valid indices. Calls with 7 and -1 must neither change a stop nor
// emit anything.
void TestGradientBar::setStopColorOutOfRangeIsSilent()
{
    GradientBar bar;
    bar.setStops({ColorStop {0.0, Qt::black, true}, ColorStop {0.2, Qt::red, false},
                  ColorStop {0.4, Qt::green, false}, ColorStop {0.6, Qt::blue, false},
                  ColorStop {1.0, Qt::white, true}});
    // The spy is created after setStops(), so only calls to setStopColor() can raise its count.
    QSignalSpy changed(&bar, &GradientBar::stopsChanged);
    bar.setStopColor(7, Qt::yellow);
    bar.setStopColor(-1, Qt::yellow);
    QCOMPARE(changed.count(), 0);
    bar.setStopColor(2, Qt::yellow);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bar.stops().at(2).color, QColor(Qt::yellow));
    // The signal carries the new list. Its argument must already hold the yellow stop, so that a
    // listener need not ask the bar again.
    QCOMPARE(changed.at(0).at(0).value<QList<ColorStop>>().at(2).color, QColor(Qt::yellow));
}

// Repeats the central model cases through the widget, to check that its Qt signals keep the
// model's order. Only four signals are recorded; selectionCleared is not among them.
void TestGradientBar::widgetEmitsInOrder()
{
    GradientBar bar;
    // The width has to be BarWidth for the pixel positions to mean the same as in the model rows.
    bar.resize(BarWidth, 44);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QStringList order;
    connect(&bar, &GradientBar::dragStarted, this, [&] { order << "started"; });
    connect(&bar, &GradientBar::stopsChanged, this, [&] { order << "changed"; });
    connect(&bar, &GradientBar::stopSelected, this, [&](int index, const QColor &c) {
        order << QStringLiteral("selected:%1%2").arg(index).arg(c.name());
    });
    connect(&bar, &GradientBar::dragFinished, this, [&] { order << "finished"; });

    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(108, 10));
    QCOMPARE(order.join(' '), QStringLiteral("started changed selected:1#7f7f7f"));
    order.clear();
    // Drag the new stop off the bar: removed.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(108, 34));
    // This move is 16 px from the press, so it starts the drag and gives "started changed". The
    // move to y = 80 gives the second "changed". The release there is past the limit, so it adds
    // the "changed" of the removal and then "finished".
    QTest::mouseMove(&bar, QPoint(108, 50));
    QTest::mouseMove(&bar, QPoint(108, 80));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(108, 80));
    QCOMPARE(order.join(' '), QStringLiteral("started changed changed changed finished"));
    QCOMPARE(bar.stops().size(), 2);
    // Right button presses are not the bar's.
    order.clear();
    QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(60, 10));
    QVERIFY(order.isEmpty());
}

// Both stops at 0.5 must survive as separate entries, with the second at a slightly larger
// position. With two equal positions the gradient could lose one colour, or the edge between them.
void TestGradientBar::equalPositionsPaintAHardEdge()
{
    const QGradientStops painted = GradientBar::paintStops(
        {ColorStop {0.0, Qt::black, true}, ColorStop {0.5, Qt::red, false},
         ColorStop {0.5, Qt::blue, false}, ColorStop {1.0, Qt::white, true}});
    QCOMPARE(painted.size(), 4);
    QCOMPARE(painted.at(1).second, QColor(Qt::red));
    QCOMPARE(painted.at(2).second, QColor(Qt::blue));
    QVERIFY(painted.at(2).first > painted.at(1).first);
}

// A stop added on the strip takes the colour the strip shows there, which is the colour the
// map's table holds; hard edges stay hard.
void TestGradientBar::okLabStripShowsWhatTheMapUses()
{
    // The two stops at 0.5 split the bar into a blue to red part and a yellow to white part, with
    // a hard edge between them.
    const QList<ColorStop> stops
        = {ColorStop {0.0, QColor(0, 0, 255), true}, ColorStop {0.5, QColor(255, 0, 0), false},
           ColorStop {0.5, QColor(255, 255, 0), false}, ColorStop {1.0, Qt::white, true}};
    const cv::Mat lut = GradientMath::buildGradientLut(stops, GradientInterpolation::OkLab);
    // Indices 40 and 100 lie at about 0.157 and 0.392, left of the edge; 200 lies at about 0.784,
    // right of it. None falls on the edge itself, where table and lookup would depend on which
    // side wins.
    for (int index : {40, 100, 200}) {
        // OpenCV stores the pixel as blue, green, red, so the channels are swapped for QColor.
        const cv::Vec3b c = lut.at<cv::Vec3b>(0, index);
        QCOMPARE(GradientBarModel::colorAt(stops, index / 255.0, GradientInterpolation::OkLab),
                 QColor(c[2], c[1], c[0]));
    }
    // The RGB colour there is another one: the choice reaches the bar.
    QVERIFY(GradientBarModel::colorAt(stops, 0.25)
            != GradientBarModel::colorAt(stops, 0.25, GradientInterpolation::OkLab));

    const QGradientStops painted = GradientBar::paintStops(stops, GradientInterpolation::OkLab);
    // QGradient blends linearly between its stops, which does not follow an OkLab curve. The
    // painted list therefore needs extra samples between the real stops.
    QVERIFY(painted.size() > stops.size());
    // Each sample strictly between the first two stops has to equal the lookup at its own
    // position. The ends are left out because the edge at 0.5 has two colours.
    for (const QGradientStop &p : painted) {
        if (p.first > 0.0 && p.first < 0.5)
            QCOMPARE(p.second,
                     GradientBarModel::colorAt(stops, p.first, GradientInterpolation::OkLab));
    }
    const auto edge = std::find_if(painted.cbegin(), painted.cend(),
                                   [](const QGradientStop &p) { return p.second == Qt::red; });
    // A failed QVERIFY returns from the test, so the lines below never read past the end of the
    // list.
    QVERIFY(edge != painted.cend() && edge + 1 != painted.cend());
    QCOMPARE((edge + 1)->second, QColor(255, 255, 0));
    // The yellow entry may lie only a hair to the right of red; a wider gap would show as a blend
    // instead of an edge.
    QVERIFY((edge + 1)->first - edge->first < 1e-5);
}

// Qt offers a key to the focus widget as a shortcut override before it fires a window shortcut.
// The bar has to claim Delete while a stop is selected and let it pass when none is.
void TestGradientBar::deleteKeyBeatsTheWindowShortcut()
{
    // The main window has a Delete shortcut of its own; with a stop selected the bar gets the key.
    QWidget window;
    auto *bar = new GradientBar(&window);
    bar->resize(BarWidth, 44);
    int shortcutFired = 0;
    auto *shortcut = new QShortcut(QKeySequence::Delete, &window);
    connect(shortcut, &QShortcut::activated, this, [&] { ++shortcutFired; });
    window.show();
    // Keyboard focus and window shortcuts both need an active window, so being exposed is not
    // enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bar->setStops(withRedAtHalf());
    QSignalSpy edit(bar, &GradientBar::editStarted);
    QSignalSpy cleared(bar, &GradientBar::selectionCleared);

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(108, 34));
    QCOMPARE(bar->selectedStop(), 1);
    // The click must also move the focus to the bar, because the key is only offered to the widget
    // that has it. Focus may arrive late, hence the retry.
    QTRY_VERIFY(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Delete);
    QCOMPARE(describe(bar->stops()), QStringLiteral("0#000000e 1#ffffffe"));
    QCOMPARE(edit.count(), 1);
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(bar->selectedStop(), -1);
    QCOMPARE(shortcutFired, 0);

    // Nothing selected: the key is the window's again.
    QTest::keyClick(bar, Qt::Key_Delete);
    // The second key press reaches the shortcut and leaves both endpoints in place.
    QCOMPARE(shortcutFired, 1);
    QCOMPARE(bar->stops().size(), 2);
}

// Both rows start from withRedAtHalf(). The endpoint row expects its stops unchanged, because the
// menu opens there too but its action is disabled.
void TestGradientBar::contextMenuRemovesTheStopItWasOpenedOn_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<QString>("after");
    QTest::newRow("inner stop") << 108 << 1 << true << QStringLiteral("0#000000e 1#ffffffe");
    QTest::newRow("endpoint") << 208 << 2 << false
                              << QStringLiteral("0#000000e 0.5#ff0000 1#ffffffe");
}

void TestGradientBar::contextMenuRemovesTheStopItWasOpenedOn()
{
    QFETCH(int, x);
    QFETCH(int, selected);
    QFETCH(bool, removable);
    QFETCH(QString, after);
    GradientBar bar;
    bar.resize(BarWidth, 44);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setStops(withRedAtHalf());
    QSignalSpy selections(&bar, &GradientBar::stopSelected);

    // Opened on the strip, away from every handle: no menu.
    QContextMenuEvent onStrip(QContextMenuEvent::Mouse, QPoint(60, 10),
                              bar.mapToGlobal(QPoint(60, 10)));
    // sendEvent() returns once the event has been handled, so a menu opened by it would already be
    // a child of the bar at the next check.
    QCoreApplication::sendEvent(&bar, &onStrip);
    QVERIFY(!bar.findChild<QMenu *>());

    const QPoint at(x, 34);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
    QCoreApplication::sendEvent(&bar, &event);
    QCOMPARE(selections.count(), 1); // the panel shows the stop the menu acts on
    QCOMPARE(selections.at(0).at(0).toInt(), selected);
    QCOMPARE(bar.selectedStop(), selected);
    // The test goes on while the menu is open, so the bar must show it without waiting for it to
    // close. The menu must also be a child of the bar, and its action must keep the object name
    // used below.
    auto *menu = bar.findChild<QMenu *>();
    QVERIFY(menu);
    auto *remove = menu->findChild<QAction *>(QStringLiteral("removeStopAction"));
    QVERIFY(remove);
    QCOMPARE(remove->isEnabled(), removable);
    if (removable)
        remove->trigger();
    menu->close();
    QCOMPARE(describe(bar.stops()), after);
}

// Widgets need a full QApplication, which this macro creates. The moc include after it is required
// because the class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestGradientBar)
#include "tst_gradientbar.moc"
