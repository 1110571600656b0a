/*
 * Recognises palette data and turns it into palettes, with the parsers for ASE, GIMP and JSON.
 * readFile opens and limits the file, then decodeFile lets the suffix choose a parser for formats
 * that have no reliable signature and leaves the rest to decode, which looks at the first bytes
 * and the size. Both shorten palette names on the way out, and readFile then fills in blank ones
 * from the file name. Each parser returns either palettes with at least one colour or a message,
 * so a damaged file gives no partial result.
 */
#include "core/PaletteFormats.h"

#include "core/RegularFile.h"
#include "core/SwatchColor.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// The readers: nothing in a file is trusted beyond the bytes really there.

namespace {

constexpr quint16 AseGroupStart = 0xC001;
constexpr quint16 AseGroupEnd = 0xC002;
constexpr quint16 AseColor = 0x0001;

// ---- ASE reading --------------------------------------------------------------------------------

class AseReader
{
public:
    explicit AseReader(const QByteArray &data)
        : m_data(data)
    { }

    qsizetype remaining() const { return m_data.size() - m_pos; }
    qsizetype pos() const { return m_pos; }
    // Not checked against the data; decodeAse passes only a block end that it has already compared
    // with remaining().
    void seek(qsizetype pos) { m_pos = pos; }

