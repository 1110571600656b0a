/*
 * Checks that a decode budget of 1000 bytes makes a second thread wait exactly when its request
 * does not fit beside what the first one holds. The test thread takes a ticket, a second thread
 * asks for another and sets a flag once it has it, and releasing the first ticket lets a waiting
 * thread through.
 */
#include "photo/DecodeBudget.h"

#include <QTest>

#include <atomic>
#include <thread>

class tst_DecodeBudget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DecodeBudget::setLimit(DecodeBudget::DefaultBytes); }

    // Rows: what is held, what a second worker asks for, and whether it must wait.
    void largeImagesTakeTurns_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<bool>("waits");
        QTest::newRow("both fit") << qint64(400) << qint64(600) << false;
        QTest::newRow("second does not fit") << qint64(400) << qint64(601) << true;
        QTest::newRow("larger than the budget waits for the others") << qint64(1) << qint64(5000)
                                                                      << true;
        QTest::newRow("nothing held") << qint64(0) << qint64(5000) << false;
    }

    void largeImagesTakeTurns()
    {
        QFETCH(qint64, held);
        QFETCH(qint64, asked);
        QFETCH(bool, waits);
        DecodeBudget::setLimit(1000);
        auto first = std::make_unique<DecodeBudget::Ticket>(DecodeBudget::reserve(held));
        std::atomic_bool granted {false};
        std::thread second([&] {
            const DecodeBudget::Ticket ticket = DecodeBudget::reserve(asked);
            granted = true;
        });
        if (waits) {
            // The waiting count is polled first, so the flag is read only once the second thread
            // is known to be blocked. With 400 held and 601 asked the sum is 1001, one over the
            // limit.
            QTRY_COMPARE(DecodeBudget::waiting(), 1);
            QVERIFY(!granted);
            first.reset(); // the first image is done with its pixels
        }
        QTRY_VERIFY(granted);
        second.join();
        QCOMPARE(DecodeBudget::waiting(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_DecodeBudget)
#include "tst_decodebudget.moc"
