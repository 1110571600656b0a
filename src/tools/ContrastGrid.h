#pragma once

#include "core/ColorScience.h"

#include <QColor>
#include <QList>
#include <QString>

// Every ordered pair of a palette's colours with its WCAG contrast: text colour first,
// background second, both in palette order.
struct ContrastCell
{
    int row = 0; // the text colour's place in the palette
    int column = 0; // the background's
    QColor foreground;
    QColor background;
    double ratio = 1.0;
    ColorScience::ContrastVerdicts verdicts;
};

// What a cell is marked with: AA for normal text, AA for large text only, or neither.
enum class ContrastMark { AA, AALarge, Fail };

namespace ContrastGrid {

// Row by row: cell (row, column) at row * colors.size() + column.
QList<ContrastCell> cells(const QList<QColor> &colors);
ContrastMark mark(const ColorScience::ContrastVerdicts &verdicts);
// "#FFFFFF on #3B82F6: 3.67:1", the ratio cut as everywhere else.
QString copyText(const ContrastCell &cell);

} // namespace ContrastGrid
