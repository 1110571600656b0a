#pragma once

#include "tools/SavedPalette.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The palette library on disk: one JSON file beside the settings, written whole through the
// atomic writer. A file that cannot be read completely is renamed aside (never overwritten)
// before the library starts from what could be read, so the next save cannot destroy it.
class PaletteLibraryFile
{
    Q_DECLARE_TR_FUNCTIONS(PaletteLibraryFile)
public:
    // Twenty palettes of twelve colours take some 60 KB.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    static constexpr int Version = 2;

    // <settings folder>/palettes.json
    static QString defaultPath();

    struct Decoded
    {
        QList<SavedPalette> palettes; // what could be read, in file order
        QString problem; // why the file is not a complete library; empty when it is one
        bool unnamed = false; // some palettes had no name (written before names existed)
    };
    // Reads version 2 and the unnamed palettes of version 1; damaged palettes are left out.
    static Decoded decode(const QByteArray &bytes);
    static QByteArray encode(const QList<SavedPalette> &palettes);

    struct Load
    {
        QList<SavedPalette> palettes;
        // For the user when the file was damaged, kept aside or cannot be used; else empty.
        QString message;
        QString keptAs; // where a damaged file now is
        bool writable = true; // false when saving could harm what is at the path
        bool unnamed = false; // the file is to be written again with the names given
    };
    // No file at path is an empty library.
    static Load load(const QString &path);
    static bool save(const QString &path, const QList<SavedPalette> &palettes,
                     QString *error = nullptr);

    // "<path>.bak", or "<path>.bak2", "<path>.bak3", … when taken.
    static QString freeBackupName(const QString &path);

    // The file of one session: opened once, then written after each change.
    explicit PaletteLibraryFile(const QString &path)
        : m_path(path)
    { }
    QString path() const { return m_path; }
    // load() of the path; an unwritable result keeps store() from touching the path.
    Load open();
    // Writes the palettes unless the file holds them already; true when nothing needed writing
    // or the write succeeded.
    bool store(const QList<SavedPalette> &palettes, QString *error = nullptr);

private:
    QString m_path;
    QByteArray m_written; // what the file holds, as far as this session knows
    bool m_writable = false;
};
