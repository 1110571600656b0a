/*
 * Derives a palette from one master node, a harmony rule, two spread angles and per-node
 * saturation and value ratios. applyHarmonyRule() resets angles and ratios and then calls
 * recomputeFromMaster(), which writes the other nodes. setNodeFromWheel() works backwards, turning
 * a dragged node into a new master, ratio or angle before the same recompute. Nodes, ratios and
 * display order are tied together by node index, so adding or deleting must adjust them all.
 * Operations that record a snapshot do so after their refusal checks and before the first change.
 */
#include "tools/HarmonyPalette.h"

#include "core/ColorText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// Handed out in this order within a group of nodes sharing a hue. The first must stay 1.0, since
// the master leads its group and must keep its own saturation and value.
const std::array<double, 12> HarmonyPalette::RatioSteps
    = {1.0, 0.65, 0.35, 0.85, 0.5, 0.2, 0.75, 0.45, 0.9, 0.15, 0.25, 0.95};

namespace {

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// Whole-degree key of a hue, brought into 0-359.
int hueKey(double hue)
{
    // The modulo comes after rounding, so 359.6 becomes 0, not 360.
    const int rounded = int(std::round(hue)) % 360;
    return rounded < 0 ? rounded + 360 : rounded;
}

} // namespace

HarmonyPalette::HarmonyPalette()
{
    // Only the first node's values matter; applyHarmonyRule() below overwrites hue, saturation and
    // value of the other four. With the master at 210 they land at 180, 240, 150 and 270.
    m_nodes = {WheelNode {210.0, 0.9, 1.0, true, false}, WheelNode {0.0, 1.0, 1.0, false, false},
               WheelNode {0.0, 1.0, 1.0, false, false}, WheelNode {0.0, 1.0, 1.0, false, false},
               WheelNode {0.0, 1.0, 1.0, false, false}};
    m_sRatios = QList<double>(5, 1.0);
    m_vRatios = QList<double>(5, 1.0);
    m_displayOrder = {0, 1, 2, 3, 4};
    applyHarmonyRule();
}

void HarmonyPalette::recordSnapshot() const
{
    if (m_recorder)
        m_recorder();
}

QList<QColor> HarmonyPalette::currentColors() const
{
    QList<QColor> colors;
    colors.reserve(m_nodes.size());
    for (const WheelNode &node : m_nodes)
        colors.append(nodeColor(node));
    return colors;
}

double HarmonyPalette::norm(double x)
{
    // fmod keeps the sign of its argument: -30 stays -30 and needs the added turn to become 330.
    double r = std::fmod(x, 360.0);
    if (r < 0)
        r += 360.0;
    // fmod of a tiny negative number plus 360 can round up to 360 itself.
    return r >= 360.0 ? 0.0 : r;
}

double HarmonyPalette::cdiff(double a, double b)
{
    // Signed shortest way from b to a, above -180 and up to 180: cdiff(10, 350) is 20 and
    // cdiff(350, 10) is -20.
    double r = std::fmod(a - b, 360.0);
    if (r < 0)
        r += 360.0;
    if (r > 180.0)
        r -= 360.0;
    return r;
}

double HarmonyPalette::placementHue(HarmonyRule rule, double masterHue, int k, double angleA,
                                    double angleB, double currentHue)
{
    const double m = masterHue;
    // k is the ordinal among non-master nodes. Odd ones go clockwise in rising hue, even ones the
    // other way, so nodes fan out on both sides.
    const double sign = (k % 2 == 1) ? 1.0 : -1.0;
    switch (rule) {
    case HarmonyRule::Analogous: {
        // Ordinals 0 and 1 sit one step away, 2 and 3 two steps. At an angle of 30 that is -30,
        // +30, -60, +60; trunc keeps the offset in whole degrees.
        const double t = std::trunc(std::ceil((k + 1) / 2.0) * angleA);
        return norm(m + t * sign);
    }
    case HarmonyRule::Monochromatic:
    case HarmonyRule::Shades:
        return m;
    case HarmonyRule::Triadic:
        // Further nodes repeat these hues; applyHarmonyRule() tells such nodes apart by
        // saturation.
        return k % 2 == 0 ? norm(m - 120.0) : norm(m + 120.0);
    case HarmonyRule::Complementary:
        return norm(m + 180.0);
    case HarmonyRule::SplitComplementary:
        return k % 2 == 0 ? norm(m + 180.0 - angleA) : norm(m + 180.0 + angleA);
    case HarmonyRule::Square:
        switch (k % 3) {
        case 0:
            return norm(m + 90.0);
        case 1:
            return norm(m - 90.0);
        default:
            return norm(m + 180.0);
        }
    case HarmonyRule::Compound:
        switch (k) {
        case 0:
            return norm(m - angleA);
        case 1:
            return norm(m + angleA);
        case 2:
            return norm(m + 180.0 - angleB);
        case 3:
            return norm(m + 180.0 + angleB);
        default:
            // Ordinals 0 and 1 already hold one step, so 4 and 5 start at two: with angleA at 25
            // they sit at -50 and +50.
            return norm(m + std::ceil((k - 1) / 2.0) * angleA * sign);
        }
    case HarmonyRule::Custom:
        break;
    }
    return currentHue;
}

