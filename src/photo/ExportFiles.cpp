#include "photo/ExportFiles.h"

#include "core/AtomicFileWriter.h"
#include "photo/ExportEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

QByteArray ExportFiles::formatOf(const QString &file)
{
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return {};
    return format;
}

bool ExportFiles::saveBytes(const QByteArray &bytes, const QString &file)
{
    return AtomicFileWriter::write(file, bytes);
}

QString ExportFiles::saveUnderNewName(const QByteArray &bytes, const QString &folder,
                                      const QString &label)
{
    if (bytes.isEmpty())
        return {};
    const QDir dir(folder);
    // The bytes are complete on disk before they get the name; another batch, perhaps in another
    // process, may take a generated name first, and the next number is tried then.
    AtomicFileWriter writer(dir.filePath(QStringLiteral("TNZ")));
    if (!writer.stage(bytes))
        return {};
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString file = dir.filePath(ExportEngine::generateFileName(label, folder));
        switch (writer.publish(file, AtomicFileWriter::Mode::CreateNew)) {
        case AtomicFileWriter::Status::Written:
            return file;
        case AtomicFileWriter::Status::Exists:
            continue;
        case AtomicFileWriter::Status::Failed:
            return {};
        }
    }
    return {};
}

bool ExportFiles::createFolder(const QString &folder, QString *topmost)
{
    topmost->clear();
    for (QFileInfo info(QDir(folder).absolutePath()); !info.exists() && !info.isRoot();
         info = QFileInfo(info.absolutePath()))
        *topmost = info.absoluteFilePath();
    if (QDir().mkpath(folder))
        return true;
    topmost->clear();
    return false;
}

void ExportFiles::removeEmptyFolders(const QString &folder, const QString &topmost)
{
    if (topmost.isEmpty())
        return;
    const QString top = QDir(topmost).absolutePath();
    // rmdir refuses a folder that is not empty, and the walk stops there.
    for (QString current = QDir(folder).absolutePath(); current.startsWith(top);
         current = QFileInfo(current).absolutePath()) {
        if (!QDir().rmdir(current) || current == top)
            return;
    }
}
