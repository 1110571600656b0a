#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Every file the program writes reaches the disk through here: the bytes go to a temporary
// file in the target's folder, every write and the final flush to the disk are checked, and
// only a complete file takes the name. On failure the old file stays as it was, the temporary
// file is removed and the reason comes back as text ("No space left on device").
//
// Replacing follows the shell's redirection: an existing regular file is replaced, a FIFO or a
// character device (/dev/null, a terminal) is written into, and anything else is refused. A
// device is never replaced by a regular file.
class AtomicFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(AtomicFileWriter)
public:
    enum class Mode {
        Replace, // the file may exist
        CreateNew, // fails with Exists if the name is taken by the time the file is complete
    };
    enum class Status { Written, Exists, Failed };

    // One file in one call.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    static Status write(const QString &path, const QByteArray &bytes, Mode mode, QString *error);

    // A file whose bytes are complete on disk before it gets a name, for names chosen after
    // writing (numbered exports). nameHint's folder is where it is staged.
    explicit AtomicFileWriter(const QString &nameHint);
    ~AtomicFileWriter(); // removes the staged file unless it was published
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool stage(const QByteArray &bytes);
    // Gives the staged file the name path. After Exists another name may be tried.
    Status publish(const QString &path, Mode mode);
    QString errorString() const { return m_error; }

    // Removes the staged files of this process when it is interrupted (SIGINT, SIGTERM, SIGHUP,
    // SIGPIPE), then ends it as the signal would have. Call once, early, in a program that
    // wants it; the handlers it replaces are not called.
    static void removeStagedFilesOnSignals();

private:
    void discard();

    QString m_folder;
    QString m_stem;
    QString m_staged; // the temporary file, empty when there is none
    QByteArray m_bytes; // kept for folders that cannot link the staged file to its name
    int m_slot = -1; // where the signal handler finds m_staged
    QString m_error;
};
