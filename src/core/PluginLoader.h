#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

class QObject;

// Finds and opens the program's loadable plugins: the pieces that pull in large libraries
// (image codecs, the web engine) and are loaded only when first needed, so that start-up does
// not pay for them. Plugins are looked for only relative to the executable: beside it (the
// build tree) and where the install puts them, never in a fixed absolute place such as the
// folder the program was built in.
class PluginLoader
{
public:
    // Where a program in applicationDir looks for plugins, in order.
    static QStringList searchDirectories(const QString &applicationDir);

    // Where plugins are looked for, in order, for the running program: the above, then any
    // directories added with addSearchDirectory().
    static QStringList searchDirectories();

    // For programs that are not installed beside the plugins, such as the tests and benchmarks
    // in a build tree. The program itself never adds any.
    static void addSearchDirectory(const QString &directory);

    // The file of plugin `name` (its base name, without suffix) in the first of directories
    // that holds one; empty when none does.
    static QString locate(const QString &name, const QStringList &directories);

    // Opens plugin `name` and resolves `symbol` in it. Null with *error saying why (the plugin
    // is missing, cannot be loaded or lacks the symbol). The plugin stays loaded.
    static QFunctionPointer resolve(const QString &name, const char *symbol,
                                    const QStringList &directories, QString *error);

    // Opens the Qt plugin `name` and returns its root object, owned by the plugin loader and
    // kept for the life of the process. Null with *error saying why.
    static QObject *pluginInstance(const QString &name, const QStringList &directories,
                                   QString *error);
};
