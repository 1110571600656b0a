#include "core/LibraryGate.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <thread>

// The gate is one per process and closes for good, so the cases run in order: open, then
// closing while work is inside, then closed.
class tst_LibraryGate : public QObject
{
    Q_OBJECT

private slots:
    void passesNestWhileOpen();
    void closeWaitsForWorkInside();
    void turnsWorkAwayOnceClosed();
};

void tst_LibraryGate::passesNestWhileOpen()
{
    const LibraryGate::Pass outer;
    QVERIFY(bool(outer));
    const LibraryGate::Pass inner;
    QVERIFY(bool(inner));
    QVERIFY(!LibraryGate::isClosed());
}

void tst_LibraryGate::closeWaitsForWorkInside()
{
    QSemaphore entered;
    QSemaphore release;
    std::atomic_bool inside {false};
    std::thread worker([&] {
        const LibraryGate::Pass pass;
        inside = bool(pass);
        entered.release();
        release.acquire();
        inside = false; // the pass itself ends just after
    });
    entered.acquire();
    QVERIFY(inside.load());

    std::atomic_bool workerInsideAtReturn {true};
    std::thread closer([&] {
        LibraryGate::close();
        workerInsideAtReturn = inside.load();
    });
    QTRY_VERIFY(LibraryGate::isClosed());
    release.release();
    worker.join();
    closer.join();
    QVERIFY2(!workerInsideAtReturn.load(), "close returned while work was still inside the gate");
}

void tst_LibraryGate::turnsWorkAwayOnceClosed()
{
    QVERIFY(LibraryGate::isClosed());
    const LibraryGate::Pass late;
    QVERIFY(!late);
    LibraryGate::close(); // a second close does not wait for anything
}

QTEST_GUILESS_MAIN(tst_LibraryGate)
#include "tst_librarygate.moc"
