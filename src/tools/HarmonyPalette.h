#pragma once

#include "tools/PaletteLibrary.h"
#include "tools/SavedPalette.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>

// The palette model behind the harmony wheel: nodes, master, ratios, display order, spread
// angles and saved palettes, and the rules that place the colours. It paints nothing and emits
// nothing, so every rule can be checked without a window. Operations that must be undoable call
// the snapshot recorder before they change anything.
class HarmonyPalette
{
public:
    static constexpr int MaxNodes = 12;
    static constexpr int MinNodes = 2;
    static constexpr int MaxSavedPalettes = PaletteLibrary::MaxPalettes;
    static const std::array<double, 12> RatioSteps;

    enum class DeleteResult { Deleted, Ignored, TooFewNodes };

    // Five nodes around a blue master under Analogous, already arranged.
    HarmonyPalette();

    void setSnapshotRecorder(std::function<void()> recorder) { m_recorder = std::move(recorder); }
    void recordSnapshot() const;

    const QList<WheelNode> &nodes() const { return m_nodes; }
    int nodeCount() const { return int(m_nodes.size()); }
    bool isValidNode(int i) const { return i >= 0 && i < m_nodes.size(); }
    WheelNode node(int i) const { return m_nodes.value(i); }
    const QList<double> &sRatios() const { return m_sRatios; }
    const QList<double> &vRatios() const { return m_vRatios; }
    const QList<int> &displayOrder() const { return m_displayOrder; }
    int masterIdx() const { return m_masterIdx; }
    bool hasMaster() const { return isValidNode(m_masterIdx); }
    int selectedIdx() const { return m_selectedIdx; }
    void setSelectedIdx(int index) { m_selectedIdx = index; }
    HarmonyRule rule() const { return m_rule; }
    void setRule(HarmonyRule rule) { m_rule = rule; }
    double angleA() const { return m_angleA; }
    double angleB() const { return m_angleB; }
    const QList<SavedPalette> &savedPalettes() const { return m_library.palettes(); }
    const PaletteLibrary &library() const { return m_library; }

    // Ordinal of a non-master node among the non-master nodes.
    int ordinal(int i) const { return i > m_masterIdx ? i - 1 : i; }

    QColor nodeColor(int i) const { return nodeColor(node(i)); }
    QList<QColor> currentColors() const;

    void recomputeFromMaster();
    void applyHarmonyRule();
    // Snapshot, switch rule and re-arrange; false (and nothing recorded) when it is the same rule.
    bool changeRule(HarmonyRule rule);
    // Snapshot and re-arrange under the rule in force ("一键排布").
    void arrange();
    // hue in degrees, sat and val in per cent.
    void setNodeFromWheel(int i, double hue, double sat, double val);
    bool makeMaster(int i);
    // False when the palette is full.
    bool addNode();
    DeleteResult deleteNode(int i);
    bool swapDisplayOrder(int from, int to);
    void saveCurrentPalette();
    bool loadSavedPalette(int n);
    bool deleteSavedPalette(int n);
    // Snapshot, then rename or move a saved palette; false (nothing recorded) when nothing
    // changes.
    bool renameSavedPalette(int n, const QString &name);
    bool moveSavedPalette(int from, int to);
    // Replaces the saved list without a snapshot (a library read from disk).
    void setSavedPalettes(const QList<SavedPalette> &palettes) { m_library.setPalettes(palettes); }
    // Returns how many palettes were appended. names.at(i), where given and not blank, names
    // palette i; the others get default names.
    int addSavedPalettes(const QList<QList<QColor>> &palettes, const QStringList &names = {});
    // Snapshot, then make the colour the master's and re-derive the rest.
    void setMasterColor(const QColor &color);

    QVariantMap captureState() const;
    void restoreState(const QVariant &state);

    // Rules as pure functions.
    static double norm(double x);
    static double cdiff(double a, double b);
    static double placementHue(HarmonyRule rule, double masterHue, int k, double angleA,
                               double angleB, double currentHue);
    static QColor nodeColor(const WheelNode &node);
    // Groups node indices whose target hues lie within 2 degrees; groups in ascending key
    // order, each with the master first and the rest by ascending index.
    static QList<QList<int>> hueGroups(const QList<double> &targetHues, int masterIdx);
    // Parses a HEX field text ("#RRGGBB" or "RRGGBB", surrounding blanks allowed) into a whole
    // hue in degrees and whole per cents; false when it is not a 7-character colour.
    static bool hexToHsbPercent(const QString &text, int *hue, int *sat, int *val);

    static QVariantMap nodeToMap(const WheelNode &node);
    static WheelNode nodeFromMap(const QVariantMap &map);
    static QVariantMap savedToMap(const SavedPalette &palette);
    static SavedPalette savedFromMap(const QVariantMap &map);

private:
    double sRatio(int i) const { return m_sRatios.value(i, 1.0); }
    double vRatio(int i) const { return m_vRatios.value(i, 1.0); }
    static void setRatio(QList<double> &ratios, int i, double value);

    QList<WheelNode> m_nodes;
    QList<double> m_sRatios;
    QList<double> m_vRatios;
    QList<int> m_displayOrder;
    int m_masterIdx = 0;
    int m_selectedIdx = 0;
    HarmonyRule m_rule = HarmonyRule::Analogous;
    double m_angleA = 30.0;
    double m_angleB = 20.0;
    PaletteLibrary m_library;
    std::function<void()> m_recorder;
};
