/*
 * Converts a history state to a QVariant map and back, and merges restored cards with those on the
 * page. toVariant and fromVariant share the keys below, so a key changed for only one of them
 * would lose its value.
 */
#include "photo/PhotoUndoState.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString CardsKey = QStringLiteral("cards");
const QString RestoresCardsKey = QStringLiteral("restoresCards");
const QString ColorsKey = QStringLiteral("colors");
const QString PathKey = QStringLiteral("path");
const QString CountKey = QStringLiteral("count");

} // namespace

QVariant PhotoUndoState::toVariant() const
{
    QVariantList list;
    list.reserve(cards.size());
    for (const Card &card : cards)
        list.append(QVariantMap {{PathKey, card.path}, {CountKey, card.colorCount}});
    return QVariantMap {{CardsKey, list}, {RestoresCardsKey, restoresCards}, {ColorsKey, colors}};
}

PhotoUndoState PhotoUndoState::fromVariant(const QVariant &state)
{
    // Something other than a map converts to an empty one, whose missing values read as false, an
    // invalid variant and no cards.
    const QVariantMap map = state.toMap();
    PhotoUndoState result;
    result.restoresCards = map.value(RestoresCardsKey).toBool();
    result.colors = map.value(ColorsKey);
    for (const QVariant &item : map.value(CardsKey).toList()) {
        const QVariantMap card = item.toMap();
        const QString path = card.value(PathKey).toString();
        const int count = card.value(CountKey).toInt();
        // A count that is missing or no number reads as 0, so such a card is dropped.
        if (!path.isEmpty() && count > 0)
            result.cards.append({path, count});
    }
    return result;
}

QList<PhotoUndoState::Card> PhotoUndoState::restoredCards(const QList<Card> &target,
                                                          const QList<Card> &current)
{
    // Without this, the loop would append the current cards and nothing would be cleared.
    if (target.isEmpty())
        return {};
    QList<Card> result = target;
    for (const Card &card : current) {
        // Only paths are compared, so the target's count wins: A 5, B 5 over B 8, C 6 gives A 5, B
        // 5, C 6.
        const bool known = std::any_of(result.cbegin(), result.cend(),
                                       [&](const Card &kept) { return kept.path == card.path; });
        if (!known)
            result.append(card);
    }
    return result;
}
