#pragma once

#include "core/ColorInfo.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <shared_mutex>

// Per photo, the palette as extracted and as the user edited it. Worker threads read it (export)
// while the GUI thread edits it; signals are emitted with the lock released, so receivers may
// call straight back in.
class ColorDataStore : public QObject
{
    Q_OBJECT
public:
    static ColorDataStore &instance();

    // Sets both the extracted and the edited palette of imagePath.
    void setColors(const QString &imagePath, const QList<ColorInfo> &colors);
    // As setColors, but when colors is the palette already extracted for imagePath, its edits
    // stay: a photo brought back by an undo finds its edited colours again.
    void setColorsKeepingEdits(const QString &imagePath, const QList<ColorInfo> &colors);
    // The edited palette, empty for an unknown path.
    QList<ColorInfo> colors(const QString &imagePath) const;

    // The palette as extracted, before any edit; empty for an unknown path.
    QList<ColorInfo> extractedColors(const QString &imagePath) const;

    // True when the user has changed a colour of imagePath's palette since it was extracted.
    bool isEdited(const QString &imagePath) const;

    // Edits keep the colour's share; unknown paths and indexes are ignored.
    void setColor(const QString &imagePath, int index, const QColor &color);
    void resetColor(const QString &imagePath, int index);
    void resetAllColors(const QString &imagePath);

    // The edited palettes of all paths, as { path: [ {r, g, b, hex, pct}, ... ] }.
    QVariant snapshot() const;
    // Puts back the palettes of a snapshot for paths that are still known and whose
    // colour count has not changed meanwhile.
    void restoreSnapshot(const QVariant &state);

    // Forgets every palette. For tests, which share the one store within a process.
    void clear();

signals:
    void colorsChanged(const QString &imagePath);
    void allDataChanged();

private:
    ColorDataStore();

    struct ImageColorEntry
    {
        QList<ColorInfo> extractedColors;
        QList<ColorInfo> editedColors;
    };

    // Not recursive: no method calls another while holding it. A pthread read-write lock
    // (unlike QReadWriteLock) is visible to ThreadSanitizer.
    mutable std::shared_mutex m_lock;
    QHash<QString, ImageColorEntry> m_entries;
};
