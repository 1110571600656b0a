/*
 * Reads and writes two formats that hold colours without names. Both encoders flatten the palettes
 * with allColors, and both decoders gather a list of QColor that onePalette wraps into a single
 * palette. The table is checked by its exact size before its bytes are indexed, while the hex list
 * is checked line by line. A decoder that finds no colours reports an error rather than an empty
 * palette.
 */
#include "core/PaletteFormats.h"

#include "core/SwatchBytes.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

// The two plain colour lists: Adobe's colour table (.act), 256 RGB triples optionally followed
// by the number of colours used and the index of a transparent one, and a hex list, one
// "rrggbb" per line as palette sites give them out.

namespace {

constexpr int TableColors = 256;
constexpr qsizetype TableBytes = TableColors * 3;
constexpr quint16 NoTransparentColor = 0xFFFF;

QList<QColor> allColors(const QList<Palette> &palettes)
{
    QList<QColor> out;
    for (const Palette &palette : palettes)
        out += palette.colors();
    return out;
}

PaletteFormats::ReadResult onePalette(const QList<QColor> &colors)
{
    Palette palette;
    for (const QColor &color : colors)
        palette.entries.append(PaletteEntry::fromColor(color));
    return {{palette}, {}};
}

} // namespace

QByteArray PaletteFormats::encodeAct(const QList<Palette> &palettes)
{
    const QList<QColor> colors = allColors(palettes);
    // The full table is filled with zeros first, so unused places are black and the size is fixed
    // whatever the number of colours.
    QByteArray out(TableBytes, '\0');
    // Colours past the 256th are left out, and the count written below is capped to match.
    for (int i = 0; i < std::min<int>(colors.size(), TableColors); ++i) {
        out[3 * i] = char(colors.at(i).red());
        out[3 * i + 1] = char(colors.at(i).green());
        out[3 * i + 2] = char(colors.at(i).blue());
    }
    SwatchBytes::put16(out, quint16(std::min<int>(colors.size(), TableColors)));
    SwatchBytes::put16(out, NoTransparentColor);
    return out;
}

PaletteFormats::ReadResult PaletteFormats::decodeAct(const QByteArray &data)
{
    if (data.size() != TableBytes && data.size() != TableBytes + 4)
        return {{}, tr("Adobe 颜色表应为 768 或 772 字节，这个文件有 %1 字节").arg(data.size())};
    // Without the trailer every entry of the table is a colour.
    quint16 count = TableColors, transparent = NoTransparentColor;
    if (data.size() > TableBytes) {
        SwatchBytes trailer(data);
        trailer.skip(TableBytes);
        trailer.u16(&count);
        trailer.u16(&transparent);
        // Bounds the loop below: with count at most 256 the highest index read is 3 * 255 + 2 =
        // 767, the table's last byte.
        if (count > TableColors)
            return {{}, tr("Adobe 颜色表声明了 %1 个颜色（最多 256 个）").arg(count)};
    }
    QList<QColor> colors;
    for (int i = 0; i < count; ++i) {
        // With count 3 and transparent 1, colours 0 and 2 are kept. 0xFFFF can't match, as i stays
        // below 256.
        if (i == transparent) // its colour only stands for "no colour"
            continue;
        // char may be signed, so without the cast a stored 200 could arrive as -56, outside
        // QColor's range.
        colors.append(
            QColor(quint8(data.at(3 * i)), quint8(data.at(3 * i + 1)), quint8(data.at(3 * i + 2))));
    }
    if (colors.isEmpty())
        return {{}, tr("文件中没有颜色")};
    return onePalette(colors);
}

QByteArray PaletteFormats::encodeHex(const QList<Palette> &palettes)
{
    QByteArray out;
    for (const QColor &color : allColors(palettes))
        out += color.name(QColor::HexRgb).mid(1).toLatin1() + '\n';
    return out;
}

// decode() also uses this as its last test of unknown data, so one line that is neither blank nor
// a colour must fail the whole text.
PaletteFormats::ReadResult PaletteFormats::decodeHex(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(data);
    if (decoder.hasError())
        return {{}, tr("文件不是有效的 UTF-8 文本")};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression hexLine(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    QList<QColor> colors;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a CRLF line end, which hexLine would not
        // match.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = hexLine.match(line);
        if (!match.hasMatch())
            return {{}, tr("第 %1 行不是颜色：%2").arg(i + 1).arg(line.left(40))};
        if (colors.size() >= MaxColors)
            return {{}, tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors)};
        colors.append(QColor(QLatin1Char('#') + match.captured(1)));
    }
    if (colors.isEmpty())
        return {{}, tr("文件中没有颜色")};
    return onePalette(colors);
}