QColor HarmonyPalette::nodeColor(const WheelNode &node)
{
    // The modulo turns 360 into 0, and the clamps keep all three values inside what fromHsv()
    // accepts.
    const int hue = std::clamp(int(std::trunc(node.h)) % 360, 0, 359);
    const int sat = std::clamp(int(std::round(node.s * 255.0)), 0, 255);
    const int val = std::clamp(int(std::round(node.v * 255.0)), 0, 255);
    return QColor::fromHsv(hue, sat, val, 255);
}

QList<QList<int>> HarmonyPalette::hueGroups(const QList<double> &targetHues, int masterIdx)
{
    struct Group
    {
        int key;
        QList<int> members;
    };
    // A hue is compared with the key of a group's first member, not with later ones, so groups
    // cannot creep: 210, 211 and 214 give {210, 211} and {214}. cdiff() lets 359 and 1 join across
    // zero.
    QList<Group> groups; // kept in ascending key order
    for (int i = 0; i < targetHues.size(); ++i) {
        const int key = hueKey(targetHues.at(i));
        bool joined = false;
        for (Group &group : groups) {
            if (std::abs(cdiff(group.key, key)) <= 2.0) {
                group.members.append(i);
                joined = true;
                break;
            }
        }
        if (!joined) {
            auto pos = std::find_if(groups.begin(), groups.end(),
                                    [key](const Group &g) { return g.key > key; });
            groups.insert(pos, Group {key, {i}});
        }
    }

    QList<QList<int>> result;
    for (Group &group : groups) {
        // Members arrive in node order; only the master needs to move to the front.
        const int masterPos = int(group.members.indexOf(masterIdx));
        // -1 means the master is in another group, 0 that it already leads this one.
        if (masterPos > 0)
            group.members.move(masterPos, 0);
        result.append(group.members);
    }
    return result;
}

void HarmonyPalette::recomputeFromMaster()
{
    // Under Custom, or without a valid master, nodes stay where they are.
    if (m_rule == HarmonyRule::Custom || !hasMaster())
        return;
    const WheelNode master = m_nodes.at(m_masterIdx);
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (i == m_masterIdx)
            continue;
        // Ratios can go up to 10, hence the clamp. A master saturation of 0.9 with ratio 0.65
        // gives 0.585.
        m_nodes[i].s = clamp01(master.s * sRatio(i));
        m_nodes[i].v = clamp01(master.v * vRatio(i));
    }
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (i == m_masterIdx)
            continue;
        m_nodes[i].h
            = placementHue(m_rule, master.h, ordinal(i), m_angleA, m_angleB, m_nodes.at(i).h);
    }
}

