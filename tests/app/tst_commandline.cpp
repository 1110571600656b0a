/*
 * Runs the built command-line program as a child process and judges it by exit code, standard
 * output, standard error and the files it leaves. Expected palettes are not fixed values: the
 * application's own ColorExtractor reads the same photo in this process, and the two answers must
 * agree. Setup paints three photos and one undecodable file into a temporary folder that the tests
 * share, so output names there must not collide between tests. Across the tests, exit code 0 means
 * success, 1 that some input or output failed, and 2 that the command line itself was refused.
 */
#include "FileFixtures.h"
#include "TinzelProcess.h"
#include "core/PaletteFormats.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Run = TinzelRun;

// The program run by a shell script, for redirections QProcess cannot make; "$0" is the
// program and "$1" a photo.
Run tinzelInShell(const QString &script, const QString &photo)
{
    QProcess process;
    // With "bash -c", the first argument after the script becomes $0 and the next $1. Passing the
    // paths this way, not pasted into the script text, keeps spaces or quotes in them from being
    // read as shell syntax.
    process.start(QStringLiteral("/bin/bash"),
                  {QStringLiteral("-c"), script, QStringLiteral(TINZEL_BINARY), photo});
    return finishedRun(process);
}

// An unreadable file and an empty one both come back as an empty array, so a comparison means
// something only when the expected bytes are not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo-like picture: a sky gradient over a ground band and a sun.
QImage paintPhoto(const QColor &sky, const QColor &ground, const QColor &sun)
{
    // The export tests depend on this size: they expect 480 x 370 with the default bar and 540 x
    // 320 with a 60-pixel bar at the left.
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 200);
    gradient.setColorAt(0, sky.lighter(140));
    gradient.setColorAt(1, sky);
    painter.fillRect(0, 0, 480, 200, gradient);
    // The bands meet at row 200, so the ground covers 120 of 320 rows, or 37.5% of the picture.
    painter.fillRect(0, 200, 480, 120, ground);
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    // Centre (360, 90) with radius 50 keeps the sun inside the sky and wholly in the right half, x
    // 310 to 410. A crop of the left 240 columns therefore holds no sun.
    painter.drawEllipse(QPoint(360, 90), 50, 50);
    return image;
}

