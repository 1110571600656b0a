#pragma once

#include "tools/SavedPalette.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QString>

// The saved palettes as a library: named, ordered, searchable. Holds the list and its rules
// (default names, renaming, moving, the cap) and nothing else, so every rule is checked
// without a window; the wheel records its undo steps around these calls.
class PaletteLibrary
{
    Q_DECLARE_TR_FUNCTIONS(PaletteLibrary)
public:
    // The oldest palette makes room for a new one beyond this.
    static constexpr int MaxPalettes = 20;

    const QList<SavedPalette> &palettes() const { return m_palettes; }
    int size() const { return int(m_palettes.size()); }
    bool isValidIndex(int n) const { return n >= 0 && n < m_palettes.size(); }

    // Replaces the whole list (an undo, a library read from disk). Palettes kept before they had
    // names get one each, numbered in list order after the names already taken.
    void setPalettes(const QList<SavedPalette> &palettes);
    // Appends, first dropping the oldest palettes while the library is full. An unnamed palette
    // gets the next default name. Returns how many palettes were dropped.
    int append(SavedPalette palette);
    // False for an unknown index or a name that is blank once cleaned.
    bool rename(int n, const QString &name);
    // Takes palette from out and puts it at position to, the others closing up.
    bool move(int from, int to);
    bool remove(int n);

    // Whether a palette shows exactly these colours in this order (as upper-case "#RRGGBB").
    bool holds(const QList<QColor> &colors) const;
    // Indexes of the palettes the filter text finds, in library order.
    QList<int> matching(const QString &query) const;

    // A palette of the colours in the order given, the first one its master, under the rule
    // Custom.
    static SavedPalette fromColors(const QList<QColor> &colors, const QString &name = QString());
    // The colours in the order its row shows them.
    static QList<QColor> shownColors(const SavedPalette &palette);

    // "Palette 7" in the language in use.
    static QString defaultName(int number);
    // The default name numbered one past the highest default name in use.
    QString nextDefaultName() const;
    // One line, blanks around removed, at most PaletteFormats::MaxNameLength long.
    static QString cleanName(const QString &name);

private:
    QList<SavedPalette> m_palettes;
};
