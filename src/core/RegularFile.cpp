/*
 * Opens files read-only once they are shown to be regular and small enough. open() checks the name
 * first, then checks the opened descriptor again, since the name may lead to another file by then;
 * only after that does the QFile take the descriptor over. Problems travel between the helpers as
 * text, where an empty string means there is none.
 */
#include "core/RegularFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString problemOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a FIFO, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device, not a file");
    return QStringLiteral("is not a regular file");
}

QString sizeProblem(qint64 bytes, qint64 maxBytes)
{
    if (bytes <= maxBytes)
        return {};
    // Limits from 1 MiB up are shown in whole megabytes, rounded down: 4194304 >> 20 gives 4.
    if (maxBytes >= 1024 * 1024)
        return QStringLiteral("is larger than %1 MB").arg(maxBytes >> 20);
    return QStringLiteral("is larger than %1 bytes").arg(maxBytes);
}

} // namespace

QString RegularFile::systemErrorText(int code)
{
    return QString::fromStdString(std::generic_category().message(code));
}

QString RegularFile::kindProblem(const QString &path)
{
    struct stat info;
    // An empty path skips stat(), so errno is read only after a call that failed.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return path.isEmpty() || errno == ENOENT ? QStringLiteral("no such file")
                                                 : systemErrorText(errno);
    return problemOf(info.st_mode);
}

bool RegularFile::open(const QString &path, QFile &file, qint64 maxBytes, QString *reason)
{
    auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString kind = kindProblem(path);
    if (!kind.isEmpty())
        return refuse(kind);
    // Non-blocking, in case the name was replaced by a FIFO since; a regular file ignores it.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refuse(systemErrorText(errno));
    struct stat opened;
    QString problem
        = ::fstat(fd, &opened) != 0 ? systemErrorText(errno) : problemOf(opened.st_mode);
    if (problem.isEmpty())
        problem = sizeProblem(qint64(opened.st_size), maxBytes);
    // Until file takes it over, the descriptor is owned here and has to be closed on each refusal.
    if (!problem.isEmpty()) {
        ::close(fd);
        return refuse(problem);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success AutoCloseHandle passes ownership on: closing or destroying file closes the
    // descriptor.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

// Compares device and inode together, since an inode number is unique only within one file system.
// A path or entry that cannot be examined counts as no match.
bool RegularFile::isOneOf(const QString &path, const QStringList &files)
{
    struct stat target;
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    for (const QString &file : files) {
        struct stat other;
        if (::stat(QFile::encodeName(file).constData(), &other) == 0
            && other.st_dev == target.st_dev && other.st_ino == target.st_ino)
            return true;
    }
    return false;
}
