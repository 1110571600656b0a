#pragma once

#include <QFuture>
#include <QImage>
#include <QWidget>

class HarmonyPalette;

// The harmony wheel's disc: paints the palette's nodes over the cached hue-saturation image and
// turns presses and drags on a node into requests. The wheel owns the palette and applies them;
// this widget only reads it.
class WheelCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit WheelCanvas(const HarmonyPalette &palette, QWidget *parent = nullptr);

    // The node being dragged, -1 when none. A press on a locked node holds it until the release
    // without moving it.
    int dragIndex() const { return m_dragIndex; }
    // The hue-saturation disc under the nodes; waits for its render if that is still running.
    const QImage &discImage();

signals:
    // The left button went down on an unlocked node.
    void nodeGrabbed(int index);
    // The grabbed node is dragged to this hue (degrees) and saturation (per cent).
    void nodeDragged(int index, double hue, double saturationPercent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int nodeAt(const QPoint &pos) const;
    void updateHoverCursor(const QPoint &pos);

    const HarmonyPalette &m_palette;
    // The disc never changes: it is drawn on a worker from construction on, ready by the time
    // the window first paints, and kept.
    QFuture<QImage> m_discRender;
    QImage m_disc;
    int m_dragIndex = -1;
};
