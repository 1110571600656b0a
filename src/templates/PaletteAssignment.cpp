/*
 * Spreads a palette over the layers of a design and enumerates the distinct ways of doing so.
 * readDesign sorts the palette once, alternatives runs a fresh Builder for each combination of
 * background, text choice and accent rotation, and repeated results are dropped. A build colours
 * backgrounds first, then accents, then the remaining surfaces, and texts last, because a text
 * colour is judged against what already lies under it. The public functions rerun this enumeration
 * on each call, so a count and an index agree as long as the input is the same.
 */
#include "templates/PaletteAssignment.h"

#include "core/ColorScience.h"
#include "templates/LayerContrast.h"
#include "templates/LayerRow.h"
#include "templates/TemplateEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// The WCAG AA minimum for text of normal size.
constexpr double kAA = 4.5;
// Backgrounds further from the extreme than this many steps stop looking like the design.
constexpr int kBackgroundChoices = 3;
// Caps the number of builds kept; assignPalette wraps its index on the capped count.
constexpr int kMaxAlternatives = 24;

// Every design orders its roles the same way: base, backgrounds, container, border, texts,
// accent, buttons, button text, secondary button, decorations, shadow.
LayerKind positionKind(int role)
{
    // Judges by place alone; layerKind refines the answer with the text pairs. Roles 5, 11 and 14
    // fall through to Other.
    switch (role) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return LayerKind::Background;
    case 6:
    case 7:
    case 10:
        return LayerKind::Text;
    case 8:
    case 9:
    case 12:
    case 13:
        return LayerKind::Accent;
    default:
        return LayerKind::Other;
    }
}

double lightness(const QColor &color)
{
    return ColorScience::toOkLab(color).L;
}

double chroma(const QColor &color)
{
    return ColorScience::toOkLch(color).C;
}

