/*
 * Finds a plugin by base name in a list of directories, checks that its ELF file is whole, and
 * only then hands it to the dynamic loader. Both ways of opening one, resolve() and
 * pluginInstance(), go through loadableFile(), which chains locate() and damage() and reports
 * either failure through the same error string. Added directories sit in one process-wide list
 * that searchDirectories() copies at each call, so a directory added later is not in a list
 * already fetched.
 */
#include "core/PluginLoader.h"

#include "core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>

#include <cstring>

#include <elf.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString notFound(const QString &name, const QStringList &directories)
{
    return QStringLiteral("plugin %1 not found in %2")
        .arg(name,
             directories.isEmpty() ? QStringLiteral("(no directories)")
                                   : directories.join(QStringLiteral(", ")));
}

// Built on the first call, so its use does not depend on the order in which statics are
// initialised.
QStringList &addedDirectories()
{
    static QStringList directories;
    return directories;
}

// Returns why the segments do not fit the file, or an empty string. ident must hold at least
// sizeof(Header) bytes and Header must match the file's ELF class; damage() checks both before
// calling.
template<typename Header, typename ProgramHeader>
QString checkLoadable(QFile &file, const QByteArray &ident)
{
    const qint64 size = file.size();
    Header header;
    // Copied rather than cast, since a byte array does not promise the alignment Header needs.
    std::memcpy(&header, ident.constData(), sizeof header);
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0)
        return QStringLiteral("has no program headers");
    // Widened to 64 bits so that 32-bit headers cannot wrap the sum: an offset of 64 with 10
    // entries of 56 bytes ends at 624. The separate test of e_phoff below catches a 64-bit offset
    // so large that the sum itself wraps.
    const quint64 tableEnd
        = quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(ProgramHeader);
    if (header.e_phoff > quint64(size) || tableEnd > quint64(size))
        return QStringLiteral("is truncated: its program headers end past the file");
    if (!file.seek(qint64(header.e_phoff)))
        return file.errorString();
    const QByteArray table = file.read(qint64(header.e_phnum) * qint64(sizeof(ProgramHeader)));
    if (table.size() != qint64(header.e_phnum) * qint64(sizeof(ProgramHeader)))
        return QStringLiteral("is truncated: its program headers cannot be read");
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        std::memcpy(&segment, table.constData() + i * sizeof(ProgramHeader), sizeof segment);
        // Only PT_LOAD segments are mapped from the file. Their test subtracts instead of adding,
        // so a huge p_filesz cannot wrap: in a file of 1000 bytes with p_offset 900, a p_filesz of
        // 100 passes and 101 is refused.
        if (segment.p_type != PT_LOAD)
            continue;
        // Mapped pages beyond the end of the file fault (SIGBUS) when the loader touches them.
        if (segment.p_offset > quint64(size) || segment.p_filesz > quint64(size) - segment.p_offset)
            return QStringLiteral("is truncated: a loadable segment ends past the file");
    }
    return {};
}

// Why the loader must not map the file at path: not a regular file, or an ELF file whose
// headers or loadable segments do not fit inside it. Empty when it may be loaded.
QString damage(const QString &path)
{
    QFile file;
    QString reason;
    // The size limit is 4 GiB; the cast comes before the shift because 1 << 32 does not fit an
    // int.
    if (!RegularFile::open(path, file, qint64(1) << 32, &reason))
        return reason;
    // Asks for the larger, 64-bit header, which covers the 32-bit one too. A short file just
    // yields fewer bytes, so the length is tested before each use below.
    const QByteArray ident = file.read(sizeof(Elf64_Ehdr));
    if (ident.size() < EI_NIDENT || std::memcmp(ident.constData(), ELFMAG, SELFMAG) != 0)
        return QStringLiteral("is not an ELF file");
    const bool native64 = sizeof(void *) == 8;
    if (ident.at(EI_CLASS) != (native64 ? ELFCLASS64 : ELFCLASS32))
        return QStringLiteral("is not built for this machine");
    if (ident.size() < int(native64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr)))
        return QStringLiteral("is truncated: its ELF header is incomplete");
    return native64 ? checkLoadable<Elf64_Ehdr, Elf64_Phdr>(file, ident)
                    : checkLoadable<Elf32_Ehdr, Elf32_Phdr>(file, ident);
}

