/*
 * Turns wheel nodes into palettes for export, and palettes read from a file into colour lists that
 * fit the wheel and the saved list. Both export functions end in the same node conversion. An
 * import runs in two steps: the read result is filtered and cut with a note for each loss, then
 * those notes and the number added become the message.
 */
#include "tools/PaletteTransfer.h"

#include <QLocale>

#include <cmath>

namespace {

// A palette's name in a message: a long one would widen the box beyond the screen.
QString shown(const QString &name)
{
    constexpr int Room = 40;
    if (name.size() <= Room)
        return name;
    // Cutting between the halves of a surrogate pair would leave a broken character, so the cut
    // moves one unit back. A name of 41 units keeps 39 plus the ellipsis, or 38 when the unit at
    // index 38 is a high surrogate.
    const bool splitsPair = name.at(Room - 2).isHighSurrogate();
    return name.left(splitsPair ? Room - 2 : Room - 1) + QChar(0x2026);
}

} // namespace

Palette PaletteTransfer::fromNodes(const QString &name, const QString &harmony,
                                   const QList<WheelNode> &nodes, const QList<int> &order)
{
    Palette palette;
    palette.name = name;
    palette.harmony = harmony;
    for (int n : order) {
        // A stale index is skipped, so the result can have fewer entries than the order.
        if (n < 0 || n >= nodes.size())
            continue;
        const WheelNode &node = nodes.at(n);
        PaletteEntry entry;
        entry.color = HarmonyPalette::nodeColor(node);
        // Truncated, since rounding 359.7 would give 360, outside the 0-359 range.
        entry.hue = int(std::trunc(node.h));
        entry.saturation = int(std::round(node.s * 100.0));
        entry.brightness = int(std::round(node.v * 100.0));
        palette.entries.append(entry);
    }
    return palette;
}

Palette PaletteTransfer::fromSaved(const QString &name, const SavedPalette &saved)
{
    return fromNodes(name, QString(), saved.nodes, saved.displayOrder);
}

PaletteTransfer::Import PaletteTransfer::prepareImport(const PaletteFormats::ReadResult &read)
{
    Import result;
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    for (const Palette &palette : read.palettes) {
        // Counts accepted palettes, so a skipped one takes no place in the list.
        if (result.palettes.size() == HarmonyPalette::MaxSavedPalettes) {
            result.notes.append(tr("文件有 %1 个色组，只导入前 %2 个")
                                    .arg(read.palettes.size())
                                    .arg(HarmonyPalette::MaxSavedPalettes));
            break;
        }
        QList<QColor> colors = palette.colors();
        if (colors.size() < HarmonyPalette::MinNodes) {
            result.notes.append(tr("“%1”少于 2 个颜色，已跳过").arg(shown(palette.name)));
            continue;
        }
        if (colors.size() > HarmonyPalette::MaxNodes) {
            result.notes.append(tr("“%1”有 %2 个颜色，只保留前 %3 个")
                                    .arg(shown(palette.name))
                                    .arg(colors.size())
                                    .arg(HarmonyPalette::MaxNodes));
            colors.resize(HarmonyPalette::MaxNodes);
        }
        result.palettes.append(colors);
        // Appended together with the colours to keep both lists index for index.
        result.names.append(palette.name);
    }
    if (result.palettes.isEmpty())
        result.error = tr("文件中没有可导入的色组（每个色组至少需要 2 个颜色）");
    return result;
}

PaletteTransfer::Report PaletteTransfer::importReport(int added, const QStringList &notes)
{
    QStringList lines = {added > 0 ? tr("已导入 %1 个色组").arg(QLocale().toString(added))
                                   : tr("没有新的色组：这些色组已经保存过")};
    Report report;
    // Three notes still fit in the text; with four, the text gets one line with their number and
    // all four go to the details.
    if (notes.size() <= MaxNotesShown) {
        lines += notes;
    } else {
        lines += tr("另有 %1 条说明，见详细信息").arg(QLocale().toString(notes.size()));
        report.details = notes.join(QLatin1Char('\n'));
    }
    report.text = lines.join(QLatin1Char('\n'));
    return report;
}
