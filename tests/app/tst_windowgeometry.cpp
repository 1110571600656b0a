/*
 * Table-driven checks of the window arithmetic: the size a window opens with, how it is fitted to
 * a screen, and how it is moved, resized and restored. Screens, pointer positions and windows are
 * passed in as plain numbers, so no real window or display takes part. The sizing tests build on
 * each other: physicalSize feeds initialWindowSize, and the result of openingSize is handed to
 * fitToScreen. An absent screen is an empty optional, not a zero size.
 */
#include "app/WindowGeometry.h"

#include <QTest>

using namespace WindowGeometry;

class TestWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void initialSize_data()
    {
        QTest::addColumn<bool>("hasScreen");
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("expected");
        // The smaller physical side picks the height: up to and including 1400 gives 980, above it
        // 800. Here 1080 is the smaller side, in the next row 1440. The width is 1083 either way.
        QTest::newRow("1920x1080") << true << QSize(1920, 1080) << 1.0 << QSize(1083, 980);
        QTest::newRow("2560x1440") << true << QSize(2560, 1440) << 1.0 << QSize(1083, 800);
        QTest::newRow("smaller side exactly 1400")
            << true << QSize(2240, 1400) << 1.0 << QSize(1083, 980);
        QTest::newRow("smaller side 1401") << true << QSize(2240, 1401) << 1.0 << QSize(1083, 800);
        QTest::newRow("portrait 1080x1920") << true << QSize(1080, 1920) << 1.0 << QSize(1083, 980);
        // The limit applies to physical pixels: 720 * 2.0 = 1440 is past 1400, although the
        // logical height is well below it.
        QTest::newRow("1280x720 at 2x is 1440 physical")
            << true << QSize(1280, 720) << 2.0 << QSize(1083, 800);
        QTest::newRow("1707x1120 at 1.25 is exactly 1400")
            << true << QSize(1707, 1120) << 1.25 << QSize(1083, 980);
        // 2801 * 0.5 = 1400.5 becomes 1401 and so passes the limit; cutting off the fraction would
        // give 1400 and the taller window.
        QTest::newRow("1400.5 rounds up past the limit")
            << true << QSize(5000, 2801) << 0.5 << QSize(1083, 800);
        QTest::newRow("no screen") << false << QSize() << 1.0 << QSize(1083, 800);
    }

    void initialSize()
    {
        QFETCH(bool, hasScreen);
        QFETCH(QSize, logical);
        QFETCH(qreal, ratio);
        QFETCH(QSize, expected);
        const std::optional<QSize> screen
            = hasScreen ? std::optional<QSize>(physicalSize(logical, ratio)) : std::nullopt;
        QCOMPARE(initialWindowSize(screen), expected);
    }

    void physicalRounding()
    {
        // whole pixels, half away from zero
        QCOMPARE(physicalSize(QSize(1000, 1121), 1.25), QSize(1250, 1401));
        // 4.5 and 7.5 become 5 and 8; rounding halves to the even number would turn the first into
        // 4.
        QCOMPARE(physicalSize(QSize(3, 5), 1.5), QSize(5, 8));
    }

    // A window whose photo page wants one line per tool row (1562 wide) and whose panel wants
    // 1180 high, but which squeezes to 973 x 600 (rows wrapped, panel scrolling).
    void screenFit_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("opening");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("panelWidth");
        // The 1562 wanted does not fit into 1280, so the minimum falls back to the least size, 973
        // x 600, and the window takes the whole available area. The opening height of 980 is cut
        // to 720.
        QTest::newRow("1280x720") << QSize(1280, 720) << QSize(1280, 720) << QSize(1083, 720)
                                  << QSize(973, 600) << QSize(1280, 720) << 580;
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(1366, 768) << QSize(1083, 768)
                                  << QSize(973, 600) << QSize(1366, 768) << 580;
        QTest::newRow("1440x900") << QSize(1440, 900) << QSize(1440, 900) << QSize(1083, 900)
                                  << QSize(973, 600) << QSize(1440, 900) << 580;
        QTest::newRow("1920x1080 as before: 980 high, widened to the content")
            << QSize(1920, 1080) << QSize(1920, 1080) << QSize(1083, 980) << QSize(1562, 980)
            << QSize(1562, 980) << 580;
        // The taskbar leaves 1040 of 1080, still enough for 980, so the result is the same as
        // without it.
        QTest::newRow("1920x1080 with a taskbar")
            << QSize(1920, 1080) << QSize(1920, 1040) << QSize(1083, 980) << QSize(1562, 980)
            << QSize(1562, 980) << 580;
        // With 1440 available the wanted 1180 fits, so the minimum is the full wanted size and the
        // opening height of 800 is raised to it.
        QTest::newRow("2560x1440 keeps the whole panel")
            << QSize(2560, 1440) << QSize(2560, 1440) << QSize(1083, 800) << QSize(1562, 1180)
            << QSize(1562, 1180) << 580;
        // The opening height follows the available 728, not the screen's 768.
        QTest::newRow("1366x768 with a taskbar")
            << QSize(1366, 768) << QSize(1366, 728) << QSize(1083, 728) << QSize(973, 600)
            << QSize(1366, 728) << 580;
        // Even the least width of 973 is 73 too wide for 900. The panel gives up exactly that: 580
        // - 73 = 507, which leaves the other 393 as they were.
        QTest::newRow("900 wide: the page gives way first, then the panel")
            << QSize(900, 700) << QSize(900, 700) << QSize(900, 700) << QSize(900, 600)
            << QSize(900, 700) << 507;
        // The least height of 600 yields as well: a minimum above the available 560 would keep the
        // window from ever fitting.
        QTest::newRow("lower than the least height")
            << QSize(1280, 560) << QSize(1280, 560) << QSize(1083, 560) << QSize(973, 560)
            << QSize(1280, 560) << 580;
    }

    void screenFit()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, available);
        QFETCH(QSize, opening);
        QFETCH(QSize, minimum);
        QFETCH(QSize, size);
        QFETCH(int, panelWidth);
        ContentSizes content;
        content.wanted = QSize(1562, 1180);
        content.least = QSize(973, 600);
        content.panelWidth = 580;
        content.pageLeast = 300;

        // The screen size decides which opening height applies, while the available area limits
        // the result, so both are passed on.
        const std::optional<QSize> physical = screen;
        QCOMPARE(openingSize(physical, available), opening);
        const ScreenFit fit = fitToScreen(content, opening, physical, available);
        QCOMPARE(fit.minimum, minimum);
        QCOMPARE(fit.size, size);
        QCOMPARE(fit.panelWidth, panelWidth);
        // These bounds do not depend on the expected columns, so they also catch a new row whose
        // expected sizes are themselves too large for the screen.
        QVERIFY(fit.minimum.width() <= available.width());
        QVERIFY(fit.minimum.height() <= available.height());
        QVERIFY(fit.size.width() <= available.width() && fit.size.height() <= available.height());
    }

    void noScreenKeepsTheContentSize()
    {
        ContentSizes content;
        content.wanted = QSize(1562, 1180);
        content.least = QSize(973, 600);
        content.panelWidth = 580;
        content.pageLeast = 300;
        // A default QSize is -1 x -1, so without a screen the available size must not be used as a
        // limit.
        QCOMPARE(openingSize(std::nullopt, QSize()), QSize(1083, 800));
        // With nothing to fit into, the content gets all it wants: the minimum is the wanted size,
        // and 1083 x 800 grows to it.
        const ScreenFit fit = fitToScreen(content, QSize(1083, 800), std::nullopt, QSize());
        QCOMPARE(fit.minimum, QSize(1562, 1180));
        QCOMPARE(fit.size, QSize(1562, 1180));
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("expected");
        // available area 0,0 1366x728
        QTest::newRow("inside stays") << QRect(100, 50, 1000, 600) << QPoint(100, 50);
        // As wide as the area itself, the window fits only at x = 0.
        QTest::newRow("running off the right moves left")
            << QRect(400, 0, 1366, 700) << QPoint(0, 0);
        // The bottom would be at 300 + 600 = 900; 728 - 600 = 128 is the lowest top that fits.
        QTest::newRow("running off the bottom moves up")
            << QRect(10, 300, 800, 600) << QPoint(10, 128);
        QTest::newRow("above the top comes down") << QRect(10, -40, 800, 600) << QPoint(10, 0);
    }

    void keptOnScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, expected);
        // The namespace must be spelled out: inside the class the plain name finds this test slot,
        // which takes no arguments.
        QCOMPARE(WindowGeometry::keptOnScreen(window, QRect(0, 0, 1366, 728)), expected);
    }

    void edges_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("expected");
        // window of 1000 x 800
        QTest::newRow("centre") << QPoint(500, 400) << false << int(NoEdge);
        // The left border includes x = 8, so it covers 0 to 8; on the right it begins at 1000 - 8
        // = 992 and covers 992 to 999. The rows on either side of each limit pin this down.
        QTest::newRow("left at 8") << QPoint(8, 400) << false << int(Left);
        QTest::newRow("just inside at 9") << QPoint(9, 400) << false << int(NoEdge);
        QTest::newRow("right at width-8") << QPoint(992, 400) << false << int(Right);
        QTest::newRow("right at width-9 is inside") << QPoint(991, 400) << false << int(NoEdge);
        QTest::newRow("top") << QPoint(500, 0) << false << int(Top);
        QTest::newRow("bottom") << QPoint(500, 795) << false << int(Bottom);
        QTest::newRow("top-left") << QPoint(3, 3) << false << int(Top | Left);
        QTest::newRow("bottom-right") << QPoint(999, 799) << false << int(Bottom | Right);
        QTest::newRow("top-right") << QPoint(995, 2) << false << int(Top | Right);
        // Same point as the top-left row, so only the maximized flag makes the difference.
        QTest::newRow("maximized has no border") << QPoint(3, 3) << true << int(NoEdge);
    }

    void edges()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, maximized);
        QFETCH(int, expected);
        QCOMPARE(edgesAt(point, QSize(1000, 800), maximized), expected);
    }

    // At 12 x 12 the point 5 is within 8 of the near side and also past 12 - 8 = 4 on the far
    // side. Left and Top win, so opposite edges are not reported together.
    void bothSidesCountAsLeftAndTop()
    {
        // a window narrower than two borders: the point is on both sides
        QCOMPARE(edgesAt(QPoint(5, 5), QSize(12, 12), false), int(Left | Top));
    }

    void resize_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // start 100,100 800x700 with minimum 700x600
        QTest::newRow("right grows") << int(Right) << QPoint(50, 0) << QRect(100, 100, 850, 700);
        // Dragging the left edge changes position and width together: x goes from 100 to 70 and
        // the width from 800 to 830, so the right side stays at 900.
        QTest::newRow("left grows, right stays")
            << int(Left) << QPoint(-30, 0) << QRect(70, 100, 830, 700);
        QTest::newRow("bottom shrinks")
            << int(Bottom) << QPoint(0, -50) << QRect(100, 100, 800, 650);
        // Moving by 150 would leave 650 x 550, below the minimum. The corner stops at 900 - 700 =
        // 200 and 800 - 600 = 200; limiting only the size would push the right and bottom sides
        // along.
        QTest::newRow("top-left inwards stops at minimum, right and bottom fixed")
            << int(Top | Left) << QPoint(150, 150) << QRect(200, 200, 700, 600);
        QTest::newRow("right inwards stops at minimum, left fixed")
            << int(Right) << QPoint(-500, 0) << QRect(100, 100, 700, 700);
        // The raw size would be negative, 800 - 2000 = -1200; it ends at the minimum and the
        // top-left corner does not move.
        QTest::newRow("bottom-right past the opposite edge")
            << int(Bottom | Right) << QPoint(-2000, -2000) << QRect(100, 100, 700, 600);
        QTest::newRow("top up") << int(Top) << QPoint(0, -40) << QRect(100, 60, 800, 740);
    }

    void resize()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        const QRect result
            = resizedGeometry(QRect(100, 100, 800, 700), edges, delta, QSize(700, 600));
        QCOMPARE(result, expected);
    }

    void restoredPlacement()
    {
        // The point ends up in the middle of a strip 1083 wide and 36 high. Half of 1083 is cut to
        // 541, and the resulting y of -3 is returned as it is, not pulled back to 0.
        QCOMPARE(restoredTopLeft(QPoint(900, 15), 1083, 36), QPoint(900 - 541, 15 - 18));
    }
};

QTEST_APPLESS_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
