#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// How every file the program reads is opened: only a regular file (links followed) of at most
// maxBytes, looked at before it is opened, since opening a FIFO waits for a writer and a device
// may act on being opened.
namespace RegularFile {

// Opens path read-only into file. On refusal file stays closed and reason says why in words a
// user can act on ("is a folder", "is a FIFO", "is larger than 4 MB").
bool open(const QString &path, QFile &file, qint64 maxBytes, QString *reason = nullptr);
// Why path is not a regular file ("is a folder", "is a FIFO", "no such file"); empty when it is
// one.
QString kindProblem(const QString &path);
// True when path names the same file as one of files (through a link or another spelling).
bool isOneOf(const QString &path, const QStringList &files);
// The system's text for an errno value ("No space left on device"), safe to call from any
// thread.
QString systemErrorText(int code);

} // namespace RegularFile
