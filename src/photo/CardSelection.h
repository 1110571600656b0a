#pragma once

#include <QList>
#include <Qt>

// Which of a row of cards are selected, and the anchor that Shift ranges start from. A plain
// click selects one card, Control toggles one, Shift selects the range from the anchor. Kept
// apart from the cards so that the rules can be checked without widgets.
class CardSelection
{
public:
    int count() const { return int(m_selected.size()); }
    // A new card at the end, not selected.
    void append();
    // The anchor follows its card; it is cleared when its card goes.
    void removeAt(int index);
    void clear();

    bool isSelected(int index) const;
    // A card selected or deselected directly (not by a click): the anchor stays.
    void setSelected(int index, bool selected);
    void setAll(bool selected);
    // Applies a click on card index with the keys held; an index out of range does nothing.
    void click(int index, Qt::KeyboardModifiers modifiers);

    int anchor() const { return m_anchor; }
    int selectedCount() const;
    bool anySelected() const { return selectedCount() > 0; }
    // False for an empty row.
    bool allSelected() const;
    QList<int> selectedIndexes() const;

private:
    bool valid(int index) const { return index >= 0 && index < count(); }

    QList<bool> m_selected;
    int m_anchor = -1;
};
