#include "core/ModuleLoader.h"

#include <QtGlobal>

// Test and benchmark programs live in subfolders of the build tree, where the program's own
// search (relative to the executable) does not reach the build's module folder.
static void addBuildModuleDirectory()
{
    ModuleLoader::addSearchDirectory(QStringLiteral(TINZEL_BUILD_MODULE_DIR));
}
Q_CONSTRUCTOR_FUNCTION(addBuildModuleDirectory)
