/*
 * Keeps one flag per card, matched to the cards by position alone, so append, removeAt and clear
 * must be called in step with changes to the row. Clicks rewrite the flags by the modifier held,
 * and the anchor index carries over from one click to the next.
 */
#include "photo/CardSelection.h"

#include <algorithm>

void CardSelection::append()
{
    m_selected.append(false);
}

void CardSelection::removeAt(int index)
{
    if (!valid(index))
        return;
    m_selected.removeAt(index);
    // Shift ranges keep referring to the same card after the cards above it went.
    if (m_anchor == index)
        m_anchor = -1;
    else if (m_anchor > index)
        --m_anchor;
}

void CardSelection::clear()
{
    m_selected.clear();
    m_anchor = -1;
}

bool CardSelection::isSelected(int index) const
{
    return valid(index) && m_selected.at(index);
}

void CardSelection::setSelected(int index, bool selected)
{
    if (valid(index))
        m_selected[index] = selected;
}

void CardSelection::setAll(bool selected)
{
    std::fill(m_selected.begin(), m_selected.end(), selected);
}

void CardSelection::click(int index, Qt::KeyboardModifiers modifiers)
{
    if (!valid(index))
        return;
    // Control is tested first, so Control and Shift together toggle one card.
    if (modifiers & Qt::ControlModifier) {
        m_selected[index] = !m_selected.at(index);
        if (m_selected.at(index))
            m_anchor = index; // a deselection leaves the anchor where it was
    } else if (modifiers & Qt::ShiftModifier) {
        // Without an anchor the range starts at card 0. With the anchor at 5, a Shift click on 2
        // selects 2 to 5; the anchor stays, so a further Shift click on 7 selects 5 to 7.
        const int from = std::min(valid(m_anchor) ? m_anchor : 0, index);
        const int to = std::max(valid(m_anchor) ? m_anchor : 0, index);
        for (int i = 0; i < count(); ++i)
            m_selected[i] = i >= from && i <= to;
    } else {
        for (int i = 0; i < count(); ++i)
            m_selected[i] = i == index;
        m_anchor = index;
    }
}

int CardSelection::selectedCount() const
{
    return int(std::count(m_selected.cbegin(), m_selected.cend(), true));
}

bool CardSelection::allSelected() const
{
    return !m_selected.isEmpty() && selectedCount() == count();
}

QList<int> CardSelection::selectedIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < count(); ++i) {
        if (m_selected.at(i))
            indexes.append(i);
    }
    return indexes;
}
