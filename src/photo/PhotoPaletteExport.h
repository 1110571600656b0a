#pragma once

#include "core/ColorInfo.h"
#include "core/PaletteFormats.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// Photo palettes as palette files: each photo's colours (as edited, with their shares) named
// after the photo, all in the one file the user named, a palette per photo (ASE groups, GPL
// colours named after their photo, CSS properties numbered per photo, JSON and Tailwind entries,
// PNG rows).
class PhotoPaletteExport
{
    Q_DECLARE_TR_FUNCTIONS(PhotoPaletteExport)
public:
    struct Result
    {
        QStringList written; // the file, once written
        QStringList failed; // photos without colours, or all of them when the write failed
        QString error; // the first reason, for the message
        bool ok() const { return failed.isEmpty() && !written.isEmpty(); }
    };

    // The palette a photo's card shows, named after the photo's file name.
    static Palette paletteOf(const QString &imagePath, const QList<ColorInfo> &colors);
    // From the colour data store; empty entries for a photo never extracted.
    static Palette paletteOf(const QString &imagePath);

    // One file in format holding a palette per photo; photos without colours are left out and
    // named in the result.
    static Result exportTogether(const QStringList &imagePaths, PaletteFormats::Format format,
                                 const QString &fileName);
};
