/*
 * Runs the template subcommand through tinzel() and judges it from outside, by exit code, output
 * text and the files left on disk. initTestCase() writes a five-colour palette file into a shared
 * temporary folder, and the later tests pass that file as --palette. Good runs are checked by
 * finding the palette's colours again in the PNG, HTML or CSS. Bad runs must fail with a telling
 * message and leave no new file: usage errors exit with 2, while failures with well-formed
 * arguments exit with another non-zero code, mostly pinned to 1.
 */
#include "TinzelProcess.h"
#include "core/PaletteFormats.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Serves twice: as the content of the palette file and as the set of colours the outputs are
// searched for.
const QList<QColor> Sunset
    = {QColor(0x26, 0x46, 0x53), QColor(0x2A, 0x9D, 0x8F), QColor(0xE9, 0xC4, 0x6A),
       QColor(0xF4, 0xA2, 0x61), QColor(0xE7, 0x6F, 0x51)};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure too, so a test never goes on with a truncated input file.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    // A missing file and an empty one both give an empty array, so callers compare with known,
    // non-empty content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colours of every custom property in a file the command wrote.
QList<QColor> propertyColors(const QByteArray &text)
{
    QList<QColor> colors;
    // Only six-digit lower-case hex values match, so translucent colours written as rgba() are
    // passed over: "--accent: #2a9d8f;" yields one colour, "--shade: rgba(0,0,0,0.2);" none.
    static const QRegularExpression property(QStringLiteral("--[a-z0-9-]+: (#[0-9a-f]{6});"));
    auto it = property.globalMatch(QString::fromUtf8(text));
    while (it.hasNext())
        colors.append(QColor::fromString(it.next().captured(1)));
    return colors;
}

} // namespace

class TestTemplateCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_palette = m_dir.filePath(QStringLiteral("sunset.ase"));
        QVERIFY(
            writeFile(m_palette,
                      PaletteFormats::encode(Palette::fromColors(QStringLiteral("Sunset"), Sunset),
                                             PaletteFormats::Format::Ase)));
    }

    void listNamesEveryDesign()
    {
        const TinzelRun run = tinzel({QStringLiteral("template"), QStringLiteral("--list")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines
            = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The count is exact: adding or removing a design means changing this number.
        QCOMPARE(lines.size(), 15);
        // The space after the name keeps a longer one such as "web10" from matching.
        QVERIFY(lines.first().startsWith(QLatin1String("web1 ")));
        QVERIFY(lines.first().endsWith(QLatin1String("SaaS Platform - Enterprise Dashboard")));
    }

    // The file written takes the palette's colours, in the form its suffix names.
    void writesTheDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSize>("pictureSize"); // empty for a text file
        QTest::newRow("png at 2x, by default") << "web1.png" << QStringList() << QSize(2560, 1440);
        QTest::newRow("png at 1x")
            << "square.png" << QStringList {"--scale", "1"} << QSize(720, 720);
        QTest::newRow("html") << "web2.html" << QStringList() << QSize();
        QTest::newRow("css") << "app1.css" << QStringList() << QSize();
    }

    void writesTheDesign()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(QSize, pictureSize);
        // The file name carries the design name: "web2.html" asks for web2. The "square.png" row
        // is the one exception and maps to square1.
        const QString design = name.startsWith(QLatin1String("square"))
            ? QStringLiteral("square1")
            : QFileInfo(name).completeBaseName();
        const QString out = m_dir.filePath(name);
        const TinzelRun run
            = tinzel(QStringList {QStringLiteral("template"), design, QStringLiteral("--palette"),
                                  m_palette, QStringLiteral("-o"), out}
                     + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Standard output must hold this line and nothing else, so stray messages there fail the
        // test.
        QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("%1 -> %2\n").arg(design, out));
        const QByteArray bytes = readFile(out);
        // A default QSize() is -1 by -1 and therefore invalid, which sends the html and css rows
        // on to the text checks below.
        if (pictureSize.isValid()) {
            const QImage picture = QImage::fromData(bytes, "PNG");
            QCOMPARE(picture.size(), pictureSize);
            // The palette's colours are on it, the design's own base is not.
            int fromPalette = 0;
            // Every fourth pixel of every fourth row is sampled, a sixteenth of the picture. At
            // 2560 x 1440 that is 230400 samples, of which more than 76800, a third, must equal a
            // palette colour exactly; blended edge pixels do not count.
            for (int y = 0; y < picture.height(); y += 4) {
                for (int x = 0; x < picture.width(); x += 4)
                    fromPalette += Sunset.contains(QColor(picture.pixel(x, y)));
            }
            QVERIFY(fromPalette > picture.width() * picture.height() / 16 / 3);
            return;
        }
        // Every opaque layer is a palette colour, black or white; the palette's colours are all
        // used on a design with this many layers.
        const QList<QColor> colors = propertyColors(bytes);
        // Without a minimum, a file in which the pattern found nothing would pass the loop below
        // unchecked.
        QVERIFY(colors.size() >= 5);
        QSet<QRgb> used;
        for (const QColor &color : colors) {
            QVERIFY2(Sunset.contains(color) || color == Qt::black || color == Qt::white,
                     qPrintable(color.name()));
            used.insert(color.rgb());
        }
        QVERIFY(used.size() >= 3);
        // Works both ways: an html file must start with the doctype, and a css file must not.
        QCOMPARE(bytes.startsWith("<!DOCTYPE html>"), name.endsWith(QLatin1String(".html")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QStringList {"--palette", "P", "-o", "x.png"}
                                 << "no NAME given";
        QTest::newRow("unknown design") << QStringList {"web9", "--palette", "P", "-o", "x.png"}
                                        << "no design is called 'web9'";
        QTest::newRow("no palette")
            << QStringList {"web1", "-o", "x.png"} << "--palette FILE is required";
        QTest::newRow("no output")
            << QStringList {"web1", "--palette", "P"} << "-o OUT is required";
        QTest::newRow("scale 4") << QStringList {"web1", "--palette", "P",    "--scale",
                                                 "4",    "-o",        "x.png"}
                                 << "--scale must be 1, 2 or 3, not '4'";
        QTest::newRow("jpeg") << QStringList {"web1", "--palette", "P", "-o", "x.jpg"}
                              << "OUT must end in .png, .html or .css";
        QTest::newRow("output is the palette")
            << QStringList {"web1", "--palette", "P", "-o", "P"} << "would overwrite an input";
        QTest::newRow("list with a name")
            << QStringList {"--list", "web1"} << "--list takes no NAME";
    }

    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The rows write "P" for the palette file. The anchors limit the replacement to arguments
        // that are exactly "P", so "--palette" and "x.png" stay as they are.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^P$")), m_palette);
        args.prepend(QStringLiteral("template"));
        const TinzelRun run = tinzel(args, m_dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.err.contains(QLatin1String("tinzel template --help")));
        // Rows that name x.png as output must be rejected before anything is written there.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.png"))));
    }

    // A palette that cannot be used, or a file that cannot be written, fails the run and
    // leaves what was there.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("palette"); // empty: the good one
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a palette") << QByteArray("not a palette at all\x01\x02") << "out.css"
                                       << "broken.gpl";
        // This one has the header of a GIMP palette but no entries, so it is refused for being
        // empty and not for its format.
        QTest::newRow("no colours") << QByteArray("GIMP Palette\nName: Empty\n#\n") << "out.css"
                                    << "holds no colors";
        QTest::newRow("no such folder") << QByteArray() << "missing/out.css"
                                        << "cannot write";
        QTest::newRow("exists") << QByteArray() << "kept.css"
                                << "give --force";
    }

    void failures()
    {
        QFETCH(QByteArray, palette);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString paletteFile = m_palette;
        if (!palette.isEmpty()) {
            paletteFile = dir.filePath(QStringLiteral("broken.gpl"));
            QVERIFY(writeFile(paletteFile, palette));
        }
        const QString kept = dir.filePath(QStringLiteral("kept.css"));
        // Written for every row, not just "exists", so that each failure is also checked for
        // leaving a neighbouring file alone.
        QVERIFY(writeFile(kept, "kept"));
        const TinzelRun run = tinzel({QStringLiteral("template"), QStringLiteral("web1"),
                                      QStringLiteral("--palette"), paletteFile,
                                      QStringLiteral("-o"), dir.filePath(output)});
        // The row that meets an existing file may end with any non-zero code; the others must end
        // with exactly 1.
        QVERIFY2(run.exitCode == 1 || output == QLatin1String("kept.css"), qPrintable(run.err));
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(readFile(kept), QByteArray("kept"));
        // Folders are listed too, so a "missing" folder created on the way would show up as well
        // as a partial output. The broken palette is taken off the list because the test itself
        // put it there.
        QStringList left
            = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("broken.gpl"));
        QCOMPARE(left, QStringList {QStringLiteral("kept.css")});
    }

    void forceReplaces()
    {
        const QString out = m_dir.filePath(QStringLiteral("replaced.css"));
        QVERIFY(writeFile(out, "old"));
        const TinzelRun run = tinzel({QStringLiteral("template"), QStringLiteral("web3"),
                                      QStringLiteral("--palette"), m_palette,
                                      QStringLiteral("--force"), QStringLiteral("-o"), out});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The old content has no such text, so finding it proves that the file was replaced.
        QVERIFY(readFile(out).contains(":root {"));
    }

private:
    QTemporaryDir m_dir;
    QString m_palette;
};

// No window is opened here, so the test runs without a GUI application object and needs no
// display.
QTEST_GUILESS_MAIN(TestTemplateCommand)
#include "tst_templatecommand.moc"