void HarmonyPalette::applyHarmonyRule()
{
    // Angles and value ratios set by earlier drags are dropped here, so arranging starts from the
    // rule's own defaults.
    m_angleA = m_rule == HarmonyRule::Compound ? 25.0 : 30.0;
    m_angleB = 15.0;
    m_vRatios = QList<double>(m_nodes.size(), 1.0);
    if (m_sRatios.size() != m_nodes.size())
        m_sRatios.resize(m_nodes.size(), 1.0);

    if (hasMaster()) {
        const double masterHue = m_nodes.at(m_masterIdx).h;
        // Groups are built from the hues the nodes are about to get, not from their present ones,
        // because the ratios must be ready before the recompute.
        QList<double> targets;
        for (int i = 0; i < m_nodes.size(); ++i) {
            targets.append(i == m_masterIdx ? masterHue
                                            : placementHue(m_rule, masterHue, ordinal(i), m_angleA,
                                                           m_angleB, m_nodes.at(i).h));
        }
        for (const QList<int> &group : hueGroups(targets, m_masterIdx)) {
            for (int j = 0; j < group.size(); ++j) {
                // A node alone on its hue gets 1.0. Five nodes under Monochromatic form one group
                // and get 1.0, 0.65, 0.35, 0.85 and 0.5, master first and the rest by index.
                const double step = RatioSteps[size_t(j % int(RatioSteps.size()))];
                const int node = group.at(j);
                // Shades varies brightness instead and keeps full saturation ratios.
                if (m_rule == HarmonyRule::Shades) {
                    m_sRatios[node] = 1.0;
                    m_vRatios[node] = step;
                } else {
                    m_sRatios[node] = step;
                }
            }
        }
    }
    recomputeFromMaster();
}

bool HarmonyPalette::changeRule(HarmonyRule rule)
{
    if (rule == m_rule)
        return false;
    // The snapshot must hold the old rule and arrangement, so it precedes both changes.
    recordSnapshot();
    m_rule = rule;
    applyHarmonyRule();
    return true;
}

void HarmonyPalette::arrange()
{
    recordSnapshot();
    applyHarmonyRule();
}

void HarmonyPalette::setRatio(QList<double> &ratios, int i, double value)
{
    // A list that is too short is filled with the neutral ratio 1.0 up to i.
    if (ratios.size() <= i)
        ratios.resize(i + 1, 1.0);
    ratios[i] = value;
}

void HarmonyPalette::setNodeFromWheel(int i, double hue, double sat, double val)
{
    if (!isValidNode(i))
        return;
    m_nodes[i].v = val / 100.0;
    // Here the node takes the wheel position as given. Only a moved master pulls the others along.
    if (m_rule == HarmonyRule::Custom || i == m_masterIdx || !hasMaster()) {
        m_nodes[i].h = hue;
        m_nodes[i].s = sat / 100.0;
        if (i == m_masterIdx)
            recomputeFromMaster();
        return;
    }

    WheelNode &master = m_nodes[m_masterIdx];
    m_nodes[i].s = sat / 100.0;
    // Shades keeps its ratios and solves for the master: a node with value ratio 0.5 dragged to 40
    // per cent makes the master 0.8. The floor of 0.1 avoids dividing by a tiny ratio.
    if (m_rule == HarmonyRule::Shades) {
        master.s = clamp01(sat / std::max(sRatio(i), 0.1) / 100.0);
        master.v = clamp01(val / std::max(vRatio(i), 0.1) / 100.0);
    } else {
        // Other rules keep the master's saturation and value and store the node's share: 45 per
        // cent against a master at 0.9 is a ratio of 0.5. The floor of half a per cent covers a
        // grey or black master.
        setRatio(m_sRatios, i, std::min(10.0, sat / std::max(master.s * 100.0, 0.5)));
        setRatio(m_vRatios, i, std::min(10.0, val / std::max(master.v * 100.0, 0.5)));
    }

    const double m = master.h;
    const double d = std::abs(cdiff(hue, m));
    const int k = ordinal(i);
    // Each case inverts the matching one in placementHue(); change them together. The angle cases
    // use only the distance, since the ordinal decides the side.
    switch (m_rule) {
    case HarmonyRule::Analogous:
        // Undoes the step count: ordinal 2 dragged 50 degrees away gives an angle of 25.
        m_angleA = d / std::ceil((k + 1) / 2.0);
        break;
    case HarmonyRule::Monochromatic:
    case HarmonyRule::Shades:
        master.h = hue;
        break;
    case HarmonyRule::Triadic:
        // Odd ordinals sit at +120, so a node dragged to 340 puts the master at 220.
        master.h = k % 2 == 1 ? norm(hue - 120.0) : norm(hue + 120.0);
        break;
    case HarmonyRule::Complementary:
        master.h = norm(hue - 180.0);
        break;
    case HarmonyRule::SplitComplementary:
        m_angleA = std::abs(cdiff(hue, norm(m + 180.0)));
        break;
    case HarmonyRule::Square:
        switch (k % 3) {
        case 0:
            master.h = norm(hue - 90.0);
            break;
        case 1:
            master.h = norm(hue + 90.0);
            break;
        default:
            master.h = norm(hue - 180.0);
            break;
        }
        break;
    case HarmonyRule::Compound:
        if (k <= 1)
            m_angleA = d;
        else if (k <= 3)
            m_angleB = std::abs(cdiff(hue, norm(m + 180.0)));
        break;
    case HarmonyRule::Custom:
        break;
    }
    // Runs last because it reads the master, ratios and angles set above; it also rewrites the
    // dragged node from them.
    recomputeFromMaster();
}

