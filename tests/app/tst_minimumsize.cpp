#include "app/CustomTitleBar.h"
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/WindowGeometry.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PersistentColorPanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

namespace {

// Controls outside the page, narrower than they ask to be, or on top of each other.
QStringList layoutProblems(QWidget *page, const QList<QWidget *> &controls)
{
    QStringList problems;
    const QRect pageRect(QPoint(0, 0), page->size());
    auto rectOf = [page](QWidget *w) {
        return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
    };
    for (QWidget *w : controls) {
        if (!pageRect.contains(rectOf(w)))
            problems << w->objectName() + QStringLiteral(" outside the page");
        // Shown whole: as wide as it asks to be (boxes of a fixed width are as designed).
        if (w->minimumWidth() != w->maximumWidth() && w->width() < w->minimumSizeHint().width())
            problems << w->objectName() + QStringLiteral(" squeezed");
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (rectOf(controls[i]).intersects(rectOf(controls[j])))
                problems << controls[i]->objectName() + QStringLiteral(" over ")
                        + controls[j]->objectName();
        }
    }
    return problems;
}

// Asks for a fixed size, so that the window's arithmetic can be checked against known numbers.
class StandIn : public QWidget
{
public:
    explicit StandIn(const QSize &hint)
        : m_hint(hint)
    { }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

// The window's final minimum size follows the colour panel's contents once the event loop runs,
// and the window fits the screen it opens on. CTest runs this on screens of 1920 x 1080,
// 1366 x 768 and 1280 x 720.
class TestMinimumSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSettings().clear(); }

    // Stand-in pages and panel content of known sizes, small enough to fit every screen the
    // tests run on, so that the whole wanted size becomes the minimum (never below 703 x 600).
    void minimumFromKnownSizes_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("panelContent"); // height of the panel's only visible content
        QTest::addColumn<bool>("baseWidth");
        QTest::addColumn<bool>("baseHeight");
        QTest::newRow("page 400, content 580") << 400 << 580 << false << false;
        QTest::newRow("page 600, content 540") << 600 << 540 << false << false;
        QTest::newRow("narrow page: base width") << 20 << 580 << true << false;
        QTest::newRow("short content: base height") << 400 << 100 << false << true;
    }

    void minimumFromKnownSizes()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, panelContent);
        QFETCH(bool, baseWidth);
        QFETCH(bool, baseHeight);
        MainWindow window;
        // Before the event loop runs the deferred step: the real pages and panel content make
        // way for stand-ins.
        QStackedWidget *stack = window.moduleStack();
        while (stack->count() > 0)
            stack->removeWidget(stack->widget(0));
        for (int i = 0; i < 3; ++i)
            stack->addWidget(new StandIn(QSize(pageWidth, 300)));
        PersistentColorPanel *panel = window.colorPanel();
        QWidget *contents = panel->findChild<QScrollArea *>()->widget();
        for (QWidget *child : contents->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->hide();
        auto *column = qobject_cast<QBoxLayout *>(contents->layout());
        QVERIFY(column);
        // Wider than the panel's scroll area ever asks for, so that its width hint is its cap.
        column->insertWidget(0, new StandIn(QSize(2000, panelContent)));
        QVERIFY(panel->contentHeight() >= panelContent);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Beside navigator, page and panel, 3 for the two separators and a pixel of room; over
        // the panel's content, the title bar (36) and 9 for its separator and the room around.
        const int width = baseWidth
            ? 703
            : window.navigator()->sizeHint().width() + pageWidth + panel->sizeHint().width() + 3;
        const int height
            = baseHeight ? 600 : panel->contentHeight() + window.statusBar()->height() + 45;
        QTRY_COMPARE(window.minimumSize(), QSize(width, height));
        QVERIFY(window.width() >= width);
        QVERIFY(window.height() >= height);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(available.contains(window.frameGeometry()));

        // At that size the panel shows its whole content without scrolling.
        window.resize(window.minimumSize());
        QTRY_COMPARE(window.size(), window.minimumSize());
        auto *panelScroll = panel->findChild<QScrollArea *>();
        QTRY_VERIFY(panelScroll->viewport()->height() >= panel->contentHeight());
        QCOMPARE(panelScroll->verticalScrollBar()->maximum(), 0);
    }

    void opensAtItsFittedSize()
    {
        MainWindow window;
        window.show();
        // Fitted before it is mapped: no later pass resizes the window or lays it out again.
        const QSize shown = window.size();
        const QSize minimum = window.minimumSize();
        QVERIFY(minimum.width() > MainWindow::BaseMinimumSize.width());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), shown);
        QCOMPARE(window.minimumSize(), minimum);
    }

    void fitsTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Picker over wheel is far taller than the base minimum, and than 980.
        QVERIFY2(window.colorPanel()->contentHeight() > 980,
                 QByteArray::number(window.colorPanel()->contentHeight()));

        QTRY_VERIFY(window.minimumWidth() > MainWindow::BaseMinimumSize.width());
        // Never more than the screen offers, neither the minimum nor the window itself.
        QVERIFY(window.minimumWidth() <= available.width());
        QVERIFY(window.minimumHeight() <= available.height());
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));
        // The panel keeps its width on every screen of 1280 pixels and up.
        QCOMPARE(window.colorPanel()->width(), 580);

        // Each screen the tests run on counts as small, so the wanted height is capped at 980.
        QVERIFY(WindowGeometry::isSmallScreen(WindowGeometry::primaryScreenPhysicalSize()));
        if (available.height() >= 980) {
            // Room for everything: the window opens at its minimum, which the page's width
            // and the capped height make; the panel scrolls to the rest of its content.
            QCOMPARE(window.minimumHeight(), 980);
            QCOMPARE(window.size(), window.minimumSize());
            QCOMPARE(window.navigator()->width(), 90);
            auto *panelScroll = window.colorPanel()->findChild<QScrollArea *>();
            QTRY_VERIFY(panelScroll->verticalScrollBar()->maximum() > 0);
        } else {
            // A laptop screen: the window opens filling it and can still be made smaller.
            QCOMPARE(window.size(), available.size());
            QVERIFY(window.minimumWidth() < available.width());
            QVERIFY(window.minimumHeight() < available.height());
        }

        // The step runs once: later growth of the panel does not move the minimum.
        const QSize minimum = window.minimumSize();
        for (int i = 0; i < 7; ++i)
            QMetaObject::invokeMethod(window.colorPanel()->wheel(), "onAddNodeClicked");
        QCoreApplication::processEvents();
        QCOMPARE(window.minimumSize(), minimum);
    }

    // At its smallest, every control of the photo page and the window frame is on screen and
    // shown whole, also with texts as long as the English ones.
    void everythingReachableAtTheMinimum_data()
    {
        QTest::addColumn<bool>("longTexts");
        QTest::newRow("source texts") << false;
        QTest::newRow("English-length texts") << true;
    }

    void everythingReachableAtTheMinimum()
    {
        QFETCH(bool, longTexts);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.minimumWidth() > MainWindow::BaseMinimumSize.width());
        QWidget *page = window.moduleStack()->widget(0);
        if (longTexts) {
            const QList<QPair<const char *, const char *>> texts
                = {{"uploadButton", "Upload Images"},   {"selectAllButton", "Deselect All"},
                   {"clearButton", "Clear All"},        {"exportButton", "Exporting..."},
                   {"deleteButton", "Delete Selected"}, {"savePaletteButton", "Save Palette"},
                   {"showHexCheck", "Show HEX"}};
            for (const auto &[name, text] : texts)
                page->findChild<QAbstractButton *>(QLatin1String(name))
                    ->setText(QString::fromLatin1(text));
            for (QLabel *label : page->findChildren<QLabel *>()) {
                if (label->text().endsWith(QLatin1Char(':')))
                    label->setText(QStringLiteral("Bar Position:"));
            }
            page->findChild<QLabel *>(QStringLiteral("statusLabel"))
                ->setText(QStringLiteral("999 images, 999 selected"));
        }
        window.resize(window.minimumSize());
        QTRY_COMPARE(window.size(), window.minimumSize());
        QCoreApplication::processEvents();

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(available.contains(window.frameGeometry()));
        const QRect pageRect(page->mapTo(&window, QPoint(0, 0)), page->size());
        QList<QWidget *> controls;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->isVisibleTo(page) && !w->parentWidget()->inherits("QScrollArea")
                && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                    || qobject_cast<QAbstractSpinBox *>(w)
                    || w->objectName() == QLatin1String("statusLabel")))
                controls << w;
        }
        QVERIFY(controls.size() >= 11); // seven buttons, three boxes, the check box
        // Layouts settle over a few rounds of events after texts change.
        QTRY_COMPARE(layoutProblems(page, controls), QStringList());
        // The photo list keeps some room, and the panel scrolls to the rest of its content.
        QVERIFY(page->findChild<QScrollArea *>(QStringLiteral("imageScrollArea"))->height() > 60);
        const QRect statusRect(window.statusBar()->mapTo(&window, QPoint(0, 0)),
                               window.statusBar()->size());
        QVERIFY(window.rect().contains(statusRect));
        auto *panelScroll = window.colorPanel()->findChild<QScrollArea *>();
        QVERIFY(panelScroll);
        if (window.colorPanel()->contentHeight() > panelScroll->viewport()->height())
            QVERIFY(panelScroll->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestMinimumSize)
#include "tst_minimumsize.moc"
