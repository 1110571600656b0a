/*
 * Runs the colour subcommands of the command line and returns what each would print, with its exit
 * code, instead of printing it. The dispatcher at the end picks a runner by name; each runner
 * declares its options, lets the shared helpers parse and check them, computes through
 * ColorScience and CssColor, and builds text or JSON. Checks return early: wrong arguments give a
 * usage error before any work starts, while trouble with reading, encoding or writing an image
 * gives a failure. Nothing is kept between runs except constant tables.
 */
#include "app/ColorCommands.h"

#include "app/CommandLine.h"
#include "core/AtomicFileWriter.h"
#include "core/ColorScience.h"
#include "core/ColorScienceImage.h"
#include "core/ColorText.h"
#include "core/CssColor.h"
#include "core/PaletteFormats.h"
#include "core/RegularFile.h"
#include "core/ShadeScale.h"
#include "photo/ImageAlpha.h"
#include "photo/ImageCache.h"
#include "photo/ImageEncoding.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <exception>
#include <optional>

using namespace ColorScience;
using ColorCommands::Outcome;

namespace {

// For arguments that cannot be used. The output bytes stay empty and the message goes into the
// error text, so a script that reads the output never takes a message for a result.
Outcome usageError(const QString &command, const QString &message)
{
    return {CommandLine::BadUsage, {}, CommandLine::usageText(command, message)};
}

// For work that went wrong although the arguments were acceptable. Its exit code differs from that
// of a usage error, so a caller can tell the two apart.
Outcome failed(const QString &message)
{
    return {CommandLine::SomeFailed, {}, QStringLiteral("tinzel: %1\n").arg(message)};
}

// Parses args with help added and the positional arguments described; an outcome when the run
// ends here (help shown, or bad usage).
std::optional<Outcome> parseArguments(QCommandLineParser &parser, const QString &command,
                                      const QString &positional, const QString &description,
                                      const QString &syntax, const QStringList &args)
{
    // The parser skips the first entry of args as the program name, so the caller must leave one
    // there; otherwise the first real argument would be lost.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.addPositionalArgument(positional, description, syntax);
    // parse() reports an error to the caller, where process() would print it and end the program
    // itself.
    if (!parser.parse(args))
        return usageError(command, parser.errorText());
    // Help is answered before the runners check for required values, so "simulate --help" works
    // without --vision. A parse error still comes first: an unknown option next to --help is
    // reported as an error.
    if (parser.isSet(help))
        return Outcome {CommandLine::Success, CommandLine::helpText(parser, command).toUtf8(), {}};
    return std::nullopt;
}

// The value of an option that takes one of a few words; nullopt after setting *error.
std::optional<QString> choice(const QCommandLineParser &parser, const QString &option,
                              const QStringList &allowed, const QString &command, Outcome *error)
{
    // An option that was not given yields its declared default, so that default has to be one of
    // the allowed words. The comparison is case-sensitive: "JSON" is refused where "json" is
    // allowed.
    const QString value = parser.value(option);
    if (allowed.contains(value))
        return value;
    *error = usageError(command,
                        QStringLiteral("unknown --%1 '%2'; use %3")
                            .arg(option, value, allowed.join(QStringLiteral(", "))));
    return std::nullopt;
}

// Keeps the user's own spelling beside the parsed colour, so that JSON output and the note on
// mapped colours can quote what was typed.
struct Input
{
    QString text; // as given
    CssColor::Parsed parsed;
};

// Every text parsed as a colour; the first that does not parse is named in *error.
std::optional<QList<Input>> colorsOf(const QStringList &texts, const QString &command,
                                     Outcome *error)
{
    // All colours are parsed before a runner builds its output, so one bad colour among many gives
    // an error and no partial list.
    QList<Input> inputs;
    for (const QString &text : texts) {
        QString why;
        const std::optional<CssColor::Parsed> parsed = CssColor::parse(text, &why);
        if (!parsed) {
            *error = usageError(command, QStringLiteral("'%1': %2").arg(text, why));
            return std::nullopt;
        }
        inputs.append({text, *parsed});
    }
    return inputs;
}

QString jsonString(const QString &text)
{
    // QJsonDocument writes arrays and objects but no bare string, so the text is wrapped in an
    // array of one and the brackets are cut off: ["a\"b"] becomes "a\"b" with its quotes and
    // escapes. This relies on the compact form, which puts nothing before or after the brackets.
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The shortest text that reads back as the same double.
QString jsonNumber(double value)
{
    // QString::number ignores the user's locale, so the decimal separator is a point, as JSON
    // requires.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString jsonBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonArray(std::initializer_list<double> values)
{
    QStringList items;
    for (double value : values)
        items.append(jsonNumber(value));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A JSON object whose keys keep the order they are added in.
class JsonObject
{
public:
    // The key is escaped here but the value is inserted as it stands, so it must already be JSON:
    // pass strings through jsonString and numbers through jsonNumber. Keys are not compared, so
    // adding one twice writes it twice.
    JsonObject &add(const QString &key, const QString &json)
    {
        m_fields.append(jsonString(key) + QStringLiteral(": ") + json);
        return *this;
    }
    QString text() const { return QLatin1Char('{') + m_fields.join(QStringLiteral(", ")) + '}'; }

private:
    // Finished "key": value pairs. QJsonObject would sort its keys, and "input" would no longer
    // come first.
    QStringList m_fields;
};

// One object per line inside the array's brackets.
QByteArray jsonLines(const QStringList &objects)
{
    // Without this case the join below would leave a blank line between the brackets.
    if (objects.isEmpty())
        return "[]\n";
    // Objects A and B come out as "[", "  A,", "  B" and "]" on four lines, so the result is one
    // valid array and still easy to read or search line by line.
    return ("[\n  " + objects.join(QStringLiteral(",\n  ")) + "\n]\n").toUtf8();
}

// One line per colour, or in JSON one object per line of an array.
Outcome printed(const QStringList &lines, bool json)
{
    // For JSON the lines must already be finished objects, since they are joined without any
    // escaping.
    if (json)
        return {CommandLine::Success, jsonLines(lines), {}};
    return {CommandLine::Success, (lines.join(QLatin1Char('\n')) + '\n').toUtf8(), {}};
}

QString hexOf(const QColor &color)
{
    return ColorText::hex(color);
}

Outcome runConvert(const QStringList &args)
{
    const QString command = QStringLiteral("convert");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Print each color as HEX, rgb(), hsl() and oklch(). A color is #RGB, #RRGGBB, RRGGBB, "
        "rgb(R G B), rgb(R, G, B), oklch(L C H) or oklab(L a b); quote the functions for the "
        "shell. An OKLCH or OKLab color outside sRGB is mapped into it and marked."));
    parser.addOption({QStringLiteral("format"), QStringLiteral("text (default) or json."),
                      QStringLiteral("FORMAT"), QStringLiteral("text")});
    // A result here means the run is over, with help shown or the arguments refused. The same
    // pattern opens each runner.
    if (std::optional<Outcome> done
        = parseArguments(parser, command, QStringLiteral("COLOR"),
                         QStringLiteral("Colors to convert."), QStringLiteral("COLOR..."), args))
        return *done;
    Outcome error;
    const std::optional<QString> format
        = choice(parser, QStringLiteral("format"), {QStringLiteral("text"), QStringLiteral("json")},
                 command, &error);
    if (!format)
        return error;
    // The parser itself does not demand positional arguments; the syntax given to it only shows in
    // the help, so each runner counts them on its own.
    if (parser.positionalArguments().isEmpty())
        return usageError(command, QStringLiteral("no COLOR given"));
    const std::optional<QList<Input>> inputs
        = colorsOf(parser.positionalArguments(), command, &error);
    if (!inputs)
        return error;

    QStringList lines;
    for (const Input &input : *inputs) {
        const QColor color = input.parsed.color;
        // Computed from the parsed colour, not from the typed numbers. For an input outside sRGB,
        // the OKLab and OKLCH values therefore describe the mapped colour that the HEX shows, and
        // "clipped" tells that the two differ.
        const OkLab lab = toOkLab(color);
        const OkLch lch = toOkLch(lab);
        if (*format == QLatin1String("json")) {
            const CssColor::Hsl hsl = CssColor::toHsl(color);
            lines.append(JsonObject()
                             .add(QStringLiteral("input"), jsonString(input.text))
                             .add(QStringLiteral("hex"), jsonString(hexOf(color)))
                             .add(QStringLiteral("rgb"),
                                  jsonArray({double(color.red()), double(color.green()),
                                             double(color.blue())}))
                             .add(QStringLiteral("hsl"), jsonArray({hsl.h, hsl.s, hsl.l}))
                             .add(QStringLiteral("oklab"), jsonArray({lab.L, lab.a, lab.b}))
                             .add(QStringLiteral("oklch"), jsonArray({lch.L, lch.C, lch.h}))
                             .add(QStringLiteral("clipped"), jsonBool(input.parsed.clipped))
                             .text());
        } else {
            // One arg() call with all four strings fills the places in a single pass, so a per
            // cent sign inside an inserted text, as in an HSL value, is not taken for another
            // place marker.
            QString line = QStringLiteral("%1  %2  %3  %4")
                               .arg(hexOf(color), ColorText::rgb(color), CssColor::hsl(color),
                                    CssColor::oklch(lch));
            if (input.parsed.clipped)
                line += QStringLiteral("  (%1 is outside sRGB, mapped into it)").arg(input.text);
            lines.append(line);
        }
    }
    return printed(lines, *format == QLatin1String("json"));
}

Outcome runContrast(const QStringList &args)
{
    const QString command = QStringLiteral("contrast");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Print the WCAG 2 contrast ratio of two colors and the levels it reaches: AA (4.5:1), "
        "AA large text (3:1), AAA (7:1), AAA large text (4.5:1) and non-text, for user "
        "interface components and graphics (3:1). The ratio is cut, not rounded, to two "
        "decimals, so a ratio shown as 4.50:1 always passes AA."));
    parser.addOption({QStringLiteral("format"), QStringLiteral("text (default) or json."),
                      QStringLiteral("FORMAT"), QStringLiteral("text")});
    if (std::optional<Outcome> done
        = parseArguments(parser, command, QStringLiteral("FOREGROUND BACKGROUND"),
                         QStringLiteral("The text color and the color behind it, in either order."),
                         QStringLiteral("FOREGROUND BACKGROUND"), args))
        return *done;
    Outcome error;
    const std::optional<QString> format
        = choice(parser, QStringLiteral("format"), {QStringLiteral("text"), QStringLiteral("json")},
                 command, &error);
    if (!format)
        return error;
    // Exactly two are needed, and the message gives the count received. An unquoted "rgb(1, 2, 3)"
    // that a shell splits into several words can show up here as too many colours.
    if (parser.positionalArguments().size() != 2)
        return usageError(command,
                          QStringLiteral("give two colors, FOREGROUND and BACKGROUND, "
                                         "not %1")
                              .arg(parser.positionalArguments().size()));
    const std::optional<QList<Input>> inputs
        = colorsOf(parser.positionalArguments(), command, &error);
    if (!inputs)
        return error;

