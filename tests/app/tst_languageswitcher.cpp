/*
 * Checks that the language buttons, the navigator's captions, the window's texts and the stored
 * locale agree at start, after clicks and after changes made from code. The TranslationManager
 * singleton and QSettings are shared by the tests, so init resets both before each one. Every test
 * then builds its own widgets on the stack, and the _data functions supply the rows. Expected
 * captions are literal texts, so a change in the catalogues shows up here as a failure.
 */
#include "app/CustomTitleBar.h"
#include "app/LanguageSwitcher.h"
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/NavButton.h"
#include "app/TitleBarButton.h"
#include "core/TranslationManager.h"
#include "photo/PhotoColorModule.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// Gives label and tool tip in turn for each button, so three buttons yield six strings. The
// expected lists below follow that order.
QStringList captions(const ModuleNavigator &navigator)
{
    QStringList texts;
    for (const NavButton *button : navigator.buttons())
        texts << button->label() << button->toolTip();
    return texts;
}

// Returns the lowest checked id, or -1 when no button is checked, so a switcher without a
// selection fails the comparison.
int checkedId(const LanguageSwitcher &switcher)
{
    for (int id = 0; id < 3; ++id) {
        if (switcher.button(id)->isChecked())
            return id;
    }
    return -1;
}

} // namespace

class TestLanguageSwitcher : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TranslationManager::instance().switchLanguage(TranslationManager::SourceLanguage);
        // Cleared after the switch, so that a locale stored along the way cannot reach the test.
        QSettings().clear();
    }

    void clickEmitsLocale_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("locale");
        QTest::newRow("first") << 0 << "中"
                               << "zh_CN";
        QTest::newRow("second") << 1 << "EN"
                                << "en";
        QTest::newRow("third") << 2 << "日"
                               << "ja";
    }

    void clickEmitsLocale()
    {
        QFETCH(int, id);
        QFETCH(QString, label);
        QFETCH(QString, locale);
        LanguageSwitcher switcher;
        // A new switcher starts on button 0. The first row therefore clicks a button that is
        // already checked, and still expects one signal.
        QCOMPARE(checkedId(switcher), 0);
        QSignalSpy spy(&switcher, &LanguageSwitcher::languageSelected);
        QCOMPARE(switcher.button(id)->text(), label);
        QTest::mouseClick(switcher.button(id), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), locale);
        QCOMPARE(checkedId(switcher), id);
    }

    void setCurrentLanguageIsSilent_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        QTest::newRow("en") << "en" << 1;
        QTest::newRow("ja") << "ja" << 2;
        QTest::newRow("zh_CN") << "zh_CN" << 0;
        QTest::newRow("unknown") << "fr" << 0;
    }

    void setCurrentLanguageIsSilent()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        ModuleNavigator navigator;
        LanguageSwitcher *switcher = navigator.languageSwitcher();
        // Starts from button 2, so the rows that expect 0 have to move the check. The spy comes
        // after this call and does not count it.
        switcher->setCurrentLanguage(QStringLiteral("ja"));
        QSignalSpy spy(switcher, &LanguageSwitcher::languageSelected);
        QSettings().clear();

        switcher->setCurrentLanguage(locale);
        QCOMPARE(checkedId(*switcher), id);
        QCOMPARE(spy.count(), 0);
        // Still the language set by init: marking a button does not switch the translation, even
        // in the en row.
        QCOMPARE(TranslationManager::instance().currentLanguage(), QStringLiteral("zh_CN"));
        QVERIFY(!QSettings().contains("language/locale"));
    }

    void storedLanguageAtStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QStringList>("texts");
        // Nothing stored gives English, whereas a stored locale without a catalogue, as in the fr
        // row, gives the source language and button 0.
        QTest::newRow("nothing stored")
            << QString() << 1 << QStringList {"Color",       "Photo Color", "Tools",
                                              "Color Tools", "Template",    "Design Templates"};
        QTest::newRow("fr") << "fr" << 0 << QStringList {"配色",     "照片配色", "工具",
                                                         "配色工具", "模板",     "设计模板"};
        QTest::newRow("ja") << "ja" << 2
                            << QStringList {"配色",       "写真配色", "ツール",
                                            "配色ツール", "テンプレ", "デザインテンプレート"};
    }

    void storedLanguageAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(int, checked);
        QFETCH(QStringList, texts);
        if (!stored.isNull())
            QSettings().setValue("language/locale", stored);
        // Loaded before the navigator exists, so its constructor has to pick up the current
        // language without any change being announced.
        TranslationManager::instance().loadSavedLanguage();

        ModuleNavigator navigator;
        QCOMPARE(captions(navigator), texts);
        QCOMPARE(checkedId(*navigator.languageSwitcher()), checked);
    }

    void failedSwitchShowsSourceLanguage()
    {
        ModuleNavigator navigator;
        // Moves to English first; from the source language, the fallback below would look the same
        // as no reaction.
        QTest::mouseClick(navigator.languageSwitcher()->button(1), Qt::LeftButton);
        QCOMPARE(navigator.buttons().at(1)->label(), QStringLiteral("Tools"));

        // Goes through the manager instead of a button, so the navigator has to follow a change it
        // did not start.
        TranslationManager::instance().switchLanguage(QStringLiteral("fr"));
        QCOMPARE(checkedId(*navigator.languageSwitcher()), 0);
        QCOMPARE(navigator.buttons().at(1)->label(), QStringLiteral("工具"));
    }

    void windowFollowsSwitch()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ModuleNavigator *navigator = window.navigator();
        auto *upload = window.photoModule()->findChild<QPushButton *>("uploadButton");
        QVERIFY(upload);
        QCOMPARE(upload->text(), QStringLiteral("上传图片"));

        // The theme's rule for the navigator's own buttons must not reach the switcher's.
        LanguageSwitcher *switcher = navigator->languageSwitcher();
        for (int id = 0; id < 3; ++id)
            QCOMPARE(switcher->button(id)->size(), QSize(24, 24));
        QVERIFY(switcher->geometry().top() > navigator->buttons().last()->geometry().bottom());
        // QRect::bottom() is top + height - 1, hence the extra 1: a height of 600 and a bottom of
        // 591 leave a gap of 8.
        QCOMPARE(navigator->height() - switcher->geometry().bottom() - 1, 8);

        QTest::mouseClick(switcher->button(2), Qt::LeftButton);
        // At once: no event loop runs between the click and these checks.
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("準備完了"));
        QCOMPARE(captions(*navigator),
                 (QStringList {"配色", "写真配色", "ツール", "配色ツール", "テンプレ",
                               "デザインテンプレート"}));
        QCOMPARE(upload->text(), QStringLiteral("画像をアップロード"));
        QCOMPARE(QSettings().value("language/locale").toString(), QStringLiteral("ja"));
        QCOMPARE(window.titleBar()->findChild<TitleBarButton *>("closeButton")->toolTip(),
                 QStringLiteral("閉じる"));

        QTest::mouseClick(switcher->button(1), Qt::LeftButton);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
        QCOMPARE(upload->text(), QStringLiteral("Upload Images"));
        QTest::mouseClick(switcher->button(0), Qt::LeftButton);
        // The source text has to return after two translated languages, not just be there at
        // start.
        QCOMPARE(upload->text(), QStringLiteral("上传图片"));
        QCOMPARE(navigator->buttons().at(2)->label(), QStringLiteral("模板"));
        QCOMPARE(QSettings().value("language/locale").toString(), QStringLiteral("zh_CN"));
    }
};

QTEST_MAIN(TestLanguageSwitcher)
#include "tst_languageswitcher.moc"
