#include "photo/ExportFiles.h"

#include "photo/ExportEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

enum class Claim { Done, Taken, Unsupported, Failed };

// Gives the complete file from a second name, to, unless a file has that name already. A hard
// link is created atomically and never replaces anything.
Claim linkUnderName(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return Claim::Done;
    if (errno == EEXIST)
        return Claim::Taken;
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK
        || errno == ENOSYS)
        return Claim::Unsupported; // a file system without hard links (FAT and the like)
    return Claim::Failed;
#else
    Q_UNUSED(from)
    Q_UNUSED(to)
    return Claim::Unsupported;
#endif
}

// Creates file exclusively and writes bytes into it; a failed write removes what it created.
Claim writeNewFile(const QByteArray &bytes, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(file) ? Claim::Taken : Claim::Failed;
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        out.remove();
        return Claim::Failed;
    }
    out.close();
    return Claim::Done;
}

} // namespace

QByteArray ExportFiles::formatOf(const QString &file)
{
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return {};
    return format;
}

bool ExportFiles::saveBytes(const QByteArray &bytes, const QString &file)
{
    if (bytes.isEmpty())
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString ExportFiles::saveUnderNewName(const QByteArray &bytes, const QString &folder,
                                      const QString &label)
{
    if (bytes.isEmpty())
        return {};
    const QDir dir(folder);
    // The bytes are complete in a temporary file before they get the name.
    QTemporaryFile temporary(dir.filePath(QStringLiteral("TNZ_XXXXXX.part")));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return {};
    // Temporary files are private to their owner; an exported image is not.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                             | QFileDevice::ReadUser | QFileDevice::WriteUser
                             | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temporary.close();
    bool canLink = true;
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString file = dir.filePath(ExportEngine::generateFileName(label, folder));
        Claim claim = canLink ? linkUnderName(temporary.fileName(), file) : Claim::Unsupported;
        if (claim == Claim::Unsupported) {
            canLink = false;
            claim = writeNewFile(bytes, file);
        }
        if (claim == Claim::Done)
            return file; // the temporary file goes with its object
        if (claim == Claim::Failed)
            return {};
    }
    return {};
}
