/*
 * Checks the palette model behind a harmony colour wheel: where each rule puts the nodes around
 * the master, how a drag is turned back into a master hue or an angle, and how saturation and
 * brightness ratios are spread. It also covers deleting, adding and reordering nodes, saving and
 * importing palettes, restoring state and converting colours. Most tests build a fresh palette
 * with five nodes and master hue 210, so the expected hues can be worked out from 210 and the
 * angles 30 and 15. Tests that care about undo attach a log to the snapshot recorder and count its
 * entries, which pins down which operations record a state and which do not.
 */
#include "tools/HarmonyPalette.h"

#include <QTest>

#include <cmath>

// Test data columns travel through QVariant, so the element types of the tables below have to be
// known to the meta-type system before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(HarmonyRule)
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<QList<int>>)
Q_DECLARE_METATYPE(QList<QList<QColor>>)

namespace {

// The hues come out in node order, not display order, so index 0 is the master in the tests that
// leave the master at its start position.
QList<double> hues(const HarmonyPalette &palette)
{
    QList<double> result;
    for (const WheelNode &node : palette.nodes())
        result.append(node.h);
    return result;
}

// Compares within a rounding margin and names the offending position.
void compareList(const QList<double> &actual, const QList<double> &expected, const char *what)
{
    // The size is checked first because the loop indexes both lists. A failing check returns from
    // this helper only; the calling test runs on, with the failure already recorded.
    QVERIFY2(actual.size() == expected.size(), what);
    for (int i = 0; i < actual.size(); ++i) {
        // The message needs a named variable: constData() points into it and must stay valid while
        // QVERIFY2 uses it.
        const QByteArray message = QByteArray(what) + " at " + QByteArray::number(i) + ": got "
            + QByteArray::number(actual.at(i)) + " expected " + QByteArray::number(expected.at(i));
        // The difference is absolute and does not wrap, so a hue just under 360 does not match an
        // expected 0. Expected hues must therefore be written in normalised form.
        QVERIFY2(std::abs(actual.at(i) - expected.at(i)) < 1e-9, message.constData());
    }
}

// Records snapshots the way the wheel's undo history does.
struct SnapshotLog
{
    // The recorder keeps the address of this log and of the palette. The log must not be copied or
    // moved, and the palette must not record again once the log is gone.
    explicit SnapshotLog(HarmonyPalette &palette)
    {
        // The state is captured at the moment the palette calls back. An entry is usable for undo
        // only if that call comes before the change, which undoRestoresRuleChangeExactly checks.
        palette.setSnapshotRecorder([this, &palette] { states.append(palette.captureState()); });
    }
    QList<QVariantMap> states;
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot with the same name. The names of such a pair must stay in step, and the column names
// must match those given to QFETCH.
class TestHarmonyPalette : public QObject
{
    Q_OBJECT
private slots:
    void startPalette()
    {
        HarmonyPalette palette;
        compareList(hues(palette), {210, 180, 240, 150, 270}, "hues");
        for (const WheelNode &node : palette.nodes()) {
            QCOMPARE(node.s, 0.9);
            QCOMPARE(node.v, 1.0);
            QVERIFY(!node.locked);
        }
        QVERIFY(palette.node(0).base);
        QVERIFY(!palette.node(1).base);
        QCOMPARE(palette.masterIdx(), 0);
        QCOMPARE(palette.selectedIdx(), 0);
        QCOMPARE(palette.rule(), HarmonyRule::Analogous);
        QCOMPARE(palette.angleA(), 30.0);
        QCOMPARE(palette.angleB(), 15.0);
        QCOMPARE(palette.displayOrder(), QList<int>({0, 1, 2, 3, 4}));
        QVERIFY(palette.savedPalettes().isEmpty());
        // Saturation 0.9 becomes 230 on the 8-bit scale: 0.9 * 255 is 229.5, rounded up.
        QCOMPARE(palette.currentColors().first(), QColor::fromHsv(210, 230, 255));
    }

