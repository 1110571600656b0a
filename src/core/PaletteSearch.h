#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What a palette library's filter box finds: palettes by a part of their name, and palettes
// holding a colour close to a typed HEX.
namespace PaletteSearch {

// Colours closer than this in OKLab look alike to most eyes side by side.
constexpr double MaxDeltaE = 0.05;

// The colour a query names as HEX: three or six hex digits, with or without "#", blanks
// around allowed. Invalid for anything else.
QColor queryColor(const QString &query);

// True for a blank query, for a name holding the query (case-insensitive), and, when the
// query names a colour, for a palette with a colour within MaxDeltaE of it. Words such as
// "bad" or "cafe" are hex too, so both tests apply.
bool matches(const QString &name, const QList<QColor> &colors, const QString &query);

} // namespace PaletteSearch
