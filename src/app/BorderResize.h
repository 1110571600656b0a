#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMouseEvent;
class QWidget;

// Resizing a frameless window by its border. It watches the mouse events of the whole
// application, because the window's children cover it to its edges: a press within the border
// of the window (or of a child lying under it) starts a resize, and the pointer takes the resize
// shape there.
class BorderResize : public QObject
{
    Q_OBJECT
public:
    explicit BorderResize(QWidget *window);

    bool isResizing() const { return m_edges != 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the event starts, continues or ends a resize, and so is the resize's alone.
    bool mouseEvent(QMouseEvent *event);
    bool begin(const QPoint &windowPos, const QPoint &globalPos);
    bool resizeTo(const QPoint &globalPos, Qt::MouseButtons buttons);
    void updateCursor(const QPoint &windowPos);

    QWidget *m_window;
    int m_edges = 0; // WindowGeometry::Edge flags of the resize under way
    QPoint m_pressGlobalPos;
    QRect m_pressGeometry;
    QSize m_pressMinimumSize;
    bool m_cursorShown = false;
};
