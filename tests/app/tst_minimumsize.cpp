#include "app/CustomTitleBar.h"
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/WindowGeometry.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PersistentColorPanel.h"

#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

// The window's final minimum size follows the colour panel's contents once the event loop runs.
class TestMinimumSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSettings().clear(); }

    void followsPanelContent()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int content = window.colorPanel()->contentHeight();
        const int wanted = content + window.statusBar()->height() + window.titleBar()->height() + 9;
        // Picker over wheel is far taller than the base minimum.
        QVERIFY2(wanted > 980, QByteArray::number(wanted));

        const bool small
            = WindowGeometry::isSmallScreen(WindowGeometry::primaryScreenPhysicalSize());
        const int expectedHeight = small ? 980 : wanted;
        QTRY_COMPARE(window.minimumHeight(), expectedHeight);
        const int expectedWidth
            = qMax(703,
                   window.navigator()->sizeHint().width() + window.moduleStack()->sizeHint().width()
                       + window.colorPanel()->sizeHint().width() + 3);
        QCOMPARE(window.minimumWidth(), expectedWidth);
        QVERIFY(window.height() >= expectedHeight);
        QVERIFY(window.width() >= expectedWidth);

        // The step runs once: later growth of the panel does not move the minimum.
        for (int i = 0; i < 7; ++i)
            QMetaObject::invokeMethod(window.colorPanel()->wheel(), "onAddNodeClicked");
        QCoreApplication::processEvents();
        QCOMPARE(window.minimumHeight(), expectedHeight);
    }
};

QTEST_MAIN(TestMinimumSize)
#include "tst_minimumsize.moc"
