/*
 * Keeps the photos of the page in order, with a selection list held in step with them by index.
 * Each change to the entries is therefore matched in the selection, and a path occurs at most
 * once. setCards() replaces the whole list and reports the difference, so that the caller can
 * update its widgets to match.
 */
#include "photo/PhotoCards.h"

#include <algorithm>

int PhotoCards::indexOf(const QString &path) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).path == path)
            return i;
    }
    return -1;
}

bool PhotoCards::append(const QString &path, int colorCount)
{
    if (indexOf(path) >= 0)
        return false;
    m_entries.append({path, false, colorCount});
    m_selection.append();
    return true;
}

void PhotoCards::removeAt(int index)
{
    m_entries.removeAt(index);
    m_selection.removeAt(index);
}

PhotoCards::Change PhotoCards::setCards(const QList<PhotoUndoState::Card> &cards)
{
    Change change;
    // Runs backwards so that a removal does not shift the indexes still to visit; prepending keeps
    // the removed paths in page order. A photo going from 5 to 8 colours is removed here and added
    // below.
    for (int i = count() - 1; i >= 0; --i) {
        const PhotoUndoState::Card card {m_entries.at(i).path, m_entries.at(i).colorCount};
        if (!cards.contains(card)) {
            change.removed.prepend(card.path);
            m_entries.removeAt(i);
        }
    }
    QList<Entry> ordered;
    for (const PhotoUndoState::Card &card : cards) {
        if (std::any_of(ordered.cbegin(), ordered.cend(),
                        [&card](const Entry &entry) { return entry.path == card.path; }))
            continue;
        const int index = indexOf(card.path);
        if (index >= 0) {
            ordered.append(m_entries.at(index));
        } else {
            ordered.append({card.path, false, card.colorCount});
            change.added.append(card);
        }
    }
    m_entries = ordered;
    // A new order starts the selection afresh.
    m_selection.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_selection.append();
    return change;
}

QList<PhotoUndoState::Card> PhotoCards::shown() const
{
    QList<PhotoUndoState::Card> cards;
    for (const Entry &entry : m_entries)
        cards.append({entry.path, entry.colorCount});
    return cards;
}

QList<PhotoCards::Entry> PhotoCards::entries() const
{
    // Works on a copy: the selected flag in m_entries itself is not kept up to date.
    QList<Entry> entries = m_entries;
    for (int i = 0; i < entries.size(); ++i)
        entries[i].selected = m_selection.isSelected(i);
    return entries;
}

QStringList PhotoCards::selectedPaths() const
{
    QStringList paths;
    for (int index : m_selection.selectedIndexes())
        paths.append(m_entries.at(index).path);
    return paths;
}

bool PhotoCards::setColorCount(int count)
{
    // Clamped before the comparison, so asking for 20 when the count is 12 already changes
    // nothing.
    count = std::clamp(count, MinColorCount, MaxColorCount);
    if (count == m_colorCount)
        return false;
    m_colorCount = count;
    for (Entry &entry : m_entries)
        entry.colorCount = count;
    return true;
}
