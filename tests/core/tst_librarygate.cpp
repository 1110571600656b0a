#include "core/LibraryGate.h"

#include <QProcess>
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
    void closesWithAnApplicationThatNeverUsedIt();
    void passesNestWhileOpen();
    void closeWaitsForWorkInside();
    void turnsWorkAwayOnceClosed();
};

namespace {

// In a process of its own: an application that ends before any work reached the gate, and work
// that reaches it afterwards, as a pool thread does while the program exits. 0 when turned away.
int passAfterApplication(int argc, char **argv)
{
    {
        QCoreApplication app(argc, argv);
    }
    const LibraryGate::Pass late;
    return late ? 1 : 0;
}

} // namespace

void tst_LibraryGate::closesWithAnApplicationThatNeverUsedIt()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pass-after-application")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, "work found the gate open after the application had ended");
}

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

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--pass-after-application") == 0)
        return passAfterApplication(argc, argv);
    QCoreApplication app(argc, argv);
    tst_LibraryGate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_librarygate.moc"