    const QColor foreground = inputs->at(0).parsed.color;
    const QColor background = inputs->at(1).parsed.color;
    const double ratio = contrastRatio(foreground, background);
    // The verdicts are taken from the full ratio, not from its printed form. As the text is cut
    // and not rounded, a ratio of 4.499 reads 4.49 beside a failed AA, where rounding would show a
    // puzzling 4.50.
    const ContrastVerdicts v = verdicts(ratio);
    if (*format == QLatin1String("json")) {
        // JSON carries the uncut ratio, so its digits can go beyond the two decimals of the text
        // form.
        const QString object = JsonObject()
                                   .add(QStringLiteral("foreground"), jsonString(hexOf(foreground)))
                                   .add(QStringLiteral("background"), jsonString(hexOf(background)))
                                   .add(QStringLiteral("ratio"), jsonNumber(ratio))
                                   .add(QStringLiteral("aa"), jsonBool(v.aa))
                                   .add(QStringLiteral("aaLarge"), jsonBool(v.aaLarge))
                                   .add(QStringLiteral("aaa"), jsonBool(v.aaa))
                                   .add(QStringLiteral("aaaLarge"), jsonBool(v.aaaLarge))
                                   .add(QStringLiteral("nonText"), jsonBool(v.nonText))
                                   .text();
        return {CommandLine::Success, (object + '\n').toUtf8(), {}};
    }
    // A negative width pads on the right: "AA" and "non-text" both fill 11 characters, which lines
    // up the pass or fail column. The first arg() call fills only the level, and the second fills
    // the two places that remain.
    const auto row = [](const char *level, bool pass, const char *needs) {
        return QStringLiteral("%1%2  %3\n")
            .arg(QLatin1String(level), -11)
            .arg(pass ? QStringLiteral("pass") : QStringLiteral("fail"), QLatin1String(needs));
    };
    const QString text = QStringLiteral("%1  %2 on %3\n")
                             .arg(ratioText(ratio), hexOf(foreground), hexOf(background))
        + row("AA", v.aa, "normal text, 4.5:1") + row("AA large", v.aaLarge, "large text, 3:1")
        + row("AAA", v.aaa, "normal text, 7:1") + row("AAA large", v.aaaLarge, "large text, 4.5:1")
        + row("non-text", v.nonText, "components and graphics, 3:1");
    return {CommandLine::Success, text.toUtf8(), {}};
}

