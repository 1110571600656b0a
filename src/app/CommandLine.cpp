/*
 * Runs Tinzel as a command-line tool without opening a window. wanted() decides from the first
 * argument whether to do so, and run() relies on that answer, since it reads argv[1] without
 * testing argc. run() secures the standard streams, lets runCommand() create the application
 * object the command needs, and turns a failed write into the exit code. extract and export are
 * carried out here and share parseCommand() and the parallel extractAll(); the other commands
 * return an Outcome that is printed here. Standard output goes through writeOut(), which remembers
 * its first error in stdoutError.
 */
#include "app/CommandLine.h"

#include "app/ColorCommands.h"
#include "app/TemplateCommand.h"
#include "core/AtomicFileWriter.h"
#include "core/ColorText.h"
#include "core/PaletteFormats.h"
#include "core/RegularFile.h"
#include "photo/ColorExtractor.h"
#include "photo/ExportEngine.h"
#include "photo/ExportFiles.h"
#include "photo/ImageCache.h"
#include "photo/PhotoPaletteExport.h"
#include "templates/TemplateViewPlugin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <opencv2/core.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// Only the commands carried out in this file; runCommand() has dealt with template and the colour
// commands before it consults this list.
const QStringList Commands = {QStringLiteral("extract"), QStringLiteral("export")};

const char *const OverviewText
    = "Usage: tinzel [COMMAND [OPTIONS] FILE...]\n"
      "Without a command, Tinzel opens its window.\n\n"
      "Commands:\n"
      "  extract   print or write each photo's palette and the share of each color\n"
      "  export    write photos with their color bar, as the photo page exports them\n"
      "  template  put a palette on a design and write it as a PNG, HTML page or CSS\n"
      "  convert   print colors as HEX, rgb(), hsl() and oklch()\n"
      "  contrast  print the WCAG contrast ratio of two colors and the levels it passes\n"
      "  simulate  show colors or an image as color-blind readers see them\n"
      "  scale     print a 50-950 shade scale of a color\n\n"
      "Options:\n"
      "  -h, --help     show this help; 'tinzel COMMAND --help' shows a command's options\n"
      "  -v, --version  show the version\n\n"
      "  --             end of options: the names after it are files, even '-x.jpg'\n\n"
      "Exit status: 0 when every file succeeded, 1 when some failed (named on stderr),\n"
      "2 for bad usage.\n";

// The first error writing the standard output; later output is dropped and the run fails.
int stdoutError = 0;

// Flushes after each piece, so a reader sees a photo's listing as soon as it is ready and a full
// disk or closed pipe is noticed at that write.
void writeOut(const QByteArray &bytes)
{
    if (stdoutError != 0)
        return;
    // errno may still be 0 after a short write; EIO stands in so that stdoutError cannot stay 0,
    // which would mean success.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        stdoutError = errno != 0 ? errno : EIO;
}