    void rulePlacement_data()
    {
        QTest::addColumn<HarmonyRule>("rule");
        QTest::addColumn<QList<double>>("expected");
        // Master at 210 with the start palette's other hues (180, 240, 150, 270).
        QTest::newRow("analogous")
            << HarmonyRule::Analogous << QList<double> {210, 180, 240, 150, 270};
        QTest::newRow("monochromatic")
            << HarmonyRule::Monochromatic << QList<double> {210, 210, 210, 210, 210};
        // The nodes alternate between the two other corners: 210 + 240 = 450, which wraps to 90,
        // and 210 + 120 = 330.
        QTest::newRow("triadic") << HarmonyRule::Triadic << QList<double> {210, 90, 330, 90, 330};
        QTest::newRow("complementary")
            << HarmonyRule::Complementary << QList<double> {210, 30, 30, 30, 30};
        // Both hues sit angleA either side of the opposite hue: 210 + 180 - 30 = 360, which wraps
        // to 0, and 210 + 180 + 30 = 420, which wraps to 60.
        QTest::newRow("split") << HarmonyRule::SplitComplementary
                               << QList<double> {210, 0, 60, 0, 60};
        // The offsets repeat after three nodes: +90 gives 300, -90 gives 120, +180 gives 30, and
        // the fourth node is back at 300.
        QTest::newRow("square") << HarmonyRule::Square << QList<double> {210, 300, 120, 30, 300};
        // The first pair lies 25 either side of the master and the second pair 15 either side of
        // its opposite, hue 30, so both angles are used.
        QTest::newRow("compound") << HarmonyRule::Compound << QList<double> {210, 185, 235, 15, 45};
        QTest::newRow("shades") << HarmonyRule::Shades << QList<double> {210, 210, 210, 210, 210};
        QTest::newRow("custom keeps hues")
            << HarmonyRule::Custom << QList<double> {210, 180, 240, 150, 270};
    }

    void rulePlacement()
    {
        QFETCH(HarmonyRule, rule);
        QFETCH(QList<double>, expected);
        HarmonyPalette palette;
        palette.setRule(rule);
        // Setting the rule and arranging the nodes are separate steps here; changeRule, used
        // further down, does both in one call.
        palette.applyHarmonyRule();
        compareList(hues(palette), expected, "hues");
        // Compound brings its own first angle of 25, while the other rules leave the start value
        // of 30 alone.
        QCOMPARE(palette.angleA(), rule == HarmonyRule::Compound ? 25.0 : 30.0);
        QCOMPARE(palette.angleB(), 15.0);
    }

    // Here k counts the nodes other than the master from 0, so with the master at index 0, node 1
    // has k 0. Even k goes below the master and odd k above it for Analogous, and each further
    // pair is one step wider: k2 is 100 - 51 = 49.
    void placementHue_data()
    {
        QTest::addColumn<HarmonyRule>("rule");
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("expected");
        // Offsets are truncated after multiplying, not rounded: 25.7 gives 25 and 51.
        QTest::newRow("analogous 25.7 k0") << HarmonyRule::Analogous << 0 << 25.7 << 75.0;
        QTest::newRow("analogous 25.7 k1") << HarmonyRule::Analogous << 1 << 25.7 << 125.0;
        QTest::newRow("analogous 25.7 k2") << HarmonyRule::Analogous << 2 << 25.7 << 49.0;
        QTest::newRow("analogous 25.7 k3") << HarmonyRule::Analogous << 3 << 25.7 << 151.0;
        QTest::newRow("compound k4") << HarmonyRule::Compound << 4 << 25.0 << 50.0;
        QTest::newRow("compound k5") << HarmonyRule::Compound << 5 << 25.0 << 150.0;
        // From k4 on, Compound spreads by multiples of angleA around the master and keeps the
        // fraction: k6 is 100 - 3 * 25.5 = 23.5.
        QTest::newRow("compound k6 no truncation") << HarmonyRule::Compound << 6 << 25.5 << 23.5;
        // With the cycle of three, k5 has the same offset as k2, so 100 + 180 = 280.
        QTest::newRow("square k5") << HarmonyRule::Square << 5 << 30.0 << 280.0;
        QTest::newRow("triadic wraps") << HarmonyRule::Triadic << 1 << 30.0 << 220.0;
    }

    void placementHue()
    {
        QFETCH(HarmonyRule, rule);
        QFETCH(int, k);
        QFETCH(double, angleA);
        QFETCH(double, expected);
        QCOMPARE(HarmonyPalette::placementHue(rule, 100.0, k, angleA, 15.0, 7.0), expected);
    }