bool HarmonyPalette::makeMaster(int i)
{
    if (!isValidNode(i) || !hasMaster() || i == m_masterIdx)
        return false;
    // The master index does not move: node i's values are copied into the master's slot, the
    // ratios are taken against them and the other hues placed again.
    m_nodes[m_masterIdx] = m_nodes.at(i);
    const WheelNode master = m_nodes.at(m_masterIdx);
    m_sRatios.resize(m_nodes.size(), 1.0);
    m_vRatios.resize(m_nodes.size(), 1.0);
    for (int j = 0; j < m_nodes.size(); ++j) {
        m_sRatios[j] = std::min(10.0, m_nodes.at(j).s / std::max(master.s, 0.5));
        m_vRatios[j] = std::min(10.0, m_nodes.at(j).v / std::max(master.v, 0.5));
    }
    recomputeFromMaster();
    m_selectedIdx = m_masterIdx;
    return true;
}

bool HarmonyPalette::addNode()
{
    if (m_nodes.size() >= MaxNodes)
        return false;
    // Starts as a copy of the master's colour, on the same hue. Nothing is re-arranged here, so
    // the node stays there until a later recompute or arrange.
    WheelNode node;
    if (hasMaster()) {
        const WheelNode &master = m_nodes.at(m_masterIdx);
        node.h = master.h;
        node.s = master.s;
        node.v = master.v;
    }
    // Ratios belong to node positions; bring them level first so the new entry lines up.
    m_sRatios.resize(m_nodes.size(), 1.0);
    m_vRatios.resize(m_nodes.size(), 1.0);
    m_nodes.append(node);
    m_sRatios.append(1.0);
    m_vRatios.append(1.0);
    // The list has already grown, so its size less one is the new node's index.
    m_displayOrder.append(int(m_nodes.size()) - 1);
    return true;
}

HarmonyPalette::DeleteResult HarmonyPalette::deleteNode(int i)
{
    // Checked before the size limit and the snapshot so a stray index neither warns nor leaves
    // an empty undo step behind.
    if (!isValidNode(i))
        return DeleteResult::Ignored;
    if (m_nodes.size() <= MinNodes)
        return DeleteResult::TooFewNodes;
    const int position = int(m_displayOrder.indexOf(i));
    if (position < 0)
        return DeleteResult::Ignored;
    recordSnapshot();

    // Selection is settled while m_masterIdx still has its old meaning. Deleting the selected node
    // 1 with master 3 selects the master, which becomes index 2 after the removal.
    if (i == m_selectedIdx) {
        m_selectedIdx = i == m_masterIdx ? 0 : m_masterIdx;
        if (m_selectedIdx > i)
            --m_selectedIdx;
    } else if (i < m_selectedIdx) {
        --m_selectedIdx;
    }

    m_nodes.removeAt(i);
    if (i < m_sRatios.size())
        m_sRatios.removeAt(i);
    if (i < m_vRatios.size())
        m_vRatios.removeAt(i);
    m_displayOrder.removeAt(position);
    // Entries are node indices and must close the gap: {0, 2, 1, 3} without node 1 becomes {0, 1,
    // 2}.
    for (int &entry : m_displayOrder) {
        if (entry > i)
            --entry;
    }

    // If the master goes, the first remaining node takes over; the remaining colours are not
    // recomputed.
    if (i == m_masterIdx)
        m_masterIdx = 0;
    else if (i < m_masterIdx)
        --m_masterIdx;
    return DeleteResult::Deleted;
}

bool HarmonyPalette::swapDisplayOrder(int from, int to)
{
    // from and to are node indices, looked up in the order; the nodes themselves do not move.
    const int a = int(m_displayOrder.indexOf(from));
    const int b = int(m_displayOrder.indexOf(to));
    if (a < 0 || b < 0 || a == b)
        return false;
    m_displayOrder.swapItemsAt(a, b);
    return true;
}

