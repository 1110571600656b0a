/*
 * Converts palettes to and from a JSON document kept in a zip archive, with SwatchZip doing the
 * packing and unpacking. Encoding joins the colours of the given palettes into one swatch list.
 * Decoding goes through three stages, each relying on the one before: unpack the entry within a
 * size limit, parse it as an array, then check each swatch before converting it. One bad swatch
 * fails the whole file, while null places are passed over.
 */
#include "core/PaletteFormats.h"

#include "core/SwatchColor.h"
#include "core/SwatchZip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Procreate swatches: a zip archive whose Swatches.json holds an array with one palette, its
// "name" and its "swatches", each colour as hue, saturation and brightness fractions. Empty
// places of Procreate's grid are nulls.

namespace {

const QByteArray EntryName = QByteArrayLiteral("Swatches.json");
// Thirty swatches take a few kilobytes; far more is not a palette.
constexpr qint64 MaxEntryBytes = 1024 * 1024;

} // namespace

QByteArray PaletteFormats::encodeSwatches(const QList<Palette> &palettes)
{
    QJsonArray swatches;
    for (const Palette &palette : palettes) {
        for (const PaletteEntry &entry : palette.entries) {
            // toHsb and fromHsb are the two ends of the same conversion, so both sides of the
            // format use fractions and never degrees or per cents.
            const SwatchColor::Hsb hsb = SwatchColor::toHsb(entry.color);
            swatches.append(QJsonObject {{QStringLiteral("hue"), hsb.hue},
                                         {QStringLiteral("saturation"), hsb.saturation},
                                         {QStringLiteral("brightness"), hsb.brightness},
                                         {QStringLiteral("alpha"), 1},
                                         {QStringLiteral("colorSpace"), 0}});
        }
    }
    // A joined list has no single name of its own, so a fixed title is used unless there is
    // exactly one palette.
    const QString name = palettes.size() == 1 ? palettes.first().name : QStringLiteral("Tinzel");
    const QJsonArray document {
        QJsonObject {{QStringLiteral("name"), name}, {QStringLiteral("swatches"), swatches}}};
    QByteArray archive;
    QString detail;
    SwatchZip::instance().pack(EntryName, QJsonDocument(document).toJson(QJsonDocument::Compact),
                               &archive, &detail);
    return archive;
}

PaletteFormats::ReadResult PaletteFormats::decodeSwatches(const QByteArray &data)
{
    const auto fail = [](const QString &message) {
        return ReadResult {{}, message};
    };
    QByteArray json;
    // Filled by unpack and used only to tell the user how large the entry is when it is over the
    // limit.
    qint64 declared = 0;
    QString detail;
    // Each failure gets its own message; only Done goes on to the parsing below, so json is not
    // touched after a failed unpack.
    switch (
        SwatchZip::instance().unpack(data, EntryName, MaxEntryBytes, &json, &declared, &detail)) {
    case SwatchZip::Result::Done:
        break;
    case SwatchZip::Result::NotAnArchive:
        return fail(tr("Procreate 色板文件已损坏（不是完好的 zip 压缩包）"));
    case SwatchZip::Result::MissingEntry:
        return fail(tr("Procreate 色板文件中没有 Swatches.json"));
    case SwatchZip::Result::TooLarge:
        return fail(tr("Procreate 色板文件中的 Swatches.json 解压后有 %1 字节，超过上限 %2 字节")
                        .arg(declared)
                        .arg(MaxEntryBytes));
    case SwatchZip::Result::Unavailable:
        return fail(tr("无法读取 zip 压缩包：%1").arg(detail));
    }

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        return fail(tr("Swatches.json 格式错误：%1").arg(error.errorString()));
    if (!document.isArray())
        return fail(tr("Swatches.json 中没有色板列表"));
    QList<Palette> palettes;
    int count = 0;
    // Although one palette is usual, each element of the array becomes a palette of its own. An
    // element that is not an object turns into an empty one and fails the "swatches" check.
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        if (!object.value(QLatin1String("swatches")).isArray())
            return fail(tr("Swatches.json 中没有 “swatches” 颜色列表"));
        const QJsonArray swatches = object.value(QLatin1String("swatches")).toArray();
        Palette palette;
        palette.name = object.value(QLatin1String("name")).toString();
        for (int i = 0; i < swatches.size(); ++i) {
            // Only a real null is an empty place. Another value that is not an object, such as a
            // number, becomes an empty object and is refused below for its missing hue.
            if (swatches.at(i).isNull())
                continue;
            const QJsonObject swatch = swatches.at(i).toObject();
            const QJsonValue space = swatch.value(QLatin1String("colorSpace"));
            // A missing colour space is accepted. The default of -1 makes a value that is not a
            // number, such as a string or null, fail the comparison like a wrong number.
            if (!space.isUndefined() && space.toDouble(-1) != 0)
                return fail(tr("第 %1 个颜色的色彩空间不受支持").arg(i + 1));
            double hsb[3];
            const char *keys[] = {"hue", "saturation", "brightness"};
            for (int k = 0; k < 3; ++k) {
                const QJsonValue v = swatch.value(QLatin1String(keys[k]));
                // Out-of-range values are refused, not clamped: a hue of 210 means the file counts
                // in degrees, and clamping it to 1 would give a wrong colour.
                if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1)
                    return fail(tr("第 %1 个颜色无效").arg(i + 1));
                hsb[k] = v.toDouble();
            }
            // Counts real colours over all palettes, so nulls don't use up the limit, though the
            // positions in the messages do include them.
            if (++count > MaxColors)
                return fail(tr("文件中的颜色过多（最多 %1 个）").arg(MaxColors));
            palette.entries.append(
                PaletteEntry::fromColor(SwatchColor::fromHsb(hsb[0], hsb[1], hsb[2])));
        }
        // A palette of nulls alone is left out, and if nothing else remains the file is reported
        // as having no colours.
        if (!palette.entries.isEmpty())
            palettes.append(palette);
    }
    if (palettes.isEmpty())
        return fail(tr("文件中没有颜色"));
    return {palettes, {}};
}