    void ratioSteps_data()
    {
        QTest::addColumn<HarmonyRule>("rule");
        QTest::addColumn<QList<double>>("saturations");
        QTest::addColumn<QList<double>>("brightness");
        // Master saturation 0.9: the opposite hue group steps 1.0, 0.65, 0.35, 0.85.
        QTest::newRow("complementary")
            << HarmonyRule::Complementary << QList<double> {0.9, 0.9, 0.585, 0.315, 0.765}
            << QList<double> {1, 1, 1, 1, 1};
        // All five nodes share one hue, so the master takes step 1.0 itself and the others follow
        // with 0.65, 0.35, 0.85 and 0.5. Shades applies the steps to brightness and leaves
        // saturation equal.
        QTest::newRow("shades") << HarmonyRule::Shades << QList<double> {0.9, 0.9, 0.9, 0.9, 0.9}
                                << QList<double> {1, 0.65, 0.35, 0.85, 0.5};
        // This is the same single group as for Shades, but the steps scale saturation: 0.9 * 0.65
        // = 0.585, and so on to 0.9 * 0.5 = 0.45.
        QTest::newRow("monochromatic")
            << HarmonyRule::Monochromatic << QList<double> {0.9, 0.585, 0.315, 0.765, 0.45}
            << QList<double> {1, 1, 1, 1, 1};
        // Nodes 3 and 4 share a hue with nodes 1 and 2 and come second in their groups.
        QTest::newRow("triadic") << HarmonyRule::Triadic
                                 << QList<double> {0.9, 0.9, 0.9, 0.585, 0.585}
                                 << QList<double> {1, 1, 1, 1, 1};
    }

    void ratioSteps()
    {
        QFETCH(HarmonyRule, rule);
        QFETCH(QList<double>, saturations);
        QFETCH(QList<double>, brightness);
        HarmonyPalette palette;
        // A previous drag left odd ratios behind; re-applying must replace them.
        palette.setNodeFromWheel(2, 240, 20, 40);
        // changeRule returns true only for a real change. The rows therefore leave out Analogous,
        // the rule a new palette already has.
        QVERIFY(palette.changeRule(rule));
        QList<double> s, v;
        for (const WheelNode &node : palette.nodes()) {
            s.append(node.s);
            v.append(node.v);
        }
        compareList(s, saturations, "saturation");
        compareList(v, brightness, "brightness");
    }

    // Hues are rounded to whole degrees and join a group whose key is at most 2 degrees away,
    // measured around the circle. The lists hold node indices, not hues.
    void hueGroups_data()
    {
        QTest::addColumn<QList<double>>("targets");
        QTest::addColumn<int>("master");
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::newRow("2 degrees apart join")
            << QList<double> {100, 102} << 0 << QList<QList<int>> {{0, 1}};
        QTest::newRow("3 degrees apart split")
            << QList<double> {100, 103} << 0 << QList<QList<int>> {{0}, {1}};
        QTest::newRow("across 359 and 1")
            << QList<double> {359, 1} << 0 << QList<QList<int>> {{0, 1}};
        // 359.6 rounds to 360, which is key 0, and hue 2 is within reach of it. Index 1 leads the
        // group because it is the master.
        QTest::newRow("359.6 rounds to key 0")
            << QList<double> {359.6, 2} << 1 << QList<QList<int>> {{1, 0}};
        // 12.5 becomes 13, which is 3 away from 10. Rounding to even would give 12 and wrongly
        // join the two.
        QTest::newRow("rounds half away from zero")
            << QList<double> {10, 12.5} << 0 << QList<QList<int>> {{0}, {1}};
        QTest::newRow("master first, then by index")
            << QList<double> {30, 30, 210, 30} << 3 << QList<QList<int>> {{3, 0, 1}, {2}};
        // Hue 1 is within 2 degrees of both 3 and 0 and goes to 0. The groups themselves are
        // ordered by key, so the master's group can come second.
        QTest::newRow("joins lowest key in reach")
            << QList<double> {3, 0, 1} << 0 << QList<QList<int>> {{1, 2}, {0}};
    }

    void hueGroups()
    {
        QFETCH(QList<double>, targets);
        QFETCH(int, master);
        QFETCH(QList<QList<int>>, groups);
        QCOMPARE(HarmonyPalette::hueGroups(targets, master), groups);
    }

