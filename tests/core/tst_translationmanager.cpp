/*
 * Switches the process-wide TranslationManager between languages, or lets it start from a stored
 * locale, and checks what follows: the texts looked up, the locale written back, the reports on
 * ErrorHandler and the events reaching a window. The manager, the installed translators, the
 * queued events and the settings store are shared by all tests, so init() brings them back to the
 * source language, a drained queue and an empty store before each row. Two tests first switch to
 * Japanese so that leftovers of a failed load would show.
 */
#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "core/TranslationManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// Asks the translators installed at the moment. When none knows the text, Qt returns the source
// itself, so a Chinese source shows up as Chinese without a catalogue.
QString shown(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// Counts the language changes that reach a window.
class LanguageChangeCounter : public QWidget
{
public:
    int count = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        QWidget::changeEvent(event);
    }
};

} // namespace

// The test's resources add broken catalogues beside the real ones: ":/i18n/app_garbage.qm"
// (text), ":/i18n/app_truncated.qm" (a header promising more than it holds) and
// ":/i18n/app_empty.qm".
class TestTranslationManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
        QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
        // QSignalSpy keeps signal arguments as QVariant, so the type must be registered before
        // savedLanguage() can read the severity back.
        qRegisterMetaType<ErrorHandler::Severity>();
    }

    void init()
    {
        // The order counts: events are processed after the switch to deliver reports still queued
        // by the test before, such as the one from the truncated row of storedOnlyWhenChanged(),
        // which would otherwise reach the next spy. The store is cleared last so that nothing
        // written on the way remains.
        TranslationManager::instance().switchLanguage(TranslationManager::SourceLanguage);
        QCoreApplication::processEvents();
        QSettings().clear();
    }

    void firstStartIsEnglish()
    {
        // With nothing stored, English is installed rather than the Chinese of the source texts,
        // and it is written to the store at once.
        TranslationManager::instance().loadSavedLanguage();
        QCOMPARE(TranslationManager::instance().currentLanguage(), QStringLiteral("en"));
        QCOMPARE(shown("ModuleNavigator", "照片配色"), QStringLiteral("Photo Color"));
        QCOMPARE(QSettings().value("language/locale").toString(), QStringLiteral("en"));
        QVERIFY(SettingsManager::instance().isDarkMode());
    }

    void storedOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("unchanged") << "ja"
                                   << "ja" << false;
        // A null string leaves the key unwritten; the start then picks en, which is news to the
        // store.
        QTest::newRow("first start") << QString() << "en" << true;
        QTest::newRow("failed catalogue falls back") << "truncated"
                                                     << "zh_CN" << true;
    }

    void storedOnlyWhenChanged()
    {
        // Every start stores the language it installed; the settings file is rewritten (which
        // drops the comment a rewrite does not keep) only when that is news.
        QFETCH(QString, stored);
        QFETCH(QString, language);
        QFETCH(bool, rewritten);
        QString fileName;
        {
            QSettings settings;
            if (!stored.isNull())
                settings.setValue("language/locale", stored);
            // Writes the file now, so that no pending change is left to rewrite it, and drop the
            // comment, after the line below is appended.
            settings.sync();
            fileName = settings.fileName();
        }
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
        file.write("; left alone\n");
        file.close();

        TranslationManager::instance().loadSavedLanguage();
        QCOMPARE(TranslationManager::instance().currentLanguage(), language);
        QCOMPARE(QSettings().value("language/locale").toString(), language);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(!file.readAll().contains("; left alone"), rewritten);
    }

    void savedLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("reports");

        QTest::newRow("en") << "en"
                            << "en"
                            << "Photo Color" << 0;
        QTest::newRow("ja") << "ja"
                            << "ja"
                            << "写真配色" << 0;
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh_CN"
                               << "照片配色" << 0;
        QTest::newRow("fr has no catalogue") << "fr"
                                             << "zh_CN"
                                             << "照片配色" << 1;
        // A locale is not shortened to its language: en_GB has no catalogue of its own and ends in
        // zh_CN, not en.
        QTest::newRow("en_GB is not en") << "en_GB"
                                         << "zh_CN"
                                         << "照片配色" << 1;
        QTest::newRow("empty locale") << ""
                                      << "zh_CN"
                                      << "照片配色" << 1;
        QTest::newRow("catalogue of text") << "garbage"
                                           << "zh_CN"
                                           << "照片配色" << 1;
        QTest::newRow("truncated catalogue") << "truncated"
                                             << "zh_CN"
                                             << "照片配色" << 1;
        QTest::newRow("empty catalogue") << "empty"
                                         << "zh_CN"
                                         << "照片配色" << 1;
    }

    void savedLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, language);
        QFETCH(QString, tooltip);
        QFETCH(int, reports);

        // Start from another catalogue, so that a failed load must also drop it.
        TranslationManager::instance().switchLanguage(QStringLiteral("ja"));
        SettingsManager::instance().setLanguage(stored);
        QSignalSpy spy(&ErrorHandler::instance(), &ErrorHandler::errorOccurred);

        TranslationManager::instance().loadSavedLanguage();

        QCOMPARE(TranslationManager::instance().currentLanguage(), language);
        QCOMPARE(shown("ModuleNavigator", "照片配色"), tooltip);
        // A failed locale is replaced in the store by zh_CN, which loads without a report, so the
        // next start does not complain again.
        QCOMPARE(QSettings().value("language/locale").toString(), language);
        // Reported later, once the window that shows it listens.
        QCOMPARE(spy.count(), 0);
        // A second pass delivers what the first one may have queued, and an exact count catches a
        // report made twice.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), reports);
        if (reports > 0) {
            QCOMPARE(spy.at(0).at(0).value<ErrorHandler::Severity>(), ErrorHandler::Warning);
            QVERIFY(spy.at(0).at(1).toString().contains(stored));
        }
    }

    void qtOwnTextsFollow_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("zh_CN") << "zh_CN"
                               << "取消";
        QTest::newRow("en") << "en"
                            << "Cancel";
        QTest::newRow("ja") << "ja"
                            << "キャンセル";
        // The Japanese catalogue loaded first must go as well, or キャンセル would stay.
        QTest::newRow("failed load shows Chinese") << "fr"
                                                   << "取消";
    }

    void qtOwnTextsFollow()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cancel);
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Checks for the Qt catalogue first, so that an uninstalled package is not taken for a
        // failed switch.
        QVERIFY2(QFileInfo::exists(dir + "/qtbase_ja.qm"), "qt6-translations-l10n is missing");

        TranslationManager::instance().switchLanguage(QStringLiteral("ja"));
        TranslationManager::instance().switchLanguage(locale);
        // The standard buttons of message boxes and dialogs take their texts from here.
        QCOMPARE(shown("QPlatformTheme", "Cancel"), cancel);
    }

    void switchRetranslatesAtOnce()
    {
        LanguageChangeCounter window;
        QCoreApplication::processEvents();
        TranslationManager::instance().switchLanguage(QStringLiteral("en"));
        // Delivered before the switch returns; not left to the event loop.
        QVERIFY(window.count >= 1);
        const int afterFirst = window.count;
        // Switching to the language already in use still notifies the window; there is no shortcut
        // for an unchanged language.
        TranslationManager::instance().switchLanguage(QStringLiteral("en"));
        QVERIFY(window.count > afterFirst);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTranslationManager)
#include "tst_translationmanager.moc"