// The plugin's file, when it is there and whole; otherwise empty with error saying why, the
// same way for a damaged plugin as for a missing one.
QString loadableFile(const QString &name, const QStringList &directories, QString *error)
{
    const QString path = PluginLoader::locate(name, directories);
    if (path.isEmpty()) {
        setError(error, notFound(name, directories));
        return {};
    }
    const QString problem = damage(path);
    if (!problem.isEmpty()) {
        setError(error, QStringLiteral("plugin %1 is unusable: %2 %3").arg(name, path, problem));
        return {};
    }
    return path;
}

} // namespace

QStringList PluginLoader::searchDirectories(const QString &applicationDir)
{
    const QDir programDir(applicationDir);
    return {
        QDir::cleanPath(programDir.filePath(QStringLiteral(TINZEL_PLUGIN_SUBDIR))),
        QDir::cleanPath(programDir.filePath(QStringLiteral("../" TINZEL_INSTALL_PLUGIN_SUBDIR)))};
}

QStringList PluginLoader::searchDirectories()
{
    QStringList directories;
    // Without an application object there is no reliable executable directory.
    if (QCoreApplication::instance())
        directories = searchDirectories(QCoreApplication::applicationDirPath());
    // Added directories come last, and removeDuplicates() keeps the first occurrence, so the
    // directories beside the program keep their precedence.
    directories << addedDirectories();
    directories.removeDuplicates();
    return directories;
}

void PluginLoader::addSearchDirectory(const QString &directory)
{
    addedDirectories().append(directory);
}

QString PluginLoader::locate(const QString &name, const QStringList &directories)
{
    for (const QString &directory : directories) {
        const QDir dir(directory);
        // Sorted by name, so that the same file wins each time when a directory holds several
        // candidates.
        const QStringList candidates = dir.entryList({name + QStringLiteral(".*")},
                                                     QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &candidate : candidates) {
            const QString path = dir.filePath(candidate);
            // The wildcard is too generous: for "codec" it also finds "codec.extra.so", whose
            // complete base name is "codec.extra" and which is therefore passed over.
            if (QLibrary::isLibrary(path) && QFileInfo(path).completeBaseName() == name)
                return path;
        }
    }
    return {};
}

QFunctionPointer PluginLoader::resolve(const QString &name, const char *symbol,
                                       const QStringList &directories, QString *error)
{
    const QString path = loadableFile(name, directories, error);
    if (path.isEmpty())
        return nullptr;
    // Destroying a QLibrary does not unload the library, so the returned function stays valid
    // after this object is gone.
    QLibrary library(path);
    if (!library.load()) {
        setError(error, library.errorString());
        return nullptr;
    }
    const QFunctionPointer function = library.resolve(symbol);
    if (!function) {
        setError(error,
                 QStringLiteral("%1 has no entry point %2").arg(path, QString::fromLatin1(symbol)));
        // Without the symbol nothing of the library is handed out, so this load is given back.
        library.unload();
    }
    return function;
}

QObject *PluginLoader::pluginInstance(const QString &name, const QStringList &directories,
                                      QString *error)
{
    const QString path = loadableFile(name, directories, error);
    if (path.isEmpty())
        return nullptr;
    // Never deleted: the plugin's root object must outlive everything made from it. Kept in a
    // list that lives as long, so that it stays owned rather than lost.
    static auto *loaders = new QList<QPluginLoader *>;
    auto *loader = new QPluginLoader(path);
    // Loads the library if needed and creates the root object; null covers a failure of either.
    QObject *instance = loader->instance();
    if (!instance) {
        // The error text belongs to the loader, so it is fetched before the loader is deleted.
        setError(error, loader->errorString());
        delete loader;
        return nullptr;
    }
    loaders->append(loader);
    return instance;
}
