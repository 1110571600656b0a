/*
 * Checks when an edit counts as the start of a new undo burst: a variable moved by hand stands in
 * for the clock, so the 800 ms limit is tested to the millisecond without waiting.
 */
#include "app/UndoBurst.h"

#include <QTest>

class TestUndoBurst : public QObject
{
    Q_OBJECT
private slots:
    void startsABurstWhenSomethingChanges_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("same element 799 ms later") << "/a.png" << 0 << qint64(799) << false;
        QTest::newRow("same element 800 ms later") << "/a.png" << 0 << qint64(800) << true;
        QTest::newRow("other index") << "/a.png" << 1 << qint64(10) << true;
        QTest::newRow("other context") << "/b.png" << 0 << qint64(10) << true;
        QTest::newRow("context differs in case") << "/A.png" << 0 << qint64(10) << true;
        QTest::newRow("template layer, same index") << "templatelayer" << 0 << qint64(10) << true;
    }

    void startsABurstWhenSomethingChanges()
    {
        QFETCH(QString, context);
        QFETCH(int, index);
        QFETCH(qint64, after);
        QFETCH(bool, fresh);
        qint64 now = 1000;
        // The clock reads now by reference, so adding to now moves the burst's time; now is
        // declared first and therefore outlives the burst.
        UndoBurst burst([&now] { return now; });
        QVERIFY(!burst.isOpen());
        QVERIFY(burst.edit(QStringLiteral("/a.png"), 0));
        now += after;
        QCOMPARE(burst.edit(context, index), fresh);
        QCOMPARE(burst.context(), context);
        QCOMPARE(burst.index(), index);
    }

    void everyEditRestartsTheInterval()
    {
        qint64 now = 0;
        UndoBurst burst([&now] { return now; });
        QVERIFY(burst.edit(QStringLiteral("gradientstop"), 2));
        // Ten gaps of 700 ms make 7000 ms in all; an interval counted from the first edit would
        // already end the burst on the second pass, at 1400 ms.
        for (int i = 0; i < 10; ++i) {
            now += 700;
            QVERIFY(!burst.edit(QStringLiteral("gradientstop"), 2));
        }
    }

    void closingStartsAFreshBurst()
    {
        qint64 now = 0;
        UndoBurst burst([&now] { return now; });
        QVERIFY(burst.edit(QStringLiteral("/a.png"), 3));
        burst.close();
        QVERIFY(!burst.isOpen());
        QCOMPARE(burst.index(), -1);
        QVERIFY(burst.context().isEmpty());
        // Same element and no time passed, so only close() can make this edit start a burst.
        QVERIFY(burst.edit(QStringLiteral("/a.png"), 3));
    }
};

QTEST_APPLESS_MAIN(TestUndoBurst)
#include "tst_undoburst.moc"
