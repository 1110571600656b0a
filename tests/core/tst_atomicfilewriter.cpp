/*
 * Exercises AtomicFileWriter against real files: a full disk, special files, symbolic links,
 * threads racing for one name, and a process killed halfway. Each case checks more than the
 * returned status: what the target holds or is afterwards, and which names are left in the folder,
 * since a stray temporary file counts as a failure. The full-disk case also runs through the
 * palette export. The signal case needs a forked child, because the writing process has to die.
 */
#include "FileFixtures.h"
#include "core/AtomicFileWriter.h"
#include "core/PaletteFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// A file that cannot be opened reads as empty, so compare the result with non-empty bytes only;
// otherwise a missing file would pass.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QDir::System is needed for FIFOs and devices to be listed at all, and sorting by name gives the
// comparisons a fixed order.
QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

enum class Writer { Replace, CreateNew, Palette };

// Reduces the three ways of writing to one yes or no, so one test body serves them all. For
// CreateNew an existing target and a failed write both come back as false; the error text tells
// them apart.
bool writeWith(Writer writer, const QString &path, const QByteArray &bytes, QString *error)
{
    switch (writer) {
    case Writer::Replace:
        return AtomicFileWriter::write(path, bytes, error);
    case Writer::CreateNew:
        return AtomicFileWriter::write(path, bytes, AtomicFileWriter::Mode::CreateNew, error)
            == AtomicFileWriter::Status::Written;
    case Writer::Palette:
        return PaletteFormats::writeFile(path, bytes, error);
    }
    return false;
}

} // namespace

