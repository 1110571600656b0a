#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/AllocatorTuning.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PaletteLibraryFile.h"
#include "tools/PersistentColorPanel.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before any image is decoded, for the window and the command line alike.
    AllocatorTuning::keepLargeFreedBlocks();

    // "tinzel extract …" and the like run without a window, before any window set-up.
    if (CommandLine::wanted(argc, argv))
        return CommandLine::run(argc, argv);

    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();

    MainWindow window;
    // After the window, whose status bar tells of a damaged library.
    window.colorPanel()->wheel()->openLibrary(PaletteLibraryFile::defaultPath());
    window.show();
    window.activateWindow();
    return app.exec();
}