void writeErr(const QString &text)
{
    // The terminal's encoding, unlike the UTF-8 of the listings on the standard output. A failed
    // write here is ignored, as there is no other stream to report it on.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Returns the exit code, so a caller can print the message and leave in one statement.
int usageError(const QString &command, const QString &message)
{
    writeErr(CommandLine::usageText(command, message));
    return CommandLine::BadUsage;
}

// A counter on stderr, only where someone watches it.
class Progress
{
public:
    // Keeps the pointer, not a copy, so the text must outlive the object; the callers pass
    // literals. Whether stderr is a terminal is asked once, and a redirected stderr receives none
    // of the control characters.
    Progress(const char *what, int total)
        : m_what(what)
        , m_total(total)
        , m_shown(isatty(STDERR_FILENO) == 1)
    { }
    // Wipes the counter on every way out of the scope, early returns included.
    ~Progress() { clear(); }

    void show(int done)
    {
        // The carriage return makes each count overwrite the one before, as in "extract 2/7". No
        // padding is needed while the counts rise, because the text does not get shorter.
        if (m_shown)
            writeErr(
                QStringLiteral("\r%1 %2/%3").arg(QLatin1String(m_what)).arg(done).arg(m_total));
    }
    // Before anything else goes to the terminal.
    void clear()
    {
        // Goes back to the start of the line and erases to its end, so that the next message does
        // not run into the counter.
        if (m_shown)
            writeErr(QStringLiteral("\r\033[K"));
    }

private:
    const char *m_what;
    int m_total;
    bool m_shown;
};

// A non-empty error means that the file failed and has no colours; a warning comes together with
// usable colours.
struct Extraction
{
    QList<ColorInfo> colors;
    QString error;
    QString warning; // when the colours are not of the whole picture (a file cut short, say)
};

Extraction failure(const QString &error)
{
    return {{}, error, {}};
}

// Runs on a pool thread and reports through its return value alone; the printing is left to
// extractAll(), so messages from different files do not mix.
Extraction extractOne(const QString &path, int count)
{
    // Asked before the decoder touches the path, so an unsuitable kind of file is refused without
    // trying to read it.
    const QString kind = RegularFile::kindProblem(path);
    if (!kind.isEmpty())
        return failure(kind);
    try {
        bool decoded = false;
        ImageCache::Problem problem = ImageCache::Problem::None;
        QList<ColorInfo> colors = ColorExtractor::extractFromFile(path, count, &decoded, &problem);
        // Stands before the checks below so that a file that fails them leaves the cache too.
        ImageCache::instance().removeImage(path); // each file is read once
        // An image that could not be decoded and one that decoded but gave no colours are told
        // apart, since the user needs a different message for each.
        if (!decoded) {
            const QString why = ImageCache::problemText(problem);
            return failure(why.isEmpty() ? QStringLiteral("cannot read or decode the image") : why);
        }
        if (colors.isEmpty())
            return failure(QStringLiteral("no colors found (image too small)"));
        // The image was decoded, so a problem noted on the way is passed on as a warning instead
        // of failing the file.
        return {colors, {}, ImageCache::problemText(problem)};
    } catch (const std::exception &e) {
        // An exception becomes the error of this one file, and the rest of the batch goes on.
        return failure(
            QStringLiteral("extraction error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// Runs the extraction of every file in parallel; calls done(i, result) in the order given.
template<typename Done>
void extractAll(const QStringList &files, int count, Progress &progress, Done done)
{
    // The futures are kept in the order of the files, which is what ties result i to files.at(i).
    QList<QFuture<Extraction>> futures;
    for (const QString &file : files)
        futures.append(QtConcurrent::run(QThreadPool::globalInstance(), extractOne, file, count));
    for (int i = 0; i < futures.size(); ++i) {
        // Waits for this file even if later ones are finished: when the third photo is ready
        // first, it is still reported third. As done() is called from this loop, on the caller's
        // thread, it can change the caller's counters and lists without a lock.
        const Extraction result = futures[i].result();
        // The counter must be gone before the warning or anything done() prints, and is drawn
        // again afterwards.
        progress.clear();
        if (!result.warning.isEmpty())
            writeErr(QStringLiteral("tinzel: %1: warning: %2\n").arg(files.at(i), result.warning));
        done(i, result);
        progress.show(i + 1);
    }
}

std::optional<int> intOption(const QCommandLineParser &parser, const QString &name, int low,
                             int high, QString *error)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // Both limits are allowed: for 3 to 12, "12" passes, while "13", "5.5" and an empty value
    // fail. The user's own text is inserted last, so a "%1" inside it is not taken for a
    // placeholder. error is left alone on success.
    if (!ok || value < low || value > high) {
        *error = QStringLiteral("--%1 must be a whole number from %2 to %3, not '%4'")
                     .arg(name)
                     .arg(low)
                     .arg(high)
                     .arg(parser.value(name));
        return std::nullopt;
    }
    return value;
}

// Parses args (without the command word); nullopt with the exit code in exitCode when the run
// ends here (help, or bad usage).
bool parseCommand(QCommandLineParser &parser, const QString &command, const QStringList &args,
                  int *exitCode)
{
    // Declared by hand so that the help goes through writeOut() and the run ends by returning,
    // with a write error still counted.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Photos to read; after --, even names that begin with '-'."),
        QStringLiteral("FILE..."));
    // parse() hands an error back, where process() would end the program itself. It skips the
    // first entry of args as the program name, so that entry must be there.
    if (!parser.parse(args)) {
        *exitCode = usageError(command, parser.errorText());
        return false;
    }
    // Tested before the file names, so that --help works without a FILE.
    if (parser.isSet(help)) {
        writeOut(CommandLine::helpText(parser, command).toLocal8Bit());
        *exitCode = CommandLine::Success;
        return false;
    }
    if (parser.positionalArguments().isEmpty()) {
        *exitCode = usageError(command, QStringLiteral("no FILE given"));
        return false;
    }
    return true;
}

QByteArray hexListing(const QString &file, const QList<ColorInfo> &colors)
{
    // The path is a heading, and the colours follow indented by two spaces. The width of 6 pads
    // shorter shares on the left, which lines up their right edges.
    QString text = file + QLatin1Char('\n');
    for (const ColorInfo &color : colors)
        text += QStringLiteral("  %1  %2\n").arg(color.hex).arg(ColorText::share(color.ratio), 6);
    return text.toUtf8();
}

// Checks every option before the first photo is read, so bad usage costs no work. A hex listing is
// printed photo by photo; any other form collects the palettes and encodes them as one document at
// the end.
int runExtract(const QStringList &args)
{
    const QString command = QStringLiteral("extract");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Print, or write with -o, each photo's dominant colors and the share of "
                       "the photo each one covers, as the photo page finds them."));
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Colors per photo, 3 to 12 (default 5, as a new card)."),
                      QStringLiteral("N"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("hex (default), json, css, gpl, ase, aco, act or swatches. "
                                     "ase, aco, act and swatches are binary: give -o or "
                                     "redirect. With -o, hex writes one color per line."),
                      QStringLiteral("FORMAT"), QStringLiteral("hex")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("Write to FILE instead of the standard output."),
                      QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("force"), QStringLiteral("Overwrite the output file if it exists.")});
    int exitCode = 0;
    if (!parseCommand(parser, command, args, &exitCode))
        return exitCode;

    QString error;
    const std::optional<int> count = intOption(parser, QStringLiteral("count"), 3, 12, &error);
    if (!count)
        return usageError(command, error);
    const QString format = parser.value(QStringLiteral("format")).toLower();
    // hex is missing here because it has two forms, the listing and the file, and is handled
    // beside this table.
    static const QHash<QString, PaletteFormats::Format> formats = {
        {QStringLiteral("json"), PaletteFormats::Format::Json},
        {QStringLiteral("css"), PaletteFormats::Format::Css},
        {QStringLiteral("gpl"), PaletteFormats::Format::Gpl},
        {QStringLiteral("ase"), PaletteFormats::Format::Ase},
        {QStringLiteral("aco"), PaletteFormats::Format::Aco},
        {QStringLiteral("act"), PaletteFormats::Format::Act},
        {QStringLiteral("swatches"), PaletteFormats::Format::Swatches},
    };
    const QString output = parser.value(QStringLiteral("output"));
    // A listing on the terminal; into a file, the plain list palette sites read.
    const bool hex = format == QLatin1String("hex") && output.isEmpty();
    // An unknown format falls back to Json for the moment only; the next test ends the run before
    // the value is used.
    const PaletteFormats::Format fileFormat = format == QLatin1String("hex")
        ? PaletteFormats::Format::Hex
        : formats.value(format, PaletteFormats::Format::Json);
    if (format != QLatin1String("hex") && !formats.contains(format))
        return usageError(command, QStringLiteral("unknown format '%1'").arg(format));
    const bool force = parser.isSet(QStringLiteral("force"));
    const QString existsMessage = QStringLiteral("'%1' exists; give --force to overwrite it");
    // Holds with --force as well: that option allows an old result to be replaced, not a photo
    // that is being read.
    if (!output.isEmpty() && RegularFile::isOneOf(output, parser.positionalArguments()))
        return usageError(command, QStringLiteral("'%1' would overwrite an input").arg(output));
    // Checked again when the file is written, which is when it counts.
    if (!output.isEmpty() && QFileInfo::exists(output) && !force)
        return usageError(command, existsMessage.arg(output));
    const bool binary = QStringList {"ase", "aco", "act", "swatches"}.contains(format);
    // Only a terminal is refused; a pipe or a redirected file may receive the bytes.
    if (output.isEmpty() && binary && isatty(STDOUT_FILENO) == 1)
        return usageError(command,
                          QStringLiteral("%1 is binary; give -o FILE or redirect").arg(format));

    const QStringList files = parser.positionalArguments();
    Progress progress("extract", int(files.size()));
    QList<Palette> palettes;
    int failures = 0;
    extractAll(files, *count, progress, [&](int i, const Extraction &result) {
        // A failed photo is named and counted, and the remaining ones still go into the result.
        if (!result.error.isEmpty()) {
            ++failures;
            writeErr(QStringLiteral("tinzel: %1: %2\n").arg(files.at(i), result.error));
            return;
        }
        if (hex)
            writeOut(hexListing(files.at(i), result.colors)); // as soon as it is its turn
        else
            palettes.append(PhotoPaletteExport::paletteOf(files.at(i), result.colors));
    });

    // The limit applies to the whole document, so the colours of all photos are added up: 30
    // photos with 12 colours each make 360. For a hex listing the list is empty and the sum is 0.
    qsizetype colors = 0;
    for (const Palette &palette : palettes)
        colors += palette.entries.size();
    // Tested before anything is encoded or written, so a document that is too large leaves no file
    // behind.
    if (colors > PaletteFormats::capacity(fileFormat)) {
        writeErr(QStringLiteral("tinzel: a %1 file holds at most %2 colors, and these photos gave "
                                "%3: give fewer photos or a smaller --count\n")
                     .arg(format)
                     .arg(PaletteFormats::capacity(fileFormat))
                     .arg(colors));
        return CommandLine::SomeFailed;
    }
    // If no photo gave a palette the document stays empty, and the test below then creates no
    // output file.
    const QByteArray document
        = palettes.isEmpty() ? QByteArray() : PaletteFormats::encode(palettes, fileFormat);
    if (!output.isEmpty() && !document.isEmpty()) {
        // Without --force a file that appeared during the extraction is not replaced either.
        const auto mode
            = force ? AtomicFileWriter::Mode::Replace : AtomicFileWriter::Mode::CreateNew;
        // Exists is a case of its own so that the user gets the same hint about --force as from
        // the earlier check.
        switch (AtomicFileWriter::write(output, document, mode, &error)) {
        case AtomicFileWriter::Status::Written:
            break;
        case AtomicFileWriter::Status::Exists:
            writeErr(QStringLiteral("tinzel: ") + existsMessage.arg(output) + QLatin1Char('\n'));
            return CommandLine::SomeFailed;
        case AtomicFileWriter::Status::Failed:
            writeErr(QStringLiteral("tinzel: cannot write '%1': %2\n").arg(output, error));
            return CommandLine::SomeFailed;
        }
    } else if (!hex) {
        // A hex listing was already printed while the photos came in, so only the other formats
        // are written here.
        writeOut(document);
    }
    // The palettes that were found have been written even when this reports failure.
    return failures > 0 ? CommandLine::SomeFailed : CommandLine::Success;
}

