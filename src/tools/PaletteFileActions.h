#pragma once

#include "core/PaletteFormats.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Palette files in and out for the harmony wheel: asks for the file, writes or reads it and
// reports how it went. The wheel's other message boxes go through it as well, so that a test
// replaces every dialog of the wheel in one place and needs no modal loop.
class PaletteFileActions
{
public:
    // Takes imported palettes with their names and returns how many it kept.
    using AddPalettes = std::function<int(const QList<QList<QColor>> &, const QStringList &)>;

    explicit PaletteFileActions(QWidget *dialogParent);
    virtual ~PaletteFileActions();

    // Asks for a file and a format and writes palette to it.
    void exportPalette(const Palette &palette);
    // Asks for a palette file and hands its palettes to add; nothing is added from a bad file.
    void importPalettes(const AddPalettes &add);

    virtual void showWarning(const QString &title, const QString &text);
    // Details, when given, are a list long enough to deserve a box; otherwise the status bar
    // says it.
    virtual void showInformation(const QString &title, const QString &text,
                                 const QString &details = QString());

protected:
    // The file to write, with the format its dialog filter chose (the suffix is added).
    virtual QString askExportFileName(PaletteFormats::Format *format);
    virtual QString askImportFileName();

private:
    QPointer<QWidget> m_dialogParent;
};