// The simulated image as PNG bytes, alpha kept; empty on failure.
QByteArray encodePng(const cv::Mat &image)
{
    // Four channels mean alpha; everything else is treated as three. Both layouts assume 8 bits
    // per channel, so an image of another depth or a single grey channel must be converted before
    // it gets here.
    const bool alpha = image.channels() == 4;
    // OpenCV's channel order is BGR(A); as bytes, Qt's RGBA8888 with red and blue swapped.
    const QImage view(image.data, image.cols, image.rows, int(image.step),
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_BGR888);
    // The QImage above only borrows the matrix's pixels, with its row step because rows may be
    // padded. rgbSwapped makes a copy, but without alpha the borrowed memory is used until the
    // write ends, so the matrix must stay alive and unchanged until then.
    const QImage rgb = alpha ? view.rgbSwapped() : view;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    // The format is named outright because a buffer has no file name from which the writer could
    // derive it.
    QImageWriter writer(&buffer, "png");
    writer.setQuality(ImageEncoding::writerQuality("png"));
    if (!writer.write(rgb))
        return {};
    return bytes;
}

// Simulates one image file and writes the result as a new PNG. The names are checked first, so a
// mistake in them is reported before the image is decoded; the output is written only once the
// whole PNG exists in memory, so a failed decode or encode leaves an existing file untouched.
Outcome simulateImage(const QString &path, const QString &output, bool force, Vision vision,
                      double severity, const QString &command)
{
    // The bytes written are PNG whatever the name says, so a name such as out.jpg is refused
    // instead of giving a file whose ending is wrong. Upper case, as in OUT.PNG, is accepted.
    if (!output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return usageError(
            command,
            QStringLiteral("'%1': the simulated image is a PNG; name it .png").arg(output));
    // Shared by the early check and by the write, so the user reads the same words whichever of
    // them finds the file.
    const QString existsMessage = QStringLiteral("'%1' exists; give --force to overwrite it");
    // Tested before and apart from --force: forcing allows an older result to be replaced, but not
    // the source image.
    if (RegularFile::isOneOf(output, {path}))
        return usageError(command, QStringLiteral("'%1' would overwrite an input").arg(output));
    // Checked again when the file is written, which is when it counts.
    if (QFileInfo::exists(output) && !force)
        return usageError(command, existsMessage.arg(output));
    // An empty text means that the path is acceptable; otherwise it names the problem, and the
    // loader never opens the path.
    if (const QString kind = RegularFile::kindProblem(path); !kind.isEmpty())
        return failed(QStringLiteral("%1: %2").arg(path, kind));
    QByteArray png;
    // OpenCV reports errors by throwing cv::Exception, which derives from std::exception, as does
    // a failed allocation. Both end as an ordinary failure that names the file.
    try {
        // The photo page's loader, with its limits; its alpha is read as the page reads it.
        cv::Mat image = ImageCache::instance().loadForProcessing(path);
        // This run needs the image once, so the cache's entry is dropped at once; the local matrix
        // is what the steps below work on.
        ImageCache::instance().removeImage(path);
        if (image.empty())
            return failed(QStringLiteral("%1: cannot read or decode the image").arg(path));
        // Comes after the empty test and before the simulation. An image that gains a fourth
        // channel here is what makes encodePng write transparency.
        image = ImageAlpha::attach(image, path);
        // The qualifier is needed: inside the unnamed namespace, the plain name finds this file's
        // own simulateImage first and hides the one from ColorScience. The call changes the matrix
        // in place.
        ColorScience::simulateImage(image, vision, severity);
        png = encodePng(image);
    } catch (const std::exception &e) {
        return failed(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    }
    // encodePng reports its failures as an empty array and not by throwing, so this case is not
    // covered by the handler above.
    if (png.isEmpty())
        return failed(QStringLiteral("%1: cannot encode the simulated image").arg(path));
    QString error;
    // Without --force the writer itself must refuse an existing file. A file that appears while
    // the image is being simulated then gives Exists below and is not replaced.
    const auto mode = force ? AtomicFileWriter::Mode::Replace : AtomicFileWriter::Mode::CreateNew;
    switch (AtomicFileWriter::write(output, png, mode, &error)) {
    case AtomicFileWriter::Status::Written:
        break;
    // The same message as in the early check, but as a failure: by now the arguments had been
    // accepted and the work done.
    case AtomicFileWriter::Status::Exists:
        return failed(existsMessage.arg(output));
    case AtomicFileWriter::Status::Failed:
        return failed(QStringLiteral("cannot write '%1': %2").arg(output, error));
    }
    return {CommandLine::Success, QStringLiteral("%1 -> %2\n").arg(path, output).toUtf8(), {}};
}

// Has two modes that share --vision and --severity: with -o the single argument is an image file,
// without it each argument is a colour. The shared options are checked first, so a wrong one is
// reported alike in both modes.
Outcome runSimulate(const QStringList &args)
{
    const QString command = QStringLiteral("simulate");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Show colors, or an image, as someone with a color-vision deficiency sees them "
        "(Machado, Oliveira and Fernandes, 2009). Without -o, print each simulated color's HEX; "
        "with -o, read IMAGE as the photo page does and write the simulated image as a PNG, "
        "transparency kept."));
    parser.addOption({QStringLiteral("vision"),
                      QStringLiteral("protan (red-blind), deutan (green-blind), tritan "
                                     "(blue-blind) or achroma (no color vision). Required."),
                      QStringLiteral("KIND")});
    parser.addOption({QStringLiteral("severity"),
                      QStringLiteral("From 0 (typical vision) to 1 (the full deficiency, "
                                     "default)."),
                      QStringLiteral("S"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("text (default) or json, for colors."),
                      QStringLiteral("FORMAT"), QStringLiteral("text")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("Simulate IMAGE and write the result to FILE.png."),
                      QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("force"), QStringLiteral("Overwrite the output file if it exists.")});
    if (std::optional<Outcome> done
        = parseArguments(parser, command, QStringLiteral("COLOR"),
                         QStringLiteral("Colors to simulate, or one IMAGE with -o."),
                         QStringLiteral("COLOR... | IMAGE -o FILE.png"), args))
        return *done;

    Outcome error;
    // The option has no default, so without this test a missing --vision would reach choice() as
    // an empty word and be reported as unknown.
    if (!parser.isSet(QStringLiteral("vision")))
        return usageError(command, QStringLiteral("--vision is required"));
    const std::optional<QString> kind
        = choice(parser, QStringLiteral("vision"),
                 {QStringLiteral("protan"), QStringLiteral("deutan"), QStringLiteral("tritan"),
                  QStringLiteral("achroma")},
                 command, &error);
    if (!kind)
        return error;
    // choice() has let only four words through, so the last branch can only be "achroma". A new
    // kind must be added both to that list and here, or it would silently run as Achroma.
    const Vision vision = *kind == QLatin1String("protan") ? Vision::Protan
        : *kind == QLatin1String("deutan")                 ? Vision::Deutan
        : *kind == QLatin1String("tritan")                 ? Vision::Tritan
                                                           : Vision::Achroma;
    bool ok = false;
    const QString severityText = parser.value(QStringLiteral("severity"));
    const double severity = severityText.toDouble(&ok);
    if (!ok || !(severity >= 0.0 && severity <= 1.0))
        return usageError(command,
                          QStringLiteral("--severity must be a number from 0 to 1, "
                                         "not '%1'")
                              .arg(severityText));
    const std::optional<QString> format
        = choice(parser, QStringLiteral("format"), {QStringLiteral("text"), QStringLiteral("json")},
                 command, &error);
    if (!format)
        return error;
    const QStringList positional = parser.positionalArguments();
    const QString output = parser.value(QStringLiteral("output"));

    // Asks whether the option was given, not whether it has a value, so that -o with an empty name
    // gets its own message instead of falling through to the colour mode.
    if (parser.isSet(QStringLiteral("output"))) {
        if (positional.size() != 1)
            return usageError(
                command, QStringLiteral("give one IMAGE with -o, not %1").arg(positional.size()));
        if (output.isEmpty())
            return usageError(command, QStringLiteral("-o needs a file name"));
        return simulateImage(positional.first(), output, parser.isSet(QStringLiteral("force")),
                             vision, severity, command);
    }
    if (positional.isEmpty())
        return usageError(command, QStringLiteral("no COLOR given"));
    const std::optional<QList<Input>> inputs = colorsOf(positional, command, &error);
    if (!inputs) {
        // Looks for a likelier cause before giving the parse error: "simulate --vision deutan
        // photo.jpg" names a file and only lacks -o. Arguments that do parse are passed over, so a
        // file that happens to be called ffffff is not blamed.
        for (const QString &text : positional) {
            if (!CssColor::parse(text) && QFileInfo(text).isFile())
                return usageError(command,
                                  QStringLiteral("'%1' is a file; give -o FILE.png to "
                                                 "simulate an image")
                                      .arg(text));
        }
        // No argument is a file, so the message that colorsOf left for the first bad colour
        // stands.
        return error;
    }

    QStringList lines;
    for (const Input &input : *inputs) {
        // An input outside sRGB enters the simulation as its mapped colour, the same one that
        // convert prints.
        const QString hex = hexOf(simulate(input.parsed.color, vision, severity));
        lines.append(*format == QLatin1String("json")
                         ? JsonObject()
                               .add(QStringLiteral("input"), jsonString(input.text))
                               .add(QStringLiteral("hex"), jsonString(hex))
                               .text()
                         : hex);
    }
    return printed(lines, *format == QLatin1String("json"));
}

Outcome runScale(const QStringList &args)
{
    const QString command = QStringLiteral("scale");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Print a shade scale of COLOR with eleven steps from 50 (lightest) to 950 (darkest), "
        "evenly spaced in OKLab lightness. COLOR itself is the step nearest its own lightness, "
        "unchanged; every step keeps its OKLCH hue."));
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("hex (default), css (custom properties), tailwind (a color "
                                     "object) or json."),
                      QStringLiteral("FORMAT"), QStringLiteral("hex")});
    parser.addOption({QStringLiteral("name"),
                      QStringLiteral("Name of the scale in css and tailwind (default brand): "
                                     "letters, digits, '-' and '_'."),
                      QStringLiteral("NAME"), QStringLiteral("brand")});
    if (std::optional<Outcome> done
        = parseArguments(parser, command, QStringLiteral("COLOR"),
                         QStringLiteral("The base color."), QStringLiteral("COLOR"), args))
        return *done;
    Outcome error;
    const std::optional<QString> format
        = choice(parser, QStringLiteral("format"),
                 {QStringLiteral("hex"), QStringLiteral("css"), QStringLiteral("tailwind"),
                  QStringLiteral("json")},
                 command, &error);
    if (!format)
        return error;
    const QString name = parser.value(QStringLiteral("name"));
    // The name becomes part of an identifier in the generated css and tailwind text, so spaces,
    // quotes and a leading digit are refused: "brand-2" passes, "2brand" does not. It is checked
    // for each format, also for those that do not print it. Being static, the pattern is built
    // once.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_-]*$"));
    if (!identifier.match(name).hasMatch())
        return usageError(command,
                          QStringLiteral("--name '%1' must start with a letter and hold "
                                         "only letters, digits, '-' and '_'")
                              .arg(name));
    if (parser.positionalArguments().size() != 1)
        return usageError(
            command,
            QStringLiteral("give one COLOR, not %1").arg(parser.positionalArguments().size()));
    const std::optional<QList<Input>> inputs
        = colorsOf(parser.positionalArguments(), command, &error);
    if (!inputs)
        return error;

    const QColor base = inputs->first().parsed.color;
    const QList<ShadeStep> steps = shadeScale(base);
    QString text;
    // Unlike the other commands' lists, this is an object, because the base colour stands beside
    // the steps; the steps still go one to a line.
    if (*format == QLatin1String("json")) {
        QStringList items;
        for (const ShadeStep &step : steps)
            items.append(JsonObject()
                             .add(QStringLiteral("step"), jsonString(step.name))
                             .add(QStringLiteral("hex"), jsonString(hexOf(step.color)))
                             .text());
        text = QStringLiteral("{\"base\": %1, \"steps\": [\n  %2\n]}\n")
                   .arg(jsonString(hexOf(base)), items.join(QStringLiteral(",\n  ")));
    } else if (*format == QLatin1String("css")) {
        text = shadeScaleCss(steps, name);
    } else if (*format == QLatin1String("tailwind")) {
        text = shadeScaleTailwind(steps, name);
    } else {
        // Names are padded to three characters, so "50" takes as much room as "950" and the HEX
        // values line up. The step that holds the given colour itself is marked "base".
        for (const ShadeStep &step : steps)
            text += QStringLiteral("%1  %2%3\n")
                        .arg(step.name, -3)
                        .arg(hexOf(step.color), step.isBase ? QStringLiteral("  base") : QString());
    }
    return {CommandLine::Success, text.toUtf8(), {}};
}

} // namespace

// Has to agree with the comparisons in run(): a name listed here without a branch there would end
// as an unknown command. The list is built on the first call and lives until the program ends, so
// the reference stays valid.
const QStringList &ColorCommands::names()
{
    static const QStringList commands = {QStringLiteral("convert"), QStringLiteral("contrast"),
                                         QStringLiteral("simulate"), QStringLiteral("scale")};
    return commands;
}

ColorCommands::Outcome ColorCommands::run(const QString &command, const QStringList &args)
{
    if (command == QLatin1String("convert"))
        return runConvert(args);
    if (command == QLatin1String("contrast"))
        return runContrast(args);
    if (command == QLatin1String("simulate"))
        return runSimulate(args);
    if (command == QLatin1String("scale"))
        return runScale(args);
    // The command name is left empty because there is no known command whose usage could be shown;
    // the unknown word appears only in the message.
    return usageError(QString(), QStringLiteral("unknown command '%1'").arg(command));
}