// Works in two passes: the palettes of all photos are extracted first, then the engine writes the
// images while an event loop waits for it. A photo that fails in either pass is named and counted,
// and the others go on.
int runExport(const QStringList &args)
{
    const QString command = QStringLiteral("export");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Write each photo with its palette as a color bar, or the bar alone, into DIR, as the "
        "photo page's export does. Files are named TNZ_M1_<yyyyMMddHH>_<n>.png after the ones "
        "already there, so nothing is overwritten."));
    parser.addOption({QStringLiteral("mode"), QStringLiteral("with-image (default) or bar-only."),
                      QStringLiteral("MODE"), QStringLiteral("with-image")});
    parser.addOption({QStringLiteral("position"),
                      QStringLiteral("Side of the image for the bar: top, bottom (default), left "
                                     "or right."),
                      QStringLiteral("SIDE"), QStringLiteral("bottom")});
    parser.addOption({QStringLiteral("bar-width"),
                      QStringLiteral("Bar thickness, 10 to 200 pixels (default 50)."),
                      QStringLiteral("PX"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("bar-length"),
                      QStringLiteral("Length of a bar alone, 100 to 4000 pixels (default 600)."),
                      QStringLiteral("PX"), QStringLiteral("600")});
    parser.addOption(
        {QStringLiteral("hex"), QStringLiteral("Write each color's HEX on its block.")});
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("Colors per photo, 3 to 12 (default 5, as a new card)."),
                      QStringLiteral("N"), QStringLiteral("5")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("Folder to write into (created if missing). Required."),
                      QStringLiteral("DIR")});
    int exitCode = 0;
    if (!parseCommand(parser, command, args, &exitCode))
        return exitCode;

    QString error;
    const std::optional<int> count = intOption(parser, QStringLiteral("count"), 3, 12, &error);
    // Each option is read only if the one before was valid, so error keeps the first message. With
    // --count 20, count, width and length are all empty, and testing length alone catches it.
    const std::optional<int> width
        = count ? intOption(parser, QStringLiteral("bar-width"), 10, 200, &error) : std::nullopt;
    const std::optional<int> length
        = width ? intOption(parser, QStringLiteral("bar-length"), 100, 4000, &error) : std::nullopt;
    if (!length)
        return usageError(command, error);
    const QString mode = parser.value(QStringLiteral("mode"));
    if (mode != QLatin1String("with-image") && mode != QLatin1String("bar-only"))
        return usageError(command, QStringLiteral("unknown mode '%1'").arg(mode));
    // The index becomes options.barPosition: top 0, bottom 1, left 2, right 3. The order of this
    // list is therefore part of the meaning and must not be changed alone; an unknown word gives
    // -1.
    const int position = QStringList({QStringLiteral("top"), QStringLiteral("bottom"),
                                      QStringLiteral("left"), QStringLiteral("right")})
                             .indexOf(parser.value(QStringLiteral("position")));
    if (position < 0)
        return usageError(
            command,
            QStringLiteral("unknown position '%1'").arg(parser.value(QStringLiteral("position"))));
    const QString folder = parser.value(QStringLiteral("output"));
    if (folder.isEmpty())
        return usageError(command, QStringLiteral("-o DIR is required"));
    QString createdFolder;
    // Comes after all option checks, so bad usage creates no folder. createdFolder is kept for
    // removeEmptyFolders(), which tidies up if nothing is exported.
    if (!ExportFiles::createFolder(folder, &createdFolder) || !QFileInfo(folder).isWritable()) {
        writeErr(QStringLiteral("tinzel: cannot write into '%1'\n").arg(folder));
        return CommandLine::SomeFailed;
    }

    // The options as the photo page builds them from its controls.
    ExportOptions options;
    options.withImage = mode == QLatin1String("with-image");
    options.colorBarOnly = !options.withImage;
    options.barPosition = position;
    options.barThickness = *width;
    // The length counts only for a bar alone; with the image, -1 is passed and --bar-length has no
    // effect beyond its range check.
    options.barLength = options.colorBarOnly ? *length : -1;
    options.showHex = parser.isSet(QStringLiteral("hex"));
    options.colorCount = *count;

    // Extract first, as the page's cards do, and hand the palettes to the engine; so a file that
    // cannot be read is known by name before the batch starts.
    const QStringList files = parser.positionalArguments();
    // ready and items grow together, so one index serves both, but it is not the index in files:
    // if b fails among a, b and c, then c is files[2] and ready[1].
    QStringList ready;
    QList<ExportItem> items;
    int failures = 0;
    {
        // The block ends this counter's life, and its destructor clears the line before the export
        // counter starts.
        Progress progress("extract", int(files.size()));
        extractAll(files, *count, progress, [&](int i, const Extraction &result) {
            if (!result.error.isEmpty()) {
                ++failures;
                writeErr(QStringLiteral("tinzel: %1: %2\n").arg(files.at(i), result.error));
                return;
            }
            items.append({files.at(i), result.colors});
            ready.append(files.at(i));
        });
    }
    // With nothing to export the engine is not started, and the folders made for this run are
    // removed if empty.
    if (ready.isEmpty()) {
        ExportFiles::removeEmptyFolders(folder, createdFolder);
        return CommandLine::SomeFailed;
    }

    ExportEngine engine;
    // Each photo is read once more here, and not kept: a cached copy of every huge photo would
    // add up.
    engine.setImageLoader([](const QString &path) {
        // The image is taken before its cache entry is dropped.
        const cv::Mat image = ImageCache::instance().sharedForProcessing(path);
        ImageCache::instance().removeImage(path);
        return image;
    });
    // The engine reports by signals, so this loop keeps the function, and the locals the handlers
    // refer to, alive until the batch is complete. With the loop as context object the handlers
    // run on this thread.
    QEventLoop loop;
    // What this run wrote, by photo: other runs may write into the same folder meanwhile.
    QStringList written(ready.size());
    Progress progress("export", int(ready.size()));
    QObject::connect(&engine, &ExportEngine::batchFileWritten, &loop,
                     [&written](int index, const QString &file) { written[index] = file; });
    QObject::connect(&engine, &ExportEngine::exportProgress, &loop,
                     [&progress](int current, int) { progress.show(current); });
    QObject::connect(&engine, &ExportEngine::exportComplete, &loop, [&loop](int) { loop.quit(); });
    // Called after the connections are made, so no signal from the batch can be missed.
    engine.exportBatch(items, options, folder);
    loop.exec();
    // This counter lives until the function returns, so it is cleared by hand before the messages
    // below.
    progress.clear();

    QByteArray report;
    for (int i = 0; i < ready.size(); ++i) {
        if (written.at(i).isEmpty()) {
            // Adds to the failures of the first pass. No photo is counted twice, because those
            // that failed there are not in ready.
            ++failures;
            writeErr(QStringLiteral("tinzel: %1: could not be written into '%2'\n")
                         .arg(ready.at(i), folder));
        } else {
            report += QStringLiteral("%1 -> %2\n").arg(ready.at(i), written.at(i)).toUtf8();
        }
    }
    writeOut(report);
    // An empty report means that no photo was written, so folders made for this run should not
    // stay behind.
    if (report.isEmpty())
        ExportFiles::removeEmptyFolders(folder, createdFolder);
    return failures > 0 ? CommandLine::SomeFailed : CommandLine::Success;
}

} // namespace

