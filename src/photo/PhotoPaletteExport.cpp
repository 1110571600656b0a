/*
 * Builds one palette per photo, from given colours or from the shared store, and writes the filled
 * ones into a single file. exportTogether sorts out photos without colours first, then checks the
 * format, encodes and writes; its Result can hold a written file and failed photos at once.
 */
#include "photo/PhotoPaletteExport.h"

#include "core/ColorDataStore.h"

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

PhotoPaletteExport::Result PhotoPaletteExport::exportTogether(const QStringList &imagePaths,
                                                              PaletteFormats::Format format,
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
    // With no colours at all the file is not touched.
    if (palettes.isEmpty())
        return result;
    QString error = PaletteFormats::encodeError(palettes, format);
    if (error.isEmpty()
        && PaletteFormats::writeFile(fileName, PaletteFormats::encode(palettes, format), &error)) {
        result.written.append(fileName);
    } else {
        // One file holds them all, so its failure fails each photo, and this error replaces an
        // earlier one about missing colours.
        result.failed = imagePaths;
        result.error = error;
    }
    return result;
}
