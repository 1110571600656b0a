#include "core/AtomicFileWriter.h"

#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Writes all of bytes to fd, retrying interrupted and partial writes; errno tells why not.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The staged files of this process, for the signal handler: it may only read plain memory and
// call unlink. A slot is 0 free, 1 being filled, 2 holding a path.
constexpr int SlotCount = 64;
constexpr int SlotPathSize = 4096;
struct Slot
{
    std::atomic_int state {0};
    char path[SlotPathSize];
};
Slot stagedSlots[SlotCount];

int takeSlot(const QByteArray &path)
{
    if (path.size() >= SlotPathSize)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = 0;
        if (stagedSlots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(stagedSlots[i].path, path.constData(), size_t(path.size()) + 1);
            stagedSlots[i].state.store(2);
            return i;
        }
    }
    return -1; // unusual; such a file is only not removed on a signal
}

void releaseSlot(int slot)
{
    if (slot >= 0)
        stagedSlots[slot].state.store(0);
}

extern "C" void removeStagedAndDie(int signal)
{
    const int savedErrno = errno;
    for (Slot &slot : stagedSlots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    errno = savedErrno;
    // SA_RESETHAND restored the default action; it takes effect when this handler returns.
    ::raise(signal);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename survives a power loss; nothing to report if it fails
        ::close(fd);
    }
}

// Writes into an existing FIFO or character device, as a shell's redirection does. A FIFO
// nobody reads is an error rather than a wait without end.
bool writeInto(const QString &path, bool fifo, const QByteArray &bytes, QString *error)
{
    const int fd = ::open(encoded(path).constData(),
                          O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0));
    if (fd < 0) {
        *error = errno == ENXIO && fifo ? AtomicFileWriter::tr("没有程序在读取这个管道")
                                        : RegularFile::systemErrorText(errno);
        return false;
    }
    if (fifo)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = writeAll(fd, bytes);
    const int writeErrno = errno;
    if (::close(fd) != 0 && ok) {
        *error = RegularFile::systemErrorText(errno);
        return false;
    }
    if (!ok)
        *error = RegularFile::systemErrorText(writeErrno);
    return ok;
}

// The file a name stands for: a symbolic link's target is written, the link stays.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

} // namespace

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes, QString *error)
{
    return write(path, bytes, Mode::Replace, error) == Status::Written;
}

AtomicFileWriter::Status AtomicFileWriter::write(const QString &path, const QByteArray &bytes,
                                                 Mode mode, QString *error)
{
    QString ignored;
    QString &message = error ? *error : ignored;
    if (path.isEmpty()) {
        message = RegularFile::systemErrorText(ENOENT);
        return Status::Failed;
    }
    if (bytes.isEmpty()) {
        message = AtomicFileWriter::tr("没有可写入的内容");
        return Status::Failed;
    }
    const QString target = resolved(path);
    struct stat existing;
    if (::stat(encoded(target).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (mode == Mode::CreateNew) {
            message = RegularFile::systemErrorText(EEXIST);
            return Status::Exists;
        }
        if (S_ISDIR(existing.st_mode)) {
            message = RegularFile::systemErrorText(EISDIR);
            return Status::Failed;
        }
        if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode))
            return writeInto(target, S_ISFIFO(existing.st_mode), bytes, &message) ? Status::Written
                                                                                  : Status::Failed;
        message = AtomicFileWriter::tr("不是普通文件");
        return Status::Failed;
    }
    AtomicFileWriter writer(target);
    if (!writer.stage(bytes)) {
        message = writer.errorString();
        return Status::Failed;
    }
    const Status status = writer.publish(target, mode);
    message = writer.errorString();
    return status;
}

AtomicFileWriter::AtomicFileWriter(const QString &nameHint)
{
    const QFileInfo info(nameHint);
    m_folder = info.absolutePath();
    m_stem = info.fileName().isEmpty() ? QStringLiteral("tinzel") : info.fileName();
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (!m_staged.isEmpty())
        ::unlink(encoded(m_staged).constData());
    releaseSlot(m_slot);
    m_slot = -1;
    m_staged.clear();
}

bool AtomicFileWriter::stage(const QByteArray &bytes)
{
    discard();
    m_error.clear();
    if (bytes.isEmpty()) {
        m_error = AtomicFileWriter::tr("没有可写入的内容");
        return false;
    }
    // The name says what it is if it is ever left behind.
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QString random;
        for (int i = 0; i < 6; ++i)
            random += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
        const QString name
            = QDir(m_folder).filePath(QStringLiteral("%1.%2.part").arg(m_stem.left(200), random));
        const QByteArray path = encoded(name);
        // Registered before it exists, so that no moment leaves it unknown to the handler.
        m_slot = takeSlot(path);
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_staged = name;
        } else {
            const int openErrno = errno;
            releaseSlot(m_slot);
            m_slot = -1;
            if (openErrno != EEXIST) {
                m_error = RegularFile::systemErrorText(openErrno);
                return false;
            }
        }
    }
    if (fd < 0) {
        m_error = RegularFile::systemErrorText(EEXIST);
        return false;
    }
    // A full disk shows in a write, or only in the flush to the disk; both count.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        m_error = RegularFile::systemErrorText(failure);
        discard();
        return false;
    }
    m_bytes = bytes;
    return true;
}

AtomicFileWriter::Status AtomicFileWriter::publish(const QString &path, Mode mode)
{
    m_error.clear();
    if (m_staged.isEmpty()) {
        m_error = AtomicFileWriter::tr("没有可写入的内容");
        return Status::Failed;
    }
    const QByteArray from = encoded(m_staged);
    const QByteArray to = encoded(path);
    if (mode == Mode::Replace) {
        struct stat existing;
        if (::stat(to.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
            ::chmod(from.constData(), existing.st_mode & 07777); // the replaced file's access
        if (::rename(from.constData(), to.constData()) != 0) {
            m_error = RegularFile::systemErrorText(errno);
            return Status::Failed;
        }
    } else if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
    } else if (errno == EEXIST) {
        m_error = RegularFile::systemErrorText(EEXIST);
        return Status::Exists;
    } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK
               || errno == ENOSYS) {
        // A file system without hard links (FAT and the like): create the name exclusively and
        // write it again, removing it if that fails.
        const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int openErrno = errno;
            m_error = RegularFile::systemErrorText(openErrno);
            return openErrno == EEXIST ? Status::Exists : Status::Failed;
        }
        bool ok = writeAll(fd, m_bytes) && ::fsync(fd) == 0;
        int failure = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            failure = errno;
        }
        if (!ok) {
            ::unlink(to.constData());
            m_error = RegularFile::systemErrorText(failure);
            return Status::Failed;
        }
        ::unlink(from.constData());
    } else {
        m_error = RegularFile::systemErrorText(errno);
        return Status::Failed;
    }
    releaseSlot(m_slot);
    m_slot = -1;
    m_staged.clear();
    m_bytes = QByteArray();
    syncFolder(QFileInfo(path).absolutePath());
    return Status::Written;
}

void AtomicFileWriter::removeStagedFilesOnSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeStagedAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction previous;
        // A signal the caller's parent chose to ignore stays ignored (nohup, background jobs).
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}