QString CommandLine::usageText(const QString &command, const QString &message)
{
    // Without a command the hint reads 'tinzel --help', with extract it reads 'tinzel extract
    // --help'. Both texts are inserted in a single arg() call, so a "%2" within the message stays
    // as it is.
    return QStringLiteral("tinzel: %1\nTry 'tinzel %2--help'.\n")
        .arg(message, command.isEmpty() ? QString() : command + QLatin1Char(' '));
}

QString CommandLine::helpText(const QCommandLineParser &parser, const QString &command)
{
    QString text = parser.helpText();
    // Qt's text begins with the path the program was started by and cannot know the command word,
    // which was removed from the arguments. The anchor limits the replacement to that first line.
    text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                 QStringLiteral("Usage: tinzel ") + command);
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

// Looks at the raw arguments, so it can be asked before any application object exists.
bool CommandLine::wanted(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    if (!first.startsWith('-'))
        return true; // a command, or a mistyped one that must not open the window
    // Any other word that begins with a dash, such as Qt's own -platform, leaves the start to the
    // window. runCommand() answers the version options by name and treats the rest of this list as
    // a request for help.
    static const QList<QByteArray> own = {"-h", "--help", "-help", "-?", "-v", "--version"};
    return own.contains(first);
}

namespace {

// A standard stream closed by the caller would be taken by the next file opened and receive
// what was meant for the stream. A read-only /dev/null holds its place: writes to it fail, and
// are reported.
void holdClosedStreams()
{
    // Goes upwards because open() returns the lowest free descriptor: with the lower ones already
    // filled, the new one normally lands on fd itself, and dup2() covers the other case.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

// The exit code once the output is flushed: a failed write to the standard output fails the
// run, quietly when the reader has gone (a pipe into head).
int finishOutput(int exitCode)
{
    // Catches what is still buffered; an earlier error is kept, as it tells more about the cause.
    if (stdoutError == 0 && std::fflush(stdout) != 0)
        stdoutError = errno != 0 ? errno : EIO;
    if (stdoutError == 0)
        return exitCode;
    // A closed pipe is passed over without a message but still gives SomeFailed. A failed write
    // replaces whatever code the command returned, even BadUsage.
    if (stdoutError != EPIPE)
        writeErr(QStringLiteral("tinzel: cannot write to the standard output: %1\n")
                     .arg(RegularFile::systemErrorText(stdoutError)));
    return CommandLine::SomeFailed;
}

// Declared ahead because run() stands between the two parts of the unnamed namespace.
int runCommand(int argc, char **argv);

} // namespace

int CommandLine::run(int argc, char **argv)
{
    // Must come before anything opens a file, or that file could take the number of a closed
    // stream. The signal handling follows before any command can begin to write.
    holdClosedStreams();
    AtomicFileWriter::removeStagedFilesOnSignals();
    return finishOutput(runCommand(argc, argv));
}

namespace {

int runCommand(int argc, char **argv)
{
    // Read from argv because the command decides which application class to create, and Qt's
    // argument list exists only after that.
    const QString first = QString::fromLocal8Bit(argv[1]);
    const bool isExport = first == QLatin1String("export");
    const bool isTemplate = first == QLatin1String("template");
    // No window is ever shown, so no display is needed; painting the bar's text still needs a
    // GUI application for its fonts, and the web engine that draws a design needs widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is set above because Qt reads it while a GUI application is
    // constructed. The pointer keeps the chosen object alive until the command has returned.
    std::unique_ptr<QCoreApplication> app;
    if (isTemplate) {
        // This preparation is for the process as a whole and has to be done before the
        // QApplication exists.
        TemplateViewPlugin::prepareOffscreenProcess();
        // The engine's description of its graphics set-up is not for a command's user.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        app = std::make_unique<QApplication>(argc, argv);
    } else if (isExport) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tinzel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TINZEL_VERSION));
    // hardware_concurrency() may return 0 when the number is unknown, and OpenCV then works
    // without parallel threads.
    cv::setNumThreads(int(std::thread::hardware_concurrency()));

