/*
 * Pairs each colour with every colour of the list, itself included, and rates the contrast, then
 * turns a rating into a mark or a line to copy. Three colours give nine cells, and an empty list
 * gives none.
 */
#include "tools/ContrastGrid.h"

#include "core/ColorText.h"

namespace ContrastGrid {

QList<ContrastCell> cells(const QList<QColor> &colors)
{
    QList<ContrastCell> result;
    result.reserve(colors.size() * colors.size());
    for (int row = 0; row < colors.size(); ++row) {
        for (int column = 0; column < colors.size(); ++column) {
            const QColor &foreground = colors.at(row);
            const QColor &background = colors.at(column);
            const double ratio = ColorScience::contrastRatio(foreground, background);
            result.append(
                {row, column, foreground, background, ratio, ColorScience::verdicts(ratio)});
        }
    }
    return result;
}

ContrastMark mark(const ColorScience::ContrastVerdicts &verdicts)
{
    // The stricter level is tested first, since a ratio that reaches it also passes for large
    // text: 5:1 is AA, 3.5:1 AALarge, 2:1 Fail.
    if (verdicts.aa)
        return ContrastMark::AA;
    return verdicts.aaLarge ? ContrastMark::AALarge : ContrastMark::Fail;
}

QString copyText(const ContrastCell &cell)
{
    return QStringLiteral("%1 on %2: %3")
        .arg(ColorText::hex(cell.foreground), ColorText::hex(cell.background),
             ColorScience::ratioText(cell.ratio));
}

} // namespace ContrastGrid
