#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

class QObject;

// Finds and opens the program's loadable modules: the pieces that pull in large libraries
// (image codecs, the web engine) and are loaded only when first needed, so that start-up does
// not pay for them. Modules are looked for only relative to the executable: beside it (the
// build tree) and where the install puts them, never in a fixed absolute place such as the
// folder the program was built in.
class ModuleLoader
{
public:
    // Where a program in applicationDir looks for modules, in order.
    static QStringList searchDirectories(const QString &applicationDir);

    // Where modules are looked for, in order, for the running program: the above, then any
    // directories added with addSearchDirectory().
    static QStringList searchDirectories();

    // For programs that are not installed beside the modules, such as the tests and benchmarks
    // in a build tree. The program itself never adds any.
    static void addSearchDirectory(const QString &directory);

    // The file of module `name` (its base name, without suffix) in the first of directories
    // that holds one; empty when none does.
    static QString locate(const QString &name, const QStringList &directories);

    // Opens module `name` and resolves `symbol` in it. Null with *error saying why (the module
    // is missing, cannot be loaded or lacks the symbol). The module stays loaded.
    static QFunctionPointer resolve(const QString &name, const char *symbol,
                                    const QStringList &directories, QString *error);

    // Opens the Qt plugin `name` and returns its root object, owned by the plugin loader and
    // kept for the life of the process. Null with *error saying why.
    static QObject *pluginInstance(const QString &name, const QStringList &directories,
                                   QString *error);
};
