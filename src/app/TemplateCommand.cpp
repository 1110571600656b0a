/*
 * Runs the command as a chain of checks followed by one read, one rendering and one write. run()
 * answers --help and --list early, validates the name, palette option, scale and output before it
 * reads the palette file, then assigns the palette's colours to the design's roles and builds the
 * output bytes in memory. Results, warnings and errors travel back in the returned Outcome
 * together with the exit code. The output is written last, so a failure in reading or drawing
 * happens before the output file is touched.
 */
#include "app/TemplateCommand.h"

#include "app/CommandLine.h"
#include "core/AtomicFileWriter.h"
#include "core/PaletteFormats.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"
#include "templates/DesignExport.h"
#include "templates/DesignRenderer.h"
#include "templates/DesignTemplateModule.h"
#include "templates/PaletteAssignment.h"
#include "templates/TemplateEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTranslator>

namespace {

const QString Command = QStringLiteral("template");

// For mistakes in the arguments: the message comes with the command's usage text and the exit code
// is BadUsage.
TemplateCommand::Outcome usage(const QString &message)
{
    return {CommandLine::BadUsage, QByteArray(), CommandLine::usageText(Command, message)};
}

// For work that failed although the arguments were accepted: one line of text, and an exit code
// that sets it apart from usage().
TemplateCommand::Outcome failed(const QString &message)
{
    return {CommandLine::SomeFailed, QByteArray(), QStringLiteral("tinzel: %1\n").arg(message)};
}

QByteArray listing()
{
    QByteArray text;
    // The width -10 pads the id on the right, so web1 gets six spaces before the two of the
    // format. A longer id is not cut; it pushes its title to the right.
    for (const TemplateInfo &info : TemplateEngine::instance().templates())
        text += QStringLiteral("%1  %2\n").arg(info.id, -10).arg(info.name).toUtf8();
    return text;
}

// The design's colours with the palette put on it, as the template page applies it to a
// design shown with its own colours and all of its layers.
QList<QColor> appliedColors(const TemplateInfo &info, const QList<QColor> &palette)
{
    // Filled in the order of info.roles, so a colour's position in the list is its role's position
    // there.
    QList<QColor> colors;
    for (const TemplateRole &role : info.roles)
        colors.append(TemplateEngine::parseColor(role.defaultColor));
    return assignPalette(DesignTemplateModule::assignmentInputFor(
                             info.id, TemplateEngine::RoleCount, colors, palette))
        .roleColors;
}

} // namespace

