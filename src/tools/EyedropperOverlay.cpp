/*
 * Lets the user pick a colour from anywhere on the desktop. Showing the overlay first captures the
 * screens and this program's windows, then samples the pointer's position; each mouse move samples
 * again and repaints the magnifier. A sample is a screen pixel, replaced by the true colour where
 * one of our windows shows a simulated one. A left press emits the colour, and Escape or a
 * completed right click emits the cancellation; the overlay leaves closing itself to whoever
 * receives those signals.
 */
#include "tools/EyedropperOverlay.h"

#include "core/ColorText.h"
#include "core/VisionSimulation.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Eyedropper {

// In a 1920 x 1080 overlay, a pointer at (1800, 1000) needs 1800 + 174 and 1000 + 202, which
// exceed both sides, so the corner flips to (1626, 798). The box then ends 20 pixels before the
// pointer on each axis. An exact fit does not flip. The final clamp favours a visible top-left
// corner in a small overlay.
QPoint magnifierTopLeft(const QPoint &pointer, const QSize &overlaySize)
{
    int a = pointer.x() + PointerGap;
    if (overlaySize.width() < pointer.x() + FlipWidth)
        a = pointer.x() - FlipWidth;
    int b = pointer.y() + PointerGap;
    if (overlaySize.height() < pointer.y() + FlipHeight)
        b = pointer.y() - FlipHeight;
    return QPoint(std::max(a, 0), std::max(b, 0));
}

QScreen *screenForPoint(const QPoint &globalPos)
{
    if (QScreen *screen = QGuiApplication::screenAt(globalPos))
        return screen;
    return QGuiApplication::primaryScreen();
}

QColor grabPixel(QScreen *screen, const QPoint &globalPos)
{
    // Nothing is shown outside the screen; some platforms hand back stale memory there.
    if (!screen || !screen->geometry().contains(globalPos))
        return QColor(Qt::black);
    // grabWindow() counts from the screen's own corner, while globalPos counts from that of the
    // virtual desktop.
    const QPoint local = globalPos - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull())
        return QColor(Qt::black);
    const QImage image = pixel.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return QColor(Qt::black);
    QColor color = image.pixelColor(0, 0);
    color.setAlpha(255);
    return color.toRgb();
}

QColor sampleScreenColor(const QPoint &globalPos)
{
#ifdef Q_OS_WIN
    if (HDC dc = GetDC(nullptr)) {
        const COLORREF value = GetPixel(dc, globalPos.x(), globalPos.y());
        // Released before the result is examined, so both outcomes give the context back.
        // CLR_INVALID falls through to the grab below.
        ReleaseDC(nullptr, dc);
        if (value != CLR_INVALID)
            return QColor(GetRValue(value), GetGValue(value), GetBValue(value));
    }
#endif
    return grabPixel(screenForPoint(globalPos), globalPos);
}

QPixmap grabZoom(QScreen *screen, const QPoint &globalPos)
{
    if (!screen)
        return QPixmap();
    const QRect screenRect = screen->geometry();
    const QRect wanted(globalPos - QPoint(ZoomRadius, ZoomRadius), QSize(ZoomPixels, ZoomPixels));
    // Near a screen edge only part of the square exists; keep the pointer's pixel in the
    // centre and leave the rest black instead of shifting the image.
    QImage zoom(ZoomPixels, ZoomPixels, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the parts the grab does not cover need this fill.
    zoom.fill(Qt::black);
    const QRect inside = wanted & screenRect;
    if (!inside.isEmpty()) {
        // With the pointer at x = 2 on a screen starting at 0, the wanted square starts at -3 and
        // only 8 columns exist. They are drawn from column 3 on, which puts the pointer's pixel at
        // 3 + 2 = 5, the centre.
        const QPoint local = inside.topLeft() - screenRect.topLeft();
        const QPixmap part
            = screen->grabWindow(0, local.x(), local.y(), inside.width(), inside.height());
        if (!part.isNull()) {
            QPainter painter(&zoom);
            painter.drawPixmap(QRect(inside.topLeft() - wanted.topLeft(), inside.size()), part);
        }
    }
    return QPixmap::fromImage(zoom);
}

QList<WindowShot> grabOwnWindows(const QWidget *except)
{
    // Without a simulation the screen already shows true colours, and an empty list makes
    // trueColorAt() return the screen colour unchanged.
    if (!VisionSimulation::instance().isActive())
        return {};
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != except && widget->isVisible() && !widget->isMinimized())
            windows.append(widget);
    }
    // The shown images must all be grabbed before the suspension begins, or they would hold true
    // colours as well. Both passes walk the same windows list, so index i pairs each shot with its
    // window.
    QList<WindowShot> shots;
    for (QWidget *window : std::as_const(windows))
        shots.append({QRect(window->mapToGlobal(QPoint(0, 0)), window->size()),
                      window->grab().toImage(), QImage()});
    // Rendered off screen between two turns of the event loop: the screen keeps showing the
    // simulation throughout.
    const VisionSimulation::Suspension suspension;
    for (int i = 0; i < windows.size(); ++i)
        shots[i].truth = windows.at(i)->grab().toImage();
    return shots;
}

