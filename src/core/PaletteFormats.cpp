/*
 * Turns palettes into the bytes of the files that design tools read, and matches formats with file
 * names and dialog filters. encode() first asks encodeError() whether the palettes fit and then
 * hands them to the encoder of the format; an encoder called directly skips that check. The GIMP,
 * CSS and Tailwind texts are built as a QString and become UTF-8 at the end, while ASE is appended
 * field by field in big-endian order. Nothing touches the disk until the caller passes the bytes
 * to writeFile().
 */
#include "core/PaletteFormats.h"

#include "core/AtomicFileWriter.h"
#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/SwatchZip.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Type codes that open the blocks of an ASE file. A palette is written as a group start, its
// colours and a group end.
constexpr quint16 AseGroupStart = 0xC001;
constexpr quint16 AseGroupEnd = 0xC002;
constexpr quint16 AseColor = 0x0001;
// Closes the body of a colour block, after the three components.
constexpr quint16 AseNormalColor = 2;

// ---- ASE writing --------------------------------------------------------------------------------

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    // Converts from the host's byte order, so the file is the same on every platform.
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putF32(QByteArray &out, float value)
{
    quint32 bits = 0;
    // Copies the bit pattern rather than the value, so that the integer writer can order the
    // bytes: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

// Length in UTF-16 units including the terminating zero, then the name and the zero.
void putAseName(QByteArray &out, const QString &name)
{
    // The length field has 16 bits, so names must come through aseName() first. "Red" gives a
    // length of 4 and takes 2 + 6 + 2 = 10 bytes.
    putU16(out, quint16(name.size() + 1));
    for (QChar c : name)
        putU16(out, c.unicode());
    putU16(out, 0);
}

void putBlock(QByteArray &out, quint16 type, const QByteArray &body)
{
    putU16(out, type);
    // Counts the body alone, without the six bytes of type and length before it. A group end has
    // an empty body and is just those six bytes.
    putU32(out, quint32(body.size()));
    out.append(body);
}

// ASE names are at most 0xFFFE units long with their terminating zero, and UTF-16 that readers
// accept: a lone surrogate becomes U+FFFD, and a cut never splits a surrogate pair.
QString aseName(const QString &name)
{
    constexpr qsizetype MaxUnits = 0xFFFE - 1;
    // Takes one unit more than may stay, so that a surrogate pair lying across the limit is still
    // seen whole by the loop and not mistaken for a lone half.
    QString clean = name.left(MaxUnits + 1);
    for (qsizetype i = 0; i < clean.size(); ++i) {
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size()
            && clean.at(i + 1).isLowSurrogate())
            ++i;
        else if (clean.at(i).isSurrogate())
            clean[i] = QChar::ReplacementCharacter;
    }
    if (clean.size() > MaxUnits)
        clean.truncate(clean.at(MaxUnits - 1).isHighSurrogate() ? MaxUnits - 1 : MaxUnits);
    return clean;
}

QString cssComment(const QString &text)
{
    QString safe = text;
    safe.replace(QLatin1String("*/"), QLatin1String("* /"));
    safe.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("/* %1 */").arg(safe);
}