    bool u16(quint16 *value)
    {
        if (remaining() < 2)
            return false;
        *value = qFromBigEndian<quint16>(m_data.constData() + m_pos);
        m_pos += 2;
        return true;
    }
    bool u32(quint32 *value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromBigEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    // Reads the bits through u32 to get the byte order right, then copies them, since a float
    // can't be read through an integer pointer without breaking aliasing rules. The value may
    // still be infinite or not a number.
    bool f32(float *value)
    {
        quint32 bits = 0;
        if (!u32(&bits))
            return false;
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
    // Returns an empty array when fewer than n bytes are left, so callers that need n bytes must
    // compare the size.
    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || remaining() < n)
            return {};
        const QByteArray out = m_data.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    // Held by reference, so the array must outlive the reader.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

// The UTF-16 decoder lets lone surrogates through.
// text with each lone surrogate replaced by U+FFFD, as a decoder does with invalid input.
QString wellFormed(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A proper pair is stepped over as a whole; otherwise its low half would be seen as lone
        // on the next turn. D83D DE00 stays as it is, while D83D 0041 becomes FFFD 0041.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// On false, text holds the decoder's output with replacements and should not be used.
bool decodeUtf8(const QByteArray &data, QString *text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    *text = decoder(data);
    return !decoder.hasError();
}

// Accepts "#rrggbb", an object with "hex", or an object with "r", "g" and "b" from 0 to 255. When
// "hex" is present it alone decides: a bad one is not made good by r, g and b beside it.
std::optional<QColor> colorFromJson(const QJsonValue &value)
{
    if (value.isString()) {
        const QString hex = value.toString().trimmed();
        static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!pattern.match(hex).hasMatch())
            return std::nullopt;
        return QColor(hex);
    }
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    if (object.contains(QLatin1String("hex")))
        return colorFromJson(object.value(QLatin1String("hex")));
    int rgb[3];
    const char *keys[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue v = object.value(QLatin1String(keys[i]));
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 255)
            return std::nullopt;
        // Fractions are rounded, so 127.5 becomes 128; the range check above keeps the result
        // within 0..255.
        rgb[i] = int(std::lround(v.toDouble()));
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace

// ---- readers ------------------------------------------------------------------------------------

QString PaletteFormats::shortName(const QString &name)
{
    if (name.size() <= MaxNameLength)
        return name;
    const bool splitsPair = name.at(MaxNameLength - 1).isHighSurrogate();
    return name.left(splitsPair ? MaxNameLength - 1 : MaxNameLength);
}

namespace {

// Applied to what the parsers return, so none of them has to limit names itself. A failed result
// has no palettes and passes through with its message.
PaletteFormats::ReadResult withShortNames(PaletteFormats::ReadResult result)
{
    for (Palette &palette : result.palettes) {
        palette.name = PaletteFormats::shortName(palette.name);
        palette.harmony = PaletteFormats::shortName(palette.harmony);
    }
    return result;
}

} // namespace

// The order of the tests matters: signatures come first, then the weaker signs, and the hex list
// last because it can only be recognised by parsing it. Its own error is dropped in favour of the
// general message, since the data was probably never a hex list.
PaletteFormats::ReadResult PaletteFormats::decode(const QByteArray &data)
{
    return withShortNames([&data]() -> ReadResult {
        if (data.startsWith("ASEF"))
            return decodeAse(data);
        if (data.startsWith("PK\x03\x04"))
            return decodeSwatches(data);
        // This copy serves only to look past a byte order mark and leading white space; the parser
        // still gets the whole data.
        QByteArray head = data.left(64);
        if (head.startsWith("\xEF\xBB\xBF"))
            head.remove(0, 3);
        if (head.trimmed().startsWith("GIMP Palette"))
            return decodeGpl(data);
        if (head.trimmed().startsWith('{') || head.trimmed().startsWith('['))
            return decodeJson(data);
        // The formats without a signature, by their structure: a Photoshop file opens with
        // version 1 or 2, a colour table has a fixed size, a hex list is only hex lines.
        if (data.startsWith(QByteArray("\0\1", 2)) || data.startsWith(QByteArray("\0\2", 2)))
            return decodeAco(data);
        if (data.size() == 768 || data.size() == 772)
            return decodeAct(data);
        if (ReadResult hex = decodeHex(data); hex.ok())
            return hex;
        return {{},
                tr("无法识别的色板文件（支持 .ase、.gpl、JSON、.aco、.swatches、.act 和 .hex）")};
    }());
}

PaletteFormats::ReadResult PaletteFormats::decodeFile(const QByteArray &data,
                                                      const QString &fileName)
{
    // The suffix settles what the contents can't. A colour table whose first bytes are 0 and 1
    // looks like a Photoshop file to decode(), and 96 hex lines with CRLF ends make 96 * 8 = 768
    // bytes, the size of a colour table. An unknown suffix falls back to the contents.
    switch (formatForSuffix(fileName).value_or(Format::Json)) {
    case Format::Aco:
        return withShortNames(decodeAco(data));
    case Format::Swatches:
        return withShortNames(decodeSwatches(data));
    case Format::Act:
        return withShortNames(decodeAct(data));
    case Format::Hex:
        return withShortNames(decodeHex(data));
    default:
        return decode(data);
    }
}

PaletteFormats::ReadResult PaletteFormats::decodeAse(const QByteArray &data)
{
    const auto fail = [](const QString &message) {
        return ReadResult {{}, message};
    };
    const QString truncated = tr("ASE 文件不完整或已损坏");
    AseReader in(data);
    QByteArray signature = in.bytes(4);
    quint16 major = 0, minor = 0;
    quint32 blockCount = 0;
    if (signature != "ASEF" || !in.u16(&major) || !in.u16(&minor) || !in.u32(&blockCount))
        return fail(truncated);
    if (major != 1)
        return fail(tr("不支持的 ASE 版本 %1.%2").arg(major).arg(minor));
    // The smallest block is six bytes; a larger count cannot be in this file.
    if (blockCount > quint64(in.remaining()) / 6)
        return fail(truncated);

    QList<Palette> palettes;
    Palette loose; // colours outside any group
    // Points into palettes, or is null outside a group. Appending to the list may move its
    // elements, so the pointer is set again right after each append.
    Palette *current = nullptr;
    int colors = 0;
    for (quint32 b = 0; b < blockCount; ++b) {
        quint16 type = 0;
        quint32 length = 0;
        if (!in.u16(&type) || !in.u32(&length) || length > quint64(in.remaining()))
            return fail(truncated);
        // Block contents are measured against this end, not the end of the file, so a name or
        // colour can't run into the next block.
        const qsizetype end = in.pos() + qsizetype(length);
        const auto readName = [&](QString *name) {
            quint16 units = 0;
            // The length counts UTF-16 units, so 4 units need 8 bytes before the block's end.
            if (!in.u16(&units) || qsizetype(units) * 2 > end - in.pos())
                return false;
            // Invalid UTF-16 (a lone surrogate, as some writers cut names) costs only the
            // character, not the file.
            const QByteArray raw = in.bytes(qsizetype(units) * 2);
            QString units16(raw.size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < units16.size(); ++i)
                units16[i] = QChar(qFromBigEndian<quint16>(raw.constData() + 2 * i));
            *name = wellFormed(units16);
            // Drops the stored terminator: 0052 0065 0064 0000 becomes the three letters of Red.
            while (name->endsWith(QChar(0)))
                name->chop(1);
            return true;
        };
        switch (type) {
        case AseGroupStart: {
            Palette group;
            if (!readName(&group.name))
                return fail(tr("ASE 文件中的名称已损坏"));
            palettes.append(group);
            current = &palettes.last();
            break;
        }
        case AseGroupEnd:
            current = nullptr;
            break;
        case AseColor: {
            QString name;
            if (!readName(&name))
                return fail(tr("ASE 文件中的名称已损坏"));
            const QByteArray model = in.bytes(4);
            // The number of floats that follow the model; 0 marks a model that is not supported.
            // The trailing space in "RGB " and "LAB " is part of the four bytes.
            const int values = model == "RGB " || model == "LAB " ? 3
                : model == "CMYK"                                 ? 4
                : model == "Gray"                                 ? 1
                                                                  : 0;
            if (model.size() != 4)
                return fail(truncated);
            if (values == 0)
                return fail(tr("不支持的 ASE 颜色模式 “%1”").arg(QString::fromLatin1(model)));
            // The two extra bytes follow the values and must be present, though they are not read.
            // A CMYK block needs 4 * 4 + 2 = 18 bytes here. This check is also why the result of
            // f32 below can be ignored.
            if (end - in.pos() < values * 4 + 2)
                return fail(truncated);
            float v[4] = {};
            for (int i = 0; i < values; ++i) {
                in.f32(&v[i]);
                // Must come before the clamp, which would let a NaN through unchanged.
                if (!std::isfinite(v[i]))
                    return fail(tr("ASE 文件中的颜色值无效"));
                // Lab's a and b are signed; every other value is a fraction.
                v[i] = model == "LAB " && i > 0 ? std::clamp(v[i], -128.0f, 127.0f)
                                                : std::clamp(v[i], 0.0f, 1.0f);
            }
            QColor color;
            if (model == "RGB ")
                color = SwatchColor::fromRgb(v[0], v[1], v[2]);
            else if (model == "Gray")
                color = SwatchColor::fromGray(v[0]);
            else if (model == "CMYK")
                color = SwatchColor::fromCmyk(v[0], v[1], v[2], v[3]);
            else
                color = SwatchColor::fromLab(v[0], v[1], v[2]);
            // Counted over the whole file, not for each group.
            if (++colors > MaxColors)
                return fail(tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors));
            (current ? current : &loose)->entries.append(PaletteEntry::fromColor(color));
            break;
        }
        default:
            return fail(tr("ASE 文件中有未知的数据块"));
        }
        if (in.pos() > end)
            return fail(truncated);
        in.seek(end); // the block's own length decides where the next one starts
    }
    if (in.remaining() != 0)
        return fail(tr("ASE 文件中的数据块长度不符"));

    // Put in front only now, after the loop, because inserting earlier could have left current
    // pointing at the wrong place.
    if (!loose.entries.isEmpty())
        palettes.prepend(loose);
    // Groups without colours are dropped here, so a file of empty groups ends in the error below.
    palettes.erase(std::remove_if(palettes.begin(), palettes.end(),
                                  [](const Palette &p) { return p.entries.isEmpty(); }),
                   palettes.end());
    if (palettes.isEmpty())
        return fail(tr("文件中没有颜色"));
    return {palettes, {}};
}

PaletteFormats::ReadResult PaletteFormats::decodeGpl(const QByteArray &data)
{
    const auto fail = [](const QString &message) {
        return ReadResult {{}, message};
    };
    QString text;
    if (!decodeUtf8(data, &text))
        return fail(tr("文件不是有效的 UTF-8 文本"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("GIMP Palette"))
        return fail(tr("不是 GIMP 调色板文件"));

    // Three digits allow up to 999, so the range is checked after the match. The fourth group is
    // the optional colour name, which is used only to judge whether the last line is whole.
    static const QRegularExpression colorLine(
        QStringLiteral("^\\s*(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})(?:\\s+(.*))?$"));
    Palette palette;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("Name:"))) {
            palette.name = line.mid(5).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("Columns:")))
            continue;
        const QRegularExpressionMatch match = colorLine.match(line);
        const int r = match.captured(1).toInt(), g = match.captured(2).toInt(),
                  b = match.captured(3).toInt();
        if (!match.hasMatch() || r > 255 || g > 255 || b > 255)
            return fail(tr("第 %1 行不是颜色：%2").arg(i + 1).arg(line.left(40)));
        // A file cut off inside its last colour leaves a line of numbers without its line
        // break; "255 12" of "255 128 64" would read as another colour.
        if (i == lines.size() - 1 && match.captured(4).isEmpty())
            return fail(tr("第 %1 行不完整：%2").arg(i + 1).arg(line.left(40)));
        if (palette.entries.size() >= MaxColors)
            return fail(tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors));
        palette.entries.append(PaletteEntry::fromColor(QColor(r, g, b)));
    }
    if (palette.entries.isEmpty())
        return fail(tr("文件中没有颜色"));
    return {{palette}, {}};
}

