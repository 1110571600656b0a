#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The program starts without the heavy libraries its modules load on first use: linked into
// it, they would be loaded with every start, window and command line alike.
class TestStartupLibraries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QProcess ldd;
        ldd.setProcessChannelMode(QProcess::MergedChannels);
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(TINZEL_BINARY)});
        if (!ldd.waitForStarted())
            QSKIP("ldd is not available");
        QVERIFY(ldd.waitForFinished(60000));
        QCOMPARE(ldd.exitCode(), 0);
        m_libraries = QString::fromLocal8Bit(ldd.readAll());
        // A list that lacks the toolkit itself was not read right.
        QVERIFY2(m_libraries.contains(QLatin1String("libQt6Widgets")), qPrintable(m_libraries));
    }

    void notLoadedAtStart_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("image codecs") << "libopencv_imgcodecs";
        // Core and image processing are linked in statically, and without OpenCV's solvers.
        QTest::newRow("image core") << "libopencv_core";
        QTest::newRow("image processing") << "libopencv_imgproc";
        QTest::newRow("linear algebra") << "liblapack";
        QTest::newRow("camera RAW") << "libraw";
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
        QTest::addColumn<QString>("module");
        QTest::newRow("image codecs") << "tinzel_codecs";
        QTest::newRow("camera RAW") << "tinzel_raw";
        QTest::newRow("web view") << "tinzel_webview";
    }

    void modulesAreBuiltBesideTheProgram()
    {
        QFETCH(QString, module);
        const QString dir = QFileInfo(QStringLiteral(TINZEL_BINARY)).absolutePath();
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/plugins/") + module + ".so"));
    }

    void imageLibraryStaysPrivate()
    {
        // The codec modules load OpenCV's shared core beside the program's static copy. Were the
        // program to export its copy, the shared one would bind to it half way.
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
