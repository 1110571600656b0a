#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString pluginPath(const QString &plugin)
{
    return QFileInfo(QStringLiteral(TINZEL_BINARY)).absolutePath() + QStringLiteral("/plugins/")
        + plugin + QStringLiteral(".so");
}

// What the dynamic loader maps for file before its first instruction runs; empty when ldd
// cannot be run.
QString loadedLibraries(const QString &file)
{
    QProcess ldd;
    ldd.setProcessChannelMode(QProcess::MergedChannels);
    ldd.start(QStringLiteral("ldd"), {file});
    if (!ldd.waitForStarted() || !ldd.waitForFinished(60000) || ldd.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(ldd.readAll());
}

// The file the loader resolved library (a soname's start) to in an ldd listing.
QString resolvedPath(const QString &listing, const QString &library)
{
    const QRegularExpression line(QRegularExpression::escape(library)
                                  + QStringLiteral("\\S* => (\\S+)"));
    return line.match(listing).captured(1);
}

} // namespace

// The program starts without the heavy libraries its plugins load on first use: linked into
// it, they would be loaded with every start, window and command line alike.
class TestStartupLibraries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_libraries = loadedLibraries(QStringLiteral(TINZEL_BINARY));
        if (m_libraries.isEmpty())
            QSKIP("ldd cannot list the program's libraries");
        // A list that lacks the toolkit itself was not read right.
        QVERIFY2(m_libraries.contains(QLatin1String("libQt6Widgets")), qPrintable(m_libraries));
    }

    void notLoadedAtStart_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("image codecs") << "libopencv_imgcodecs";
#if defined(TINZEL_STATIC_OPENCV)
        // Core and image processing are linked in statically, and without OpenCV's solvers.
        // Linked shared, as by default, they load LAPACK with them.
        QTest::newRow("image core") << "libopencv_core";
        QTest::newRow("image processing") << "libopencv_imgproc";
        QTest::newRow("linear algebra") << "liblapack";
#endif
        QTest::newRow("camera RAW") << "libraw";
        QTest::newRow("zip archives") << "libzip";
        QTest::newRow("web engine core") << "libQt6WebEngineCore";
        QTest::newRow("web engine widgets") << "libQt6WebEngineWidgets";
    }

    void notLoadedAtStart()
    {
        QFETCH(QString, library);
        QVERIFY2(!m_libraries.contains(library), qPrintable(m_libraries));
    }

    void modulesAreBuiltBesideTheProgram_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("image codecs") << "tinzel_codecs";
        QTest::newRow("camera RAW") << "tinzel_raw";
        QTest::newRow("web view") << "tinzel_webview";
        QTest::newRow("zip archives") << "tinzel_zip";
    }

    void modulesAreBuiltBesideTheProgram()
    {
        QFETCH(QString, plugin);
        QVERIFY(QFileInfo::exists(pluginPath(plugin)));
    }

#if !defined(TINZEL_STATIC_OPENCV)
    // Images decoded in the codec plugins are used by the program: both must use the one
    // OpenCV core the process holds.
    void modulesShareTheProgramsImageLibrary_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("image codecs") << "tinzel_codecs";
        QTest::newRow("camera RAW") << "tinzel_raw";
    }

    void modulesShareTheProgramsImageLibrary()
    {
        QFETCH(QString, plugin);
        const QString program = resolvedPath(m_libraries, QStringLiteral("libopencv_core.so"));
        QVERIFY2(!program.isEmpty(), qPrintable(m_libraries));
        const QString listing = loadedLibraries(pluginPath(plugin));
        QCOMPARE(resolvedPath(listing, QStringLiteral("libopencv_core.so")), program);
    }
#endif

    void imageLibraryStaysPrivate()
    {
        // With OpenCV linked statically, the codec plugins load the shared core beside the
        // program's copy. Were the program to export its copy, the shared one would bind to it
        // half way.
        QProcess nm;
        nm.setProcessChannelMode(QProcess::MergedChannels);
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                  QStringLiteral(TINZEL_BINARY)});
        if (!nm.waitForStarted())
            QSKIP("nm is not available");
        QVERIFY(nm.waitForFinished(60000));
        QCOMPARE(nm.exitCode(), 0);
        const QString symbols = QString::fromLocal8Bit(nm.readAll());
        QVERIFY2(!symbols.contains(QLatin1String("_ZN2cv")), qPrintable(symbols.left(2000)));
    }

private:
    QString m_libraries;
};

QTEST_GUILESS_MAIN(TestStartupLibraries)
#include "tst_startuplibraries.moc"