QColor trueColorAt(const QList<WindowShot> &windows, const QPoint &globalPos,
                   const QColor &screenColor)
{
    // The size check matters because one pixel position, worked out from the shown image, is used
    // to read both images.
    for (const WindowShot &shot : windows) {
        if (!shot.geometry.contains(globalPos) || shot.shown.size() != shot.truth.size())
            continue;
        // Geometry is in device-independent pixels and the images in device pixels: an offset of
        // (10, 20) at a ratio of 1.5 reads pixel (15, 30).
        const QPointF local
            = QPointF(globalPos - shot.geometry.topLeft()) * shot.shown.devicePixelRatio();
        const QPoint pixel(int(local.x()), int(local.y()));
        // A mismatch means the screen shows something else at this point, such as a window on top,
        // so the search moves on.
        if (!shot.shown.rect().contains(pixel)
            || shot.shown.pixel(pixel) != QColor(screenColor).rgb())
            continue;
        QColor truth = shot.truth.pixelColor(pixel);
        truth.setAlpha(255);
        return truth.toRgb();
    }
    return screenColor;
}

QString colorInfoText(const QColor &color)
{
    return ColorText::hex(color) + QStringLiteral("  ") + ColorText::rgbLabel(color);
}

// The caller's pen, brush and font are restored at the end, so the painter comes back as it was.
void paintMagnifier(QPainter &painter, const QPoint &topLeft, const QPixmap &zoom,
                    const QColor &color)
{
    const int a = topLeft.x();
    const int b = topLeft.y();

    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(a - 1, b - 1, MagnifierSize + 2, MagnifierSize + StripHeight + 2);

    if (zoom.isNull()) {
        painter.fillRect(a, b, MagnifierSize, MagnifierSize, Qt::black);
    } else {
        const QImage image = zoom.toImage();
        for (int i = 0; i < ZoomPixels; ++i) {
            for (int j = 0; j < ZoomPixels; ++j) {
                // Row i is y and column j is x. Cells beyond a smaller image are black instead of
                // reading out of range.
                const QColor cell = (j < image.width() && i < image.height())
                    ? QColor(image.pixel(j, i))
                    : QColor(Qt::black);
                painter.fillRect(a + CellSize * j, b + CellSize * i, CellSize, CellSize, cell);
            }
        }
    }

    painter.setPen(QPen(Qt::white, 1));
    // The centre cell starts 5 * 14 = 70 pixels in. The grid is drawn afterwards and passes
    // faintly over its frame.
    painter.drawRect(a + ZoomRadius * CellSize, b + ZoomRadius * CellSize, CellSize, CellSize);

    painter.setPen(QPen(QColor(128, 128, 128, 80), 1));
    for (int d = 0; d <= MagnifierSize; d += CellSize) {
        painter.drawLine(a + d, b, a + d, b + MagnifierSize);
        painter.drawLine(a, b + d, a + MagnifierSize, b + d);
    }

    painter.fillRect(a, b + MagnifierSize, MagnifierSize, StripHeight, QColor(30, 30, 30, 220));
    painter.setPen(QPen(Qt::white, 1));
    // The swatch shows the colour as the active simulation renders it, while the text beside it
    // gives the unaltered values.
    painter.setBrush(VisionSimulation::instance().apply(color));
    painter.drawRect(a + 4, b + MagnifierSize + 4, 20, 20);

    const QRect textRect(a + 28, b + MagnifierSize, MagnifierSize - 32, StripHeight);
    const QString text = colorInfoText(color);
    QFont font = painter.font();
    font.setPixelSize(11);
    // Wide fallback fonts would cut off the RGB triple; shrink a little rather than clip.
    for (int size = 11; size >= 8; --size) {
        // If the text is still too wide at 8 pixels, the font stays at that size.
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= textRect.width())
            break;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace Eyedropper

EyedropperOverlay::EyedropperOverlay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing only hides the overlay; its owner has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::CrossCursor);
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(virtualDesktopGeometry());
}

