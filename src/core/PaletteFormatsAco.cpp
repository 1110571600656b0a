/*
 * Converts palettes to and from the ACO byte layout. Encoding flattens the palettes into one list
 * of named colours and writes it twice, first bare and then with names. Decoding moves a single
 * SwatchBytes cursor through the header and the colours, so its reads must stay in file order.
 * When both sections are present the colours come from the second, and they return as one palette
 * without the stored names. A failure returns a message and no palettes.
 */
#include "core/PaletteFormats.h"

#include "core/SwatchBytes.h"
#include "core/SwatchColor.h"

// Photoshop swatches: a version 1 section of bare colours, then a version 2 section of the same
// colours with UTF-16 names. Each colour is a colour space and four big-endian words.

namespace {

// The first word of each colour, which decides how the four words after it are scaled; readColors
// refuses a value not listed here.
enum AcoSpace : quint16 { Rgb = 0, Hsb = 1, Cmyk = 2, Lab = 7, Gray = 8 };

constexpr qsizetype ColorBytes = 10;
// A version 2 colour: the colour, the name's length and at least its terminating zero.
constexpr qsizetype NamedColorBytes = ColorBytes + 4 + 2;

struct NamedColor
{
    QColor color;
    QString name;
};

// Keeps the order of palettes and entries. With several palettes the palette's name goes in front,
// so an entry labelled Red in the palette Warm becomes "Warm Red".
QList<NamedColor> namedColors(const QList<Palette> &palettes)
{
    QList<NamedColor> out;
    for (const Palette &palette : palettes) {
        for (const PaletteEntry &entry : palette.entries) {
            QString name = PaletteFormats::entryLabel(entry);
            if (palettes.size() > 1)
                name.prepend(palette.name.simplified() + QLatin1Char(' '));
            out.append({entry.color, name});
        }
    }
    return out;
}

void putColor(QByteArray &out, const QColor &color)
{
    // 257 maps 0..255 onto the whole 16-bit range exactly.
    SwatchBytes::put16(out, Rgb);
    // 128 becomes 32896, and 32896 / 65535 in the reader is 128 / 255 again.
    SwatchBytes::put16(out, quint16(color.red() * 257));
    SwatchBytes::put16(out, quint16(color.green() * 257));
    SwatchBytes::put16(out, quint16(color.blue() * 257));
    SwatchBytes::put16(out, 0);
}

} // namespace

QByteArray PaletteFormats::encodeAco(const QList<Palette> &palettes)
{
    const QList<NamedColor> colors = namedColors(palettes);
    QByteArray out;
    SwatchBytes::put16(out, 1);
    SwatchBytes::put16(out, quint16(colors.size()));
    for (const NamedColor &c : colors)
        putColor(out, c.color);
    SwatchBytes::put16(out, 2);
    SwatchBytes::put16(out, quint16(colors.size()));
    for (const NamedColor &c : colors) {
        putColor(out, c.color);
        // The length counts UTF-16 units and includes the closing zero: Red is stored as 4, then
        // three units and a zero.
        SwatchBytes::put32(out, quint32(c.name.size() + 1));
        for (QChar ch : c.name)
            SwatchBytes::put16(out, ch.unicode());
        SwatchBytes::put16(out, 0);
    }
    return out;
}

PaletteFormats::ReadResult PaletteFormats::decodeAco(const QByteArray &data)
{
    const auto fail = [](const QString &message) {
        return ReadResult {{}, message};
    };
    const QString truncated = tr("ACO 文件不完整或已损坏");
    SwatchBytes in(data);
    QString error;
    // Reads count colours from the shared cursor and appends them to colors. On false, error holds
    // the message, and colours read before the failure stay in the list, so the caller must not
    // use it.
    const auto readColors = [&](quint16 count, bool named, QList<QColor> *colors) {
        for (quint16 i = 0; i < count; ++i) {
            quint16 space = 0, w = 0, x = 0, y = 0, z = 0;
            if (!in.u16(&space) || !in.u16(&w) || !in.u16(&x) || !in.u16(&y) || !in.u16(&z)) {
                error = truncated;
                return false;
            }
            // Lab's a and b are signed hundredths: the word 0xFF38 is -200, hence -2.0. The other
            // spaces use x and y directly.
            const double a = qint16(x) / 100.0, b = qint16(y) / 100.0;
            switch (space) {
            case Rgb:
                colors->append(SwatchColor::fromRgb(w / 65535.0, x / 65535.0, y / 65535.0));
                break;
            case Hsb:
                colors->append(SwatchColor::fromHsb(w / 65535.0, x / 65535.0, y / 65535.0));
                break;
            case Cmyk: // 0 is full ink
                colors->append(SwatchColor::fromCmyk(1 - w / 65535.0, 1 - x / 65535.0,
                                                     1 - y / 65535.0, 1 - z / 65535.0));
                break;
            case Lab:
                if (w > 10000 || a < -128 || a > 127 || b < -128 || b > 127) {
                    error = tr("ACO 文件中的颜色值无效");
                    return false;
                }
                colors->append(SwatchColor::fromLab(w / 10000.0, a, b));
                break;
            case Gray: // the black ink's share, in hundredths of a per cent
                if (w > 10000) {
                    error = tr("ACO 文件中的颜色值无效");
                    return false;
                }
                colors->append(SwatchColor::fromGray(1 - w / 10000.0));
                break;
            default:
                error = tr("不支持的 ACO 色彩空间 %1").arg(space);
                return false;
            }
            if (!named)
                continue;
            quint32 units = 0;
            // The name is not kept, but its bytes must be passed over, two for each unit, or the
            // next colour would be read from the middle of it.
            if (!in.u32(&units) || !in.skip(qsizetype(qMin<quint32>(units, 0x7fffffff)) * 2)) {
                error = truncated;
                return false;
            }
        }
        return true;
    };

    quint16 version = 0, count = 0;
    if (!in.u16(&version) || !in.u16(&count))
        return fail(truncated);
    if (version != 1 && version != 2)
        return fail(tr("不支持的 ACO 版本 %1").arg(version));
    if (count > MaxColors)
        return fail(tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors));

    QList<QColor> colors;
    if (version == 1) {
        if (count * ColorBytes > in.remaining())
            return fail(truncated);
        if (!readColors(count, false, &colors))
            return fail(error);
        if (in.remaining() > 0) {
            // The named copy of the same colours follows.
            quint16 count2 = 0;
            // Setting version to 2 here leads into the next block, which reads the second section.
            // count stays valid for it because the two counts must match.
            if (!in.u16(&version) || !in.u16(&count2))
                return fail(truncated);
            if (version != 2)
                return fail(tr("ACO 文件的颜色之后有多余的数据"));
            if (count2 != count)
                return fail(
                    tr("ACO 文件两部分的颜色数量不一致（%1 与 %2）").arg(count).arg(count2));
        }
    }
    if (version == 2) {
        // Only a lower bound, since names vary in length: 3 colours need at least 48 bytes.
        if (count * NamedColorBytes > in.remaining())
            return fail(truncated);
        // Drops the first section's colours, which would otherwise appear twice.
        colors.clear();
        if (!readColors(count, true, &colors))
            return fail(error);
    }
    if (in.remaining() != 0)
        return fail(tr("ACO 文件的颜色之后有多余的数据"));
    if (colors.isEmpty())
        return fail(tr("文件中没有颜色"));
    Palette palette;
    for (const QColor &color : colors)
        palette.entries.append(PaletteEntry::fromColor(color));
    return {{palette}, {}};
}
