/*
 * Drives a real MainWindow with synthetic mouse events, key presses and reports, and checks its
 * geometry, pages, theme button and status bar. Each test and each data row gets a new window from
 * init, which cleanup destroys again. The singletons and QSettings live on through the whole run,
 * and the settings are emptied just once at the beginning, so the theme tests switch back what
 * they changed. Window state changes may arrive late and are awaited with the QTRY macros, while
 * plain comparisons demand that the effect is there at once.
 */
#include "app/CustomTitleBar.h"
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/NavButton.h"
#include "app/TitleBarButton.h"
#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"
#include "core/TranslationManager.h"
#include "core/UndoManager.h"
#include "gradient/ColorToolModule.h"
#include "templates/DesignTemplateModule.h"
#include "tools/PersistentColorPanel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Delivers the event straight to the target, whatever lies under the real pointer. The local
// position is worked out from the global one at the time of sending, so it stays right while a
// drag moves the window. For a move, button is NoButton and buttons tells what is held.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF local = target->mapFromGlobal(QPointF(globalPos));
    QMouseEvent event(type, local, QPointF(globalPos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first window is built. What a test stores later stays for the tests
    // after it.
    void initTestCase() { QSettings().clear(); }

    void init()
    {
        m_window = std::make_unique<MainWindow>();
        // A fixed place away from the screen's corner, set before showing, gives the tests the
        // same starting point.
        m_window->move(100, 50);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes first, so undo entries added up to its end are cleared with the rest.
        m_window.reset();
        UndoManager::instance().clear(); // nothing bound to the destroyed widget stays behind
    }

    void layoutAndResting()
    {
        QCOMPARE(m_window->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("就绪"));
        QCOMPARE(m_window->titleBar()->height(), 36);
        QCOMPARE(m_window->navigator()->width(), 90);
        QCOMPARE(m_window->colorPanel()->width(), 580);
        QCOMPARE(m_window->moduleStack()->count(), 3);
        QCOMPARE(m_window->currentPage(), 0);
        // Lower bounds instead of exact sizes, because the content of the pages and the panel can
        // raise the minimum.
        QVERIFY(m_window->width() >= 1083);
        QVERIFY(m_window->minimumWidth() >= 703 && m_window->minimumHeight() >= 600);
        // The name doubles as the failure message, which tells which separator is absent.
        for (const char *name : {"titleBarSeparator", "navSeparator", "panelSeparator"})
            QVERIFY2(m_window->findChild<QFrame *>(QLatin1String(name)), name);
        auto *title = m_window->titleBar()->findChild<QLabel *>();
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Tinzel V2"));
    }

    void themeButtonFollowsTheme()
    {
        ThemeManager &theme = ThemeManager::instance();
        auto *button = m_window->titleBar()->findChild<TitleBarButton *>("themeButton");
        QVERIFY(button);
        // The icon stands for the theme a click leads to: a sun in dark mode, a moon in light
        // mode.
        const int before = theme.isDarkMode() ? TitleBarButton::Sun : TitleBarButton::Moon;
        QCOMPARE(button->iconType(), before);

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->iconType(),
                 theme.isDarkMode() ? int(TitleBarButton::Sun) : int(TitleBarButton::Moon));
        // Needed beside the comparison above, which would also hold if the click had changed
        // neither theme nor icon.
        QVERIFY(button->iconType() != before);
        QCOMPARE(m_window->styleSheet(), theme.currentStyleSheet());
        QCOMPARE(SettingsManager::instance().isDarkMode(), theme.isDarkMode());

        // The second click also gives the shared ThemeManager its former theme back for the
        // following tests.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->iconType(), before);
    }

    void maximizeButtonFollowsWindowState()
    {
        TitleBarButton *button = m_window->titleBar()->maximizeButton();
        QCOMPARE(button->iconType(), int(TitleBarButton::Maximize));
        // The state is set from code and not through the button, so the icon and tool tip must
        // follow the window itself.
        m_window->setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(button->iconType(), int(TitleBarButton::Restore));
        QCOMPARE(button->toolTip(), QStringLiteral("还原"));
        m_window->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(button->iconType(), int(TitleBarButton::Maximize));
        QCOMPARE(button->toolTip(), QStringLiteral("最大化"));
    }

    void doubleClickTogglesMaximized()
    {
        CustomTitleBar *bar = m_window->titleBar();
        // The bar is 36 high, so y = 18 is its middle, well away from the border where a press
        // starts a resize.
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 18));
        QTRY_VERIFY(m_window->isMaximized());
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 18));
        QTRY_VERIFY(!m_window->isMaximized());
    }

    void titleBarDragMovesWindow()
    {
        CustomTitleBar *bar = m_window->titleBar();
        const QPoint start = m_window->pos();
        const QPoint press = bar->mapToGlobal(QPoint(300, 18));
        sendMouse(bar, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, press + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
        // Offsets count from the press, not from the previous move. After moves to (40, 25) and
        // (50, 30) the window has shifted by (50, 30); adding the two up would give (90, 55).
        sendMouse(bar, QEvent::MouseMove, press + QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseButtonRelease, press + QPoint(50, 30), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(m_window->pos(), start + QPoint(50, 30));

        // moves after the release do nothing
        sendMouse(bar, QEvent::MouseMove, press + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
        QCOMPARE(m_window->pos(), start + QPoint(50, 30));
    }

    void dragRestoresMaximizedWindowUnderPointer()
    {
        m_window->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(m_window->isMaximized());
        CustomTitleBar *bar = m_window->titleBar();
        // Global coordinates, since the window changes place and size under the pointer during
        // this drag.
        const QPoint press(700, 20);
        sendMouse(bar, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        const QPoint pointer(720, 30);
        sendMouse(bar, QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
        QTRY_VERIFY(!m_window->isMaximized());
        // The restored window is centred on the pointer horizontally, with the pointer halfway
        // down the 36 pixel bar. At a width of 1100, the pointer at (720, 30) puts the window at
        // (170, 12). The width is read after the restore, so it is the normal one and not the
        // maximized one.
        QCOMPARE(m_window->pos(), QPoint(pointer.x() - m_window->width() / 2, pointer.y() - 18));
        // The same press carries on as an ordinary drag: another (10, 5) of pointer movement
        // shifts the window by just that much, without a jump.
        sendMouse(bar, QEvent::MouseMove, pointer + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_window->pos(),
                 QPoint(pointer.x() - m_window->width() / 2 + 10, pointer.y() - 18 + 5));
        sendMouse(bar, QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
    }

    // A press on the border lands on whatever child lies there; the window still resizes.
    void borderResizeClampsAtMinimum()
    {
        // Sets a known minimum in place of the one the content asks for, so that the sizes below
        // are fixed numbers.
        m_window->setMinimumSize(703, 600);
        m_window->setGeometry(100, 80, 803, 700);
        const QRect start = m_window->geometry();
        QWidget *child = m_window->titleBar();
        // Two pixels inside the top left corner. The event goes to the title bar, so the window
        // has to take the press before the bar treats it as a move.
        const QPoint press = m_window->mapToGlobal(QPoint(2, 2));
        sendMouse(child, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(child, QEvent::MouseMove, press + QPoint(100, 100), Qt::NoButton, Qt::LeftButton);
        // Dragging this corner moves the left and top edges; the opposite ones stay at 100 + 803 -
        // 1 = 902 and 80 + 700 - 1 = 779. The size becomes 803 - 100 = 703 by 700 - 100 = 600,
        // exactly the minimum.
        QCOMPARE(m_window->geometry().right(), start.right());
        QCOMPARE(m_window->geometry().bottom(), start.bottom());
        QCOMPARE(m_window->width(), 703);
        QCOMPARE(m_window->height(), 600);
        sendMouse(child, QEvent::MouseButtonRelease, press + QPoint(100, 100), Qt::LeftButton,
                  Qt::NoButton);
        // a plain move after the release resizes nothing
        sendMouse(child, QEvent::MouseMove, press + QPoint(-50, -50), Qt::NoButton, Qt::LeftButton);
        // That move still reports the left button as held, so it is the release that must have
        // ended the resize.
        QCOMPARE(m_window->width(), 703);
    }

    void bottomRightResizeFromStatusBar()
    {
        // Start above the final minimum size, which the pages and the panel's content set.
        QTRY_VERIFY(m_window->minimumWidth() > MainWindow::BaseMinimumSize.width());
        // With 50 to spare each way, shrinking the height by 30 stays 20 above the minimum and is
        // not clamped.
        const QSize start = m_window->minimumSize() + QSize(50, 50);
        m_window->setGeometry(QRect(QPoint(100, 80), start));
        QWidget *child = m_window->statusBar();
        const QPoint press = m_window->mapToGlobal(QPoint(start.width() - 3, start.height() - 3));
        sendMouse(child, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(child, QEvent::MouseMove, press + QPoint(40, -30), Qt::NoButton, Qt::LeftButton);
        sendMouse(child, QEvent::MouseButtonRelease, press + QPoint(40, -30), Qt::LeftButton,
                  Qt::NoButton);
        // The right and bottom edges follow the pointer while the top left corner keeps its place:
        // 40 wider and 30 lower in height.
        QCOMPARE(m_window->geometry(), QRect(QPoint(100, 80), start + QSize(40, -30)));
    }

    void navigatorClicksSwitchPages()
    {
        ModuleNavigator *nav = m_window->navigator();
        QSignalSpy spy(nav, &ModuleNavigator::moduleChanged);
        QTest::mouseClick(nav->buttons().at(2), Qt::LeftButton);
        QCOMPARE(m_window->currentPage(), 2);
        // The stored index outlives this window, yet the tests that follow expect a new window to
        // open on page 0.
        QCOMPARE(QSettings().value("session/lastActiveModule").toInt(), 2);
        QTest::mouseClick(nav->buttons().at(2), Qt::LeftButton);
        // A click on the button of the page already shown is announced again, so receivers of
        // moduleChanged must cope with a repeated index.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
        QVERIFY(nav->buttons().at(2)->isChecked());
        QVERIFY(!nav->buttons().at(0)->isChecked());
    }

    // Only the photo page is built at start; the others are built once, when first shown, in
    // the stand-ins' places, and a page that needs more width raises the window's minimum.
    void pagesBuiltOnFirstShow()
    {
        QVERIFY(!m_window->isPageBuilt(1));
        QVERIFY(!m_window->isPageBuilt(2));
        QVERIFY(!m_window->findChild<ColorToolModule *>());
        QVERIFY(!m_window->findChild<DesignTemplateModule *>());
        // As narrow as the window may be made: too narrow for the template page.
        m_window->setMinimumWidth(MainWindow::BaseMinimumSize.width());
        m_window->resize(MainWindow::BaseMinimumSize.width(), m_window->height());
        // The width taken up beside the page stack. Adding a page's own minimum to it gives the
        // minimum the window needs.
        const int chrome
            = m_window->navigator()->sizeHint().width() + 3 + m_window->colorPanel()->width();
        const QList<NavButton *> buttons = m_window->navigator()->buttons();

        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        auto *templates
            = qobject_cast<DesignTemplateModule *>(m_window->moduleStack()->currentWidget());
        QVERIFY(templates);
        QVERIFY(templates->isVisible());
        QVERIFY(m_window->isPageBuilt(2));
        QVERIFY(!m_window->isPageBuilt(1));
        QCOMPARE(m_window->moduleStack()->count(), 3);
        QCOMPARE(m_window->moduleStack()->indexOf(templates), 2);
        // With 673 beside the stack and a page that needs 400, for example, the minimum becomes
        // 1073. It is set during the click, while the window's actual width may follow later,
        // hence the QTRY below.
        QCOMPARE(m_window->minimumWidth(), chrome + templates->minimumSizeHint().width());
        QTRY_COMPARE(m_window->width(), m_window->minimumWidth());
        QVERIFY(templates->width() >= templates->minimumSizeHint().width());

        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QVERIFY(qobject_cast<ColorToolModule *>(m_window->moduleStack()->currentWidget()));
        QCOMPARE(m_window->moduleStack()->indexOf(m_window->colorToolModule()), 1);
        QTest::mouseClick(buttons.at(2), Qt::LeftButton);
        QCOMPARE(m_window->moduleStack()->currentWidget(), templates); // built once
        // Counts hidden pages as well, so a second instance left behind the visible one would be
        // found.
        QCOMPARE(m_window->findChildren<DesignTemplateModule *>().size(), 1);
    }

    void setCurrentIndexIsSilentAndBounded_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("checked");
        QTest::newRow("valid") << 1 << 1;
        // Valid indexes run from 0 to 2. The values 3 and -1 lie just outside and must leave
        // button 0 checked.
        QTest::newRow("too large") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void setCurrentIndexIsSilentAndBounded()
    {
        QFETCH(int, index);
        QFETCH(int, checked);
        ModuleNavigator *nav = m_window->navigator();
        QSignalSpy spy(nav, &ModuleNavigator::moduleChanged);
        nav->setCurrentIndex(index);
        QCOMPARE(nav->currentIndex(), checked);
        QCOMPARE(spy.count(), 0);
        // Holds for the valid row too: setCurrentIndex marks the button but does not turn the
        // page, because the page follows the moduleChanged signal, which stays silent here.
        QCOMPARE(m_window->currentPage(), 0);
    }

    void shortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << 1;
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << 2;
    }

    void shortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, page);
        m_window->activateWindow();
        // Qt lets a window's shortcuts fire when that window is active; being visible is not
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QSignalSpy spy(m_window->navigator(), &ModuleNavigator::moduleChanged);
        QTest::keyClick(m_window.get(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(m_window->currentPage(), page);
        QVERIFY(m_window->navigator()->buttons().at(page)->isChecked());
        // One signal for one key press: checking the button and turning the page must not announce
        // the change twice.
        QCOMPARE(spy.count(), 1);
        // Ctrl+1 is tried from another page, as on a new window page 0 is already current and the
        // key would prove nothing.
        QTest::keyClick(m_window.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(m_window->currentPage(), 0);
    }

    void ctrlTTogglesTheme()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const bool before = ThemeManager::instance().isDarkMode();
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(ThemeManager::instance().isDarkMode(), !before);
        // Toggles back, so the shared theme is the same after the test as before it.
        QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(ThemeManager::instance().isDarkMode(), before);
    }

    // What each severity shows and for how long, in the source language and through the
    // program's catalogues.
    void statusPolicy_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("timeout");
        QTest::newRow("info") << int(ErrorHandler::Info) << ""
                              << "saved" << 5000;
        QTest::newRow("warning") << int(ErrorHandler::Warning) << ""
                                 << "[警告] saved" << 5000;
        QTest::newRow("error") << int(ErrorHandler::Error) << ""
                               << "[错误] saved" << 8000;
        QTest::newRow("info en") << int(ErrorHandler::Info) << "en"
                                 << "saved" << 5000;
        QTest::newRow("warning en") << int(ErrorHandler::Warning) << "en"
                                    << "[Warning] saved" << 5000;
        QTest::newRow("error en") << int(ErrorHandler::Error) << "en"
                                  << "[Error] saved" << 8000;
        // The Japanese tag is spelled like the source one, so this row alone cannot show that the
        // catalogue is used; the Japanese error row can.
        QTest::newRow("warning ja") << int(ErrorHandler::Warning) << "ja"
                                    << "[警告] saved" << 5000;
        QTest::newRow("error ja") << int(ErrorHandler::Error) << "ja"
                                  << "[エラー] saved" << 8000;
        // 7 is outside the three severities. It must fall back to the untagged text and the 5000
        // ms of an info message.
        QTest::newRow("unknown severity as info") << 7 << ""
                                                  << "saved" << 5000;
    }

    void statusPolicy()
    {
        QFETCH(int, severity);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, timeout);
        QTranslator catalogue;
        if (!locale.isEmpty()) {
            // A catalogue that fails to load stops the row here; otherwise the source text would
            // be compared with a translation.
            QVERIFY(catalogue.load(TranslationManager::cataloguePath(locale)));
            QCoreApplication::installTranslator(&catalogue);
        }
        // A static call, so the window plays no part. The tag is translated during the call, which
        // therefore has to sit between installing and removing the catalogue. The message itself
        // passes through unchanged.
        const MainWindow::StatusMessage shown
            = MainWindow::statusMessage(ErrorHandler::Severity(severity), QStringLiteral("saved"));
        // Removed before the comparisons, since a failed QCOMPARE leaves the function at once.
        // Removing a translator that was not installed does nothing, so no condition is needed.
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.timeout, timeout);
    }

    // A report reaches the status bar at once and arms its expiry with the severity's timeout.
    void statusReports_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("timeout");
        QTest::newRow("info") << int(ErrorHandler::Info) << QStringLiteral("saved") << 5000;
        QTest::newRow("warning") << int(ErrorHandler::Warning) << QStringLiteral("[警告] saved")
                                 << 5000;
        QTest::newRow("error") << int(ErrorHandler::Error) << QStringLiteral("[错误] saved")
                               << 8000;
    }

    void statusReports()
    {
        QFETCH(int, severity);
        QFETCH(QString, shown);
        QFETCH(int, timeout);
        QTimer *expiry = m_window->statusTimer();
        QVERIFY(!expiry->isActive()); // "就绪" stays
        ErrorHandler::instance().report(ErrorHandler::Severity(severity), QStringLiteral("saved"));
        // Read without running the event loop, so the report has to arrive through a direct call.
        QCOMPARE(m_window->statusBar()->currentMessage(), shown);
        QVERIFY(expiry->isActive());
        QCOMPARE(expiry->interval(), timeout);
    }

    void statusExpiry()
    {
        QStatusBar *bar = m_window->statusBar();
        QTimer *expiry = m_window->statusTimer();
        ErrorHandler::instance().report(ErrorHandler::Error, QStringLiteral("first"));
        // Pretend the first message has long to go: the next report must restart the clock.
        expiry->start(60 * 60 * 1000);
        ErrorHandler::instance().report(ErrorHandler::Info, QStringLiteral("second"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("second"));
        QVERIFY(expiry->isActive());
        // Neither the hour set above nor the 8000 ms of the first error remains; the latest report
        // alone decides.
        QCOMPARE(expiry->interval(), 5000);

        // A short real run of the timer empties the bar; "就绪" does not come back by itself.
        expiry->start(100);
        QCOMPARE(bar->currentMessage(), QStringLiteral("second"));
        // The timer needs 100 ms; the 5000 ms are the longest wait allowed, for slow machines.
        QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), QString(), 5000);
        // The timer fires once and stops, so it cannot wipe a later message that has no expiry.
        QVERIFY(!expiry->isActive());
    }

    void languageChangeRestoresReady()
    {
        ErrorHandler::instance().report(ErrorHandler::Error, QStringLiteral("broken"));
        m_window->statusBar()->clearMessage();
        // One event on the stack serves both sends, because sendEvent delivers at once and does
        // not take ownership.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(m_window.get(), &change);
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("就绪"));

        // Also while a timed message is still up: the resting text does not expire.
        ErrorHandler::instance().report(ErrorHandler::Warning, QStringLiteral("pending"));
        QApplication::sendEvent(m_window.get(), &change);
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("就绪"));
        // Left running, the warning's 5000 ms would end by wiping the resting text.
        QVERIFY(!m_window->statusTimer()->isActive());
    }

    void closeStoresGeometry()
    {
        // Removed first, so that a value from earlier cannot satisfy the comparison below.
        QSettings().remove("window/geometry");
        m_window->onClose();
        QVERIFY(!m_window->isVisible());
        // Saved again after closing and compared byte for byte, so hiding the window must not
        // alter the geometry it reports.
        QCOMPARE(QSettings().value("window/geometry").toByteArray(), m_window->saveGeometry());
    }

private:
    // Owned by the fixture and null between cleanup and the next init, so tests must not keep
    // pointers to its children.
    std::unique_ptr<MainWindow> m_window;
};

// QSettings() without arguments finds its store through the organization and application names, so
// both are set before qExec starts initTestCase, which clears that store. The application object
// comes first because widgets cannot exist without it. The result of qExec is the exit code,
// non-zero when tests fail.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
    QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
