#pragma once

#include "core/ColorInfo.h"
#include "core/PaletteFormats.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// Photo palettes as palette files: each photo's colours (as edited, with their shares) named
// after the photo, written one file per photo or all together in one ASE file with a group per
// photo. Nothing is ever overwritten: names that exist get a number.
class PhotoPaletteExport
{
    Q_DECLARE_TR_FUNCTIONS(PhotoPaletteExport)
public:
    struct Result
    {
        QStringList written; // files, in the order of the photos
        QStringList failed; // photos without colours or whose file could not be written
        QString error; // the first reason, for the message
        bool ok() const { return failed.isEmpty() && !written.isEmpty(); }
    };

    // The palette a photo's card shows, named after the photo's file name.
    static Palette paletteOf(const QString &imagePath, const QList<ColorInfo> &colors);
    // From the colour data store; empty entries for a photo never extracted.
    static Palette paletteOf(const QString &imagePath);

    // <photo base name>.<suffix> in folder, one per photo.
    static Result exportEach(const QStringList &imagePaths, PaletteFormats::Format format,
                             const QString &folder);
    // One ASE file holding a group per photo; photos without colours are left out and named.
    static Result exportCombinedAse(const QStringList &imagePaths, const QString &fileName);

    // fileName itself when free, else "name-2.ext", "name-3.ext", …
    static QString freeFileName(const QString &fileName);
};
