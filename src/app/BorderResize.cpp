/*
 * Turns mouse events near a window's edges into resizes. The filter on the application hands the
 * events of the window and its children to one handler, where a left press on an edge records the
 * starting state, moves set the geometry from it and a release clears the edges. Those edge flags
 * are the shared state: non-zero means a resize is under way. WindowGeometry does the hit test and
 * the arithmetic.
 */
#include "app/BorderResize.h"

#include "app/WindowGeometry.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

BorderResize::BorderResize(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Without tracking, Qt sends a widget moves only while a button is held, and the cursor could
    // not change on hover.
    window->setMouseTracking(true);
    qApp->installEventFilter(this);
}

bool BorderResize::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: the filter sees every object's events, those sent while an
    // object is being destroyed too, and only mouse events come from objects that are whole.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_window)
        return QObject::eventFilter(watched, event);
    const bool taken = mouseEvent(static_cast<QMouseEvent *>(event));
    // The window's own handlers still see its events; a child's are the resize's alone.
    return taken && watched != m_window;
}

bool BorderResize::mouseEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint local = m_window->mapFromGlobal(global);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return event->button() == Qt::LeftButton && begin(local, global);
    case QEvent::MouseMove:
        if (resizeTo(global, event->buttons()))
            return true;
        if (event->buttons() == Qt::NoButton)
            updateCursor(local);
        return false;
    case QEvent::MouseButtonRelease:
        if (m_edges == WindowGeometry::NoEdge)
            return false;
        m_edges = WindowGeometry::NoEdge;
        return true;
    default:
        return false;
    }
}

bool BorderResize::begin(const QPoint &windowPos, const QPoint &globalPos)
{
    // A press away from the border stores NoEdge here, so the moves and the release after it pass
    // through untouched.
    m_edges = WindowGeometry::edgesAt(windowPos, m_window->size(), m_window->isMaximized());
    if (m_edges == WindowGeometry::NoEdge)
        return false;
    m_pressGlobalPos = globalPos;
    m_pressGeometry = m_window->geometry();
    m_pressMinimumSize = m_window->minimumSize();
    return true;
}

bool BorderResize::resizeTo(const QPoint &globalPos, Qt::MouseButtons buttons)
{
    if (m_edges == WindowGeometry::NoEdge || !(buttons & Qt::LeftButton))
        return false;
    // Worked out from the geometry at the press, not the current one, so nothing adds up between
    // moves: offsets of 30 and then 20 pixels give 20, not 50.
    m_window->setGeometry(WindowGeometry::resizedGeometry(
        m_pressGeometry, m_edges, globalPos - m_pressGlobalPos, m_pressMinimumSize));
    return true;
}

void BorderResize::updateCursor(const QPoint &windowPos)
{
    using namespace WindowGeometry;
    const int edges = edgesAt(windowPos, m_window->size(), m_window->isMaximized());
    if (edges == NoEdge) {
        // Only a shape set here is taken back; unsetting on every move would also drop a cursor
        // set elsewhere.
        if (m_cursorShown)
            m_window->unsetCursor();
        m_cursorShown = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeVerCursor;
    if (edges == (Top | Left) || edges == (Bottom | Right))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Top | Right) || edges == (Bottom | Left))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Left | Right))
        shape = Qt::SizeHorCursor;
    m_window->setCursor(shape);
    m_cursorShown = true;
}
