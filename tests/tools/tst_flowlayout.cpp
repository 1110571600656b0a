#include "tools/FlowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the layout requests a widget receives.
class LayoutRequests : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A page as the tool pages build theirs: a wrapping row of buttons above a label, in the
// resizable contents of a scroll area.
struct Page
{
    QScrollArea scroll;
    QWidget *content = new QWidget;
    FlowLayout *row = new FlowLayout(nullptr, 0, 8, 6);
    QLabel *below = new QLabel(QStringLiteral("below"));

    Page()
    {
        auto *rows = new QVBoxLayout(content);
        for (int i = 0; i < 8; ++i) {
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(i));
            button->setFixedSize(90, 24);
            row->addWidget(button);
        }
        rows->addLayout(row);
        rows->addWidget(below);
        rows->addStretch();
        scroll.setWidgetResizable(true);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setWidget(content);
    }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void wrapsWhereTheWidthRunsOut_data();
    void wrapsWhereTheWidthRunsOut();
    void settlesAfterAResize();
    void rowsBelowAreNotSqueezed();
};

void TestFlowLayout::wrapsWhereTheWidthRunsOut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QPoint>>("positions");
    const QPoint a(0, 0);
    QTest::newRow("one line") << 400 << 20 << QList<QPoint> {a, {108, 0}, {216, 0}};
    QTest::newRow("exactly full") << 316 << 20 << QList<QPoint> {a, {108, 0}, {216, 0}};
    QTest::newRow("third wraps") << 315 << 46 << QList<QPoint> {a, {108, 0}, {0, 26}};
    // An item wider than the line still gets a line of its own, never an empty one first.
    QTest::newRow("narrower than one") << 50 << 72 << QList<QPoint> {a, {0, 26}, {0, 52}};
}

void TestFlowLayout::wrapsWhereTheWidthRunsOut()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QPoint>, positions);
    const QList<QSize> sizes(3, QSize(100, 20));
    QList<QPoint> placed;
    QCOMPARE(FlowLayout::layOut(sizes, width, 8, 6, &placed), height);
    QCOMPARE(placed, positions);
}

void TestFlowLayout::settlesAfterAResize()
{
    // Each pass that met a new width used to queue another pass, and a pass always met a new
    // width because invalidating the layout forgets its geometry: the page relaid itself out
    // for ever, holding the GUI thread even when nothing changed.
    Page page;
    LayoutRequests requests;
    page.content->installEventFilter(&requests);
    page.scroll.resize(500, 300);
    page.scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
    settle();
    page.scroll.resize(300, 300);
    settle();
    requests.count = 0;
    settle();
    QCOMPARE(requests.count, 0);
}

void TestFlowLayout::rowsBelowAreNotSqueezed()
{
    Page page;
    page.scroll.resize(500, 400);
    page.scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
    for (const int width : {500, 250, 180, 500}) {
        page.scroll.resize(width, 400);
        settle();
        const int flowWidth = page.row->geometry().width();
        QVERIFY(flowWidth > 0);
        // The label starts below every line the buttons need at this width.
        QVERIFY2(page.below->geometry().top()
                     >= page.row->geometry().top() + page.row->heightForWidth(flowWidth),
                 qPrintable(QStringLiteral("width %1").arg(width)));
    }
}

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
