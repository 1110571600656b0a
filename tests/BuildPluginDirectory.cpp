#include "core/PluginLoader.h"

#include <QtGlobal>

// Test and benchmark programs live in subfolders of the build tree, where the program's own
// search (relative to the executable) does not reach the build's plugin folder.
static void addBuildPluginDirectory()
{
    PluginLoader::addSearchDirectory(QStringLiteral(TINZEL_BUILD_PLUGIN_DIR));
}
Q_CONSTRUCTOR_FUNCTION(addBuildPluginDirectory)
