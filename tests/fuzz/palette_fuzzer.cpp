// libFuzzer entry for the palette readers. The reader is picked by the file name it is given
// (TINZEL_FUZZ_FORMAT: aco, swatches, act, hex, ase, gpl or json), as the import picks it;
// "swatches-json" packs each input as the Swatches.json of an archive, so that mutations reach
// the JSON rather than the deflated bytes around it.
// Beyond the sanitizers' own checks, a read either fails whole or gives colours that the same
// format writes and reads back unchanged.
#include "core/PaletteFormats.h"
#include "core/SwatchZip.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_fileName;
bool g_packJson = false;
std::optional<PaletteFormats::Format> g_format;

[[noreturn]] void fault(const char *what)
{
    fprintf(stderr, "palette_fuzzer: %s\n", what);
    abort();
}

QStringList hexes(const QList<Palette> &palettes)
{
    QStringList out;
    for (const Palette &palette : palettes) {
        for (const QColor &color : palette.colors())
            out.append(color.name());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The zip plugin is looked for beside the program and in the build tree.
    static QCoreApplication app(*argc, *argv);
    const char *format = getenv("TINZEL_FUZZ_FORMAT");
    QString suffix = QString::fromLatin1(format ? format : "aco");
    if (suffix == QLatin1String("swatches-json")) {
        g_packJson = true;
        suffix = QStringLiteral("swatches");
    }
    g_fileName = QStringLiteral("input.") + suffix;
    g_format = PaletteFormats::formatForSuffix(g_fileName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (g_packJson) {
        QByteArray archive;
        QString detail;
        if (SwatchZip::instance().pack("Swatches.json", bytes, &archive, &detail)
            != SwatchZip::Result::Done)
            fault("cannot pack the input");
        bytes = archive;
    }
    const PaletteFormats::ReadResult read = PaletteFormats::decodeFile(bytes, g_fileName);
    if (!read.ok()) {
        if (!read.palettes.isEmpty())
            fault("a failed read returned colours");
        return 0;
    }
    if (read.palettes.isEmpty())
        fault("a read without an error returned no palette");
    int colors = 0;
    for (const Palette &palette : read.palettes) {
        if (palette.entries.isEmpty())
            fault("an empty palette");
        for (const PaletteEntry &entry : palette.entries) {
            if (!entry.color.isValid())
                fault("an invalid colour");
        }
        colors += int(palette.entries.size());
    }
    if (colors > PaletteFormats::MaxColors)
        fault("more colours than a file may hold");
    if (g_format && PaletteFormats::encodeError(read.palettes, *g_format).isEmpty()) {
        const PaletteFormats::ReadResult again = PaletteFormats::decodeFile(
            PaletteFormats::encode(read.palettes, *g_format), g_fileName);
        if (!again.ok() || hexes(again.palettes) != hexes(read.palettes))
            fault("the colours read do not survive being written again");
    }
    return 0;
}
