/*
 * Converts the whole palette model to nested variant maps and back. captureState() builds the map
 * from the node, list and saved-palette helpers, and restoreState() reads it with their
 * counterparts. Writer and reader meet only through the key strings, so a key or field must be
 * changed on both sides at once. A missing key raises no error: it reads back as zero, false or
 * empty.
 */
#include "tools/HarmonyPalette.h"

// The palette as plain variants, for undo snapshots: every field, so that a restore is exact.

namespace {

// Needs element types that convert to QVariant by themselves, such as double and int; nodes go
// through fromNodeList() instead.
template<typename T> QVariantList toVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(value);
    return list;
}

QList<double> toDoubleList(const QVariant &value)
{
    // A value that is not a list gives an empty result. Order is kept, because position i belongs
    // to node i.
    QList<double> result;
    for (const QVariant &item : value.toList())
        result.append(item.toDouble());
    return result;
}

QList<int> toIntList(const QVariant &value)
{
    QList<int> result;
    for (const QVariant &item : value.toList())
        result.append(item.toInt());
    return result;
}

QList<WheelNode> toNodeList(const QVariant &value)
{
    // The order of nodes must survive, since the ratios, display order and master index all refer
    // to nodes by position.
    QList<WheelNode> result;
    for (const QVariant &item : value.toList())
        result.append(HarmonyPalette::nodeFromMap(item.toMap()));
    return result;
}

QVariantList fromNodeList(const QList<WheelNode> &nodes)
{
    QVariantList list;
    for (const WheelNode &node : nodes)
        list.append(HarmonyPalette::nodeToMap(node));
    return list;
}

} // namespace

QVariantMap HarmonyPalette::nodeToMap(const WheelNode &node)
{
    return {{QStringLiteral("h"), node.h},
            {QStringLiteral("s"), node.s},
            {QStringLiteral("v"), node.v},
            {QStringLiteral("base"), node.base},
            {QStringLiteral("locked"), node.locked}};
}

WheelNode HarmonyPalette::nodeFromMap(const QVariantMap &map)
{
    // Filled by position, so these values must stay in the order in which WheelNode declares its
    // fields.
    return WheelNode {
        map.value(QStringLiteral("h")).toDouble(), map.value(QStringLiteral("s")).toDouble(),
        map.value(QStringLiteral("v")).toDouble(), map.value(QStringLiteral("base")).toBool(),
        map.value(QStringLiteral("locked")).toBool()};
}

QVariantMap HarmonyPalette::savedToMap(const SavedPalette &palette)
{
    // The rule is already a plain number in a SavedPalette, unlike the enum that captureState()
    // has to cast.
    return {{QStringLiteral("name"), palette.name},
            {QStringLiteral("nodes"), fromNodeList(palette.nodes)},
            {QStringLiteral("sRatios"), toVariantList(palette.sRatios)},
            {QStringLiteral("vRatios"), toVariantList(palette.vRatios)},
            {QStringLiteral("displayOrder"), toVariantList(palette.displayOrder)},
            {QStringLiteral("masterIdx"), palette.masterIdx},
            {QStringLiteral("rule"), palette.rule},
            {QStringLiteral("angleA"), palette.angleA},
            {QStringLiteral("angleB"), palette.angleB}};
}

SavedPalette HarmonyPalette::savedFromMap(const QVariantMap &map)
{
    // Reads the keys savedToMap() writes. Without a "masterIdx" entry the first node becomes the
    // master.
    SavedPalette palette;
    palette.name = map.value(QStringLiteral("name")).toString();
    palette.nodes = toNodeList(map.value(QStringLiteral("nodes")));
    palette.sRatios = toDoubleList(map.value(QStringLiteral("sRatios")));
    palette.vRatios = toDoubleList(map.value(QStringLiteral("vRatios")));
    palette.displayOrder = toIntList(map.value(QStringLiteral("displayOrder")));
    palette.masterIdx = map.value(QStringLiteral("masterIdx")).toInt();
    palette.rule = map.value(QStringLiteral("rule")).toInt();
    palette.angleA = map.value(QStringLiteral("angleA")).toDouble();
    palette.angleB = map.value(QStringLiteral("angleB")).toDouble();
    return palette;
}

QVariantMap HarmonyPalette::captureState() const
{
    // Saved palettes are part of the snapshot, which is what lets deleting, renaming or moving one
    // be undone.
    QVariantList saved;
    for (const SavedPalette &palette : m_library.palettes())
        saved.append(savedToMap(palette));
    // The live nodes are stored under "handles", whereas a saved palette keeps its own under
    // "nodes". The selection is included here but not in saved palettes.
    return {{QStringLiteral("handles"), fromNodeList(m_nodes)},
            {QStringLiteral("sRatios"), toVariantList(m_sRatios)},
            {QStringLiteral("vRatios"), toVariantList(m_vRatios)},
            {QStringLiteral("displayOrder"), toVariantList(m_displayOrder)},
            {QStringLiteral("masterIdx"), m_masterIdx},
            {QStringLiteral("rule"), int(m_rule)},
            {QStringLiteral("angleA"), m_angleA},
            {QStringLiteral("angleB"), m_angleB},
            {QStringLiteral("selectedIdx"), m_selectedIdx},
            {QStringLiteral("savedPalettes"), saved}};
}

void HarmonyPalette::restoreState(const QVariant &state)
{
    // Expects a map made by captureState(). Anything that does not convert to a map counts as
    // empty and leaves the palette without nodes.
    const QVariantMap map = state.toMap();
    // All fields are assigned directly, with no recompute and no new snapshot: deriving the nodes
    // again could shift colours from what was stored, and recording would add an undo step during
    // a restore.
    m_nodes = toNodeList(map.value(QStringLiteral("handles")));
    m_sRatios = toDoubleList(map.value(QStringLiteral("sRatios")));
    m_vRatios = toDoubleList(map.value(QStringLiteral("vRatios")));
    m_displayOrder = toIntList(map.value(QStringLiteral("displayOrder")));
    m_masterIdx = map.value(QStringLiteral("masterIdx")).toInt();
    // The rule travels as its enum number, so reordering HarmonyRule would change what existing
    // snapshots mean.
    m_rule = HarmonyRule(map.value(QStringLiteral("rule")).toInt());
    m_angleA = map.value(QStringLiteral("angleA")).toDouble();
    m_angleB = map.value(QStringLiteral("angleB")).toDouble();
    m_selectedIdx = map.value(QStringLiteral("selectedIdx")).toInt();
    // Snapshots taken before palettes had names come back named.
    QList<SavedPalette> saved;
    for (const QVariant &item : map.value(QStringLiteral("savedPalettes")).toList())
        saved.append(savedFromMap(item.toMap()));
    // Replaces the whole library, so palettes saved after the snapshot was taken disappear.
    m_library.setPalettes(saved);
}
