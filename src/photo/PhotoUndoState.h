#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A state of the photo page's history: the palettes as edited and the cards in their order with
// their colour counts. Only a state marked restoresCards (Clear All's) puts cards back on a page
// that has some.
struct PhotoUndoState
{
    struct Card
    {
        QString path;
        int colorCount = 0;
        friend bool operator==(const Card &a, const Card &b)
        {
            return a.path == b.path && a.colorCount == b.colorCount;
        }
    };

    QList<Card> cards;
    bool restoresCards = false;
    QVariant colors; // as ColorDataStore::snapshot() gives them

    QVariant toVariant() const;
    // Anything else than a map from toVariant() gives a state that restores nothing.
    static PhotoUndoState fromVariant(const QVariant &state);

    // The cards once target is restored over current: an empty target (the redo of a Clear
    // All) leaves none; otherwise the target's cards in their order, then the ones added since.
    static QList<Card> restoredCards(const QList<Card> &target, const QList<Card> &current);
};
