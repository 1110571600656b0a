/*
 * Writes through QSaveFile, whose commit puts the finished temporary file in place of path; empty
 * input is refused before anything is opened.
 */
#include "gradient/AtomicFileWriter.h"

#include <QSaveFile>

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty() || bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