    void dragNode_data()
    {
        QTest::addColumn<HarmonyRule>("rule");
        QTest::addColumn<int>("node");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("sat");
        QTest::addColumn<QList<double>>("expectedHues");
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        // Node 2 sits 120 above the master, so dragging it to 30 puts the master at 30 - 120 =
        // -90, which is 270. Node 1 follows at 270 + 240, which wraps to 150.
        QTest::newRow("triadic k odd turns master")
            << HarmonyRule::Triadic << 2 << 30.0 << 90.0 << QList<double> {270, 150, 30, 150, 30}
            << 30.0 << 15.0;
        QTest::newRow("complementary") << HarmonyRule::Complementary << 3 << 90.0 << 90.0
                                       << QList<double> {270, 90, 90, 90, 90} << 30.0 << 15.0;
        // Node 2 sits 90 below the master, so hue 0 gives master 90 and the others follow from
        // there.
        QTest::newRow("square k1") << HarmonyRule::Square << 2 << 0.0 << 90.0
                                   << QList<double> {90, 180, 0, 270, 180} << 30.0 << 15.0;
        // Under Analogous a drag changes the angle instead of the master. Node 3 is two steps
        // below it, so (210 - 110) / 2 = 50 becomes the new angleA.
        QTest::newRow("analogous spreads")
            << HarmonyRule::Analogous << 3 << 110.0 << 90.0
            << QList<double> {210, 160, 260, 110, 310} << 50.0 << 15.0;
        // The opposite of 210 is 30, so a node dragged to 50 makes angleA 20 and its mirror node
        // moves to 10.
        QTest::newRow("split spreads") << HarmonyRule::SplitComplementary << 2 << 50.0 << 90.0
                                       << QList<double> {210, 10, 50, 10, 50} << 20.0 << 15.0;
        // Node 3 belongs to the pair around the opposite hue 30, so only angleB changes: 30 - 20 =
        // 10. The first pair stays at 185 and 235.
        QTest::newRow("compound second pair")
            << HarmonyRule::Compound << 3 << 20.0 << 90.0 << QList<double> {210, 185, 235, 20, 40}
            << 25.0 << 10.0;
        QTest::newRow("custom moves one node")
            << HarmonyRule::Custom << 2 << 10.0 << 40.0 << QList<double> {210, 180, 10, 150, 270}
            << 30.0 << 15.0;
        QTest::newRow("master under analogous")
            << HarmonyRule::Analogous << 0 << 100.0 << 90.0 << QList<double> {100, 70, 130, 40, 160}
            << 30.0 << 15.0;
    }

    void dragNode()
    {
        QFETCH(HarmonyRule, rule);
        QFETCH(int, node);
        QFETCH(double, hue);
        QFETCH(double, sat);
        QFETCH(QList<double>, expectedHues);
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        HarmonyPalette palette;
        palette.setRule(rule);
        palette.applyHarmonyRule();
        // Taken after the rule is applied, so that under Custom any later difference in another
        // node can only come from the drag.
        const QList<WheelNode> before = palette.nodes();
        palette.setNodeFromWheel(node, hue, sat, 60);
        compareList(hues(palette), expectedHues, "hues");
        QCOMPARE(palette.angleA(), angleA);
        QCOMPARE(palette.angleB(), angleB);
        // The dragged node keeps what it was dragged to.
        QVERIFY(std::abs(palette.node(node).s - sat / 100.0) < 1e-9);
        QVERIFY(std::abs(palette.node(node).v - 0.6) < 1e-9);
        if (rule == HarmonyRule::Custom) {
            for (int i = 0; i < before.size(); ++i) {
                if (i != node)
                    QCOMPARE(palette.node(i), before.at(i));
            }
        }
    }

    void dragUnderShadesMovesMaster()
    {
        HarmonyPalette palette;
        palette.changeRule(HarmonyRule::Shades);
        // Node 2 carries 0.35 of the master's brightness.
        palette.setNodeFromWheel(2, 40, 50, 35);
        // Hue and saturation pass straight to the master, and brightness is divided by the node's
        // ratio: 0.35 / 0.35 = 1.0. Node 1 then follows with 0.65.
        QCOMPARE(palette.node(0).h, 40.0);
        QVERIFY(std::abs(palette.node(0).s - 0.5) < 1e-9);
        QVERIFY(std::abs(palette.node(0).v - 1.0) < 1e-9);
        QVERIFY(std::abs(palette.node(2).v - 0.35) < 1e-9);
        QVERIFY(std::abs(palette.node(1).v - 0.65) < 1e-9);
        // A black master never divides by zero and ratios stay capped.
        palette.changeRule(HarmonyRule::Analogous);
        palette.setNodeFromWheel(0, 0, 0, 0);
        palette.setNodeFromWheel(1, 200, 100, 100);
        // The ratio of full brightness to a master at 0 is held at 10 instead of becoming
        // infinite.
        QCOMPARE(palette.vRatios().at(1), 10.0);
        QCOMPARE(palette.sRatios().at(1), 10.0);
        palette.setNodeFromWheel(99, 10, 10, 10); // ignored
        palette.setNodeFromWheel(-1, 10, 10, 10);
        QCOMPARE(palette.nodeCount(), 5);
    }

