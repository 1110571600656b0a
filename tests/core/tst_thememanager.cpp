/*
 * Builds small folder trees in temporary directories and checks which themes folder ThemeManager
 * settles on, how it fills in the sheets found there, and how a toggle reaches the settings and
 * the signal. Where a test has a data function, that lists the folders that exist and the expected
 * answer, and the test function creates them and asks. The settings store and the working
 * directory belong to the whole process, so they are reset around each test and each data row.
 */
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the parent folders first, because opening a file for writing does not create them. The
// file is closed when f goes out of scope, so a manager built afterwards reads the full content.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSettings() without arguments finds its store through these names, so they must be set
        // before init() makes the first one.
        QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
        QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    }
    void init()
    {
        QSettings().clear();
        m_savedCwd = QDir::currentPath();
    }
    // The temporary directory a test moved into is deleted when the test returns, so the process
    // goes back to a folder that still exists.
    void cleanup() { QDir::setCurrent(m_savedCwd); }

    // Which of the four places wins, given the directories that exist.
    void searchOrder_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        const QString beside = "root/app/bin/resources/themes";
        const QString oneUp = "root/app/resources/themes";
        const QString twoUp = "root/resources/themes";
        const QString cwd = "cwd/resources/themes";
        // Each row leaves out the winner of the row before, so that the next candidate has to win
        // while the later ones still exist.
        QTest::newRow("beside the executable") << QStringList {beside, oneUp, twoUp, cwd} << beside;
        QTest::newRow("executable in bin, resources one level up")
            << QStringList {oneUp, twoUp, cwd} << oneUp;
        QTest::newRow("two levels up") << QStringList {twoUp, cwd} << twoUp;
        // The working directory candidate comes back as a relative path, unlike the others.
        QTest::newRow("working directory only") << QStringList {cwd} << "resources/themes";
        QTest::newRow("nowhere falls back to the first") << QStringList {} << beside;
    }

    void searchOrder()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = tmp.path();
        QDir().mkpath(root + "/root/app/bin");
        QDir().mkpath(root + "/cwd");
        for (const QString &dir : existing)
            QVERIFY(QDir().mkpath(root + "/" + dir));
        QDir::setCurrent(root + "/cwd");

        const QString found = ThemeManager::themesDirectory(root + "/root/app/bin");
        // An expected root/app/resources/themes is put under the temporary directory; the relative
        // resources/themes is compared as it is.
        const QString want
            = expected.startsWith("root/") ? QDir::cleanPath(root + "/" + expected) : expected;
        QCOMPARE(found, want);
    }

    // Where a built or installed program finds its sheets, and the icons beside them; the
    // layouts before the installed share/tinzel keep working. Without any, the program says
    // once what it looked for.
    void installLayouts_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree")
            << "build" << QStringList {"build/resources/themes"} << "build/resources/themes";
        QTest::newRow("installed under /usr")
            << "usr/bin" << QStringList {"usr/share/tinzel/themes"} << "usr/share/tinzel/themes";
        QTest::newRow("installed under /opt/tinzel")
            << "opt/tinzel/bin" << QStringList {"opt/tinzel/share/tinzel/themes"}
            << "opt/tinzel/share/tinzel/themes";
        QTest::newRow("older layout beside share/tinzel")
            << "opt/tinzel/bin"
            << QStringList {"opt/tinzel/resources/themes", "opt/tinzel/share/tinzel/themes"}
            << "opt/tinzel/resources/themes";
        QTest::newRow("missing folder") << "usr/bin" << QStringList {} << "";
    }

    void installLayouts()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = tmp.path();
        QVERIFY(QDir().mkpath(root + "/" + program));
        QVERIFY(QDir().mkpath(root + "/cwd"));
        QDir::setCurrent(root + "/cwd");
        for (const QString &dir : existing)
            writeFile(root + "/" + dir + "/dark.qss", "A { image: url(%ICONS_PATH%/a.svg); }");

        // The warning must be announced before the manager is built, and the test fails if it
        // never comes. The temporary path is escaped because it goes into a regular expression.
        if (expected.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("no themes, icons or templates found .*"
                                                    + QRegularExpression::escape(
                                                        root + "/usr/share/tinzel/themes")));
        }
        ThemeManager manager(root + "/" + program);
        const QString found = ThemeManager::themesDirectory(root + "/" + program);
        if (expected.isEmpty()) {
            QCOMPARE(found, root + "/" + program + "/resources/themes");
            QVERIFY(manager.darkStyleSheet.isEmpty());
            return;
        }
        QCOMPARE(found, root + "/" + expected);
        // For opt/tinzel/share/tinzel/themes this gives opt/tinzel/share/tinzel/icons under the
        // root. No icons folder is created, so the placeholder is filled in from the path alone.
        const QString icons = QDir::cleanPath(root + "/" + expected + "/../icons");
        QCOMPARE(manager.darkStyleSheet, QString("A { image: url(%1/a.svg); }").arg(icons));
    }

    void sheetsLoadWithIconsPathReplaced()
    {
        QTemporaryDir tmp;
        const QString app = tmp.path() + "/bin";
        QDir().mkpath(app);
        // Three placeholders show that each occurrence is replaced, and the lower-case one in the
        // comment shows that the match is case-sensitive.
        writeFile(tmp.path() + "/resources/themes/dark.qss",
                  "A { image: url(%ICONS_PATH%/a.svg); }\nB { image: url(%ICONS_PATH%/b.svg); }\n"
                  "C { image: url(%ICONS_PATH%/c.svg); } /* %icons_path% stays */");
        writeFile(tmp.path() + "/resources/themes/light.qss", "QWidget { color: black; }");

        ThemeManager manager(app);
        const QString icons = QDir::cleanPath(tmp.path() + "/resources/icons");
        QCOMPARE(manager.darkStyleSheet,
                 QString("A { image: url(%1/a.svg); }\nB { image: url(%1/b.svg); }\n"
                         "C { image: url(%1/c.svg); } /* %icons_path% stays */")
                     .arg(icons));
        QCOMPARE(manager.lightStyleSheet, QStringLiteral("QWidget { color: black; }"));
        QCOMPARE(manager.currentStyleSheet(), manager.darkStyleSheet);
    }

    void missingFilesStillToggle()
    {
        QTemporaryDir tmp;
        QDir::setCurrent(tmp.path());
        ThemeManager manager(tmp.path() + "/nowhere");
        QVERIFY(manager.darkStyleSheet.isEmpty());
        QVERIFY(manager.lightStyleSheet.isEmpty());
        QCOMPARE(manager.isDarkMode(), true);

        QSignalSpy spy(&manager, &ThemeManager::themeChanged);
        // Nothing was loaded, yet the toggle must flip the manager, write the new mode to the
        // settings and emit it once: true to false here, and back to true below.
        manager.toggleTheme();
        QCOMPARE(manager.isDarkMode(), false);
        QCOMPARE(SettingsManager::instance().isDarkMode(), false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);

        manager.toggleTheme();
        QCOMPARE(manager.isDarkMode(), true);
        QCOMPARE(SettingsManager::instance().isDarkMode(), true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
    }

    void startsFromStoredTheme()
    {
        // Stored before the manager is built, since its constructor takes the mode from here;
        // light is used because dark is what an empty store gives.
        SettingsManager::instance().setDarkMode(false);
        QTemporaryDir tmp;
        QDir::setCurrent(tmp.path());
        ThemeManager manager(tmp.path());
        QCOMPARE(manager.isDarkMode(), false);
    }

private:
    QString m_savedCwd;
};

// No widgets are needed, so a core application is enough. The moc file is included because the
// class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