PaletteFormats::ReadResult PaletteFormats::decodeJson(const QByteArray &data)
{
    const auto fail = [](const QString &message) {
        return ReadResult {{}, message};
    };
    QString text;
    // Only the check matters here: the parser below reads the original bytes, not text.
    if (!decodeUtf8(data, &text))
        return fail(tr("文件不是有效的 UTF-8 文本"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (document.isNull())
        return fail(tr("JSON 格式错误：%1").arg(error.errorString()));

    // A single object is wrapped in an array so that both forms go through the same loop. An
    // element that is not an object becomes an empty one and fails at found.isEmpty().
    QJsonArray objects;
    if (document.isArray())
        objects = document.array();
    else
        objects.append(document.object());
    QList<Palette> palettes;
    int count = 0;
    for (const QJsonValue &value : objects) {
        const QJsonObject object = value.toObject();
        QList<std::pair<QString, QJsonArray>> found; // name, colours
        if (object.value(QLatin1String("colors")).isArray()) {
            found.append({object.value(QLatin1String("name")).toString(),
                          object.value(QLatin1String("colors")).toArray()});
        } else {
            // A Tailwind colour object: { "name": { "100": "#…", … } }.
            for (auto it = object.begin(); it != object.end(); ++it) {
                // Plain values beside the shade lists, such as a single "white": "#ffffff", are
                // skipped.
                if (!it.value().isObject())
                    continue;
                QJsonArray shades;
                QList<std::pair<int, QJsonValue>> keyed;
                const QJsonObject inner = it.value().toObject();
                for (auto s = inner.begin(); s != inner.end(); ++s)
                    keyed.append({s.key().toInt(), s.value()});
                // QJsonObject orders its keys as text, giving 100, 200, 50; sorting by number
                // gives 50, 100, 200. Keys that aren't numbers count as 0 and keep their order
                // among themselves.
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto &a, const auto &b) { return a.first < b.first; });
                for (const auto &shade : keyed)
                    shades.append(shade.second);
                found.append({it.key(), shades});
            }
        }
        if (found.isEmpty())
            return fail(tr("JSON 中没有 “colors” 颜色列表"));
        for (const auto &[name, colors] : found) {
            // The total runs over all lists and is checked before the colours of this one are
            // parsed.
            count += int(colors.size());
            if (count > MaxColors)
                return fail(tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors));
            Palette palette;
            palette.name = name;
            for (int i = 0; i < colors.size(); ++i) {
                const std::optional<QColor> color = colorFromJson(colors.at(i));
                if (!color)
                    return fail(tr("第 %1 个颜色无效").arg(i + 1));
                palette.entries.append(PaletteEntry::fromColor(*color));
            }
            if (!palette.entries.isEmpty())
                palettes.append(palette);
        }
    }
    if (palettes.isEmpty())
        return fail(tr("文件中没有颜色"));
    return {palettes, {}};
}

PaletteFormats::ReadResult PaletteFormats::readFile(const QString &fileName)
{
    QFile file;
    QString reason;
    // The largest possible limit is passed here, so that MaxFileBytes is applied below with its
    // own message.
    if (!RegularFile::open(fileName, file, std::numeric_limits<qint64>::max(), &reason))
        return {{}, tr("无法读取文件：%1").arg(reason)};
    if (file.size() > MaxFileBytes)
        return {{}, tr("文件过大（最大 %1 MB）").arg(MaxFileBytes / (1024 * 1024))};
    // The read is bounded as well, in case the file has grown since its size was checked.
    ReadResult result = decodeFile(file.read(MaxFileBytes + 1), fileName);
    const QString baseName = QFileInfo(fileName).completeBaseName();
    for (Palette &palette : result.palettes) {
        // Names of white space alone count as missing. For "summer.v2.ase" the palette is called
        // "summer.v2".
        if (palette.name.trimmed().isEmpty())
            palette.name = baseName;
    }
    return result;
}