    void makeMaster()
    {
        HarmonyPalette palette;
        const QVariantMap start = palette.captureState();
        // Choosing the node that is already master, or an index out of range, is refused and
        // leaves the whole state as it was.
        QVERIFY(!palette.makeMaster(0));
        QVERIFY(!palette.makeMaster(7));
        QCOMPARE(palette.captureState(), start);

        palette.setSelectedIdx(3);
        const QColor chosen = palette.nodeColor(2); // hue 240
        // The chosen colour moves to index 0, so the master index stays 0, and the selection
        // follows it there from node 3.
        QVERIFY(palette.makeMaster(2));
        QCOMPARE(palette.nodeColor(0), chosen);
        QCOMPARE(palette.masterIdx(), 0);
        QCOMPARE(palette.selectedIdx(), 0);
        // The others are re-derived around the new master (angle 30, Analogous).
        compareList(hues(palette), {240, 210, 270, 180, 300}, "hues");
    }

    void deleteNode_data()
    {
        QTest::addColumn<int>("masterBefore");
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("masterAfter");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("master") << 0 << 0 << 0 << 0 << 0;
        // Losing the master makes node 0 the new one. The selected node stays the same but its
        // index drops from 4 to 3.
        QTest::newRow("master, selection elsewhere") << 2 << 4 << 2 << 0 << 3;
        QTest::newRow("before selection keeps node") << 0 << 3 << 1 << 0 << 2;
        // Removing the selected node selects the master. The master was at 3 and has itself moved
        // down to 2, so both indices must be adjusted consistently.
        QTest::newRow("selected falls back to master") << 3 << 1 << 1 << 2 << 2;
        QTest::newRow("selected below master") << 3 << 4 << 4 << 3 << 3;
        QTest::newRow("after selection") << 0 << 1 << 3 << 0 << 1;
    }

    void deleteNode()
    {
        QFETCH(int, masterBefore);
        QFETCH(int, selectedBefore);
        QFETCH(int, removed);
        QFETCH(int, masterAfter);
        QFETCH(int, selectedAfter);
        HarmonyPalette palette;
        QVariantMap state = palette.captureState();
        state[QStringLiteral("masterIdx")] = masterBefore;
        state[QStringLiteral("selectedIdx")] = selectedBefore;
        state[QStringLiteral("displayOrder")] = QVariantList {4, 2, 0, 1, 3};
        palette.restoreState(state);
        // Attached only after the state has been prepared, so the single entry expected below
        // comes from the delete.
        SnapshotLog log(palette);
        QList<QColor> colors = palette.currentColors();
        // An invalid colour marks the case where the selected node is the one removed; there is
        // then no colour to find again.
        const QColor selectedColor
            = selectedBefore != removed ? colors.at(selectedBefore) : QColor();

        QCOMPARE(palette.deleteNode(removed), HarmonyPalette::DeleteResult::Deleted);
        QCOMPARE(log.states.size(), 1);
        colors.removeAt(removed);
        QCOMPARE(palette.currentColors(), colors); // the rule is not re-applied
        QCOMPARE(palette.masterIdx(), masterAfter);
        QCOMPARE(palette.selectedIdx(), selectedAfter);
        if (selectedColor.isValid())
            QCOMPARE(palette.nodeColor(palette.selectedIdx()), selectedColor);
        QCOMPARE(palette.sRatios().size(), 4);
        QCOMPARE(palette.vRatios().size(), 4);
        // The removed index disappears and higher ones drop by one. Removing 2 turns {4, 2, 0, 1,
        // 3} into {3, 0, 1, 2}.
        QList<int> order = {4, 2, 0, 1, 3};
        order.removeOne(removed);
        for (int &entry : order)
            entry -= entry > removed ? 1 : 0;
        QCOMPARE(palette.displayOrder(), order);
    }

