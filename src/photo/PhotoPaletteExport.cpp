#include "photo/PhotoPaletteExport.h"

#include "core/ColorDataStore.h"

#include <QDir>
#include <QFileInfo>

Palette PhotoPaletteExport::paletteOf(const QString &imagePath, const QList<ColorInfo> &colors)
{
    Palette palette;
    palette.name = QFileInfo(imagePath).fileName();
    for (const ColorInfo &info : colors)
        palette.entries.append(PaletteEntry::fromColor(info.color(), info.ratio));
    return palette;
}

Palette PhotoPaletteExport::paletteOf(const QString &imagePath)
{
    return paletteOf(imagePath, ColorDataStore::instance().colors(imagePath));
}

QString PhotoPaletteExport::freeFileName(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return fileName;
    const QFileInfo info(fileName);
    const QString stem = info.dir().filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

PhotoPaletteExport::Result PhotoPaletteExport::exportEach(const QStringList &imagePaths,
                                                          PaletteFormats::Format format,
                                                          const QString &folder)
{
    Result result;
    const QDir dir(folder);
    for (const QString &path : imagePaths) {
        const Palette palette = paletteOf(path);
        QString error;
        if (palette.entries.isEmpty()) {
            error = tr("“%1”还没有颜色").arg(QFileInfo(path).fileName());
        } else {
            const QString file = freeFileName(PaletteFormats::withSuffix(
                dir.filePath(QFileInfo(path).completeBaseName()), format));
            if (PaletteFormats::writeFile(file, PaletteFormats::encode(palette, format), &error))
                result.written.append(file);
        }
        if (!error.isEmpty()) {
            result.failed.append(path);
            if (result.error.isEmpty())
                result.error = error;
        }
    }
    return result;
}

PhotoPaletteExport::Result PhotoPaletteExport::exportCombinedAse(const QStringList &imagePaths,
                                                                 const QString &fileName)
{
    Result result;
    QList<Palette> palettes;
    for (const QString &path : imagePaths) {
        const Palette palette = paletteOf(path);
        if (palette.entries.isEmpty()) {
            result.failed.append(path);
            if (result.error.isEmpty())
                result.error = tr("“%1”还没有颜色").arg(QFileInfo(path).fileName());
        } else {
            palettes.append(palette);
        }
    }
    if (palettes.isEmpty())
        return result;
    QString error;
    if (PaletteFormats::writeFile(fileName, PaletteFormats::encodeAse(palettes), &error)) {
        result.written.append(fileName);
    } else {
        result.failed = imagePaths;
        result.error = error;
    }
    return result;
}