// rgb() ignores alpha, so colours that differ only in transparency count as the same.
bool sameRgb(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

bool containsRgb(const QList<QColor> &colors, const QColor &color)
{
    return std::any_of(colors.cbegin(), colors.cend(),
                       [&](const QColor &c) { return sameRgb(c, color); });
}

// The design, read once for every alternative.
struct Design
{
    const PaletteAssignmentInput *input = nullptr;
    QList<int> layers; // controlling roles in role order
    QMap<int, LayerKind> kinds;
    QList<QColor> palette; // opaque, without repeats, in the caller's order
    QList<QColor> fromBackground; // by lightness, starting at the background's end
    QList<QColor> bySaturation; // most saturated first
    QList<int> backgroundRanks; // indices into fromBackground a background may take
};

// The result keeps a pointer to input, which must outlive it.
Design readDesign(const PaletteAssignmentInput &input)
{
    Design design;
    design.input = &input;
    for (const LayerRow &row : layerRows(input.layerCount, input.usedRoles, {})) {
        design.layers.append(row.role);
        design.kinds.insert(row.role, layerKind(input.layerCount, row.role, input.textBackgrounds));
    }
    for (const QColor &color : input.palette) {
        if (!color.isValid())
            continue;
        // Converts to RGB and then drops the alpha, so the palette holds opaque colours;
        // transparency comes from the design's layers in setLayer.
        const QColor opaque = color.toRgb();
        if (!containsRgb(design.palette, opaque))
            design.palette.append(QColor(opaque.rgb()));
    }
    design.fromBackground = design.palette;
    // A stable sort leaves colours of equal lightness in the caller's order, which keeps the
    // numbering of alternatives repeatable.
    std::stable_sort(design.fromBackground.begin(), design.fromBackground.end(),
                     [dark = input.darkBase](const QColor &a, const QColor &b) {
                         return dark ? lightness(a) < lightness(b) : lightness(a) > lightness(b);
                     });
    design.bySaturation = design.palette;
    std::stable_sort(design.bySaturation.begin(), design.bySaturation.end(),
                     [](const QColor &a, const QColor &b) { return chroma(a) > chroma(b); });
    // Rank 0 is taken whatever its side, so a palette with any colour has a background. For a
    // light design, white, cream and navy give ranks 0 and 1, as navy would turn the design dark.
    for (int rank = 0; rank < design.fromBackground.size() && rank < kBackgroundChoices; ++rank) {
        if (rank == 0 || isDarkBase(design.fromBackground.at(rank)) == input.darkBase)
            design.backgroundRanks.append(rank);
    }
    return design;
}

// One assignment being built: the role colours so far.
class Builder
{
public:
    explicit Builder(const Design &design)
        : m_design(design)
        , m_input(*design.input)
    {
        // Padded to the full role count because setLayer and worstRatio index this list by role
        // without checking.
        m_colors = m_input.roleColors;
        while (m_colors.size() < TemplateEngine::RoleCount)
            m_colors.append(QColor(128, 128, 128));
    }

    // Meant for one call per Builder, since m_colors carries over what the build wrote.
    // backgroundRank must be a valid index into fromBackground, as those in backgroundRanks are.
    PaletteAssignment build(int backgroundRank, int textChoice, int accentRotation)
    {
        const QColor background = m_design.fromBackground.at(backgroundRank);
        QList<QColor> used;
        for (const int layer : layersOf(LayerKind::Background)) {
            QColor color = background;
            // Layers that exchange text with the base need to stand out from it; other background
            // layers share its colour.
            if (layer != 0 && pairedWithBase(layer))
                color = mostContrasting(background);
            setLayer(layer, color, true);
            used.append(color);
        }

        QList<QColor> accents;
        // Accents avoid the background colours, or they would vanish into them. If the backgrounds
        // used up the palette, the whole list serves again.
        for (const QColor &color : m_design.bySaturation)
            if (!containsRgb(used, color))
                accents.append(color);
        if (accents.isEmpty())
            accents = m_design.bySaturation;
        const QList<int> accentLayers = layersOf(LayerKind::Accent);
        for (int i = 0; i < accentLayers.size(); ++i) {
            // Rotation shifts the starting colour and wraps: with three accents and a rotation of
            // 2, the first layer takes accent 2 and the second accent 0.
            const QColor color = accents.at((i + accentRotation) % accents.size());
            setLayer(accentLayers.at(i), color, true);
            used.append(color);
        }

        // The rest are surfaces near the background (borders, secondary buttons, shadows):
        // unused colours on the background's side first, nearest in lightness first.
        const double backgroundL = lightness(background);
        // Candidates must differ from the background and lie on the design's side, dark or light,
        // so a surface does not break the look.
        const auto sameSide = [&](bool unusedOnly) {
            QList<QColor> colors;
            for (const QColor &color : m_design.palette)
                if (!sameRgb(color, background) && isDarkBase(color) == m_input.darkBase
                    && !(unusedOnly && containsRgb(used, color)))
                    colors.append(color);
            std::stable_sort(colors.begin(), colors.end(),
                             [backgroundL](const QColor &a, const QColor &b) {
                                 return std::abs(lightness(a) - backgroundL)
                                     < std::abs(lightness(b) - backgroundL);
                             });
            return colors;
        };
        // Falls back in steps: unused colours, then used ones, then the background itself. The
        // list therefore has an entry for the modulo below.
        QList<QColor> rest = sameSide(true);
        if (rest.isEmpty())
            rest = sameSide(false);
        if (rest.isEmpty())
            rest = {background};
        const QList<int> otherLayers = layersOf(LayerKind::Other);
        for (int i = 0; i < otherLayers.size(); ++i)
            setLayer(otherLayers.at(i), rest.at(i % rest.size()), true);

        PaletteAssignment result;
        // Each chosen text colour is written to m_colors before the next layer is measured, so a
        // text lying on another text sees its final colour.
        for (const int layer : textOrder()) {
            if (!assignText(layer, textChoice))
                result.fallbackLayers.append(layer);
        }
        // Layers were coloured in dependency order, while callers are promised ascending order.
        std::sort(result.fallbackLayers.begin(), result.fallbackLayers.end());
        result.roleColors = m_colors;
        return result;
    }

private:
    QList<int> layersOf(LayerKind kind) const
    {
        QList<int> layers;
        for (const int layer : m_design.layers)
            if (m_design.kinds.value(layer) == kind)
                layers.append(layer);
        return layers;
    }

    int layerOf(int role) const
    {
        return TemplateEngine::controllingRole(m_input.layerCount, role);
    }

    void setLayer(int layer, const QColor &color, bool keepAlpha)
    {
        // The alpha comes from the design's own colour for the controlling role, opaque if it has
        // none. Text is passed keepAlpha false and becomes opaque. Every role the layer controls
        // gets the value, so m_colors stays folded.
        QColor value = color;
        value.setAlpha(keepAlpha ? m_input.roleColors.value(layer, Qt::black).alpha() : 255);
        for (int role = 0; role < TemplateEngine::RoleCount; ++role)
            if (layerOf(role) == layer)
                m_colors[role] = value;
    }

    // Whether text of the base sits on the layer or text of the layer on the base.
    bool pairedWithBase(int layer) const
    {
        // Both ends of a pair are folded first, so a pair counts even when it names a role that
        // merely follows the layer or the base.
        for (auto it = m_input.textBackgrounds.cbegin(); it != m_input.textBackgrounds.cend();
             ++it) {
            for (const int background : it.value()) {
                const int text = layerOf(it.key());
                const int under = layerOf(background);
                if ((text == layer && under == 0) || (text == 0 && under == layer))
                    return true;
            }
        }
        return false;
    }

    QColor mostContrasting(const QColor &against) const
    {
        // Needs a palette with at least one colour, which alternatives checks before building. On
        // equal ratios the earlier colour stays.
        QColor best = m_design.palette.first();
        double bestRatio = -1.0;
        for (const QColor &color : m_design.palette) {
            const double ratio = ColorScience::contrastRatio(color, against);
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = color;
            }
        }
        return best;
    }

    // The lowest ratio of the layer's text on its backgrounds when it takes color; a text
    // layer the design does not pair is read on the base.
    double worstRatio(int layer, const QColor &color) const
    {
        // Tries the colour on a copy, leaving the build untouched. Setting the controlling role is
        // enough, because layerContrasts looks colours up through it.
        QList<QColor> colors = m_colors;
        colors[layer] = color;
        for (const LayerContrast &contrast :
             layerContrasts(m_input.layerCount, colors, m_input.textBackgrounds))
            if (contrast.role == layer)
                return contrast.worst;
        return ColorScience::contrastRatio(color, composite(colors.at(0), Qt::white));
    }

    // Texts drawn on other texts wait for those; a cycle is broken in role order.
    QList<int> textOrder() const
    {
        // If layer 6 is drawn on layer 7, 6 is not ready while 7 is pending, so the order becomes
        // 7, 6.
        QList<int> pending = layersOf(LayerKind::Text);
        QList<int> order;
        while (!pending.isEmpty()) {
            // The first pending layer is the default, so each pass removes one layer and the loop
            // ends even when texts wait on each other in a circle.
            int next = pending.first();
            for (const int layer : std::as_const(pending)) {
                bool ready = true;
                for (auto it = m_input.textBackgrounds.cbegin();
                     it != m_input.textBackgrounds.cend() && ready; ++it) {
                    if (layerOf(it.key()) != layer)
                        continue;
                    for (const int background : it.value()) {
                        const int under = layerOf(background);
                        // A layer does not wait for itself; with five layers, roles 6 and 7 are
                        // both layer 6.
                        if (under != layer && pending.contains(under))
                            ready = false;
                    }
                }
                if (ready) {
                    next = layer;
                    break;
                }
            }
            order.append(next);
            pending.removeOne(next);
        }
        return order;
    }

    // False when no palette colour reaches AA and the layer took black or white. textChoice 1
    // takes the runner-up among the colours that reach AA, where there is one.
    bool assignText(int layer, int textChoice)
    {
        struct Candidate
        {
            QColor color;
            double ratio;
        };
        QList<Candidate> passing;
        for (const QColor &color : m_design.palette) {
            const double ratio = worstRatio(layer, color);
            if (ratio >= kAA)
                passing.append({color, ratio});
        }
        if (!passing.isEmpty()) {
            // An accent drawn as text keeps the most saturated colour that reads.
            const bool accent = positionKind(layer) == LayerKind::Accent;
            // Accents sort by saturation and other texts by contrast, both strongest first, so
            // textChoice 0 is the best match.
            std::stable_sort(
                passing.begin(), passing.end(), [accent](const Candidate &a, const Candidate &b) {
                    return accent ? chroma(a.color) > chroma(b.color) : a.ratio > b.ratio;
                });
            // With a single passing colour, textChoice 1 yields the same colour as 0, and
            // alternatives discards the repeat.
            setLayer(layer, passing.at(std::min<int>(textChoice, passing.size() - 1)).color, false);
            return true;
        }
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        // Black wins a tie. The ratio may still be below AA, which is why the layer is reported as
        // a fallback.
        setLayer(layer, worstRatio(layer, black) >= worstRatio(layer, white) ? black : white,
                 false);
        return false;
    }

    // Both references belong to the caller and must outlive the Builder.
    const Design &m_design;
    const PaletteAssignmentInput &m_input;
    QList<QColor> m_colors;
};

