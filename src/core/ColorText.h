#pragma once

#include <QColor>
#include <QString>

// The texts a colour is copied as, the same wherever it is copied from.
namespace ColorText {

// "#RRGGBB", upper case; alpha is not part of it.
QString hex(const QColor &color);
// "rgb(r, g, b)" with whole 0-255 components, as CSS reads it.
QString rgb(int red, int green, int blue);
QString rgb(const QColor &color);

// The colour a HEX entry names: six hexadecimal digits, with or without "#", surrounding blanks
// ignored. An invalid colour for anything else (short forms and colour names included).
QColor parseHex(const QString &text);

} // namespace ColorText