    void deleteRefusals()
    {
        HarmonyPalette palette;
        SnapshotLog log(palette);
        QCOMPARE(palette.deleteNode(5), HarmonyPalette::DeleteResult::Ignored);
        QCOMPARE(palette.deleteNode(-1), HarmonyPalette::DeleteResult::Ignored);
        while (palette.nodeCount() > 2)
            QCOMPARE(palette.deleteNode(1), HarmonyPalette::DeleteResult::Deleted);
        // Going from five nodes to two takes three deletes. Refused calls, whether for a bad index
        // or too few nodes, add no entry and change nothing.
        QCOMPARE(log.states.size(), 3);
        const QVariantMap two = palette.captureState();
        QCOMPARE(palette.deleteNode(1), HarmonyPalette::DeleteResult::TooFewNodes);
        QCOMPARE(palette.deleteNode(0), HarmonyPalette::DeleteResult::TooFewNodes);
        QCOMPARE(palette.captureState(), two);
        QCOMPARE(log.states.size(), 3);
    }

    void addNodeUpToTwelve()
    {
        HarmonyPalette palette;
        SnapshotLog log(palette);
        for (int i = 5; i < 12; ++i)
            QVERIFY(palette.addNode());
        QCOMPARE(palette.nodeCount(), 12);
        // A new node starts on the master's hue and saturation, and adding it does not re-arrange
        // the others.
        QCOMPARE(palette.node(11).h, 210.0);
        QCOMPARE(palette.node(11).s, 0.9);
        QVERIFY(!palette.node(11).base);
        QCOMPARE(palette.displayOrder().last(), 11);
        const QVariantMap full = palette.captureState();
        QVERIFY(!palette.addNode());
        QCOMPARE(palette.captureState(), full);
        QVERIFY(log.states.isEmpty());
        // The new nodes spread out at the next arrangement.
        palette.applyHarmonyRule();
        // Node 11 has k 10 and so belongs to the sixth pair, 6 * 30 = 180 degrees from the master.
        // At that distance below and above meet at the same hue, 30.
        QCOMPARE(palette.node(11).h, HarmonyPalette::norm(210 + 180));
    }

    void swapDisplayOrder()
    {
        HarmonyPalette palette;
        const QList<QColor> colors = palette.currentColors();
        QVERIFY(palette.swapDisplayOrder(1, 3));
        QCOMPARE(palette.displayOrder(), QList<int>({0, 3, 2, 1, 4}));
        // currentColors() follows node order, so changing the display order must leave it
        // untouched.
        QCOMPARE(palette.currentColors(), colors);
        QVERIFY(!palette.swapDisplayOrder(2, 2));
        QVERIFY(!palette.swapDisplayOrder(2, 9));
        QVERIFY(!palette.swapDisplayOrder(-1, 0));
        QCOMPARE(palette.displayOrder(), QList<int>({0, 3, 2, 1, 4}));
    }

    void savedPaletteCap()
    {
        HarmonyPalette palette;
        SnapshotLog log(palette);
        for (int i = 0; i < 21; ++i) {
            palette.setNodeFromWheel(0, i * 10, 90, 100);
            palette.saveCurrentPalette();
        }
        QCOMPARE(palette.savedPalettes().size(), 20);
        // The 21 saves have master hues 0 to 200 in steps of 10. The cap of 20 drops the oldest,
        // so hue 10 is now first.
        QCOMPARE(palette.savedPalettes().first().nodes.first().h, 10.0);
        QCOMPARE(palette.savedPalettes().last().nodes.first().h, 200.0);
        QVERIFY(log.states.isEmpty());

        QVERIFY(!palette.loadSavedPalette(20));
        QVERIFY(!palette.loadSavedPalette(-1));
        QVERIFY(!palette.deleteSavedPalette(20));
        QVERIFY(log.states.isEmpty());

        palette.changeRule(HarmonyRule::Triadic);
        palette.setSelectedIdx(3);
        QVERIFY(palette.loadSavedPalette(0));
        QCOMPARE(palette.rule(), HarmonyRule::Analogous);
        QCOMPARE(palette.node(0).h, 10.0);
        // Loading discards the earlier selection of node 3 and selects the master, besides
        // bringing back the saved rule.
        QCOMPARE(palette.selectedIdx(), palette.masterIdx());
        QCOMPARE(palette.savedPalettes().size(), 20);

        QVERIFY(palette.deleteSavedPalette(0));
        QCOMPARE(palette.savedPalettes().size(), 19);
        QCOMPARE(palette.savedPalettes().first().nodes.first().h, 20.0);
    }