QRect EyedropperOverlay::virtualDesktopGeometry()
{
    // Uniting with the initial empty rectangle yields the other one. A screen left of the primary
    // gives the result a negative x, which is why painting maps global points with
    // mapFromGlobal().
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    return desktop;
}

void EyedropperOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Screens may have been added or moved since construction.
    setGeometry(virtualDesktopGeometry());
    // Must come before updateAt(), which looks up the true colour in the window shots taken here.
    captureDesktop();
    updateAt(QCursor::pos());
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Escape must reach the overlay even where the window manager withholds focus from
    // tool windows.
    grabKeyboard();
}

void EyedropperOverlay::hideEvent(QHideEvent *event)
{
    // Pairs with the grab in showEvent(); without it the hidden overlay would keep receiving the
    // keyboard. Clearing the flag stops a half-finished right click from carrying over to the next
    // showing.
    releaseKeyboard();
    m_rightPressed = false;
    QWidget::hideEvent(event);
}

void EyedropperOverlay::captureDesktop()
{
    // Taken before the window maps. Without a compositor a translucent window shows up black
    // on screen and in every grab; painting the desktop as it was keeps both what the user
    // sees and what the screen grab returns true to the colours underneath.
    m_desktop.clear();
    for (QScreen *screen : QGuiApplication::screens())
        m_desktop.append({screen->geometry(), screen->grabWindow(0)});
    m_ownWindows = Eyedropper::grabOwnWindows(this);
}

QColor EyedropperOverlay::colorAt(const QPoint &globalPos) const
{
    return Eyedropper::trueColorAt(m_ownWindows, globalPos,
                                   Eyedropper::sampleScreenColor(globalPos));
}

// The margin of 3 takes in the white outline, whose 2-pixel pen reaches 2 pixels beyond the box; a
// tighter rectangle would leave traces as the magnifier moves.
QRect EyedropperOverlay::magnifierRect() const
{
    const QPoint topLeft = Eyedropper::magnifierTopLeft(mapFromGlobal(m_pointer), size());
    return QRect(topLeft,
                 QSize(Eyedropper::MagnifierSize,
                       Eyedropper::MagnifierSize + Eyedropper::StripHeight))
        .adjusted(-3, -3, 3, 3);
}

// Only refreshes the state; the caller has to request the repaint.
void EyedropperOverlay::updateAt(const QPoint &globalPos)
{
    m_pointer = globalPos;
    m_color = colorAt(globalPos);
    m_zoom = Eyedropper::grabZoom(Eyedropper::screenForPoint(globalPos), globalPos);
}

void EyedropperOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 1 is practically invisible but keeps the window from being fully transparent,
    // since some platforms send clicks on fully transparent pixels to the window below.
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
    for (const ScreenShot &shot : std::as_const(m_desktop)) {
        if (!shot.pixmap.isNull())
            painter.drawPixmap(QRect(mapFromGlobal(shot.geometry.topLeft()), shot.geometry.size()),
                               shot.pixmap);
    }
    const QPoint topLeft = Eyedropper::magnifierTopLeft(mapFromGlobal(m_pointer), size());
    Eyedropper::paintMagnifier(painter, topLeft, m_zoom, m_color);
}

void EyedropperOverlay::mouseMoveEvent(QMouseEvent *event)
{
    // Has to be read before updateAt() changes m_pointer, because the old box needs repainting as
    // well as the new one.
    const QRect before = magnifierRect();
    updateAt(event->globalPosition().toPoint());
    update(QRegion(before) | QRegion(magnifierRect()));
}

void EyedropperOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        // Samples again at the press position instead of relying on the colour from the last move.
        emit colorPicked(colorAt(event->globalPosition().toPoint()));
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Cancelling waits for the release, so the overlay receives the whole right click before
        // it goes away.
        m_rightPressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void EyedropperOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only if its press arrived here too, so letting go of a button pressed
    // before the overlay opened does not cancel.
    if (event->button() == Qt::RightButton && m_rightPressed) {
        m_rightPressed = false;
        event->accept();
        emit cancelled();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EyedropperOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit cancelled();
        return;
    }
    event->ignore();
}
