/*
 * Turns a module name into a file on disk and opens it, either as a plain library for one entry
 * point or as a Qt plugin for its root object. Both ways start with locate(), which walks the
 * directories the caller passes in, usually those of searchDirectories(). A failure gives null and
 * a reason in *error, which may itself be null. Directories added at run time sit in one list
 * shared by the whole process.
 */
#include "core/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString notFound(const QString &name, const QStringList &directories)
{
    return QStringLiteral("module %1 not found in %2")
        .arg(name,
             directories.isEmpty() ? QStringLiteral("(no directories)")
                                   : directories.join(QStringLiteral(", ")));
}

QStringList &addedDirectories()
{
    static QStringList directories;
    return directories;
}

} // namespace

QStringList ModuleLoader::searchDirectories(const QString &applicationDir)
{
    const QDir programDir(applicationDir);
    // cleanPath() folds the ".." away textually, so "bin/../lib" reads "lib" in messages and equal
    // directories compare equal when duplicates are removed.
    return {
        QDir::cleanPath(programDir.filePath(QStringLiteral(TINZEL_MODULE_SUBDIR))),
        QDir::cleanPath(programDir.filePath(QStringLiteral("../" TINZEL_INSTALL_MODULE_SUBDIR)))};
}

QStringList ModuleLoader::searchDirectories()
{
    QStringList directories;
    // Without an application object there is no reliable executable directory.
    if (QCoreApplication::instance())
        directories = searchDirectories(QCoreApplication::applicationDirPath());
    directories << addedDirectories();
    // Keeps the first of equal entries, so an added directory never moves ahead of the program's
    // own.
    directories.removeDuplicates();
    return directories;
}

void ModuleLoader::addSearchDirectory(const QString &directory)
{
    addedDirectories().append(directory);
}

QString ModuleLoader::locate(const QString &name, const QStringList &directories)
{
    for (const QString &directory : directories) {
        const QDir dir(directory);
        const QStringList candidates = dir.entryList({name + QStringLiteral(".*")},
                                                     QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &candidate : candidates) {
            const QString path = dir.filePath(candidate);
            // The pattern lets through more than the module itself: for "codecs" it also finds
            // "codecs.so.1", whose complete base name is "codecs.so" and which is passed over
            // here.
            if (QLibrary::isLibrary(path) && QFileInfo(path).completeBaseName() == name)
                return path;
        }
    }
    return {};
}

QFunctionPointer ModuleLoader::resolve(const QString &name, const char *symbol,
                                       const QStringList &directories, QString *error)
{
    const QString path = locate(name, directories);
    if (path.isEmpty()) {
        setError(error, notFound(name, directories));
        return nullptr;
    }
    // Destroying a QLibrary does not unload the file, so the returned function stays valid after
    // this object is gone.
    QLibrary library(path);
    if (!library.load()) {
        setError(error, library.errorString());
        return nullptr;
    }
    const QFunctionPointer function = library.resolve(symbol);
    if (!function) {
        setError(error,
                 QStringLiteral("%1 has no entry point %2").arg(path, QString::fromLatin1(symbol)));
        library.unload();
    }
    return function;
}

QObject *ModuleLoader::pluginInstance(const QString &name, const QStringList &directories,
                                      QString *error)
{
    const QString path = locate(name, directories);
    if (path.isEmpty()) {
        setError(error, notFound(name, directories));
        return nullptr;
    }
    // Never deleted: the plugin's root object must outlive everything made from it. Kept in a
    // list that lives as long, so that it stays owned rather than lost.
    static auto *loaders = new QList<QPluginLoader *>;
    auto *loader = new QPluginLoader(path);
    QObject *instance = loader->instance();
    if (!instance) {
        setError(error, loader->errorString());
        // A loader that gave no instance has nothing depending on it, so it need not be kept.
        delete loader;
        return nullptr;
    }
    loaders->append(loader);
    return instance;
}
