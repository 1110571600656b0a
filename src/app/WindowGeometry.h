#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;

// Size and border arithmetic of the frameless main window, kept free of widgets so it
// can be checked without a screen.
namespace WindowGeometry {

enum Edge { NoEdge = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

constexpr int BorderWidth = 8;
constexpr int DefaultWidth = 1083;
constexpr int TallHeight = 980;
constexpr int ShortHeight = 800;
constexpr int SmallScreenLimit = 1400;

// Logical size times device pixel ratio, each side rounded half away from zero.
QSize physicalSize(const QSize &logicalSize, qreal devicePixelRatio);
std::optional<QSize> primaryScreenPhysicalSize();
// The primary screen's available area in logical pixels; empty with no screen.
QRect primaryScreenAvailableGeometry();

// True when the smaller side of the screen is at most 1400 physical pixels.
bool isSmallScreen(const std::optional<QSize> &physicalScreen);

// The window opens 1083 wide; 980 high on small screens, 800 otherwise or with no screen.
QSize initialWindowSize(const std::optional<QSize> &physicalScreen);

// Size the window opens at: initialWindowSize, but never larger than the screen's available
// area (logical pixels; an empty area means no screen and leaves the size as it is).
QSize openingSize(const std::optional<QSize> &physicalScreen, const QSize &available);

// The outcome of fitting the window's content to the screen it opens on.
struct ScreenFit
{
    QSize minimum; // the window's final minimum size
    QSize size; // the size to show it at
    int panelWidth = 0; // the colour panel's width
};

// What the window's content asks for, in logical pixels.
struct ContentSizes
{
    QSize wanted; // comfortable: every row on one line, the whole panel without scrolling
    QSize least; // squeezed: tool rows wrapped and the panel scrolling
    int panelWidth = 0; // the panel's fixed width
    int pageLeast = 0; // the narrowest the page can be
};

// Final minimum size and size of the window. Where the wanted size fits the available area, it
// is the minimum and the window grows to it; on small screens (physical smaller side up to
// 1400) the wanted height is capped at 980 first. A side that does not fit falls back to the
// least size, and the window fills the available area on that side. The colour panel keeps its
// width unless even the narrowest page beside it does not fit: the page gives way first.
ScreenFit fitToScreen(const ContentSizes &content, const QSize &current,
                      const std::optional<QSize> &physicalScreen, const QSize &available);

// Top-left that keeps a window of the given size inside the available area where it can.
QPoint keptOnScreen(const QRect &window, const QRect &available);

// Which borders a point in window coordinates lies on (bits of Edge).
int edgesAt(const QPoint &point, const QSize &windowSize, bool maximized);

// Geometry after dragging the given borders by delta from the press-time geometry;
// the dragged edge stops where the minimum size is reached, the opposite edge stays.
QRect resizedGeometry(const QRect &pressGeometry, int edges, const QPoint &delta,
                      const QSize &minimumSize);

// Top-left of a window restored from maximised by a title-bar drag, so that its
// horizontal middle and the title bar's vertical middle sit under the pointer.
QPoint restoredTopLeft(const QPoint &pointer, int windowWidth, int titleBarHeight);

} // namespace WindowGeometry
