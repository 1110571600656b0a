// The baseline of the whole-process start-up benchmarks: a Qt widget program that links
// nothing but Qt Widgets, shows an empty window and reports its first paint the way
// bench_startup's child reports the main window's.
#include "ProcessLibraries.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintWatcher watcher;
    QWidget window;
    window.resize(1280, 720);
    window.installEventFilter(&watcher);
    window.show();
    while (!watcher.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("painted %d\n", loadedSharedLibraries());
    std::fflush(stdout);
    return 0;
}
