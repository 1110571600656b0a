#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
class QScreen;

// Screen sampling and magnifier geometry, kept apart from the overlay window so that they
// can be exercised without a desktop.
namespace Eyedropper {

constexpr int ZoomPixels = 11; // screen pixels per side of the magnifier
constexpr int ZoomRadius = ZoomPixels / 2;
constexpr int CellSize = 14;
constexpr int MagnifierSize = ZoomPixels * CellSize; // 154
constexpr int StripHeight = 28;
constexpr int PointerGap = 20;
// Room the box needs beside the pointer before it flips to the other side.
constexpr int FlipWidth = MagnifierSize + PointerGap;
constexpr int FlipHeight = MagnifierSize + StripHeight + PointerGap;

// Top-left corner of the magnifier box for a pointer in overlay coordinates: below right of
// the pointer, flipped left/up near the right/bottom edge, never above or left of 0.
QPoint magnifierTopLeft(const QPoint &pointer, const QSize &overlaySize);

// The screen showing a global point, else the primary screen, else null.
QScreen *screenForPoint(const QPoint &globalPos);

// One pixel of the given screen at a global point; black without a screen or when the
// grab comes back empty.
QColor grabPixel(QScreen *screen, const QPoint &globalPos);

// The colour under a global point: the platform's direct pixel query where there is one,
// the toolkit's screen grab otherwise.
QColor sampleScreenColor(const QPoint &globalPos);

// The 11 x 11 pixels around a global point, the point itself at (5, 5). Parts outside the
// screen are black; without a screen the result is an empty pixmap.
QPixmap grabZoom(QScreen *screen, const QPoint &globalPos);

// One of this program's own windows as the screen shows it and with its true colours, both
// grabbed at the same moment, for picking true colours while the window simulates colour
// vision.
struct WindowShot
{
    QRect geometry; // global, device-independent pixels
    QImage shown;
    QImage truth;
};

// The visible top-level widgets but except, each grabbed as shown and with the colour-vision
// simulation suspended; nothing while no simulation is on.
QList<WindowShot> grabOwnWindows(const QWidget *except);

// The true colour at a global point whose screen pixel is screenColor: the true pixel of the
// first window that shows exactly screenColor there, else screenColor itself (another
// program's window, or something covering ours).
QColor trueColorAt(const QList<WindowShot> &windows, const QPoint &globalPos,
                   const QColor &screenColor);

// "#RRGGBB  RGB(r,g,b)", the text of the information strip.
QString colorInfoText(const QColor &color);

// Draws outline, zoom cells, centre cell, grid and information strip with the box's
// top-left corner at topLeft. An empty zoom is drawn black.
void paintMagnifier(QPainter &painter, const QPoint &topLeft, const QPixmap &zoom,
                    const QColor &color);

} // namespace Eyedropper

// Borderless, nearly transparent window over the whole virtual desktop that follows the
// pointer with a magnifier and ends with a picked colour or a cancellation. Over this
// program's own windows it picks their true colours, whatever colour vision they simulate.
class EyedropperOverlay : public QWidget
{
    Q_OBJECT
public:
    EyedropperOverlay();

    QPoint pointerPosition() const { return m_pointer; }
    QColor currentColor() const { return m_color; }
    QPixmap zoom() const { return m_zoom; }

    // The union of all screen geometries; an empty rectangle without screens.
    static QRect virtualDesktopGeometry();

signals:
    void colorPicked(const QColor &color);
    void cancelled();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateAt(const QPoint &globalPos);
    void captureDesktop();
    QColor colorAt(const QPoint &globalPos) const;
    QRect magnifierRect() const;

    struct ScreenShot
    {
        QRect geometry;
        QPixmap pixmap;
    };
    // The desktop as it looked when the overlay opened, painted as the overlay's background.
    QList<ScreenShot> m_desktop;
    // This program's windows with their true colours, taken with the desktop.
    QList<Eyedropper::WindowShot> m_ownWindows;
    QPoint m_pointer;
    QColor m_color;
    QPixmap m_zoom;
    bool m_rightPressed = false;
};
