#pragma once

// Shows a window and returns once it has painted for the first time: the moment the start-up
// benchmarks and their bare baseline stop their clocks. Needs only Qt Widgets.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class FirstPaintWatcher : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

inline void showUntilFirstPaint(QWidget &window)
{
    FirstPaintWatcher watcher;
    window.installEventFilter(&watcher);
    window.show();
    window.activateWindow();
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.removeEventFilter(&watcher);
}