// The order of the loops is the order of the indices: accents rotate fastest, then the text
// choice, then the background. Index 0 is thus the first background with the best texts and
// unrotated accents.
QList<PaletteAssignment> alternatives(const PaletteAssignmentInput &input)
{
    const Design design = readDesign(input);
    if (design.palette.isEmpty())
        return {};
    // One rotation per palette colour covers every accent list, which is never longer than the
    // palette; shorter lists repeat themselves and the duplicates are dropped.
    const int rotations = std::max<int>(1, int(design.bySaturation.size()));
    QList<PaletteAssignment> found;
    for (const int rank : design.backgroundRanks) {
        for (int textChoice = 0; textChoice < 2; ++textChoice) {
            for (int rotation = 0; rotation < rotations && found.size() < kMaxAlternatives;
                 ++rotation) {
                PaletteAssignment assignment = Builder(design).build(rank, textChoice, rotation);
                const bool seen
                    = std::any_of(found.cbegin(), found.cend(), [&](const PaletteAssignment &a) {
                          // Compares the colours alone, as these are what the user sees change.
                          return a.roleColors == assignment.roleColors;
                      });
                if (!seen)
                    found.append(assignment);
            }
        }
    }
    return found;
}

} // namespace

LayerKind layerKind(int layerCount, int layer, const QMap<int, QList<int>> &textBackgrounds)
{
    const LayerKind position = positionKind(layer);
    // Tested before the text pairs, so a background that is also drawn as text stays a background
    // and is coloured before the texts that need it.
    if (layer == TemplateEngine::controllingRole(layerCount, 0)
        || position == LayerKind::Background)
        return LayerKind::Background;
    // A border or accent layer becomes text as soon as one role it controls has a pair. A layer
    // without pairs keeps the kind of its position.
    for (auto it = textBackgrounds.cbegin(); it != textBackgrounds.cend(); ++it)
        if (TemplateEngine::controllingRole(layerCount, it.key()) == layer)
            return LayerKind::Text;
    return position;
}

bool isDarkBase(const QColor &base)
{
    // Black, with 21 against white and 1 against itself, is dark; an equal result counts as light.
    return ColorScience::contrastRatio(base, Qt::white)
        > ColorScience::contrastRatio(base, Qt::black);
}

int paletteAssignmentCount(const PaletteAssignmentInput &input)
{
    return int(alternatives(input).size());
}

PaletteAssignment assignPalette(const PaletteAssignmentInput &input, int index)
{
    const QList<PaletteAssignment> found = alternatives(input);
    if (found.isEmpty())
        return {};
    const int count = int(found.size());
    // The second modulo brings negative indices into range: with 5 alternatives, -1 gives -1, then
    // 4, the last one.
    return found.at(((index % count) + count) % count);
}
