#pragma once

#include "photo/CardSelection.h"
#include "photo/PhotoUndoState.h"

#include <QList>
#include <QString>
#include <QStringList>

// The photo page's cards as data: each photo's path and colour count in page order, which of
// them are selected, and the count that new photos get. No widgets, so that adding, removing,
// restoring an order and the selection can be checked without a window.
class PhotoCards
{
public:
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;

    struct Entry
    {
        QString path;
        bool selected = false; // filled in by entries() from the selection
        int colorCount = 5;
    };

    // What setCards() changed: the paths that left and the cards that joined.
    struct Change
    {
        QStringList removed;
        QList<PhotoUndoState::Card> added;
    };

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &pathAt(int index) const { return m_entries.at(index).path; }
    int indexOf(const QString &path) const;

    // A photo at the end, not selected; false (and nothing added) when the path is already here.
    bool append(const QString &path, int colorCount);
    void removeAt(int index);
    // Exactly these cards in this order, nothing selected. A card whose colour count differs
    // counts as a different card: it leaves and joins again.
    Change setCards(const QList<PhotoUndoState::Card> &cards);
    QList<PhotoUndoState::Card> shown() const;

    QList<Entry> entries() const;
    QStringList selectedPaths() const;
    CardSelection &selection() { return m_selection; }
    const CardSelection &selection() const { return m_selection; }

    int colorCount() const { return m_colorCount; }
    // Clamped to the offered range, and given to every card; false when it was the count already.
    bool setColorCount(int count);

private:
    // Parallel lists: the entry and the selection state of each photo, in page order.
    QList<Entry> m_entries;
    CardSelection m_selection;
    int m_colorCount = 5;
};
