// The program's own start-up up to the first paint of its window, for BM_ProcessFirstPaint:
// main() of the program without the command line, linking what the program links and nothing
// else (no benchmark library). Prints "painted N" with the number of shared libraries mapped.
#include "FirstPaint.h"
#include "ProcessLibraries.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();
    MainWindow window;
    showUntilFirstPaint(window);
    std::printf("painted %d\n", loadedSharedLibraries());
    std::fflush(stdout);
    return 0;
}
