/*
 * Checks how PhotoCards::setCards turns one list of cards into another: which paths it reports as
 * removed, which cards as added, and what is shown and selected afterwards. The data rows hold
 * cards as short strings; parse turns them into cards for the call, and written turns the results
 * back so that plain string lists are compared.
 */
#include "photo/PhotoCards.h"

#include <QTest>

namespace {

// Cards written as "path:count".
QList<PhotoUndoState::Card> parse(const QStringList &cards)
{
    QList<PhotoUndoState::Card> parsed;
    // The path ends at the first colon: "a:5" gives path a and count 5. A path with a colon of its
    // own would be cut short.
    for (const QString &card : cards)
        parsed.append(
            {card.section(QLatin1Char(':'), 0, 0), card.section(QLatin1Char(':'), 1).toInt()});
    return parsed;
}

QStringList written(const QList<PhotoUndoState::Card> &cards)
{
    QStringList texts;
    for (const PhotoUndoState::Card &card : cards)
        texts.append(card.path + QLatin1Char(':') + QString::number(card.colorCount));
    return texts;
}

} // namespace

class tst_PhotoCards : public QObject
{
    Q_OBJECT

private slots:
    void setCards_data();
    void setCards();
};

void tst_PhotoCards::setCards_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("target");
    // Bare paths here, but "path:count" in added.
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    QTest::newRow("empty target clears")
        << QStringList {"a:5", "b:5"} << QStringList {} << QStringList {"a", "b"} << QStringList {};
    QTest::newRow("onto an empty page") << QStringList {} << QStringList {"a:5", "b:7"}
                                        << QStringList {} << QStringList {"a:5", "b:7"};
    QTest::newRow("same cards reordered: nothing leaves or joins")
        << QStringList {"a:5", "b:5", "c:5"} << QStringList {"c:5", "a:5", "b:5"} << QStringList {}
        << QStringList {};
    // b keeps its count and stays, while a goes from 5 to 3 and so counts as leaving and joining
    // at once.
    QTest::newRow("another count is another card")
        << QStringList {"a:5", "b:5"} << QStringList {"b:5", "a:3"} << QStringList {"a"}
        << QStringList {"a:3"};
    QTest::newRow("some leave, some join, in the target's order")
        << QStringList {"a:5", "b:5", "c:5", "d:5"} << QStringList {"e:4", "c:5", "a:5"}
        << QStringList {"b", "d"} << QStringList {"e:4"};
    QTest::newRow("a path twice in the target shows once")
        << QStringList {"a:5"} << QStringList {"b:5", "a:5", "b:5"} << QStringList {}
        << QStringList {"b:5"};
}

void tst_PhotoCards::setCards()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, target);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);

    PhotoCards cards;
    for (const PhotoUndoState::Card &card : parse(current))
        QVERIFY(cards.append(card.path, card.colorCount));
    // Leaves a selected card and an anchor for setCards to clear.
    cards.selection().setAll(true);
    cards.selection().click(0, Qt::NoModifier);

    const PhotoCards::Change change = cards.setCards(parse(target));
    QCOMPARE(change.removed, removed);
    QCOMPARE(written(change.added), added);

    // A repeated card keeps its first place: b:5, a:5, b:5 becomes b:5, a:5.
    QStringList expected;
    for (const QString &card : target) {
        if (!expected.contains(card))
            expected.append(card);
    }
    QCOMPARE(written(cards.shown()), expected);
    // A new order starts with nothing selected and no anchor, on every card.
    QCOMPARE(cards.selection().count(), cards.count());
    QVERIFY(cards.selectedPaths().isEmpty());
    QCOMPARE(cards.selection().anchor(), -1);
}

QTEST_GUILESS_MAIN(tst_PhotoCards)
#include "tst_photocards.moc"
