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

// True when the smaller side of the screen is at most 1400 physical pixels.
bool isSmallScreen(const std::optional<QSize> &physicalScreen);

// The window opens 1083 wide; 980 high on small screens, 800 otherwise or with no screen.
QSize initialWindowSize(const std::optional<QSize> &physicalScreen);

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