QString oneLine(const QString &text)
{
    QString line = text;
    // A line break in a palette name would start a new line in the GIMP file, where each line is a
    // record of its own.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

// ---- values -------------------------------------------------------------------------------------

PaletteEntry PaletteEntry::fromColor(const QColor &color, double share)
{
    // For #336699 this gives hue 210, saturation 67 (102/153) and brightness 60 (153/255).
    const QColor hsv = color.toHsv();
    PaletteEntry entry;
    entry.color = color.toRgb();
    // Qt reports hue -1 for greys, which have none; they are stored as 0.
    entry.hue = std::max(hsv.hsvHue(), 0);
    entry.saturation = int(std::lround(hsv.hsvSaturationF() * 100.0));
    entry.brightness = int(std::lround(hsv.valueF() * 100.0));
    entry.share = share;
    return entry;
}

QList<QColor> Palette::colors() const
{
    QList<QColor> out;
    for (const PaletteEntry &entry : entries)
        out.append(entry.color);
    return out;
}

Palette Palette::fromColors(const QString &name, const QList<QColor> &colors)
{
    Palette palette;
    palette.name = name;
    // No share is passed, so each entry keeps the negative default and is written without one.
    for (const QColor &color : colors)
        palette.entries.append(PaletteEntry::fromColor(color));
    return palette;
}

// ---- writers ------------------------------------------------------------------------------------

QString PaletteFormats::entryLabel(const PaletteEntry &entry)
{
    QString label = ColorText::hex(entry.color);
    // Zero is a real share and is shown; a negative one means the colour has none.
    if (entry.share >= 0)
        label += QLatin1Char(' ') + ColorText::share(entry.share);
    return label;
}

int PaletteFormats::capacity(Format format)
{
    switch (format) {
    case Format::Swatches:
        return MaxProcreateSwatches;
    case Format::Act:
        return 256;
    case Format::Aco:
        return 0xFFFF;
    default:
        return std::numeric_limits<int>::max();
    }
}

QString PaletteFormats::encodeError(const QList<Palette> &palettes, Format format)
{
    // The limit applies to the file, not to each palette, since all palettes go into one. Four
    // palettes of 8 colours make 32 and are refused as .swatches, which holds 30.
    qsizetype colors = 0;
    for (const Palette &palette : palettes)
        colors += palette.entries.size();
    if (colors > capacity(format))
        return tr(".%1 文件最多容纳 %2 个颜色，这里有 %3 个")
            .arg(suffix(format))
            .arg(capacity(format))
            .arg(colors);
    // A Procreate file is a zip archive, so it also depends on zip support being available at run
    // time.
    if (format == Format::Swatches && !SwatchZip::instance().unavailableReason().isEmpty())
        return tr("无法写入 zip 压缩包：%1").arg(SwatchZip::instance().unavailableReason());
    return {};
}

QByteArray PaletteFormats::encode(const QList<Palette> &palettes, Format format)
{
    // Repeats the check for callers that did not ask beforehand. They get empty bytes here and the
    // reason from encodeError().
    if (!encodeError(palettes, format).isEmpty())
        return {};
    switch (format) {
    case Format::Ase:
        return encodeAse(palettes);
    case Format::Gpl:
        return encodeGpl(palettes);
    case Format::Css:
        return encodeCss(palettes);
    case Format::Tailwind:
        return encodeTailwind(palettes);
    case Format::Json:
        return encodeJson(palettes);
    case Format::Png:
        return encodePng(palettes);
    case Format::Aco:
        return encodeAco(palettes);
    case Format::Swatches:
        return encodeSwatches(palettes);
    case Format::Act:
        return encodeAct(palettes);
    case Format::Hex:
        return encodeHex(palettes);
    }
    return {};
}

QByteArray PaletteFormats::encodeAse(const QList<Palette> &palettes)
{
    QByteArray blocks;
    // Counts blocks, not colours: a palette of two colours adds four, with its group start and
    // end.
    quint32 count = 0;
    for (const Palette &palette : palettes) {
        QByteArray group;
        putAseName(group, aseName(palette.name));
        putBlock(blocks, AseGroupStart, group);
        ++count;
        for (const PaletteEntry &entry : palette.entries) {
            QByteArray body;
            putAseName(body, aseName(entryLabel(entry)));
            // The colour model is a field of four characters, so the trailing space belongs to it.
            body.append("RGB ", 4);
            // Components are stored as fractions from 0 to 1; 51 becomes 0.2.
            putF32(body, float(entry.color.red() / 255.0));
            putF32(body, float(entry.color.green() / 255.0));
            putF32(body, float(entry.color.blue() / 255.0));
            putU16(body, AseNormalColor);
            putBlock(blocks, AseColor, body);
            ++count;
        }
        putBlock(blocks, AseGroupEnd, {});
        ++count;
    }
    // The header is made last because it holds the block count, which is known once all palettes
    // have been walked.
    QByteArray out("ASEF", 4);
    putU16(out, 1);
    putU16(out, 0);
    putU32(out, count);
    return out + blocks;
}

QByteArray PaletteFormats::encodeGpl(const QList<Palette> &palettes)
{
    const bool several = palettes.size() > 1;
    // One palette lends its name to the file; none or several fall back to the program's.
    const QString name = palettes.size() == 1 ? palettes.first().name : QStringLiteral("Tinzel");
    int columns = 0;
    for (const Palette &palette : palettes)
        columns = std::max(columns, int(palette.entries.size()));
    QString text = QStringLiteral("GIMP Palette\nName: %1\nColumns: %2\n#\n")
                       .arg(oneLine(name))
                       .arg(std::clamp(columns, 1, 16));
    for (const Palette &palette : palettes) {
        for (const PaletteEntry &entry : palette.entries) {
            const QString label = several
                ? oneLine(palette.name) + QLatin1Char(' ') + entryLabel(entry)
                : entryLabel(entry);
            // Components are padded to three places, so the columns line up. The label goes in
            // last, so that a "%1" in a palette name is not taken for a place marker.
            text += QStringLiteral("%1 %2 %3\t%4\n")
                        .arg(entry.color.red(), 3)
                        .arg(entry.color.green(), 3)
                        .arg(entry.color.blue(), 3)
                        .arg(label);
        }
    }
    return text.toUtf8();
}

QByteArray PaletteFormats::encodeCss(const QList<Palette> &palettes)
{
    const bool several = palettes.size() > 1;
    QString text = QStringLiteral(":root {\n");
    for (int p = 0; p < palettes.size(); ++p) {
        const Palette &palette = palettes.at(p);
        text += QStringLiteral("  %1\n").arg(cssComment(palette.name));
        for (int i = 0; i < palette.entries.size(); ++i) {
            const PaletteEntry &entry = palette.entries.at(i);
            // All palettes share one :root rule, where a repeated property would override the
            // earlier one. The palette number keeps names apart: the third colour of the second
            // palette is --tinzel-2-3.
            const QString property = several
                ? QStringLiteral("--tinzel-%1-%2").arg(p + 1).arg(i + 1)
                : QStringLiteral("--tinzel-%1").arg(i + 1);
            text += QStringLiteral("  %1: %2;").arg(property, entry.color.name(QColor::HexRgb));
            if (entry.share >= 0)
                text += QLatin1Char(' ') + cssComment(ColorText::share(entry.share));
            text += QLatin1Char('\n');
        }
    }
    text += QStringLiteral("}\n");
    return text.toUtf8();
}

QByteArray PaletteFormats::encodeTailwind(const QList<Palette> &palettes)
{
    // A module for tailwind.config.js. Colours are keyed by their place in the palette: a
    // photo's colours are ordered by share, not by lightness, so Tailwind's 50-950 steps would
    // claim shades they are not. Written by hand to keep that order ("10" after "9"); the
    // object itself is strict JSON.
    QString text = QStringLiteral("module.exports = {\n");
    for (int p = 0; p < palettes.size(); ++p) {
        const QString key = palettes.size() > 1 ? QStringLiteral("palette-%1").arg(p + 1)
                                                : QStringLiteral("palette");
        text += QStringLiteral("  \"%1\": {\n").arg(key);
        const QList<PaletteEntry> &entries = palettes.at(p).entries;
        for (int i = 0; i < entries.size(); ++i) {
            // The comma is left out after the last colour, and below after the last palette,
            // because strict JSON allows no trailing one.
            text += QStringLiteral("    \"%1\": \"%2\"%3\n")
                        .arg(i + 1)
                        .arg(entries.at(i).color.name(QColor::HexRgb),
                             i + 1 < entries.size() ? QStringLiteral(",") : QString());
        }
        text += p + 1 < palettes.size() ? QStringLiteral("  },\n") : QStringLiteral("  }\n");
    }
    text += QStringLiteral("};\n");
    return text.toUtf8();
}

QJsonObject PaletteFormats::jsonObject(const Palette &palette)
{
    QJsonArray colors;
    for (const PaletteEntry &entry : palette.entries) {
        QJsonObject object;
        object.insert(QStringLiteral("hex"), entry.color.name(QColor::HexRgb));
        object.insert(QStringLiteral("r"), entry.color.red());
        object.insert(QStringLiteral("g"), entry.color.green());
        object.insert(QStringLiteral("b"), entry.color.blue());
        object.insert(QStringLiteral("h"), entry.hue);
        object.insert(QStringLiteral("s"), entry.saturation);
        object.insert(QLatin1String(BrightnessKey), entry.brightness);
        // Colours without a share get no "ratio" key at all, rather than a negative number.
        if (entry.share >= 0)
            object.insert(QStringLiteral("ratio"), entry.share);
        colors.append(object);
    }
    QJsonObject document;
    document.insert(QStringLiteral("name"), palette.name);
    document.insert(QStringLiteral("harmony"), palette.harmony);
    document.insert(QStringLiteral("colors"), colors);
    return document;
}

QByteArray PaletteFormats::encodeJson(const QList<Palette> &palettes)
{
    // A single palette is written as a bare object; several, or none, become an array. A reader
    // has to expect both forms.
    if (palettes.size() == 1)
        return QJsonDocument(jsonObject(palettes.first())).toJson(QJsonDocument::Indented);
    QJsonArray documents;
    for (const Palette &palette : palettes)
        documents.append(jsonObject(palette));
    return QJsonDocument(documents).toJson(QJsonDocument::Indented);
}

QByteArray PaletteFormats::encodePng(const QList<Palette> &palettes)
{
    constexpr int Block = 120, Columns = 6, Margin = 16, Title = 32;
    int height = Margin;
    for (const Palette &palette : palettes) {
        // Rounds up to whole rows, and an empty palette still takes one. Seven colours need (7 +
        // 5) / 6 = 2 rows, so a sheet with that palette alone is 16 + 32 + 240 + 16 = 304 pixels
        // high.
        const int rows = std::max<int>(1, int((palette.entries.size() + Columns - 1) / Columns));
        height += Title + rows * Block + Margin;
    }
    QImage sheet(Margin * 2 + Columns * Block, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    painter.setFont(font);

    int y = Margin;
    for (const Palette &palette : palettes) {
        painter.setPen(QColor(32, 35, 59));
        // A long name is shortened in the middle to the width of the six columns, so it cannot run
        // off the sheet.
        painter.drawText(QRect(Margin, y, Columns * Block, Title), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(oneLine(palette.name), Qt::ElideMiddle,
                                                          Columns * Block));
        y += Title;
        for (int i = 0; i < palette.entries.size(); ++i) {
            const PaletteEntry &entry = palette.entries.at(i);
            // Fills rows from left to right: colour index 7 lands in column 1 of row 1, at x = 16
            // + 120 = 136 and 120 pixels below the first row.
            const QRect block(Margin + (i % Columns) * Block, y + (i / Columns) * Block, Block,
                              Block);
            painter.fillRect(block, entry.color);
            painter.setPen(LegibleText::on(entry.color, Qt::black, Qt::white));
            // Wrapped at the space between HEX and share where the line is wider than the block.
            painter.drawText(block.adjusted(6, 6, -6, -8),
                             Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                             entryLabel(entry));
        }
        // Must advance by the same amount as the height loop above, or later palettes would be
        // drawn past the end of the image.
        y += std::max<int>(1, int((palette.entries.size() + Columns - 1) / Columns)) * Block
            + Margin;
    }
    // The painter has to let go of the image before it is saved.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool PaletteFormats::writeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    return AtomicFileWriter::write(fileName, bytes, error);
}

// ---- dialog helpers -----------------------------------------------------------------------------

QString PaletteFormats::suffix(Format format)
{
    // Given without the leading dot. The Tailwind suffix has two parts, which matters wherever it
    // is compared with a file name's last suffix.
    switch (format) {
    case Format::Ase:
        return QStringLiteral("ase");
    case Format::Gpl:
        return QStringLiteral("gpl");
    case Format::Css:
        return QStringLiteral("css");
    case Format::Tailwind:
        return QStringLiteral("tailwind.js");
    case Format::Json:
        return QStringLiteral("json");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Aco:
        return QStringLiteral("aco");
    case Format::Swatches:
        return QStringLiteral("swatches");
    case Format::Act:
        return QStringLiteral("act");
    case Format::Hex:
        return QStringLiteral("hex");
    }
    return {};
}

QStringList PaletteFormats::exportFilters()
{
    // The order must follow the Format enum, because formatForFilter() turns a position in this
    // list straight into a format.
    return {
        tr("Adobe 色板交换文件 (*.ase)"), tr("GIMP 调色板 (*.gpl)"),
        tr("CSS 自定义属性 (*.css)"),     tr("Tailwind 颜色 (*.tailwind.js *.js)"),
        tr("JSON 配色方案 (*.json)"),     tr("PNG 色卡 (*.png)"),
        tr("Photoshop 色板 (*.aco)"),     tr("Procreate 色板 (*.swatches)"),
        tr("Adobe 颜色表 (*.act)"),       tr("十六进制颜色列表 (*.hex)"),
    };
}

std::optional<PaletteFormats::Format> PaletteFormats::formatForFilter(const QString &filter)
{
    // Compares translated text, so the filter must be one that exportFilters() gives in the
    // current language. The fourth entry has index 3 and yields Format::Tailwind; an unknown or
    // empty filter yields nothing.
    const qsizetype index = exportFilters().indexOf(filter);
    if (index < 0)
        return std::nullopt;
    return Format(index);
}

std::optional<PaletteFormats::Format> PaletteFormats::formatForSuffix(const QString &fileName)
{
    // suffix() takes what follows the last dot, so "warm.tailwind.js" gives "js", which the loop
    // below could not match. Lower case lets "WARM.ASE" count as well.
    const QString s = QFileInfo(fileName).suffix().toLower();
    if (s == QLatin1String("js"))
        return Format::Tailwind; // "name.tailwind.js" or any module "name.js"
    for (Format f : {Format::Ase, Format::Gpl, Format::Css, Format::Json, Format::Png, Format::Aco,
                     Format::Swatches, Format::Act, Format::Hex}) {
        if (s == suffix(f))
            return f;
    }
    return std::nullopt;
}

PaletteFormats::Format PaletteFormats::chosenFormat(const QString &fileName, Format filterFormat)
{
    // With the ASE filter chosen, "warm.gpl" is written as a GIMP palette, while "warm" and
    // "warm.v2" stay ASE.
    return formatForSuffix(fileName).value_or(filterFormat);
}

QString PaletteFormats::withSuffix(const QString &fileName, Format format)
{
    // An unknown suffix never equals a format. For ASE, "warm.v2" becomes "warm.v2.ase" and
    // "warm.gpl" becomes "warm.gpl.ase", while "warm.ase" is left alone.
    if (formatForSuffix(fileName) == format)
        return fileName;
    return fileName + QLatin1Char('.') + suffix(format);
}

QString PaletteFormats::importFilter()
{
    // CSS, Tailwind and PNG are export formats and are not offered here.
    return tr("色板文件 (*.ase *.gpl *.json *.aco *.swatches *.act *.hex)");
}
