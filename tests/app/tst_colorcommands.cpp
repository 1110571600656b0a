/*
 * Runs the built tinzel program as a child process and checks what its colour commands answer:
 * exit code, standard output, standard error and the image files they write. Expected values are
 * either literal text or results computed in this process by ColorScience, so command line and
 * library are held to the same numbers. Exit code 0 stands for success, 2 for arguments that are
 * refused and 1 for an input image that cannot be used. The image tests share one temporary folder
 * and keep apart by using different file names. Most cases are data rows, where a _data slot fills
 * the table and its twin runs once per row.
 */
#include "TinzelProcess.h"
#include "core/ColorScience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = TinzelRun;

// A parse error gives only a warning and a null document. The caller then reads an empty array or
// object, so its next comparison fails, and the warning shows the text that did not parse.
QJsonDocument json(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("%s in %s", qPrintable(error.errorString()), bytes.constData());
    return document;
}

} // namespace

class TestColorCommands : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they can rely on the
    // folder being there.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void convertText()
    {
        // The arguments reach the program as a list without a shell, so "rgb(0 0 255)" stays one
        // argument in spite of its spaces and brackets.
        const Run run = tinzel({"convert", "#ff0000", "rgb(0 0 255)"});
        QCOMPARE(run.exitCode, 0);
        // The whole output is compared, which makes column spacing, rounding, line order and the
        // final newline part of what scripts may depend on.
        QCOMPARE(run.out,
                 "#FF0000  rgb(255, 0, 0)  hsl(0, 100%, 50%)  oklch(62.80% 0.2577 29.23)\n"
                 "#0000FF  rgb(0, 0, 255)  hsl(240, 100%, 50%)  oklch(45.20% 0.3132 264.05)\n");
        QVERIFY(run.err.isEmpty());
    }

    void convertJson()
    {
        // The second colour asks for chroma 0.4, more than sRGB holds at that hue, so it has to be
        // reported as clipped further down.
        const Run run = tinzel({"convert", "--format", "json", "00ff00", "oklch(0.9 0.4 145)"});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray array = json(run.out).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject green = array.at(0).toObject();
        QCOMPARE(green.value("input").toString(), "00ff00");
        QCOMPARE(green.value("hex").toString(), "#00FF00");
        QCOMPARE(green.value("rgb").toArray(), QJsonArray({0, 255, 0}));
        QCOMPARE(green.value("hsl").toArray(), QJsonArray({120, 100, 50}));
        // Full precision: the numbers read back as what the core computes.
        const ColorScience::OkLab lab = ColorScience::toOkLab(QColor(0, 255, 0));
        // Comparing arrays compares their numbers exactly, so output rounded to a few digits fails
        // here. The hue check below goes through QCOMPARE on doubles, which allows a tiny relative
        // difference.
        QCOMPARE(green.value("oklab").toArray(), QJsonArray({lab.L, lab.a, lab.b}));
        QCOMPARE(green.value("oklch").toArray().at(2).toDouble(), ColorScience::toOkLch(lab).h);
        // The default of true makes an absent "clipped" key fail here. For the second colour the
        // plain toBool() gives false for an absent key, which fails there too.
        QCOMPARE(green.value("clipped").toBool(true), false);
        QCOMPARE(array.at(1).toObject().value("clipped").toBool(), true);
    }

    void contrast()
    {
        const Run text = tinzel({"contrast", "#767676", "white"});
        QCOMPARE(text.exitCode, 2); // "white" is no colour this reads
        QVERIFY2(text.err.contains("'white'"), qPrintable(text.err));

        // This grey on white has a ratio of about 4.478, under the 4.5 that WCAG AA asks of normal
        // text and over the 3 for large text, so the two rows must differ.
        const Run shown = tinzel({"contrast", "#777777", "#FFFFFF"});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.out.startsWith("4.47:1"), shown.out.constData()); // cut, not 4.48
        // The leading newline ties the label to the start of a line, so a row for AAA cannot match
        // through its last two letters.
        QVERIFY(shown.out.contains("\nAA         fail"));
        QVERIFY(shown.out.contains("\nAA large   pass"));

        const Run run = tinzel({"contrast", "--format=json", "#FFFFFF", "#767676"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject object = json(run.out).object();
        QCOMPARE(object.value("foreground").toString(), "#FFFFFF");
        QCOMPARE(object.value("background").toString(), "#767676");
        // The library gets the two colours in the opposite order from the command line, so this
        // also holds the ratio to being the same both ways.
        QCOMPARE(object.value("ratio").toDouble(),
                 ColorScience::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white));
        // The ratio is about 4.54. That passes the limits of 4.5 (AA, and AAA for large text) and
        // 3 (AA large, non-text) but not the 7 of AAA.
        QCOMPARE(object.value("aa").toBool(), true);
        QCOMPARE(object.value("aaLarge").toBool(), true);
        QCOMPARE(object.value("aaa").toBool(), false);
        QCOMPARE(object.value("aaaLarge").toBool(), true);
        QCOMPARE(object.value("nonText").toBool(), true);
    }

    void simulateColors()
    {
        const Run text = tinzel({"simulate", "--vision", "protan", "#FF0000", "#808080"});
        QCOMPARE(text.exitCode, 0);
        // Red shifts, while a grey with equal channels has to come back unchanged. The output is
        // one line per colour in argument order.
        QCOMPARE(text.out, "#6D5F00\n#808080\n");

        const Run half = tinzel(
            {"simulate", "--vision=deutan", "--severity", "0.5", "--format", "json", "#FF0000"});
        QCOMPARE(half.exitCode, 0);
        const QJsonObject object = json(half.out).array().at(0).toObject();
        QCOMPARE(object.value("input").toString(), "#FF0000");
        // QColor::name() gives lower-case digits and the program prints upper case, hence
        // toUpper().
        QCOMPARE(object.value("hex").toString(),
                 ColorScience::simulate(Qt::red, Vision::Deutan, 0.5).name().toUpper());
    }

    void scale_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected"); // a line the output must hold
        QTest::newRow("hex marks the base")
            << QStringList {"scale", "#3B82F6"} << "500  #3B82F6  base";
        QTest::newRow("css custom properties")
            << QStringList {"scale", "--format", "css", "--name", "sky", "#3B82F6"}
            << "  --sky-500: #3B82F6;";
        // No --name is given in this row, so it also fixes 'brand' as the default key.
        QTest::newRow("tailwind object")
            << QStringList {"scale", "--format", "tailwind", "#3B82F6"} << "'brand': {";
        QTest::newRow("tailwind step")
            << QStringList {"scale", "--format", "tailwind", "#3B82F6"} << "  500: '#3B82F6',";
    }

    void scale()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Run run = tinzel(args);
        QCOMPARE(run.exitCode, 0);
        // Splitting into lines demands a complete line, so indentation and trailing punctuation
        // count. A plain contains() on the text would accept a fragment.
        QVERIFY2(QString::fromUtf8(run.out).split('\n').contains(expected), run.out.constData());
    }

    void scaleJson()
    {
        const Run run = tinzel({"scale", "--format", "json", "rgb(128 128 128)"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject object = json(run.out).object();
        QCOMPARE(object.value("base").toString(), "#808080");
        const QJsonArray steps = object.value("steps").toArray();
        // The eleven steps have indices 0 to 10, so index 5, checked last, is the middle one and
        // must be the base itself. The step labels have to be JSON strings, as toString() gives an
        // empty string for a number.
        QCOMPARE(steps.size(), 11);
        QCOMPARE(steps.first().toObject().value("step").toString(), "50");
        QCOMPARE(steps.last().toObject().value("step").toString(), "950");
        QCOMPARE(steps.at(5).toObject().value("hex").toString(), "#808080");
    }

    // Bad usage is exit 2 with the offending text named on stderr, and nothing on stdout.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("red beyond 255")
            << QStringList {"convert", "rgb(300 0 0)"} << "rgb(300 0 0)";
        QTest::newRow("not a hex digit") << QStringList {"convert", "#12345G"} << "#12345G";
        // A valid colour comes first here. Standard output must still be empty, so every argument
        // has to be parsed before the first result is printed.
        QTest::newRow("NaN") << QStringList {"convert", "#FFF", "NaN"} << "'NaN'";
        QTest::newRow("empty") << QStringList {"convert", ""} << "''";
        QTest::newRow("no colour") << QStringList {"convert"} << "COLOR";
        QTest::newRow("unknown format")
            << QStringList {"convert", "--format", "xml", "#FFF"} << "xml";
        QTest::newRow("one colour to contrast") << QStringList {"contrast", "#FFF"} << "two";
        QTest::newRow("unknown vision")
            << QStringList {"simulate", "--vision", "mono", "#FFF"} << "mono";
        QTest::newRow("no vision") << QStringList {"simulate", "#FFF"} << "--vision";
        QTest::newRow("severity above 1")
            << QStringList {"simulate", "--vision", "tritan", "--severity", "1.5", "#FFF"} << "1.5";
        // NaN compares false with both 0 and 1, so a range test that looks for values below or
        // above the limits would let it through.
        QTest::newRow("severity NaN")
            << QStringList {"simulate", "--vision", "tritan", "--severity", "nan", "#FFF"} << "nan";
        QTest::newRow("severity negative")
            << QStringList {"simulate", "--vision", "tritan", "--severity=-0.1", "#FFF"} << "-0.1";
        QTest::newRow("two scale colours") << QStringList {"scale", "#FFF", "#000"} << "one COLOR";
        QTest::newRow("bad scale name") << QStringList {"scale", "--name", "a b", "#FFF"} << "a b";
        QTest::newRow("unknown option") << QStringList {"scale", "--colour", "#FFF"} << "colour";
    }

    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const Run run = tinzel(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void help_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("convert") << "convert";
        QTest::newRow("contrast") << "contrast";
        QTest::newRow("simulate") << "simulate";
        QTest::newRow("scale") << "scale";
    }

    void help()
    {
        QFETCH(QString, command);
        const Run run = tinzel({command, "--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Usage: tinzel " + command.toUtf8()), run.out.constData());
        // The spaces around the name match its entry in the general command list, not a mention
        // within a word.
        QVERIFY(tinzel({"--help"}).out.contains("  " + command.toUtf8() + " "));
    }

    // The image keeps its size and alpha, and each pixel is what the colour command gives.
    void simulateImage()
    {
        // The size keeps the channels in range: at x = 36 and y = 22 red is 252, green 242 and
        // alpha 75. Only the product needs the remainder, as it reaches 792. Alpha stays above
        // zero.
        QImage source(37, 23, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, 255 - x * 5));
        const QString input = m_dir.filePath("alpha.png");
        QVERIFY(source.save(input));
        const QString output = m_dir.filePath("alpha-protan.png");

        const Run run
            = tinzel({"simulate", "--vision", "protan", "--severity", "0.6", input, "-o", output});
        QCOMPARE(run.exitCode, 0);
        QImage result(output);
        QVERIFY(!result.isNull());
        // Checked before the conversion below, because ARGB32 has an alpha channel whatever the
        // file held.
        QVERIFY(result.hasAlphaChannel());
        QCOMPARE(result.size(), source.size());
        result = result.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const QRgb in = source.pixel(x, y);
                const QRgb out = result.pixel(x, y);
                // QColor built from a QRgb ignores its alpha and is opaque, so colour and alpha
                // are compared separately.
                const QColor seen = ColorScience::simulate(QColor(in), Vision::Protan, 0.6);
                QCOMPARE(qAlpha(out), qAlpha(in));
                QCOMPARE(QColor(out).rgb(), seen.rgb());
            }
        }

        // The output is not replaced without --force, and stays as it was.
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // Another vision is asked for, so that a file written over by mistake would differ from
        // the bytes kept above.
        const Run again = tinzel({"simulate", "--vision", "tritan", input, "-o", output});
        QCOMPARE(again.exitCode, 2);
        QVERIFY(again.err.contains(output));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(
            tinzel({"simulate", "--vision", "tritan", "--force", input, "-o", output}).exitCode, 0);
    }

    void simulateImageFailures_data()
    {
        QTest::addColumn<QString>("content"); // written to the input file; empty: no file
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing image") << ""
                                       << "out1.png" << 1;
        QTest::newRow("not an image") << "just text"
                                      << "out2.png" << 1;
        // The input is no image either, yet 2 is expected and not 1: the output name has to be
        // judged before the input is decoded.
        QTest::newRow("output not PNG") << "just text"
                                        << "out3.jpg" << 2;
        // "/" is a marker for the test below, which then makes a folder in place of a file.
        QTest::newRow("input is a folder") << "/"
                                           << "out4.png" << 1;
        // Named through another spelling of the same path, and with --force: still refused.
        QTest::newRow("output is the input") << "just text"
                                             << "./bad-output is the input.png" << 2;
    }

    void simulateImageFailures()
    {
        QFETCH(QString, content);
        QFETCH(QString, outputName);
        QFETCH(int, exitCode);
        // The row's tag is part of the file name. The last row's output name spells out its own
        // tag, so renaming that row means changing both.
        QString input = m_dir.filePath(QStringLiteral("bad-%1.png").arg(QTest::currentDataTag()));
        if (content == QLatin1String("/")) {
            input = m_dir.filePath(QStringLiteral("a-folder.png"));
            QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a-folder.png")));
        } else if (!content.isEmpty()) {
            // This object goes out of scope, and so flushes and closes the file, before the
            // program starts.
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        const QString output = m_dir.filePath(outputName);
        // canonicalFilePath() is empty for a file that does not exist. Without the exists() test,
        // the row with no input would compare two empty strings and pass for an overwrite.
        const bool overInput = QFileInfo::exists(input)
            && QFileInfo(output).canonicalFilePath() == QFileInfo(input).canonicalFilePath();
        const Run run = tinzel({"simulate", "--vision", "deutan", "--force", input, "-o", output});
        QCOMPARE(run.exitCode, exitCode);
        // Exit 1 blames the input and exit 2 the output, so the message must name the matching
        // path.
        QVERIFY2(run.err.contains(exitCode == 1 ? input : output), qPrintable(run.err));
        if (overInput) {
            QVERIFY2(run.err.contains(QLatin1String("would overwrite an input")),
                     qPrintable(run.err));
            QFile file(input);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content.toUtf8());
        } else {
            // A failed run must not leave an output file behind, not even an empty one.
            QVERIFY(!QFile::exists(output));
        }
    }

private:
    QTemporaryDir m_dir;
};

// QImage and QColor work without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestColorCommands)
#include "tst_colorcommands.moc"