    QStringList args = QCoreApplication::arguments();
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        writeOut(QStringLiteral("tinzel %1\n").arg(QStringLiteral(TINZEL_VERSION)).toUtf8());
        return CommandLine::Success;
    }
    // The version options have been answered above, so the dash words left here are those for
    // help; the plain word "help" is accepted as well.
    if (first.startsWith(QLatin1Char('-')) || first == QLatin1String("help")) {
        writeOut(OverviewText);
        return CommandLine::Success;
    }
    if (isTemplate || ColorCommands::names().contains(first)) {
        // Drops the command word and leaves the program name first, which is the form run()
        // expects.
        args.removeAt(1);
        const ColorCommands::Outcome outcome
            = isTemplate ? TemplateCommand::run(args) : ColorCommands::run(first, args);
        // The Outcome goes through the same writers as the other commands, so a failed write to
        // the standard output changes its exit code too.
        writeOut(outcome.out);
        writeErr(outcome.err);
        return outcome.exitCode;
    }
    // The command is passed as empty, so the hint points to the general help and not to that of a
    // command that does not exist.
    if (!Commands.contains(first))
        return usageError(QString(), QStringLiteral("unknown command '%1'").arg(first));
    args.removeAt(1);
    // Whatever is not export runs as extract, so a word added to Commands also needs its own
    // branch here.
    return isExport ? runExport(args) : runExtract(args);
}

} // namespace