// QTest stores column values in a QVariant, which needs the enum registered; the macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class tst_AtomicFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("target");
        QTest::newRow("replacing") << Writer::Replace << "keep.json";
        // Needs a name not yet taken: with keep.json, CreateNew would refuse because the file
        // exists and the full disk would play no part.
        QTest::newRow("creating") << Writer::CreateNew << "new.json";
        QTest::newRow("palette export") << Writer::Palette << "keep.json";
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, target);
        const SmallDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString keep = disk.filePath(QStringLiteral("keep.json"));
        QVERIFY(put(keep, "{\"old\": true}"));
        // Filled only after keep.json is written, as that file needs space too.
        QVERIFY(disk.fill());

        const QByteArray bytes(16 * 1024, 'n');
        QString error;
        QVERIFY(!writeWith(writer, disk.filePath(target), bytes, &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
        QCOMPARE(contents(keep), QByteArray("{\"old\": true}"));
        QCOMPARE(disk.entries(), QStringList({"filler", "keep.json"})); // no temporary left

        // The same call must now succeed, which shows that the lack of space caused the failure
        // and that the failed attempt left nothing in the way.
        disk.makeRoom();
        QVERIFY2(writeWith(writer, disk.filePath(target), bytes, &error), qPrintable(error));
        QCOMPARE(contents(disk.filePath(target)), bytes);
    }

    void specialFilesAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("written");
        // With force the mode is Replace, without it CreateNew. Replace writes through a FIFO or
        // device instead of putting a regular file in its place.
        QTest::newRow("FIFO with a reader is written into") << "fifo+reader" << true << true;
        QTest::newRow("FIFO without a reader is refused") << "fifo" << true << false;
        QTest::newRow("FIFO is not new") << "fifo+reader" << false << false;
        QTest::newRow("character device is written into") << "device" << true << true;
        QTest::newRow("folder is refused") << "folder" << true << false;
    }

    void specialFilesAreNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, force);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(path);
        mode_t type = S_IFIFO;
        // Stays -1 when nobody reads. The FIFO is opened without blocking because a plain open for
        // reading waits for a writer, and the writer comes later in this same thread.
        int reader = -1;
        if (kind.startsWith(QLatin1String("fifo"))) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            // Opened before the write, so the FIFO has a reader the moment it is written.
            if (kind.endsWith(QLatin1String("reader")))
                reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        } else if (kind == QLatin1String("device")) {
            type = S_IFCHR;
            // Returns the reason when no device could be made, which often needs extra rights; the
            // row is then skipped, not failed.
            const QString unusable = makeNullDevice(path);
            if (!unusable.isEmpty())
                QSKIP(qPrintable(unusable));
        } else {
            type = S_IFDIR;
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
        }

        QString error;
        const auto mode
            = force ? AtomicFileWriter::Mode::Replace : AtomicFileWriter::Mode::CreateNew;
        const AtomicFileWriter::Status status
            = AtomicFileWriter::write(path, "palette", mode, &error);
        QCOMPARE(status == AtomicFileWriter::Status::Written, written);
        // The error text is empty exactly when the bytes were written, so every refusal has to
        // explain itself.
        QCOMPARE(error.isEmpty(), written);
        if (!force)
            QCOMPARE(status, AtomicFileWriter::Status::Exists);
        // The name must still be the same kind of node, even after a successful write.
        QCOMPARE(kindOf(path), type);
        QCOMPARE(entries(dir), QStringList {QStringLiteral("target")});
        // Shows that the bytes reached the reader, and that the refused CreateNew row let none
        // through.
        if (reader >= 0)
            QCOMPARE(drain(reader), written ? QByteArray("palette") : QByteArray());
    }

    void replacingKeepsLinksAndAccess()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("real.gpl"));
        const QString link = dir.filePath(QStringLiteral("link.gpl"));
        QVERIFY(put(file, "old"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // Read back instead of reusing the flags set above, because QFile also reports the current
        // user's rights.
        const QFile::Permissions before = QFile::permissions(file);
        QVERIFY(QFile::link(file, link));
        // Written through the link: renaming a new file over that name would turn the link into a
        // regular file and leave "old" in real.gpl.
        QVERIFY(AtomicFileWriter::write(link, "new"));
        QCOMPARE(kindOf(link), mode_t(S_IFLNK));
        QCOMPARE(contents(file), QByteArray("new"));
        QCOMPARE(QFile::permissions(file), before);
        QVERIFY(!(before & QFile::ReadOther)); // not the default a new file would get
    }

    void exclusiveCreationUnderRace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("same.json"));
        constexpr int Writers = 8;
        std::atomic_int ready {0};
        // Sized before the threads start and never resized, so each thread can store into its own
        // element without a lock.
        std::vector<AtomicFileWriter::Status> statuses(Writers);
        std::vector<std::thread> threads;
        for (int i = 0; i < Writers; ++i) {
            // The index is captured by value, since the loop changes i while the threads run.
            threads.emplace_back([&, i] {
                ++ready;
                while (ready.load() < Writers) { } // all start together
                statuses[i] = AtomicFileWriter::write(path, QByteArray::number(i),
                                                      AtomicFileWriter::Mode::CreateNew, nullptr);
            });
        }
        // All threads are joined before the first check: a failing QCOMPARE returns at once, and
        // destroying a thread that is still joinable ends the program.
        for (std::thread &thread : threads)
            thread.join();
        int winner = -1;
        for (int i = 0; i < Writers; ++i) {
            if (statuses[i] == AtomicFileWriter::Status::Written) {
                // Fails on a second winner, because winner is then no longer -1.
                QCOMPARE(winner, -1);
                winner = i;
            } else {
                QCOMPARE(statuses[i], AtomicFileWriter::Status::Exists);
            }
        }
        QVERIFY(winner >= 0);
        // Each thread writes its own index, so the content shows that the one reporting success is
        // the one whose bytes are in the file.
        QCOMPARE(contents(path), QByteArray::number(winner));
        QCOMPARE(entries(dir), QStringList {QStringLiteral("same.json")});
    }

    void interruptionRemovesStagedFiles_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("handled");
        QTest::newRow("SIGINT") << int(SIGINT) << true;
        QTest::newRow("SIGTERM") << int(SIGTERM) << true;
        // The counter-check: it shows that a staged file really does stay behind when nothing
        // cleans up, which gives the empty folder in the other rows its meaning.
        QTest::newRow("SIGTERM without the handler") << int(SIGTERM) << false;
    }

    void interruptionRemovesStagedFiles()
    {
        QFETCH(int, signal);
        QFETCH(bool, handled);
        QTemporaryDir dir;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::signal(signal, SIG_DFL); // not the test framework's crash report
            // Must come after the reset to SIG_DFL, which would otherwise take the handler away
            // again.
            if (handled)
                AtomicFileWriter::removeStagedFilesOnSignals();
            AtomicFileWriter writer(dir.filePath(QStringLiteral("TNZ")));
            // The signal arrives while the file is staged but not committed. Getting as far as
            // _exit(3) means that staging failed or the signal did not kill; _exit also skips the
            // destructors, so the child does not remove the parent's folder.
            if (writer.stage(QByteArray(4096, 'x')))
                ::raise(signal);
            ::_exit(3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Even with the handler installed the child must die of the signal itself, so that its
        // parent sees an interruption and not a normal exit.
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
        const QStringList left = entries(dir);
        QCOMPARE(left.size(), handled ? 0 : 1);
        if (!handled)
            QVERIFY2(left.first().endsWith(QLatin1String(".part")), qPrintable(left.first()));
    }
};

QTEST_GUILESS_MAIN(tst_AtomicFileWriter)
#include "tst_atomicfilewriter.moc"
