#include "core/PluginLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An offset halfway into the first or the last PT_LOAD segment of a 64-bit ELF file; -1 when
// the file has none.
int insideLoadableSegment(const QByteArray &elf, bool first)
{
    const auto read = [&elf](qsizetype at, int size) {
        quint64 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | quint8(elf.at(at + i));
        return value;
    };
    if (elf.size() < 64)
        return -1;
    const quint64 table = read(0x20, 8);
    const quint64 entrySize = read(0x36, 2);
    const quint64 count = read(0x38, 2);
    int found = -1;
    for (quint64 k = 0; k < count; ++k) {
        const qsizetype at = qsizetype(table + k * entrySize);
        if (at + 40 > elf.size() || read(at, 4) != 1) // PT_LOAD
            continue;
        const quint64 offset = read(at + 8, 8);
        const quint64 size = read(at + 32, 8);
        if (size == 0)
            continue;
        found = int(offset + size / 2);
        if (first)
            break;
    }
    return found;
}

} // namespace

class TestPluginLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char *dir : {"first", "second", "empty"})
            QVERIFY(QDir(m_root.path()).mkpath(QString::fromLatin1(dir)));
        // Not libraries, but the lookup goes by name; loading is what tells them apart.
        QVERIFY(writeFile(dir("first") + "/shared.so", "not an ELF file"));
        QVERIFY(writeFile(dir("second") + "/shared.so", "not an ELF file"));
        QVERIFY(writeFile(dir("second") + "/later.so", "not an ELF file"));
        QVERIFY(writeFile(dir("second") + "/notes.txt", "text"));
        QVERIFY(writeFile(dir("second") + "/later.so.txt", "text"));
    }

    void locate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first directory wins")
            << "shared" << QStringList {"first", "second"} << "first/shared.so";
        QTest::newRow("order is the caller's")
            << "shared" << QStringList {"second", "first"} << "second/shared.so";
        QTest::newRow("found further down")
            << "later" << QStringList {"empty", "first", "second"} << "second/later.so";
        QTest::newRow("a text file is no plugin") << "notes" << QStringList {"second"} << "";
        QTest::newRow("missing directory")
            << "shared" << QStringList {"nowhere", "second"} << "second/shared.so";
        QTest::newRow("no directories") << "shared" << QStringList {} << "";
    }

    void locate()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, order);
        QFETCH(QString, expected);
        QStringList directories;
        for (const QString &d : std::as_const(order))
            directories.append(dir(d));
        const QString found = PluginLoader::locate(name, directories);
        QCOMPARE(found, expected.isEmpty() ? QString() : m_root.filePath(expected));
    }

    // Whatever goes wrong, the caller gets no entry point and a reason that names the problem.
    void failuresSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "absent"
                                 << "plugin absent not found in";
        QTest::newRow("not a library") << "shared"
                                       << "shared.so";
    }

    void failuresSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QStringList directories = {dir("empty"), dir("second")};

        QString error;
        QVERIFY(!PluginLoader::resolve(name, "entry", directories, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));

        error.clear();
        QCOMPARE(PluginLoader::pluginInstance(name, directories, &error), nullptr);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void missingSymbolSaysWhy()
    {
        // Any real plugin of the build will do: it lacks this symbol.
        const QStringList directories = {QStringLiteral(TINZEL_BUILD_PLUGIN_DIR)};
        QString error;
        QVERIFY(!PluginLoader::resolve("tinzel_codecs", "no_such_entry", directories, &error));
        QVERIFY2(error.contains("no_such_entry"), qPrintable(error));
        QVERIFY(
            PluginLoader::resolve("tinzel_codecs", "tinzel_decode_image_v1", directories, &error));
    }

    // A cut-off plugin file would be mapped past its end and kill the process with SIGBUS
    // inside the loader; it is refused like a missing one instead.
    void truncatedPluginsAreRefused_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << 0.0 << 0 << "not an ELF file";
        QTest::newRow("inside the ELF header") << 0.0 << 40 << "ELF header is incomplete";
        QTest::newRow("header without program headers") << 0.0 << 64 << "program headers";
        // Cut inside a loadable segment: where that is depends on the build (debug sections
        // after the segments take most of a debug build's file), so it is read from the file.
        QTest::newRow("inside the first segment") << 0.0 << -1 << "loadable segment";
        QTest::newRow("inside the last segment") << 0.0 << -2 << "loadable segment";
    }

    void truncatedPluginsAreRefused()
    {
        QFETCH(double, fraction);
        QFETCH(int, bytes);
        QFETCH(QString, reason);
        QFile whole(PluginLoader::locate(QStringLiteral("tinzel_codecs"),
                                         {QStringLiteral(TINZEL_BUILD_PLUGIN_DIR)}));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray plugin = whole.readAll();
        const int length = bytes >= 0 ? (bytes > 0 ? bytes : int(plugin.size() * fraction))
                                      : insideLoadableSegment(plugin, bytes == -1);
        QVERIFY(length >= 0 && length < plugin.size());
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("tinzel_codecs.so"));
        QVERIFY(writeFile(copy, plugin.left(length)));

        QString error;
        QVERIFY(!PluginLoader::resolve("tinzel_codecs", "tinzel_decode_image_v1", {folder.path()},
                                       &error));
        QVERIFY2(error.contains(reason) && error.contains(copy), qPrintable(error));
        error.clear();
        QCOMPARE(PluginLoader::pluginInstance("tinzel_codecs", {folder.path()}, &error), nullptr);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Plugins are found relative to the program only: beside it in a build tree, or under the
    // prefix it is installed in. Stray plugins at the root of the file system, where a search
    // two levels up from /usr/bin would land, are never found.
    void searchFollowsTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("moduleDir");
        const QString installed = QStringLiteral(TINZEL_INSTALL_PLUGIN_SUBDIR);
        QTest::newRow("build tree") << "build"
                                    << "build/plugins";
        QTest::newRow("installed under /usr") << "usr/bin"
                                              << "usr/" + installed;
        QTest::newRow("installed under /opt/tinzel") << "opt/tinzel/bin"
                                                     << "opt/tinzel/" + installed;
        QTest::newRow("missing folder") << "usr/bin"
                                        << "";
    }

    void searchFollowsTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, moduleDir);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(program));
        QStringList planted = {"plugins", QStringLiteral(TINZEL_INSTALL_PLUGIN_SUBDIR)};
        if (!moduleDir.isEmpty())
            planted << moduleDir;
        for (const QString &dir : std::as_const(planted)) {
            QVERIFY(QDir(root.path()).mkpath(dir));
            QVERIFY(writeFile(root.filePath(dir + "/tinzel_codecs.so"), "plugin"));
        }

        const QStringList directories = PluginLoader::searchDirectories(root.filePath(program));
        const QString found = PluginLoader::locate("tinzel_codecs", directories);
        QCOMPARE(found,
                 moduleDir.isEmpty() ? QString() : root.filePath(moduleDir + "/tinzel_codecs.so"));
        QString error;
        QVERIFY(!PluginLoader::resolve("tinzel_codecs", "entry", directories, &error));
        QVERIFY2(!error.isEmpty(), "a failed look-up says why");
    }

    // The running program searches its own folders before any a test program adds.
    void runningProgramSearchesBesideItselfFirst()
    {
        const QStringList directories = PluginLoader::searchDirectories();
        QCOMPARE(directories.first(), QCoreApplication::applicationDirPath() + "/plugins");
        QCOMPARE(directories.last(), QStringLiteral(TINZEL_BUILD_PLUGIN_DIR));
    }

private:
    QString dir(const QString &name) const { return m_root.filePath(name); }

    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(TestPluginLoader)
#include "tst_pluginloader.moc"