TemplateCommand::Outcome TemplateCommand::run(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Put a palette on a design, as the template page's \"Apply to template\" does, and "
        "write the design: a PNG picture, a self-contained HTML page or a CSS file of its "
        "colors as custom properties named after the roles, chosen by OUT's suffix (.png, "
        ".html or .css)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.addOption({QStringLiteral("list"),
                      QStringLiteral("Print the designs' names and titles, and nothing else.")});
    parser.addOption({QStringLiteral("palette"),
                      QStringLiteral("The palette: any palette file Tinzel reads (ASE, GPL, "
                                     "JSON, ACO, ACT, swatches, a HEX list). Its first palette "
                                     "is used."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("Pixels per CSS pixel of a PNG: 1, 2 (default) or 3."),
                      QStringLiteral("N"), QStringLiteral("2")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The file to write. Required."),
                      QStringLiteral("OUT")});
    parser.addOption(
        {QStringLiteral("force"), QStringLiteral("Overwrite the output file if it exists.")});
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 QStringLiteral("The design, as --list names it (web1, ...)."),
                                 QStringLiteral("NAME"));
    // parse() hands an error back, where process() would print it and end the program without an
    // Outcome.
    if (!parser.parse(args))
        return usage(parser.errorText());
    // Answered before NAME, --palette and -o are demanded, so --help works alone. An unknown
    // option next to it is still an error, because parsing comes first.
    if (parser.isSet(help))
        return {CommandLine::Success, CommandLine::helpText(parser, Command).toLocal8Bit(), {}};

    const TemplateEngine &engine = TemplateEngine::instance();
    if (parser.isSet(QStringLiteral("list"))) {
        // Other options given with --list, such as --palette, are ignored; a NAME is refused.
        if (!parser.positionalArguments().isEmpty())
            return usage(QStringLiteral("--list takes no NAME"));
        return {CommandLine::Success, listing(), {}};
    }

    const QStringList names = parser.positionalArguments();
    if (names.size() != 1)
        return usage(names.isEmpty() ? QStringLiteral("no NAME given")
                                     : QStringLiteral("one NAME only, not %1").arg(names.size()));
    const TemplateInfo *info = engine.findTemplate(names.first());
    if (!info)
        return usage(QStringLiteral("no design is called '%1'; 'tinzel template --list' names "
                                    "them")
                         .arg(names.first()));
    const QString paletteFile = parser.value(QStringLiteral("palette"));
    if (paletteFile.isEmpty())
        return usage(QStringLiteral("--palette FILE is required"));
    bool scaleOk = false;
    // Without the option this reads the default, 2. Text such as 2.5 fails the conversion. The
    // check applies to HTML and CSS output too, although the scale is used for a PNG alone.
    const int scale = parser.value(QStringLiteral("scale")).toInt(&scaleOk);
    if (!scaleOk || scale < 1 || scale > 3)
        return usage(QStringLiteral("--scale must be 1, 2 or 3, not '%1'")
                         .arg(parser.value(QStringLiteral("scale"))));
    const QString output = parser.value(QStringLiteral("output"));
    if (output.isEmpty())
        return usage(QStringLiteral("-o OUT is required"));
    // This stands apart from the check for an existing file, so --force does not get past it.
    if (RegularFile::isOneOf(output, {paletteFile}))
        return usage(QStringLiteral("'%1' would overwrite an input").arg(output));
    const std::optional<DesignExport::Format> format = DesignExport::formatForPath(output);
    if (!format)
        return usage(QStringLiteral("OUT must end in .png, .html or .css, not '%1'").arg(output));
    const bool force = parser.isSet(QStringLiteral("force"));
    // Shared by the early check and by the writer's Exists answer, so both report the same text.
    const QString existsMessage = QStringLiteral("'%1' exists; give --force to overwrite it");
    // Checked again when the file is written, which is when it counts.
    if (QFileInfo::exists(output) && !force)
        return usage(existsMessage.arg(output));

    // The readers' messages in the command line's language.
    QTranslator english;
    // The translator installed last is searched first, so it takes precedence over the
    // application's language during the read. If the catalogue does not load, nothing is
    // installed, and removing the translator below has no effect.
    if (english.load(TranslationManager::cataloguePath(QStringLiteral("en"))))
        QCoreApplication::installTranslator(&english);
    const PaletteFormats::ReadResult read = PaletteFormats::readFile(paletteFile);
    QCoreApplication::removeTranslator(&english);
    // The two-string form of arg() fills both places in one pass, so a %2 inside the file name
    // stays as it is.
    if (!read.ok())
        return failed(QStringLiteral("%1: %2").arg(paletteFile, read.error));
    QList<QColor> palette;
    if (!read.palettes.isEmpty()) {
        for (const PaletteEntry &entry : read.palettes.first().entries)
            palette.append(entry.color);
    }
    // Catches a file without palettes as well as a first palette without entries. Later palettes
    // are not tried, even if they hold colours.
    if (palette.isEmpty())
        return failed(QStringLiteral("%1: the palette holds no color").arg(paletteFile));
    // From here on a failure has to carry outcome.err along, or the warning about further palettes
    // is lost.
    Outcome outcome;
    if (read.palettes.size() > 1)
        outcome.err = QStringLiteral("tinzel: %1: warning: %2 palettes; the first, '%3', is used\n")
                          .arg(paletteFile)
                          .arg(read.palettes.size())
                          .arg(read.palettes.first().name);

    const QList<QColor> colors = appliedColors(*info, palette);
    QByteArray bytes;
    if (*format == DesignExport::Format::Css) {
        bytes = DesignExport::css(engine, info->id, TemplateEngine::RoleCount, colors).toUtf8();
    } else {
        // Serves both remaining formats: HTML output takes the page as it is, PNG output has it
        // drawn.
        const QString html
            = DesignExport::html(engine, info->id, TemplateEngine::RoleCount, colors, false);
        if (*format == DesignExport::Format::Html) {
            bytes = html.toUtf8();
        } else {
            DesignRenderer renderer;
            // Turns the renderer's signal into a blocking wait. The lambda writes to locals by
            // reference, which stay alive because exec() holds this scope open. The signal has to
            // arrive once exec() is running, since a quit() before that has no effect.
            QEventLoop loop;
            QString renderError;
            QObject::connect(&renderer, &DesignRenderer::finished, &loop,
                             [&](const QImage &image, const QString &error) {
                                 // The renderer's own error takes precedence; empty bytes become
                                 // an error when it reported none.
                                 bytes = DesignExport::encodePng(image);
                                 renderError = error;
                                 if (renderError.isEmpty() && bytes.isEmpty())
                                     renderError = QStringLiteral("the PNG cannot be encoded");
                                 loop.quit();
                             });
            renderer.render(html, DesignExport::cssSize(info->aspect), scale);
            loop.exec();
            if (!renderError.isEmpty()) {
                const Outcome failure = failed(
                    QStringLiteral("%1: cannot draw the design: %2").arg(info->id, renderError));
                return {failure.exitCode, {}, outcome.err + failure.err};
            }
        }
    }

    QString error;
    // Without --force, a file that appeared since the early check, for instance while the design
    // was being drawn, ends in the Exists case.
    const auto mode = force ? AtomicFileWriter::Mode::Replace : AtomicFileWriter::Mode::CreateNew;
    switch (AtomicFileWriter::write(output, bytes, mode, &error)) {
    case AtomicFileWriter::Status::Written:
        outcome.out = QStringLiteral("%1 -> %2\n").arg(info->id, output).toUtf8();
        return outcome;
    case AtomicFileWriter::Status::Exists:
        error = existsMessage.arg(output);
        break;
    case AtomicFileWriter::Status::Failed:
        error = QStringLiteral("cannot write '%1': %2").arg(output, error);
        break;
    }
    // A fresh Outcome with nothing in out: the warning, if there was one, comes first in err and
    // the error follows it.
    const Outcome failure = failed(error);
    return {failure.exitCode, {}, outcome.err + failure.err};
}