// What an image card shows for the file at this count: its own extractor's answer.
QList<ColorInfo> pagePalette(const QString &path, int count)
{
    ColorExtractor extractor;
    // The spy has to exist before extract() is called, or a result could go unrecorded. wait()
    // then runs the event loop, through which the answer is delivered, and counts only signals
    // that arrive while it is waiting.
    QSignalSpy done(&extractor, &ColorExtractor::extractionComplete);
    extractor.extract(path, count);
    if (!done.wait(60000))
        return {};
    // The palette is the signal's second argument, hence index 1.
    return done.first().at(1).value<QList<ColorInfo>>();
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Tests share only the folder and the paths set up at the
// start; they must leave the photos unchanged, because later tests extract from them again.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots and runs none of them if a check here fails,
    // so the tests can index m_photos without checking its size.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QList<QImage> photos = {
            paintPhoto(QColor(40, 90, 200), QColor(40, 120, 40), QColor(250, 220, 60)),
            paintPhoto(QColor(230, 120, 60), QColor(60, 40, 30), QColor(255, 250, 230)),
            paintPhoto(QColor(20, 20, 40), QColor(90, 90, 100), QColor(200, 200, 255)),
        };
        // The suffix decides the format save() writes. The middle photo has to stay a JPEG because
        // the truncation test cuts that one. JPEG is lossy, which is one reason expected colours
        // are taken from the saved files and not from the painted values.
        const QStringList names = {"sky.png", "dusk.jpg", "night.png"};
        for (int i = 0; i < 3; ++i) {
            m_photos.append(m_dir.filePath(names.at(i)));
            QVERIFY(photos.at(i).save(m_photos.last()));
        }
        m_broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        QFile broken(m_broken);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The first bytes are those of a JPEG, so detection by content accepts the file and the
        // failure comes in decoding. The length 23 is 4 marker bytes, 18 characters of text and
        // the literal's closing zero byte.
        broken.write(QByteArray("\xff\xd8\xff\xe0 not really a JPEG", 23));
    }

    void extractMatchesThePage()
    {
        // The broken file comes second, so the palettes of the two photos after it show that one
        // failure does not stop the run.
        const QStringList files = {m_photos.at(0), m_broken, m_photos.at(1), m_photos.at(2)};
        const Run run = tinzel(QStringList {"extract", "--count", "6", "--format", "json"} + files);
        // One failed input makes the exit code 1 even though the other three palettes are written.
        // The error output must name the broken file and none of the good ones.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(m_broken), qPrintable(run.err));
        for (const QString &photo : m_photos)
            QVERIFY(!run.err.contains(photo));

        QJsonParseError error;
        // Several files give a JSON array; a single file gives a bare object, as the transparency
        // test expects. Text that does not parse would turn into an empty array here, so the parse
        // error is checked before the size.
        const QJsonArray palettes = QJsonDocument::fromJson(run.out, &error).array();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(palettes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // In the order given, each identical to the card's palette at the same count.
            const QJsonObject palette = palettes.at(i).toObject();
            QCOMPARE(palette.value("name").toString(), QFileInfo(m_photos.at(i)).fileName());
            const QList<ColorInfo> expected = pagePalette(m_photos.at(i), 6);
            const QJsonArray colors = palette.value("colors").toArray();
            QVERIFY(!expected.isEmpty());
            QCOMPARE(colors.size(), expected.size());
            for (int c = 0; c < colors.size(); ++c) {
                const QJsonObject color = colors.at(c).toObject();
                // Only the program's side is upper-cased, so this also relies on the extractor
                // giving its hex strings in upper case.
                QCOMPARE(color.value("hex").toString().toUpper(), expected.at(c).hex);
                QCOMPARE(color.value("ratio").toDouble(), expected.at(c).ratio);
            }
        }
    }

    // A JPEG cut off in its scan data decodes in part; the command line and the card read the
    // same part and give the same palette.
    void truncatedJpegGivesTheCardsPalette()
    {
        const QString whole = m_photos.at(1);
        QFile source(whole);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const QString cut = m_dir.filePath(QStringLiteral("cut.jpg"));
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two thirds of the bytes, rounded down, keep the headers and the start of the picture
        // data: 9000 bytes would become 6000. The file is closed before anything reads it, because
        // buffered bytes might otherwise be missing and the cut would fall elsewhere.
        file.write(bytes.left(bytes.size() * 2 / 3));
        file.close();

        // Uses its own extractor instead of pagePalette() because the reported problem has to be
        // caught as well. The problem count is read after the palette has arrived, so the report
        // must come no later than extractionComplete.
        ColorExtractor extractor;
        QSignalSpy told(&extractor, &ColorExtractor::imageProblem);
        QSignalSpy done(&extractor, &ColorExtractor::extractionComplete);
        extractor.extract(cut, 5);
        QVERIFY(done.wait(60000));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().at(1).value<ImageCache::Problem>(), ImageCache::Problem::Truncated);
        const QList<ColorInfo> card = done.first().at(1).value<QList<ColorInfo>>();
        QVERIFY(!card.isEmpty());
        QVERIFY(card != pagePalette(whole, 5)); // only part of the picture was read

        const Run run = tinzel({"extract", "--count", "5", cut});
        // Truncation is only a warning: the palette is still printed and the exit code stays 0.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("%1: warning: file is truncated").arg(cut)),
                 qPrintable(run.err));
        // Colour lines start with two spaces and a hash. mid(2, 7) skips the spaces and takes the
        // hash with its six digits, so the percentage that follows is left out.
        QStringList hexes;
        for (const QByteArray &line : run.out.split('\n'))
            if (line.startsWith("  #"))
                hexes.append(QString::fromLatin1(line.mid(2, 7)));
        QStringList expected;
        for (const ColorInfo &color : card)
            expected.append(color.hex);
        QCOMPARE(hexes, expected);
    }

    // Without its RAW plugin the program still reads a camera file through a generic reader,
    // which sees the embedded preview rather than the sensor's data: the palette comes with a
    // warning.
    void rawWithoutItsPluginIsFlagged()
    {
        // Builds a second installation: a copy of the program with a plugins folder beside it that
        // lacks only the files starting with "tinzel_raw". The program is copied and not linked,
        // since a link could lead it back to the built folder, where the RAW plugin is present.
        QTemporaryDir install;
        QVERIFY(install.isValid());
        const QDir built = QFileInfo(QStringLiteral(TINZEL_BINARY)).dir();
        const QString program = install.filePath(QStringLiteral("tinzel"));
        QVERIFY(QFile::copy(QStringLiteral(TINZEL_BINARY), program));
        QVERIFY(QDir(install.path()).mkdir(QStringLiteral("plugins")));
        const QDir plugins(built.filePath(QStringLiteral("plugins")));
        for (const QString &plugin : plugins.entryList(QDir::Files)) {
            if (!plugin.startsWith(QLatin1String("tinzel_raw")))
                QVERIFY(QFile::link(plugins.filePath(plugin),
                                    install.filePath(QStringLiteral("plugins/") + plugin)));
        }
        // A camera file whose first image a generic reader can decode, as the preview JPEG a
        // CR2 or NEF carries is.
        const QString cameraFile = m_dir.filePath(QStringLiteral("preview.cr2"));
        // The bytes are still those of the PNG photo; only the suffix claims a camera file. A
        // generic reader can therefore decode it, while the name still calls for the warning.
        QVERIFY(QFile::copy(m_photos.at(0), cameraFile));

        // Started by hand because the copy in the temporary folder has to run, not the built
        // program.
        QProcess process;
        process.start(program,
                      {QStringLiteral("extract"), QStringLiteral("--count"), QStringLiteral("3"),
                       cameraFile});
        const Run run = finishedRun(process);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(
                     QStringLiteral("%1: warning: camera RAW plugin unavailable").arg(cameraFile)),
                 qPrintable(run.err));
        // With its plugin, the same file gives no warning.
        const Run real = tinzel({"extract", "--count", "3", cameraFile});
        QCOMPARE(real.exitCode, 0);
        QVERIFY2(!real.err.contains(QLatin1String("warning")), qPrintable(real.err));
    }

    // Transparent pixels must not count as colours. Were the black stored beneath them counted, it
    // would fill half the picture and so show up in the palette.
    void transparentPixelsLeftOutAsOnTheCard()
    {
        // A cut-out: the left half a picture, the right half fully transparent over black, which
        // is what image editors store under transparent pixels.
        QImage cutout(480, 320, QImage::Format_ARGB32);
        // Qt::transparent is black with zero alpha, so the half that is not painted over has
        // exactly the pixels this test needs.
        cutout.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&cutout);
            // Source and target are the same left half, so the picture is copied without scaling
            // and the sun, which lies further right, is left out.
            painter.drawImage(
                QRect(0, 0, 240, 320),
                paintPhoto(QColor(40, 90, 200), QColor(200, 120, 40), QColor(250, 220, 60)),
                QRect(0, 0, 240, 320));
        }
        const QString path = m_dir.filePath(QStringLiteral("cutout.png"));
        QVERIFY(cutout.save(path));

        // No --count is given, so the program's default has to match the 5 asked of pagePalette()
        // below.
        const Run run = tinzel({"extract", "--format", "json", path});
        QCOMPARE(run.exitCode, 0);
        // One file: one palette object.
        const QJsonArray colors
            = QJsonDocument::fromJson(run.out).object().value("colors").toArray();
        const QList<ColorInfo> expected = pagePalette(path, 5);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(colors.size(), expected.size());
        for (int c = 0; c < colors.size(); ++c) {
            const QJsonObject color = colors.at(c).toObject();
            QCOMPARE(color.value("hex").toString().toUpper(), expected.at(c).hex);
            QCOMPARE(color.value("ratio").toDouble(), expected.at(c).ratio);
            // The painted colours have an HSV value near 200 or above, while transparent black has
            // 0. A palette entry at 30 or below would mean hidden pixels were counted, even if
            // card and program agreed with each other.
            QVERIFY2(expected.at(c).color().value() > 30, qPrintable(expected.at(c).hex));
        }
    }

    // The photos are passed in the reverse of their m_photos order, and each list has to start
    // with the path as it was given.
    void hexListsInOrderGiven()
    {
        const Run run = tinzel({"extract", m_photos.at(2), m_photos.at(0)});
        QCOMPARE(run.exitCode, 0);
        const QString text = QString::fromUtf8(run.out);
        QVERIFY(text.startsWith(m_photos.at(2) + QLatin1Char('\n')));
        QVERIFY(text.indexOf(m_photos.at(0)) > text.indexOf(m_photos.at(2)));
        // A matching line looks like "  #285AC8  37.5%": two spaces, upper-case hex, then a share
        // with one decimal. The multiline option lets ^ and $ match at each line, so the count is
        // the number of colour lines for both photos together.
        QCOMPARE(
            text.count(QRegularExpression(QStringLiteral("^  #[0-9A-F]{6} +\\d+\\.\\d%$"),
                                          QRegularExpression::MultilineOption)),
            int(pagePalette(m_photos.at(2), 5).size() + pagePalette(m_photos.at(0), 5).size()));
    }

    void cssIsValid()
    {
        const Run run = tinzel(QStringList {"extract", "--format", "css"} + m_photos);
        QCOMPARE(run.exitCode, 0);
        // Comments out, then one rule of custom-property declarations.
        QString css = QString::fromUtf8(run.out);
        // The match is lazy so that each comment goes separately; a greedy one would delete
        // everything from the first comment's start to the last one's end, declarations included.
        css.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                      QRegularExpression::DotMatchesEverythingOption));
        // The anchors allow nothing outside the single :root rule, and excluding braces from the
        // captured part rules out nested or further rules.
        const QRegularExpressionMatch rule
            = QRegularExpression(QStringLiteral("^\\s*:root\\s*\\{([^{}]*)\\}\\s*$")).match(css);
        QVERIFY2(rule.hasMatch(), qPrintable(css));
        const QStringList declarations
            = rule.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        int count = 0;
        // CSS output has lower-case hex digits, unlike the upper-case ones of the plain list.
        const QRegularExpression declaration(
            QStringLiteral("^\\s*--[a-z0-9-]+\\s*:\\s*#[0-9a-f]{6}\\s*$"));
        for (const QString &d : declarations) {
            // What follows the last semicolon is a line break, not a declaration, so blank pieces
            // are not counted.
            if (d.trimmed().isEmpty())
                continue;
            QVERIFY2(declaration.match(d).hasMatch(), qPrintable(d));
            ++count;
        }
        QCOMPARE(count,
                 int(pagePalette(m_photos.at(0), 5).size() + pagePalette(m_photos.at(1), 5).size()
                     + pagePalette(m_photos.at(2), 5).size()));
        QVERIFY(css.contains(QStringLiteral("--tinzel-3-1:")));
    }

    // Formats holding one palette take every photo's colours in turn.
    void extractWritesOtherToolsFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("photoshop") << "aco";
        QTest::newRow("procreate") << "swatches";
        QTest::newRow("colour table") << "act";
        QTest::newRow("hex list") << "hex";
    }

    // Writes the palette and reads it back through the application's own PaletteFormats reader.
    // Comparing whole lists also catches lost, reordered or padding entries, such as the unused
    // places of a fixed-size colour table.
    void extractWritesOtherToolsFormats()
    {
        QFETCH(QString, format);
        // The format name doubles as the suffix, so each row gets a target of its own and none
        // needs --force.
        const QString target = m_dir.filePath(QStringLiteral("photos.") + format);
        const Run run = tinzel(
            QStringList {"extract", "--count", "4", "--format", format, "-o", target} + m_photos);
        QCOMPARE(run.exitCode, 0);
        const PaletteFormats::ReadResult read = PaletteFormats::readFile(target);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.palettes.size(), 1);
        QStringList expected;
        for (const QString &photo : m_photos) {
            for (const ColorInfo &color : pagePalette(photo, 4))
                expected.append(color.hex.toUpper());
        }
        QStringList written;
        for (const QColor &color : read.palettes.first().colors())
            written.append(color.name().toUpper());
        QCOMPARE(written, expected);
    }

    void extractRefusesMoreThanProcreateHolds()
    {
        const QString target = m_dir.filePath(QStringLiteral("many.swatches"));
        // Six inputs of up to 12 colours make as many as 72. Listing the photos twice keeps the
        // total above 30 even if each gave only 6, which makes 36.
        const Run run
            = tinzel(QStringList {"extract", "--count", "12", "--format", "swatches", "-o", target}
                     + m_photos + m_photos);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("at most 30 colors")), qPrintable(run.err));
        // The refusal has to come before the target is created, so no empty or partial file stays
        // behind.
        QVERIFY(!QFileInfo::exists(target));
    }

    void outputFileIsNeverOverwrittenUnlessForced()
    {
        const QString target = m_dir.filePath(QStringLiteral("palette.gpl"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
        file.close();
        const QStringList args = {"extract", "--format", "gpl", "-o", target, m_photos.at(0)};
        Run run = tinzel(args);
        // An existing target counts as a refused command line, hence 2 and not 1, and the message
        // has to point to the option that allows overwriting.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("--force")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
        file.close();

        // The same arguments with --force must replace the content entirely: the file now begins
        // with the palette header, whose name is the photo's file name.
        run = tinzel(args + QStringList {"--force"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("GIMP Palette\nName: sky.png\n"));
    }

    // An empty message sets no condition in this test, because every string contains the empty
    // string. The "input" and "link" rows use --force, showing that it does not extend to
    // overwriting a photo being read.
    void outputTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO with --force is written into") << "fifo" << true << 0 << "";
        QTest::newRow("FIFO without --force exists") << "fifo" << false << 2 << "--force";
        QTest::newRow("device with --force is written into") << "device" << true << 0 << "";
        QTest::newRow("an input is refused") << "input" << true << 2 << "would overwrite an input";
        QTest::newRow("an input by a link is refused")
            << "link" << true << 2 << "would overwrite an input";
    }

    void outputTargets()
    {
        QFETCH(QString, kind);
        QFETCH(bool, force);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("target"));
        const QByteArray native = QFile::encodeName(target);
        // The kind of file the target must still be after the run. S_IFREG also marks the two rows
        // where the target is the photo itself or a link to it.
        mode_t type = S_IFIFO;
        int reader = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            // Opening a FIFO for reading without blocking returns at once, and with a reader
            // present the program's own open for writing does not hang. The descriptor stays open
            // during the run so that the written bytes wait in the pipe until drain() fetches
            // them.
            reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        } else if (kind == QLatin1String("device")) {
            type = S_IFCHR;
            // A returned text is the reason no device could be made here, and skips this row only.
            const QString unusable = makeNullDevice(target);
            if (!unusable.isEmpty())
                QSKIP(qPrintable(unusable));
        } else {
            type = S_IFREG;
            if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(m_photos.at(0), target));
            else
                target = m_photos.at(0);
        }
        // Taken before the run, since a wrong overwrite would change the photo that later tests
        // use.
        const QByteArray before = type == S_IFREG ? contents(m_photos.at(0)) : QByteArray();
        QStringList args = {"extract", "--format", "gpl", "-o", target, m_photos.at(0)};
        if (force)
            args.append(QStringLiteral("--force"));
        const Run run = tinzel(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(kindOf(m_photos.at(0)), mode_t(S_IFREG));
        if (type == S_IFREG) {
            QCOMPARE(contents(m_photos.at(0)), before);
        } else {
            // With --force the program has to write into a FIFO or device, not put a regular file
            // in its place.
            QCOMPARE(kindOf(target), type);
        }
        // Palette text must have come through the FIFO exactly when the run succeeded; a refused
        // run must leave the pipe without it.
        if (reader >= 0)
            QCOMPARE(drain(reader).startsWith("GIMP Palette"), exitCode == 0);
    }

    // A failed write with --force must not cost the user the old file.
    void fullDiskFailsAndKeepsTheFile()
    {
        const SmallDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.reason()));
        const QString keep = disk.filePath(QStringLiteral("keep.json"));
        QFile file(keep);
        // The old file is written before the disk is filled, since there would be no room for it
        // afterwards. Its content is 7 bytes long, and checking the count shows it was really
        // stored.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[\"old\"]") == 7);
        file.close();
        QVERIFY(disk.fill());
        const Run run = tinzel({"extract", "--format", "json", "-o", keep, "--force",
                                m_photos.at(0), m_photos.at(1), m_photos.at(2)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("No space left on device")), qPrintable(run.err));
        QCOMPARE(contents(keep), QByteArray("[\"old\"]"));
        // Only the filler and the old file may remain, so a partly written temporary file left
        // beside the target would fail the test.
        QCOMPARE(disk.entries(), QStringList({"filler", "keep.json"}));
    }

    void standardOutputErrors_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Writes to /dev/full fail as if the disk were full. "exec" replaces the shell with the
        // program, so the exit code and messages come straight from it; ">&-" in the next row
        // starts it with standard output closed.
        QTest::newRow("extract to a full device")
            << "exec \"$0\" extract \"$1\" >/dev/full" << 1 << "No space left on device";
        QTest::newRow("extract to a closed stdout")
            << "exec \"$0\" extract --format css \"$1\" >&-" << 1 << "standard output";
        // The images go to a fresh folder that has room; only the report on standard output meets
        // the full device.
        QTest::newRow("export report to a full device")
            << "exec \"$0\" export -o \"$(mktemp -d)\" \"$1\" >/dev/full" << 1
            << "No space left on device";
        // The reader is gone before the first line: the program ends as the pipe's writers do.
        QTest::newRow("broken pipe is quiet")
            << "\"$0\" extract \"$1\" \"$1\" | true; exit 0" << 0 << "";
    }

    void standardOutputErrors()
    {
        QFETCH(QString, script);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = tinzelInShell(script, m_photos.at(0));
        QCOMPARE(run.exitCode, exitCode);
        // An empty message here demands silence: no line with the program's own "tinzel:" prefix.
        // In the broken pipe row the exit code comes from the script's "exit 0", so this check is
        // the one that judges the program.
        if (message.isEmpty())
            QVERIFY2(!run.err.contains(QStringLiteral("tinzel:")), qPrintable(run.err));
        else
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void inputsThatAreNotFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << "folder"
                                << "is a folder";
        QTest::newRow("FIFO") << "fifo"
                              << "is a FIFO";
        QTest::newRow("missing") << "missing"
                                 << "no such file";
        QTest::newRow("name like an option after --") << "-x.jpg"
                                                      << "-x.jpg: no such file";
    }

    void inputsThatAreNotFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The kind is also the name inside the folder. For "missing" nothing is created, so the
        // path leads nowhere.
        QString input = dir.filePath(kind);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
        else if (kind.startsWith(QLatin1Char('-')))
            input = kind;
        // Nobody writes to the FIFO, so a program that simply opened it for reading would block.
        // It has to recognise the kind of file first, report it and go on to the photo.
        const Run run = tinzel({"extract", "--", input, m_photos.at(0)}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.startsWith(m_photos.at(0).toUtf8())); // the other file still counts
    }

    // Two programs export the same three photos into one folder that does not exist yet, so both
    // the creation of the folder and the choice of free file names are contested.
    void concurrentExportsReportTheirOwnFiles()
    {
        const QString out = m_dir.filePath(QStringLiteral("shared-exports"));
        const QList<QStringList> orders
            = {m_photos, {m_photos.at(2), m_photos.at(0), m_photos.at(1)}};
        // QProcess cannot be copied, so the list holds shared pointers. Both processes are started
        // before either is waited for; waiting inside this loop would run them one after the
        // other.
        QList<QSharedPointer<QProcess>> processes;
        for (const QStringList &order : orders) {
            processes.append(QSharedPointer<QProcess>::create());
            processes.last()->start(QStringLiteral(TINZEL_BINARY),
                                    QStringList {"export", "-o", out} + order);
        }
        // Shared by both runs, so a file name reported twice fails whether it came from one
        // process or from both.
        QSet<QString> all;
        for (int p = 0; p < processes.size(); ++p) {
            const Run run = finishedRun(*processes.at(p));
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(!run.err.contains(QStringLiteral("tinzel:")), qPrintable(run.err));
            const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), orders.at(p).size());
            for (int i = 0; i < lines.size(); ++i) {
                QCOMPARE(lines.at(i).section(QStringLiteral(" -> "), 0, 0), orders.at(p).at(i));
                // Report lines read "photo -> file". Section 0 is the part before the arrow, and
                // from section 1 on is the rest of the line.
                const QString file = lines.at(i).section(QStringLiteral(" -> "), 1);
                QVERIFY2(!all.contains(file), qPrintable(file));
                all.insert(file);
                QCOMPARE(QImage(file).size(), QSize(480, 320 + 50)); // this photo, with its bar
            }
        }
        // Two runs of three photos give 6 files; fewer would mean one was overwritten, more that
        // something was left behind.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 6);
    }

    void failedExportLeavesNoFolder()
    {
        // Neither "never" nor "made" exists beforehand. With no image to write, the program must
        // leave neither level of the path behind.
        const QString top = m_dir.filePath(QStringLiteral("never"));
        const Run run = tinzel({"export", "-o", top + QStringLiteral("/made"), m_broken});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFileInfo::exists(top));
    }

    // The named x.png does not exist, and a missing input gives exit code 1 elsewhere. Expecting 2
    // here shows that the arguments are judged before the files are looked at.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no files") << QStringList {"extract"} << "no FILE given";
        QTest::newRow("count zero")
            << QStringList {"extract", "--count", "0", "x.png"} << "--count";
        QTest::newRow("count above the photo page's 12")
            << QStringList {"extract", "--count", "13", "x.png"} << "--count";
        QTest::newRow("unknown format")
            << QStringList {"extract", "--format", "bmp", "x.png"} << "unknown format";
        QTest::newRow("unknown option")
            << QStringList {"extract", "--colours", "x.png"} << "colours";
        QTest::newRow("unknown command") << QStringList {"extrude", "x.png"} << "unknown command";
        QTest::newRow("export without folder") << QStringList {"export", "x.png"} << "-o DIR";
        QTest::newRow("export bad position")
            << QStringList {"export", "--position", "middle", "-o", "d", "x.png"} << "position";
        QTest::newRow("export bar too thin")
            << QStringList {"export", "--bar-width", "2", "-o", "d", "x.png"} << "--bar-width";
    }

    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = tinzel(args, m_dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // The program runs inside m_dir, so the relative "-o d" of the export rows would appear
        // there if a refused command still created its folder.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("d"))));
    }

    void helpAndVersion()
    {
        Run run = tinzel({"--version"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("tinzel "));
        run = tinzel({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("extract") && run.out.contains("export"));
        QVERIFY(run.out.contains("-- "));
        // Help needs neither photos nor a folder, although export without -o is otherwise a usage
        // error.
        run = tinzel({"export", "--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("--bar-length"));
    }

    void exportWritesWhatThePageWrites()
    {
        const QString out = m_dir.filePath(QStringLiteral("exports"));
        const Run run = tinzel({"export", "--position", "left", "--bar-width", "60", "--hex", "-o",
                                out, m_photos.at(0), m_broken, m_photos.at(1)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(m_broken));
        const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(lines.at(i).startsWith(m_photos.at(i) + QStringLiteral(" -> ")),
                     qPrintable(lines.at(i)));
            const QString file = lines.at(i).section(QStringLiteral(" -> "), 1);
            QVERIFY(QFileInfo(file).fileName().startsWith(QStringLiteral("TNZ_M1_")));
            const QImage written(file);
            // A bar on the left adds its 60 pixels to the width: 540 x 320.
            QCOMPARE(written.size(), QSize(480 + 60, 320)); // the bar on the left side
            // The bar's first block is the photo's largest colour.
            const QColor first(pagePalette(m_photos.at(i), 5).first().hex);
            // Pixel (2, 2) lies in the bar's top left corner, and the test needs it to show plain
            // block colour, clear of the text --hex adds. The exact comparison also needs the
            // export to keep colours without loss, even for the JPEG photo.
            QCOMPARE(written.pixelColor(2, 2).name(), first.name());
        }
        // Two files for three inputs: the broken one must leave nothing in the folder.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
    }

private:
    // The folder and all in it are deleted when the test object is destroyed.
    QTemporaryDir m_dir;
    // Paths of sky.png, dusk.jpg and night.png, in that order. Tests pick photos by index, so a
    // change of order would, for one, give the truncation test a PNG.
    QStringList m_photos;
    QString m_broken;
};

// Supplies main() with an application object, which the event loop behind QSignalSpy::wait()
// needs. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
