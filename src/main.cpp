#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // "tinzel extract …" and the like run without a window, before any window set-up.
    if (CommandLine::wanted(argc, argv))
        return CommandLine::run(argc, argv);

    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();

    MainWindow window;
    window.show();
    window.activateWindow();
    return app.exec();
}
