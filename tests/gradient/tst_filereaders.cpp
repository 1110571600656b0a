/*
 * Points the palette reader, the profile reader and the settings start-up at a FIFO, a folder or
 * an endless device and checks that the path is refused with a message naming its kind, without
 * blocking. Three adapters give the readers one signature; the test runs the chosen one on its own
 * thread, so that a reader stuck on the file shows as a missed deadline instead of hanging the
 * test program.
 */
#include "core/PaletteFormats.h"
#include "core/SettingsManager.h"
#include "gradient/GradientProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a reader said about the file: empty when it took it as valid.
using Reader = std::function<QString(const QString &path)>;

// The error counts only when no palette came back; a file that gave colours passes as valid.
QString readPalette(const QString &path)
{
    const PaletteFormats::ReadResult result = PaletteFormats::readFile(path);
    return result.palettes.isEmpty() ? result.error : QString();
}

QString readProfile(const QString &path)
{
    const ProfileReadResult result = GradientProfileFile::readFile(path);
    return result.ok() ? QString() : GradientProfileFile::errorMessage(result);
}

// Start-up with the settings store at path: the guard, then a read and a write of a setting.
QString startWithSettings(const QString &)
{
    // The guard has to come before anything opens the store. Toggling makes sure the value differs
    // and there is something to write, and sync() carries the write out now, within the deadline.
    const QString problem = SettingsManager::useOnlyARegularStore();
    SettingsManager::instance().setDarkMode(!SettingsManager::instance().isDarkMode());
    QSettings().sync();
    return problem;
}

} // namespace

class tst_FileReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
        QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    }

    void specialFilesAreRefusedWithoutWaiting_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("palette FIFO") << "palette"
                                      << "fifo"
                                      << "FIFO";
        QTest::newRow("palette folder") << "palette"
                                        << "folder"
                                        << "folder";
        QTest::newRow("palette endless device") << "palette"
                                                << "/dev/zero"
                                                << "device";
        QTest::newRow("profile FIFO") << "profile"
                                      << "fifo"
                                      << "FIFO";
        QTest::newRow("profile endless device") << "profile"
                                                << "/dev/zero"
                                                << "device";
        QTest::newRow("settings FIFO") << "settings"
                                       << "fifo"
                                       << "FIFO";
    }

    void specialFilesAreRefusedWithoutWaiting()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The settings store has a fixed place, so its path is taken from the manager; the other
        // readers get a file in the temporary directory.
        QString path = reader == QLatin1String("settings") ? SettingsManager::storePath()
                                                           : dir.filePath(QStringLiteral("x.gpl"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // mkfifo() and mkdir() fail on a name that is already taken.
        QFile::remove(path);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            path = kind;

        const Reader read = reader == QLatin1String("palette") ? Reader(readPalette)
            : reader == QLatin1String("profile")               ? Reader(readProfile)
                                                               : Reader(startWithSettings);
        // The async policy forces a thread of its own; a deferred call would not start before
        // get().
        auto result = std::async(std::launch::async, read, path);
        // A reader that opens the FIFO waits for a writer for ever; a deadline far above any
        // healthy run tells, and a writer then lets it go.
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // O_NONBLOCK makes this open fail at once when no reader holds the FIFO, instead of
            // waiting in turn.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            result.wait();
            ::close(writer);
            QFAIL("the reader waited on the file");
        }
        const QString said = result.get();
        QVERIFY2(said.contains(message), qPrintable(said));
        if (kind == QLatin1String("fifo")) {
            struct stat info;
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode)); // not replaced by a settings file either
            // The settings FIFO lies outside the temporary directory and would stay behind for the
            // next run.
            QFile::remove(path);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FileReaders)
#include "tst_filereaders.moc"