    void importPalettes_data()
    {
        QTest::addColumn<QList<QList<QColor>>>("imports");
        QTest::addColumn<int>("appended");
        const QList<QColor> a = {QColor(255, 0, 0), QColor(0, 128, 255), QColor(40, 40, 40)};
        const QList<QColor> reversed = {a.at(2), a.at(1), a.at(0)};
        QTest::newRow("same twice") << QList<QList<QColor>> {a, a} << 1;
        QTest::newRow("other order") << QList<QList<QColor>> {a, reversed} << 2;
        QTest::newRow("empty skipped") << QList<QList<QColor>> {{}, a, {}} << 1;
        // Two palettes count as equal only if they have the same colours in the same order and
        // number.
        QTest::newRow("prefix is not a duplicate") << QList<QList<QColor>> {a, a.mid(0, 2)} << 2;
    }

    void importPalettes()
    {
        QFETCH(QList<QList<QColor>>, imports);
        QFETCH(int, appended);
        HarmonyPalette palette;
        SnapshotLog log(palette);
        QCOMPARE(palette.addSavedPalettes(imports), appended);
        QCOMPARE(palette.savedPalettes().size(), appended);
        QVERIFY(log.states.isEmpty());
        // Importing the same lists again adds nothing.
        QCOMPARE(palette.addSavedPalettes(imports), 0);

        const SavedPalette &first = palette.savedPalettes().first();
        QCOMPARE(first.rule, int(HarmonyRule::Custom));
        QCOMPARE(first.masterIdx, 0);
        QCOMPARE(first.angleA, 30.0);
        // Imported palettes get a second angle of 20, not the 15 a new palette starts with.
        QCOMPARE(first.angleB, 20.0);
        QVERIFY(first.nodes.first().base);
        QVERIFY(!first.nodes.last().base);
        // Loaded back, the palette shows the imported colours.
        const QList<QColor> &source = imports.at(imports.first().isEmpty() ? 1 : 0);
        QCOMPARE(first.nodes.size(), source.size());
        for (int i = 0; i < source.size(); ++i) {
            const WheelNode &node = first.nodes.at(i);
            const QColor back
                = QColor::fromHsvF(float(node.h / 360.0), float(node.s), float(node.v));
            // Names are compared because they hold 8 bits per channel, which hides tiny
            // floating-point differences from the trip through HSV.
            QCOMPARE(back.name(), source.at(i).name());
        }
    }

    void importComparesDisplayOrder()
    {
        HarmonyPalette palette;
        const QList<QColor> colors = palette.currentColors();
        palette.swapDisplayOrder(0, 1);
        palette.saveCurrentPalette();
        // The saved palette shows node 1 first: the list in node order is new...
        QList<QList<QColor>> imports {colors};
        QCOMPARE(palette.addSavedPalettes(imports), 1);
        // ...the list in display order is the one already saved.
        QList<QColor> shown = colors;
        shown.swapItemsAt(0, 1);
        QCOMPARE(palette.addSavedPalettes({shown}), 0);
    }

    void importCapAndGreys()
    {
        HarmonyPalette palette;
        QList<QList<QColor>> imports;
        for (int i = 0; i < 22; ++i)
            imports.append({QColor::fromHsv(i * 15, 200, 200), QColor(128, 128, 128)});
        // The return value counts what was appended, not what survived the cap. The first two
        // lists are dropped again, which leaves hue 2 * 15 = 30 in front.
        QCOMPARE(palette.addSavedPalettes(imports), 22);
        QCOMPARE(palette.savedPalettes().size(), 20);
        QVERIFY(std::abs(palette.savedPalettes().first().nodes.first().h - 30.0) < 1.0);
        const WheelNode grey = palette.savedPalettes().first().nodes.at(1);
        // QColor reports hue -1 for greys; the node must hold 0 instead, so that later hue
        // arithmetic starts from a valid angle.
        QCOMPARE(grey.h, 0.0);
        QCOMPARE(grey.s, 0.0);
    }

    void undoRestoresRuleChangeExactly()
    {
        HarmonyPalette palette;
        SnapshotLog log(palette);
        palette.setNodeFromWheel(3, 123.4, 45.6, 78.9); // odd angle and ratios
        palette.saveCurrentPalette();
        const QVariantMap before = palette.captureState();
        const QList<QColor> colorsBefore = palette.currentColors();

        QVERIFY(palette.changeRule(HarmonyRule::Compound));
        QVERIFY(!palette.changeRule(HarmonyRule::Compound));
        // Only the effective rule change is logged. The drag, the save and the repeated changeRule
        // to the same rule add nothing.
        QCOMPARE(log.states.size(), 1);
        QVERIFY(palette.captureState() != before);

        palette.restoreState(log.states.last());
        QCOMPARE(palette.captureState(), before);
        QCOMPARE(palette.rule(), HarmonyRule::Analogous);
        QCOMPARE(palette.currentColors(), colorsBefore);
        // Restoring must not record a snapshot itself, or each undo would add to the history it is
        // reading from.
        QCOMPARE(log.states.size(), 1);
    }

