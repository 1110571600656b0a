/*
 * Works out sizes and positions for the main window from plain numbers; only two functions ask Qt
 * for the primary screen. The screen's physical size decides how tall the window opens, while its
 * available area in logical pixels limits the result. The remaining functions serve moving and
 * resizing: the bits from edgesAt are the ones resizedGeometry takes as the dragged borders.
 */
#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace WindowGeometry {

QSize physicalSize(const QSize &logicalSize, qreal devicePixelRatio)
{
    return QSize(int(std::lround(logicalSize.width() * devicePixelRatio)),
                 int(std::lround(logicalSize.height() * devicePixelRatio)));
}

std::optional<QSize> primaryScreenPhysicalSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return physicalSize(screen->size(), screen->devicePixelRatio());
}

QRect primaryScreenAvailableGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isSmallScreen(const std::optional<QSize> &physicalScreen)
{
    return physicalScreen
        && std::min(physicalScreen->width(), physicalScreen->height()) <= SmallScreenLimit;
}

QSize initialWindowSize(const std::optional<QSize> &physicalScreen)
{
    return QSize(DefaultWidth, isSmallScreen(physicalScreen) ? TallHeight : ShortHeight);
}

QSize openingSize(const std::optional<QSize> &physicalScreen, const QSize &available)
{
    const QSize size = initialWindowSize(physicalScreen);
    return available.isEmpty() ? size : size.boundedTo(available);
}

ScreenFit fitToScreen(const ContentSizes &content, const QSize &current,
                      const std::optional<QSize> &physicalScreen, const QSize &available)
{
    QSize wanted = content.wanted;
    if (isSmallScreen(physicalScreen))
        wanted.setHeight(std::min(wanted.height(), TallHeight));

    ScreenFit fit;
    fit.panelWidth = content.panelWidth;
    if (available.isEmpty()) {
        fit.minimum = wanted;
        fit.size = current.expandedTo(wanted);
        return fit;
    }

    // Minimum for one side. With 1000 wanted and 700 least, an available 1100 gives 1000, 900
    // gives 700 and 600 gives 600, so the minimum never exceeds the screen.
    auto side = [](int wantedSide, int leastSide, int availableSide) {
        return wantedSide <= availableSide ? wantedSide : std::min(leastSide, availableSide);
    };
    fit.minimum = QSize(side(wanted.width(), content.least.width(), available.width()),
                        side(wanted.height(), content.least.height(), available.height()));
    // A side that wanted more than is available ends at the available length while its minimum
    // stays lower: 1000 wanted, 700 least and 900 available shows 900 and can shrink to 700.
    fit.size = current.expandedTo(wanted).boundedTo(available).expandedTo(fit.minimum);

    // Beside the narrowest page, what is left for the panel.
    const int chrome = content.least.width() - content.pageLeast - content.panelWidth;
    // With a least width of 900, a page of 500 and a panel of 300, chrome is 100; an available
    // width of 850 then leaves 250 for the panel.
    const int room = available.width() - chrome - content.pageLeast;
    if (room < content.panelWidth)
        fit.panelWidth = std::max(0, room);
    return fit;
}

QPoint keptOnScreen(const QRect &window, const QRect &available)
{
    if (available.isEmpty())
        return window.topLeft();
    // The outer max lets the left edge win when the window is wider than the area. QRect::right()
    // is left + width - 1, hence the + 1: a 1000 wide window at 1500 in an area from 0 to 1919
    // moves to 920.
    const int x = std::max(available.left(),
                           std::min(window.left(), available.right() - window.width() + 1));
    const int y = std::max(available.top(),
                           std::min(window.top(), available.bottom() - window.height() + 1));
    return QPoint(x, y);
}

int edgesAt(const QPoint &point, const QSize &windowSize, bool maximized)
{
    if (maximized)
        return NoEdge;
    int edges = NoEdge;
    // Left is tested before Right and Top before Bottom, so opposite borders are never set
    // together, while a corner combines two bits: Left and Top give 5.
    if (point.x() <= BorderWidth)
        edges |= Left;
    else if (point.x() >= windowSize.width() - BorderWidth)
        edges |= Right;
    if (point.y() <= BorderWidth)
        edges |= Top;
    else if (point.y() >= windowSize.height() - BorderWidth)
        edges |= Bottom;
    return edges;
}

QRect resizedGeometry(const QRect &pressGeometry, int edges, const QPoint &delta,
                      const QSize &minimumSize)
{
    // Starts from the press-time geometry, so delta has to be the whole distance dragged since the
    // press, not the step since the last move.
    QRect g = pressGeometry;
    if (edges & Left)
        g.setLeft(g.left() + delta.x());
    if (edges & Right)
        g.setRight(g.right() + delta.x());
    if (edges & Top)
        g.setTop(g.top() + delta.y());
    if (edges & Bottom)
        g.setBottom(g.bottom() + delta.y());

    // Too narrow, so the dragged edge is moved back. From left 100 and width 500, dragging Left by
    // 200 gives width 300; with a minimum of 400 the left edge returns to 599 - 400 + 1 = 200 and
    // the right edge stays at 599.
    if (g.width() < minimumSize.width()) {
        if (edges & Left)
            g.setLeft(g.right() - minimumSize.width() + 1);
        else
            g.setRight(g.left() + minimumSize.width() - 1);
    }
    if (g.height() < minimumSize.height()) {
        if (edges & Top)
            g.setTop(g.bottom() - minimumSize.height() + 1);
        else
            g.setBottom(g.top() + minimumSize.height() - 1);
    }
    return g;
}

QPoint restoredTopLeft(const QPoint &pointer, int windowWidth, int titleBarHeight)
{
    return QPoint(pointer.x() - windowWidth / 2, pointer.y() - titleBarHeight / 2);
}

} // namespace WindowGeometry
