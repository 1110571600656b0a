#pragma once

#include "core/PaletteFormats.h"
#include "tools/HarmonyPalette.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The rules between the wheel's palettes and palette files: which colours a wheel palette
// exports, and what an imported file becomes within the saved list's limits.
class PaletteTransfer
{
    Q_DECLARE_TR_FUNCTIONS(PaletteTransfer)
public:
    struct Import
    {
        QList<QList<QColor>> palettes; // ready for the saved list, file order
        QStringList names; // one per palette, as the file names it
        QStringList notes; // what was cut or skipped, one sentence each
        QString error; // nothing to import, and why
    };

    // Colours in the order given, each with the node's own hue, saturation and brightness.
    static Palette fromNodes(const QString &name, const QString &harmony,
                             const QList<WheelNode> &nodes, const QList<int> &order);
    // A saved palette in the order its row shows.
    static Palette fromSaved(const QString &name, const SavedPalette &saved);

    // What the box after an import says: the count and a few notes, with the rest of a long
    // list of notes in details (shown scrollable).
    struct Report
    {
        QString text;
        QString details; // empty when everything fits in text
    };
    static constexpr int MaxNotesShown = 3;
    static Report importReport(int added, const QStringList &notes);

    // Keeps the first 12 colours of a longer palette, skips palettes of fewer than 2 colours
    // (a wheel needs two) and takes at most as many palettes as the saved list holds.
    static Import prepareImport(const PaletteFormats::ReadResult &read);
};
