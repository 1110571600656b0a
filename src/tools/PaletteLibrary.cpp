/*
 * Keeps the ordered list of saved palettes and the rules for changing it. Names pass through
 * cleanName on every way in; setPalettes and append replace a blank one with a numbered default,
 * while rename refuses it. fromColors builds a palette from plain colours, and holds and
 * shownColors go the other way, reading the nodes through displayOrder. Indexes are plain list
 * positions, so an append that drops palettes, a move or a remove shifts them.
 */
#include "tools/PaletteLibrary.h"

#include "core/ColorText.h"
#include "core/PaletteFormats.h"
#include "core/PaletteSearch.h"
#include "tools/HarmonyPalette.h"

#include <QRegularExpression>

#include <algorithm>

void PaletteLibrary::setPalettes(const QList<SavedPalette> &palettes)
{
    m_palettes = palettes;
    // The whole list is in place before naming starts, because nextDefaultName scans m_palettes:
    // default names further down count, and each name given here raises the next number.
    for (SavedPalette &palette : m_palettes) {
        palette.name = cleanName(palette.name);
        if (palette.name.isEmpty())
            palette.name = nextDefaultName();
    }
}

int PaletteLibrary::append(SavedPalette palette)
{
    int dropped = 0;
    // A loop, since setPalettes does not apply the cap: with 22 palettes held, three go, and the
    // new one makes 20.
    while (m_palettes.size() >= MaxPalettes) {
        m_palettes.removeFirst();
        ++dropped;
    }
    // Named after the drop, so the numbers of dropped palettes no longer count towards the next
    // default name.
    palette.name = cleanName(palette.name);
    if (palette.name.isEmpty())
        palette.name = nextDefaultName();
    m_palettes.append(palette);
    return dropped;
}

bool PaletteLibrary::rename(int n, const QString &name)
{
    const QString clean = cleanName(name);
    if (!isValidIndex(n) || clean.isEmpty())
        return false;
    m_palettes[n].name = clean;
    return true;
}

bool PaletteLibrary::move(int from, int to)
{
    if (!isValidIndex(from) || !isValidIndex(to) || from == to)
        return false;
    m_palettes.move(from, to);
    return true;
}

bool PaletteLibrary::remove(int n)
{
    if (!isValidIndex(n))
        return false;
    m_palettes.removeAt(n);
    return true;
}

bool PaletteLibrary::holds(const QList<QColor> &colors) const
{
    // Comparing hex text compares the colours as 8-bit values, so tiny differences in the stored
    // HSV fractions do not matter.
    QStringList names;
    for (const QColor &color : colors)
        names.append(ColorText::hex(color));
    for (const SavedPalette &palette : m_palettes) {
        if (palette.nodes.size() != names.size())
            continue;
        bool same = true;
        for (int j = 0; j < names.size() && same; ++j) {
            // Where displayOrder is too short, the rest follow node order; an index outside the
            // nodes rules the palette out.
            const int n = j < palette.displayOrder.size() ? palette.displayOrder.at(j) : j;
            if (n < 0 || n >= palette.nodes.size()) {
                same = false;
                break;
            }
            const WheelNode &node = palette.nodes.at(n);
            // Nodes hold the hue in degrees while fromHsvF takes 0 to 1, and the clamps keep stray
            // values inside the range it accepts.
            const QColor color = QColor::fromHsvF(float(std::clamp(node.h / 360.0, 0.0, 1.0)),
                                                  float(std::clamp(node.s, 0.0, 1.0)),
                                                  float(std::clamp(node.v, 0.0, 1.0)));
            same = ColorText::hex(color) == names.at(j);
        }
        if (same)
            return true;
    }
    return false;
}

QList<int> PaletteLibrary::matching(const QString &query) const
{
    QList<int> found;
    for (int i = 0; i < m_palettes.size(); ++i) {
        const SavedPalette &palette = m_palettes.at(i);
        if (PaletteSearch::matches(palette.name, shownColors(palette), query))
            found.append(i);
    }
    return found;
}

SavedPalette PaletteLibrary::fromColors(const QList<QColor> &colors, const QString &name)
{
    SavedPalette palette;
    palette.name = name;
    for (int j = 0; j < colors.size(); ++j) {
        const QColor hsv = colors.at(j).toHsv();
        // Qt reports a negative hue for greys, which have none; they are stored with hue 0.
        const double hue = hsv.hsvHueF();
        palette.nodes.append(WheelNode {hue < 0 ? 0.0 : hue * 360.0, hsv.hsvSaturationF(),
                                        hsv.valueF(), j == 0, false});
        palette.displayOrder.append(j);
    }
    palette.sRatios = QList<double>(colors.size(), 1.0);
    palette.vRatios = QList<double>(colors.size(), 1.0);
    palette.masterIdx = 0;
    palette.rule = int(HarmonyRule::Custom);
    palette.angleA = 30.0;
    palette.angleB = 20.0;
    return palette;
}

QList<QColor> PaletteLibrary::shownColors(const SavedPalette &palette)
{
    QList<QColor> colors;
    for (int n : palette.displayOrder) {
        // An index outside the nodes is skipped, so the result can be shorter than displayOrder.
        if (n >= 0 && n < palette.nodes.size())
            colors.append(HarmonyPalette::nodeColor(palette.nodes.at(n)));
    }
    return colors;
}

QString PaletteLibrary::defaultName(int number)
{
    return tr("色组 %1").arg(number);
}

QString PaletteLibrary::nextDefaultName() const
{
    // The pattern follows the language in use; names given in another language do not count.
    const QStringList parts = defaultName(0).split(QStringLiteral("0"));
    // The fixed parts are escaped so that a translation may contain pattern characters. Nine
    // digits at most keep the number, and one more than it, within an int. With numbers 3 and 7 in
    // use the next is 8; gaps are not filled.
    const QRegularExpression numbered(QStringLiteral("^%1(\\d{1,9})%2$")
                                          .arg(QRegularExpression::escape(parts.value(0)),
                                               QRegularExpression::escape(parts.value(1))));
    int highest = 0;
    for (const SavedPalette &palette : m_palettes) {
        const QRegularExpressionMatch match = numbered.match(palette.name);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return defaultName(highest + 1);
}

QString PaletteLibrary::cleanName(const QString &name)
{
    QString line = name;
    // Breaks turn into spaces before the trim, so a name made only of line breaks is trimmed to
    // nothing.
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
    return PaletteFormats::shortName(line.trimmed());
}