void HarmonyPalette::saveCurrentPalette()
{
    // The selection is not stored; loading selects the master instead.
    SavedPalette palette;
    palette.nodes = m_nodes;
    palette.sRatios = m_sRatios;
    palette.vRatios = m_vRatios;
    palette.displayOrder = m_displayOrder;
    palette.masterIdx = m_masterIdx;
    palette.rule = int(m_rule);
    palette.angleA = m_angleA;
    palette.angleB = m_angleB;
    m_library.append(palette);
}

bool HarmonyPalette::loadSavedPalette(int n)
{
    if (!m_library.isValidIndex(n))
        return false;
    recordSnapshot();
    // Nodes come back as stored, without a recompute, so hand-placed Custom colours survive.
    const SavedPalette palette = m_library.palettes().at(n);
    m_nodes = palette.nodes;
    m_sRatios = palette.sRatios;
    m_vRatios = palette.vRatios;
    m_displayOrder = palette.displayOrder;
    m_masterIdx = palette.masterIdx;
    m_rule = HarmonyRule(palette.rule);
    m_angleA = palette.angleA;
    m_angleB = palette.angleB;
    m_selectedIdx = m_masterIdx;
    return true;
}

bool HarmonyPalette::deleteSavedPalette(int n)
{
    if (!m_library.isValidIndex(n))
        return false;
    recordSnapshot();
    return m_library.remove(n);
}

bool HarmonyPalette::renameSavedPalette(int n, const QString &name)
{
    if (!m_library.isValidIndex(n)
        || PaletteLibrary::cleanName(name) == m_library.palettes().at(n).name)
        return false;
    // The rename is tried on a copy first, so a refused name records nothing and the snapshot
    // still sees the old one.
    PaletteLibrary renamed = m_library;
    if (!renamed.rename(n, name))
        return false;
    recordSnapshot();
    m_library = renamed;
    return true;
}

bool HarmonyPalette::moveSavedPalette(int from, int to)
{
    if (!m_library.isValidIndex(from) || !m_library.isValidIndex(to) || from == to)
        return false;
    recordSnapshot();
    return m_library.move(from, to);
}

int HarmonyPalette::addSavedPalettes(const QList<QList<QColor>> &palettes, const QStringList &names)
{
    int appended = 0;
    for (int i = 0; i < palettes.size(); ++i) {
        const QList<QColor> &colors = palettes.at(i);
        // Tested against the library as it grows, so palettes added earlier in this call count
        // too.
        if (colors.isEmpty() || m_library.holds(colors))
            continue;
        m_library.append(PaletteLibrary::fromColors(colors, names.value(i)));
        ++appended;
    }
    return appended;
}

void HarmonyPalette::setMasterColor(const QColor &color)
{
    recordSnapshot();
    const QColor hsv = color.toHsv();
    // Greys have no hue and Qt reports -1 for them; they are placed at 0.
    const int hue = std::max(hsv.hsvHue(), 0);
    if (hasMaster()) {
        WheelNode &master = m_nodes[m_masterIdx];
        master.h = hue;
        master.s = hsv.hsvSaturation() / 255.0;
        master.v = hsv.value() / 255.0;
    }
    recomputeFromMaster();
}

bool HarmonyPalette::hexToHsbPercent(const QString &text, int *hue, int *sat, int *val)
{
    const QColor color = ColorText::parseHex(text);
    if (!color.isValid())
        return false;
    const double r = color.red() / 255.0;
    const double g = color.green() / 255.0;
    const double b = color.blue() / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    double h = 0.0;
    // Hue is counted in sixths of the wheel from the strongest channel; greys skip this and stay
    // at 0. The +6 keeps the red sector positive. "#3366CC" has blue strongest: (0.2 - 0.4) / 0.6
    // + 4 = 3.67 sixths, giving 220, 75 and 80.
    if (delta > 0.0) {
        if (max == r)
            h = std::fmod((g - b) / delta + 6.0, 6.0);
        else if (max == g)
            h = (b - r) / delta + 2.0;
        else
            h = (r - g) / delta + 4.0;
        h /= 6.0;
    }
    const double s = max > 0.0 ? delta / max : 0.0;
    *hue = int(std::round(h * 360.0));
    *sat = int(std::round(s * 100.0));
    *val = int(std::round(max * 100.0));
    // The outputs are written only on success. Rounding can bring the hue up to 360.
    return true;
}
