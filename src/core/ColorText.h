#pragma once

#include <QColor>
#include <QString>

struct ColorInfo;

// The texts a colour is copied and read out as, the same wherever they are shown.
namespace ColorText {

// "#RRGGBB", upper case; alpha is not part of it.
QString hex(const QColor &color);
// "rgb(r, g, b)" with whole 0-255 components, as CSS reads it.
QString rgb(int red, int green, int blue);
QString rgb(const QColor &color);

// "RGB(r,g,b)" without blanks, as the read-outs show it beside the HEX value.
QString rgbLabel(const QColor &color);
// A share of 0..1 as a percentage with one decimal: "12.3%".
QString share(double ratio);
// "#RRGGBB | RGB(r,g,b) | 12.3%", the read-out of a palette colour under the pointer.
QString readout(const ColorInfo &color);

// The colour a HEX entry names: six hexadecimal digits, with or without "#", surrounding blanks
// ignored. An invalid colour for anything else (short forms and colour names included).
QColor parseHex(const QString &text);

} // namespace ColorText
