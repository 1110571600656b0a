#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One colour of a palette file. Hue in whole degrees, saturation and brightness in whole per
// cent, as the wheel shows them; share is the part of a photo the colour covers (0..1), or
// negative when the palette does not come from a photo.
struct PaletteEntry
{
    QColor color;
    int hue = 0;
    int saturation = 0;
    int brightness = 0;
    double share = -1.0;

    // Hue, saturation and brightness derived from the colour itself.
    static PaletteEntry fromColor(const QColor &color, double share = -1.0);
};

struct Palette
{
    QString name;
    QString harmony; // the wheel's rule text; empty for other palettes
    QList<PaletteEntry> entries;

    QList<QColor> colors() const;
    static Palette fromColors(const QString &name, const QList<QColor> &colors);
};

// Palettes to and from the files other design tools read: Adobe Swatch Exchange, GIMP palettes,
// CSS custom properties, a Tailwind colour object, the wheel's own JSON, a PNG swatch sheet,
// Photoshop swatches (.aco), Procreate swatches, Adobe colour tables (.act) and hex lists.
// Pure functions on bytes, so every format is checked without a window or a disk. Readers never
// trust a length or count in a file beyond the bytes really there, and fail as a whole.
class PaletteFormats
{
    Q_DECLARE_TR_FUNCTIONS(PaletteFormats)
public:
    // The order of the export dialog's filters.
    enum class Format { Ase, Gpl, Css, Tailwind, Json, Png, Aco, Swatches, Act, Hex };

    // Key under which each colour of the wheel's JSON carries its brightness (HSV value in per
    // cent): "b" already holds the blue component.
    static constexpr const char *BrightnessKey = "v";

    // Larger files are refused before they are read.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    // More colours than this in one file is not a palette.
    static constexpr int MaxColors = 1000;
    // What one Procreate palette holds.
    static constexpr int MaxProcreateSwatches = 30;

    // Longer names read from a file are cut to this many UTF-16 units: a name of megabytes
    // would stall every list and message that shows it.
    static constexpr int MaxNameLength = 256;
    // name cut to MaxNameLength, never inside a surrogate pair.
    static QString shortName(const QString &name);

    struct ReadResult
    {
        QList<Palette> palettes;
        QString error; // empty on success
        bool ok() const { return error.isEmpty(); }
    };

    // Several palettes go into one file: ASE groups, one GIMP palette with the colours named
    // after their palette, one CSS rule with numbered properties, a JSON array, sheet rows.
    static QByteArray encode(const QList<Palette> &palettes, Format format);
    static QByteArray encode(const Palette &palette, Format format)
    {
        return encode(QList<Palette> {palette}, format);
    }

    static QByteArray encodeAse(const QList<Palette> &palettes);
    static QByteArray encodeGpl(const QList<Palette> &palettes);
    static QByteArray encodeCss(const QList<Palette> &palettes);
    static QByteArray encodeTailwind(const QList<Palette> &palettes);
    static QByteArray encodeJson(const QList<Palette> &palettes);
    // The wheel's JSON document of one palette.
    static QJsonObject jsonObject(const Palette &palette);
    static QByteArray encodePng(const QList<Palette> &palettes);
    // The formats that hold one palette take the colours of all, as GIMP palettes do.
    static QByteArray encodeAco(const QList<Palette> &palettes);
    static QByteArray encodeSwatches(const QList<Palette> &palettes);
    static QByteArray encodeAct(const QList<Palette> &palettes);
    static QByteArray encodeHex(const QList<Palette> &palettes);
    // How many colours one file of the format holds.
    static int capacity(Format format);
    // Why the format cannot hold these palettes (a Procreate palette holds 30 colours, a colour
    // table 256); empty when it can. encode() gives no bytes then.
    static QString encodeError(const QList<Palette> &palettes, Format format);
    // "#RRGGBB", followed by the share where the colour has one: the name a colour is written
    // under where a format names colours.
    static QString entryLabel(const PaletteEntry &entry);

    // Reads .ase, .gpl and the wheel's JSON, recognised by their content.
    static ReadResult decode(const QByteArray &data);
    static ReadResult decodeAse(const QByteArray &data);
    static ReadResult decodeGpl(const QByteArray &data);
    static ReadResult decodeJson(const QByteArray &data);
    static ReadResult decodeAco(const QByteArray &data);
    static ReadResult decodeSwatches(const QByteArray &data);
    static ReadResult decodeAct(const QByteArray &data);
    static ReadResult decodeHex(const QByteArray &data);
    // decode() for a file's bytes: a colour table and a hex list carry no signature, so the
    // name's suffix picks the reader where it names one.
    static ReadResult decodeFile(const QByteArray &data, const QString &fileName);
    // decode() on a file's bytes; palettes without a name take the file's base name.
    static ReadResult readFile(const QString &fileName);

    // Writes through a save file: a failed write keeps whatever was there. False with a reason
    // in error (when given) on failure.
    static bool writeFile(const QString &fileName, const QByteArray &bytes,
                          QString *error = nullptr);

    static QString suffix(Format format);
    // Save-dialog filters in Format order.
    static QStringList exportFilters();
    static std::optional<Format> formatForFilter(const QString &filter);
    // The format a file name's suffix names: .json is the wheel's JSON, .js (.tailwind.js) a
    // Tailwind module.
    static std::optional<Format> formatForSuffix(const QString &fileName);
    // The format of a save dialog's answer: a suffix typed into the name wins over the filter.
    static Format chosenFormat(const QString &fileName, Format filterFormat);
    // fileName with the format's suffix appended unless it already names the format.
    static QString withSuffix(const QString &fileName, Format format);
    // The open-dialog filter for the formats that can be read.
    static QString importFilter();
};
