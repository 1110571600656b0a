/*
 * Saves an image under a fresh unique name, trying the working directory first and the temporary
 * folder only when that attempt gave an empty path.
 */
#include "photo/TemporaryPng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString writeIn(const QDir &dir, const QImage &image)
{
    QTemporaryFile file(dir.filePath(QStringLiteral("XXXXXX.png")));
    // Otherwise the destructor would delete the file just as its path is returned.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    // Flushing brings out buffered write errors, such as a full disk, before the result is judged.
    const bool saved = image.save(&file, "PNG") && file.flush();
    file.close();
    if (saved && file.error() == QFileDevice::NoError)
        return path;
    // A half-written file would only fail to load later.
    QFile::remove(path);
    return {};
}

} // namespace

QString TemporaryPng::write(const QImage &image)
{
    if (image.isNull())
        return {};
    QString path = writeIn(QDir::current(), image);
    if (path.isEmpty())
        path = writeIn(QDir::temp(), image);
    return path;
}
