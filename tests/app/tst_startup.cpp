#include "app/Startup.h"

#include <QFile>
#include <QTest>

#include <opencv2/core.hpp>

#include <thread>

namespace {

QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Read whole: the file reports no size.
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

} // namespace

// The image library runs on as many workers as the machine has hardware threads, without its
// thread pool being started before the window.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void imageThreadsWithoutStartingThePool()
    {
        Startup::prepareProcess();
        const QByteArray before = mappedFiles();
        if (before.isEmpty())
            QSKIP("no /proc/self/maps here");
        // The runtime OpenCV's default backend loads once its pool starts.
        QVERIFY2(!before.contains("libirml") && !before.contains("libtbbmalloc"),
                 before.constData());
        QCOMPARE(cv::getNumThreads(), int(std::thread::hardware_concurrency()));
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
