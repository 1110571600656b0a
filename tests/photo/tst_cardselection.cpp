/*
 * Replays short scripts of clicks, removals and direct selections on a fresh CardSelection and
 * compares the state left at the end. Each table row gives the starting number of cards, the
 * script, the selected indexes and the anchor, which is the card a Shift click extends from. Only
 * the final state is checked, so a rule about an intermediate step shows through a later Shift
 * click whose range depends on it. A separate case runs the same operations on a row without
 * cards.
 */
#include "photo/CardSelection.h"

#include <QRegularExpression>
#include <QTest>

// Steps as "<kind><index>": p plain click, c Control click, s Shift click, cs both, x remove
// the card, + select it directly, - deselect it directly; "all" and "none" select or deselect
// every card, "add" appends one.
class tst_CardSelection : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void emptyRow();
};

void tst_CardSelection::steps_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("selected");
    // -1 means that no card is the anchor.
    QTest::addColumn<int>("anchor");

    QTest::newRow("nothing yet") << 4 << QStringList {} << QList<int> {} << -1;
    QTest::newRow("plain") << 6 << QStringList {"p2"} << QList<int> {2} << 2;
    QTest::newRow("plain replaces") << 6 << QStringList {"p2", "p4"} << QList<int> {4} << 4;
    QTest::newRow("control adds") << 6 << QStringList {"p1", "c3"} << QList<int> {1, 3} << 3;
    QTest::newRow("control deselects, anchor stays")
        << 6 << QStringList {"p1", "c3", "c3"} << QList<int> {1} << 3;
    // With no anchor the range starts at card 0, and the Shift click does not set one: the anchor
    // is still -1 afterwards.
    QTest::newRow("shift without anchor from the first")
        << 6 << QStringList {"s3"} << QList<int> {0, 1, 2, 3} << -1;
    QTest::newRow("shift upwards from anchor")
        << 6 << QStringList {"p4", "s1"} << QList<int> {1, 2, 3, 4} << 4;
    // c5 moves the anchor to 5, so s3 selects 3 to 5 and drops card 0.
    QTest::newRow("shift replaces other selection")
        << 6 << QStringList {"p0", "c5", "s3"} << QList<int> {3, 4, 5} << 5;
    QTest::newRow("shift twice keeps anchor")
        << 6 << QStringList {"p2", "s5", "s0"} << QList<int> {0, 1, 2} << 2;
    QTest::newRow("control shift toggles")
        << 6 << QStringList {"p0", "cs2"} << QList<int> {0, 2} << 2;
    QTest::newRow("click outside the row ignored")
        << 3 << QStringList {"p1", "p3", "c7", "s9"} << QList<int> {1} << 1;
    // Removing card 0 turns anchor 3 into 2; s4 then counts in the new numbering and selects 2 to
    // 4.
    QTest::newRow("removing a card above moves the anchor with its card")
        << 6 << QStringList {"p3", "x0", "s4"} << QList<int> {2, 3, 4} << 2;
    QTest::newRow("removing a card below keeps the anchor")
        << 6 << QStringList {"p1", "x4", "s3"} << QList<int> {1, 2, 3} << 1;
    QTest::newRow("removing the anchor's card clears it")
        << 6 << QStringList {"p3", "x3", "s2"} << QList<int> {0, 1, 2} << -1;
    // "-1" is a step here, deselecting card 1, not a negative index.
    QTest::newRow("direct selection keeps the anchor")
        << 5 << QStringList {"p1", "+4", "-1"} << QList<int> {4} << 1;
    QTest::newRow("select all, then shift narrows")
        << 5 << QStringList {"p2", "all", "s3"} << QList<int> {2, 3} << 2;
    QTest::newRow("deselect all keeps the anchor")
        << 5 << QStringList {"p2", "none", "s0"} << QList<int> {0, 1, 2} << 2;
    QTest::newRow("appended cards start deselected")
        << 2 << QStringList {"all", "add"} << QList<int> {0, 1} << -1;
}

void tst_CardSelection::steps()
{
    QFETCH(int, cards);
    QFETCH(QStringList, script);
    QFETCH(QList<int>, selected);
    QFETCH(int, anchor);

    CardSelection selection;
    for (int i = 0; i < cards; ++i)
        selection.append();
    for (const QString &step : script) {
        // The word steps carry no digit, so they must be handled before an index is parsed.
        if (step == QLatin1String("all") || step == QLatin1String("none")) {
            selection.setAll(step == QLatin1String("all"));
            continue;
        }
        if (step == QLatin1String("add")) {
            selection.append();
            continue;
        }
        // Reading starts at the first digit, which skips prefixes of one or two characters: "cs2"
        // gives 2 and "-1" gives 1.
        const int index = QStringView(step).mid(step.indexOf(QRegularExpression("\\d"))).toInt();
        if (step.startsWith(QLatin1Char('x'))) {
            selection.removeAt(index);
        } else if (step.startsWith(QLatin1Char('+')) || step.startsWith(QLatin1Char('-'))) {
            selection.setSelected(index, step.startsWith(QLatin1Char('+')));
        } else {
            // The letters are tested independently, so "cs2" sets both modifiers and "p2" neither.
            Qt::KeyboardModifiers modifiers;
            if (step.contains(QLatin1Char('c')))
                modifiers |= Qt::ControlModifier;
            if (step.contains(QLatin1Char('s')))
                modifiers |= Qt::ShiftModifier;
            selection.click(index, modifiers);
        }
    }
    // The lists are compared in order, so the expected indexes in the table must be ascending.
    QCOMPARE(selection.selectedIndexes(), selected);
    QCOMPARE(selection.anchor(), anchor);
    QCOMPARE(selection.selectedCount(), int(selected.size()));
    QCOMPARE(selection.anySelected(), !selected.isEmpty());
    QCOMPARE(selection.allSelected(),
             selection.count() > 0 && selected.size() == selection.count());
    // Runs over the current count, since "add" and "x" steps change it from the starting number.
    for (int i = 0; i < selection.count(); ++i)
        QCOMPARE(selection.isSelected(i), selected.contains(i));
}

// Index 0 is already out of range here, and selecting all of nothing must not count as all
// selected.
void tst_CardSelection::emptyRow()
{
    CardSelection selection;
    selection.click(0, Qt::NoModifier);
    selection.click(0, Qt::ShiftModifier);
    selection.setAll(true);
    selection.removeAt(0);
    QCOMPARE(selection.count(), 0);
    QVERIFY(!selection.allSelected());
    QVERIFY(!selection.isSelected(0));
    QCOMPARE(selection.anchor(), -1);
}

QTEST_APPLESS_MAIN(tst_CardSelection)
#include "tst_cardselection.moc"
