/*
 * Tests SettingsManager against the QSettings store: defaults, round trips, values saved under
 * another type, and writes that must outlive a sudden exit. The executable plays two parts.
 * Normally main() runs the test class, and one test starts the same executable again with an
 * environment variable set; that child writes two values and quits. Parent and child share nothing
 * but the store, which they find through the organization and application names set at the start
 * of main().
 */
#include "core/SettingsManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <cstdlib>
#include <unistd.h>

// Re-run of this executable that writes settings and then dies without any cleanup,
// so the parent can check what reached the store.
static const char ChildModeVariable[] = "TINZEL_SETTINGS_CHILD";

class TestSettingsManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row, so no test sees
    // values left by another.
    void init() { QSettings().clear(); }

    void defaultsOnEmptyStore()
    {
        SettingsManager &s = SettingsManager::instance();
        QCOMPARE(s.isDarkMode(), true);
        QCOMPARE(s.language(), QStringLiteral("en"));
        QCOMPARE(s.lastExportDir(), QString());
    }

    void roundTrip()
    {
        SettingsManager &s = SettingsManager::instance();
        s.setDarkMode(false);
        s.setLanguage(QStringLiteral("ja"));
        s.setLastExportDir(QStringLiteral("/tmp/exports"));
        s.setLastActiveModule(2);
        // The explicit length counts two control bytes and eight letters, so the value is binary
        // and not plain text.
        s.setWindowGeometry(QByteArray("\x01\x02geometry", 10));

        QCOMPARE(s.isDarkMode(), false);
        QCOMPARE(s.language(), QStringLiteral("ja"));
        QCOMPARE(s.lastExportDir(), QStringLiteral("/tmp/exports"));
        // Reading these two past the manager also pins their key names.
        QSettings raw;
        QCOMPARE(raw.value("session/lastActiveModule").toInt(), 2);
        QCOMPARE(raw.value("window/geometry").toByteArray(), QByteArray("\x01\x02geometry", 10));
    }

    void foreignTypedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("dark mode as text false")
            << "appearance/isDarkMode" << QVariant("false") << QVariant(false);
        QTest::newRow("dark mode as number 0")
            << "appearance/isDarkMode" << QVariant(0) << QVariant(false);
        // A list has no boolean form, so QVariant gives false; the default of true is not used for
        // it.
        QTest::newRow("dark mode as list")
            << "appearance/isDarkMode" << QVariant(QStringList {"a", "b"}) << QVariant(false);
        QTest::newRow("language as number")
            << "language/locale" << QVariant(42) << QVariant(QStringLiteral("42"));
    }

    void foreignTypedValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        // Written behind the manager's back, so its getters have to read the store afresh.
        QSettings().setValue(key, stored);
        SettingsManager &s = SettingsManager::instance();
        if (expected.typeId() == QMetaType::Bool)
            QCOMPARE(s.isDarkMode(), expected.toBool());
        else
            QCOMPARE(s.language(), expected.toString());
    }

    void valuesSurviveAbruptEndOfProcess()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(ChildModeVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 3);

        // Both values differ from the defaults, and init() cleared the store, so they come from
        // the child.
        SettingsManager &s = SettingsManager::instance();
        QCOMPARE(s.isDarkMode(), false);
        QCOMPARE(s.language(), QStringLiteral("ja"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
    QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    // Must follow the names, or the child would write to another store, and precede qExec, or the
    // child would run the tests and start children itself.
    if (qEnvironmentVariableIsSet(ChildModeVariable)) {
        SettingsManager::instance().setDarkMode(false);
        SettingsManager::instance().setLanguage(QStringLiteral("ja"));
        ::_exit(3); // no destructors, no QSettings flush at exit
    }
    TestSettingsManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsmanager.moc"