    void restoreToleratesMissingKeys()
    {
        HarmonyPalette palette;
        palette.restoreState(QVariantMap {
            {QStringLiteral("handles"), QVariantList {HarmonyPalette::nodeToMap({30, 1, 1})}}});
        QCOMPARE(palette.nodeCount(), 1);
        QCOMPARE(palette.masterIdx(), 0);
        // With no ratios in the map there are fewer ratios than nodes. The calls that follow must
        // cope with that mismatch and not index past the end.
        QVERIFY(palette.sRatios().isEmpty());
        palette.recomputeFromMaster();
        palette.applyHarmonyRule();
        QVERIFY(palette.addNode());
        palette.setNodeFromWheel(1, 50, 50, 50);
        QCOMPARE(palette.nodeCount(), 2);
        // An invalid variant gives a palette without nodes, in which even the master index 0
        // points at nothing. Arranging and setting the master colour must then do nothing.
        palette.restoreState(QVariant());
        QCOMPARE(palette.nodeCount(), 0);
        palette.applyHarmonyRule();
        palette.setMasterColor(Qt::red);
        QVERIFY(palette.currentColors().isEmpty());
    }

    void setMasterColor()
    {
        HarmonyPalette palette;
        SnapshotLog log(palette);
        palette.setMasterColor(QColor(128, 128, 128));
        QCOMPARE(log.states.size(), 1);
        QCOMPARE(palette.node(0).h, 0.0);
        QCOMPARE(palette.node(0).s, 0.0);
        QCOMPARE(palette.node(0).v, 128 / 255.0);
        // Unlike addNode, this re-derives the other nodes at once, using the current angle of 30
        // around hue 100.
        palette.setMasterColor(QColor::fromHsv(100, 255, 255));
        compareList(hues(palette), {100, 70, 130, 40, 160}, "hues");
    }

    void nodeColor_data()
    {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("v");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("truncates hue") << 359.9 << 1.0 << 1.0 << QColor::fromHsv(359, 255, 255);
        QTest::newRow("360 is 0") << 360.0 << 1.0 << 1.0 << QColor::fromHsv(0, 255, 255);
        QTest::newRow("rounds half up") << 10.0 << 0.5 << 0.5 << QColor::fromHsv(10, 128, 128);
        // Values out of range are clamped, not wrapped: hue -5 becomes 0, not 355.
        QTest::newRow("clamps") << -5.0 << 1.5 << -0.1 << QColor::fromHsv(0, 255, 0);
    }

    void nodeColor()
    {
        QFETCH(double, h);
        QFETCH(double, s);
        QFETCH(double, v);
        QFETCH(QColor, expected);
        QCOMPARE(HarmonyPalette::nodeColor(WheelNode {h, s, v, false, false}), expected);
    }

    void hexParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("sat");
        QTest::addColumn<int>("val");
        QTest::newRow("no hash") << "ff8800" << true << 32 << 100 << 100;
        QTest::newRow("blanks") << "  #00FF00 " << true << 120 << 100 << 100;
        // Red is the largest channel and blue exceeds green, so the raw hue is negative, about
        // -30.1. It has to wrap to 329.9 before rounding to 330.
        QTest::newRow("magenta side") << "#FF0080" << true << 330 << 100 << 100;
        QTest::newRow("black") << "#000000" << true << 0 << 0 << 0;
        QTest::newRow("five digits") << "#12345" << false << 0 << 0 << 0;
        QTest::newRow("not hex") << "#GG0000" << false << 0 << 0 << 0;
        // QColor itself accepts colour names, so the parser has to insist on six hex digits.
        QTest::newRow("colour name") << "red" << false << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    }

    void hexParsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        int h = 0, s = 0, v = 0;
        QCOMPARE(HarmonyPalette::hexToHsbPercent(text, &h, &s, &v), valid);
        // The outputs are compared only for valid text; the zeros in the rejected rows are
        // placeholders.
        if (valid) {
            QTEST(h, "hue");
            QTEST(s, "sat");
            QTEST(v, "val");
        }
    }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestHarmonyPalette)
#include "tst_harmonypalette.moc"
