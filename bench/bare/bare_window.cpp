// The baseline of the whole-process start-up benchmarks: a Qt widget program that links
// nothing but Qt Widgets, shows an empty window and reports its first paint the way
// bench_startup's child reports the main window's.
#include "FirstPaint.h"
#include "ProcessLibraries.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    showUntilFirstPaint(window);
    std::printf("painted %d\n", loadedSharedLibraries());
    std::fflush(stdout);
    return 0;
}
