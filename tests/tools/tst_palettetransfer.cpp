/*
 * Tests how palettes travel between files and the wheel, first the rules of PaletteTransfer on
 * plain values, then the whole path through a shown ColorWheelDraft. For each row init builds a
 * new wheel and gives it file actions that answer with preset paths and record messages, so no
 * dialog stops the run. A test sets the target or source path, triggers an export or import, then
 * compares the recorded messages with the file written or the palettes saved. Colours are compared
 * exactly where they pass only through a format, and with a tolerance where the wheel has
 * converted them.
 */
#include "core/PaletteFormats.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PaletteTransfer.h"
#include "tools/SavedPaletteRow.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets lists of palettes be used as a test data column, since addColumn and QFETCH work through
// Qt's meta types. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(QList<Palette>)

using Format = PaletteFormats::Format;

namespace {

// The wheel's dialogs and message boxes replaced by records.
class RecordedDialogs : public PaletteFileActions
{
public:
    using PaletteFileActions::PaletteFileActions;

    // The answer to the export question; a test sets it together with format before it triggers
    // the export.
    QString target;
    Format format = Format::Json;
    QString source;
    // Filled in step with texts, so entries with the same index belong to one message. A
    // comparison with a one-entry list also proves that no second message came.
    QStringList titles;
    QStringList texts;

    void showWarning(const QString &title, const QString &text) override
    {
        titles.append(title);
        texts.append(text);
    }
    void showInformation(const QString &title, const QString &text, const QString &) override
    {
        titles.append(title);
        texts.append(text);
    }

protected:
    // Gives two answers, as the real question does: the format through the pointer and the path as
    // the result.
    QString askExportFileName(Format *chosen) override
    {
        *chosen = format;
        return target;
    }
    QString askImportFileName() override { return source; }
};

// Spreads the hues evenly at fixed saturation and value: three colours get 0, 120 and 240 degrees.
// The division is in whole numbers, so fourteen colours start 0, 25, 51.
Palette rainbow(const QString &name, int count)
{
    QList<QColor> colors;
    for (int i = 0; i < count; ++i)
        colors.append(QColor::fromHsv(i * 360 / std::max(count, 1) % 360, 200, 220));
    return Palette::fromColors(name, colors);
}

QStringList names(const QList<QColor> &colors)
{
    QStringList out;
    for (const QColor &c : colors)
        out.append(c.name());
    return out;
}

// Allows a difference of up to 4 in each channel. The sizes are compared first because the loop
// uses the indices of a for b as well.
bool near(const QList<QColor> &a, const QList<QColor> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a[i].red() - b[i].red()) > 4 || std::abs(a[i].green() - b[i].green()) > 4
            || std::abs(a[i].blue() - b[i].blue()) > 4)
            return false;
    }
    return true;
}

} // namespace

// The import rules and the report are tested by direct calls; the tests of export, ASE import and
// the broken file work through m_wheel and m_files, which init sets.
class TestPaletteTransfer : public QObject
{
    Q_OBJECT

private slots:
    void prepareImport_data()
    {
        QTest::addColumn<QList<Palette>>("palettes");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("note");
        // Index of the first palette in the input that survives, so the test knows whose colours
        // to expect: 1 where the palette at 0 is skipped.
        QTest::addColumn<int>("firstKept");
        QTest::newRow("twelve colours kept whole")
            << QList<Palette> {rainbow("a", 12)} << QList<int> {12} << QString() << 0;
        QTest::newRow("thirteen colours keep the first twelve")
            << QList<Palette> {rainbow("long", 13)} << QList<int> {12}
            << QStringLiteral("“long”有 13 个颜色，只保留前 12 个") << 0;
        // Two colours are the least a palette may have. The one that is too short is left out with
        // a note and the import goes on.
        QTest::newRow("one colour skipped")
            << QList<Palette> {rainbow("one", 1), rainbow("two", 2)} << QList<int> {2}
            << QStringLiteral("“one”少于 2 个颜色，已跳过") << 1;
        QList<Palette> many;
        for (int i = 0; i < 25; ++i)
            many.append(rainbow(QString::number(i), 3));
        // Palettes beyond the twentieth share one note for the whole file instead of one each.
        QTest::newRow("twenty-five palettes take twenty")
            << many << QList<int>(20, 3) << QStringLiteral("文件有 25 个色组，只导入前 20 个") << 0;
    }

    // A long list of notes must not make a box taller than the screen, nor a long name one
    // wider.
    void importReport_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("details");
        // The first line gives the number imported and up to three notes follow, so 3 notes make 4
        // lines. From four on, a single summary line replaces them, which makes 2 lines, and the
        // notes move to the details.
        QTest::newRow("no notes") << 0 << 4 << 1 << false;
        QTest::newRow("three notes shown") << 3 << 4 << 4 << false;
        QTest::newRow("four notes summarised") << 4 << 4 << 2 << true;
        QTest::newRow("a thousand palettes skipped") << 1000 << 4 << 2 << true;
        QTest::newRow("a name of the longest kind")
            << 1 << PaletteFormats::MaxNameLength << 2 << false;
    }

    void importReport()
    {
        QFETCH(int, notes);
        QFETCH(int, nameLength);
        QFETCH(int, lines);
        QFETCH(bool, details);
        QList<Palette> palettes = {rainbow("kept", 3)};
        // Each palette of one colour is skipped with one note, so the number of notes is set
        // exactly while "kept" stays the only palette imported.
        for (int i = 0; i < notes; ++i)
            palettes.append(rainbow(QString(nameLength, QLatin1Char('n')) + QString::number(i), 1));
        const PaletteTransfer::Import import = PaletteTransfer::prepareImport({palettes, {}});
        QCOMPARE(import.notes.size(), notes);
        const PaletteTransfer::Report report
            = PaletteTransfer::importReport(int(import.palettes.size()), import.notes);
        const QStringList shown = report.text.split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), lines);
        QVERIFY(shown.first().contains(QStringLiteral("已导入 1 个色组")));
        for (const QString &line : shown)
            QVERIFY2(line.size() < 80, qPrintable(line));
        QCOMPARE(!report.details.isEmpty(), details);
        if (details) {
            // The number is formatted by locale, so 1000 may carry a separator; the test formats
            // it the same way instead of looking for plain digits.
            QVERIFY(shown.last().contains(QLocale().toString(notes)));
            // The details hold one note per line without a line break at the end, hence the one
            // added.
            QCOMPARE(report.details.count(QLatin1Char('\n')) + 1, notes);
        }
    }

    void prepareImport()
    {
        QFETCH(QList<Palette>, palettes);
        QFETCH(QList<int>, sizes);
        QFETCH(QString, note);
        const PaletteTransfer::Import import = PaletteTransfer::prepareImport({palettes, {}});
        QVERIFY(import.error.isEmpty());
        QList<int> got;
        for (const QList<QColor> &colors : import.palettes)
            got.append(int(colors.size()));
        QCOMPARE(got, sizes);
        // Joined, the notes are compared as one text, so an unexpected extra note fails too, and
        // no notes equal the empty string.
        QCOMPARE(import.notes.join(QLatin1Char('|')), note);
        // The colours kept are the file's first ones, in order.
        QFETCH(int, firstKept);
        QCOMPARE(names(import.palettes.first()),
                 names(palettes.at(firstKept).colors()).mid(0, sizes.first()));
    }

    void nothingToImport()
    {
        // An error from reading the file is passed on word for word.
        QCOMPARE(PaletteTransfer::prepareImport({{}, QStringLiteral("bad")}).error,
                 QStringLiteral("bad"));
        // The file was read without error, but its only palette is too short. With nothing left to
        // import, that has to be an error and not an empty success.
        QVERIFY(!PaletteTransfer::prepareImport({{rainbow("x", 1)}, {}}).error.isEmpty());
    }

    // Runs before each data row, also for the tests that never touch the wheel.
    void init()
    {
        m_wheel = std::make_unique<ColorWheelDraft>();
        auto files = std::make_unique<RecordedDialogs>(m_wheel.get());
        // The plain pointer is taken before the move, because files is null afterwards and the
        // tests still need to reach the recorder.
        m_files = files.get();
        m_wheel->setFileActions(std::move(files));
        m_wheel->resize(572, 1000);
        m_wheel->show();
        // Clicks and rows need a window that is really shown, so the test waits for it and fails
        // here if it never appears.
        QVERIFY(QTest::qWaitForWindowExposed(m_wheel.get()));
    }
    // The recorder was handed over to the wheel, so m_files must not be used after this until init
    // sets it again.
    void cleanup() { m_wheel.reset(); }

    void savedPaletteToEveryFormat_data()
    {
        QTest::addColumn<int>("format");
        // The row name is looked up by the format's number, so exportFilters has to list the
        // formats in the order of the enum.
        for (Format f :
             {Format::Ase, Format::Gpl, Format::Css, Format::Tailwind, Format::Json, Format::Png})
            QTest::newRow(qPrintable(PaletteFormats::exportFilters().at(int(f)))) << int(f);
    }

    // The row's context menu asks, the wheel writes the palette as its row shows it.
    void savedPaletteToEveryFormat()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        m_wheel->setNodeFromWheel(0, 10, 80, 90);
        m_wheel->saveCurrentPalette();
        m_wheel->swapDisplayOrder(0, 1);
        // Waits for the row to appear, since the list may be rebuilt only once the event loop
        // runs.
        QTRY_COMPARE(m_wheel->savedRows().size(), 1);
        m_files->target
            = dir.filePath(QStringLiteral("saved.") + PaletteFormats::suffix(Format(format)));
        m_files->format = Format(format);
        // Sends the signal that the context menu would lead to, without opening a menu; 0 is the
        // only saved palette.
        emit m_wheel->savedRows().first()->exportRequested(0);
        QCOMPARE(m_files->titles, QStringList({QStringLiteral("导出成功")}));

        QFile file(m_files->target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const Palette saved = m_wheel->savedPalette(0);
        QCOMPARE(bytes, PaletteFormats::encode(saved, Format(format)));
        // These three formats are also read back; the others are checked by their bytes alone.
        if (Format(format) == Format::Ase || Format(format) == Format::Gpl
            || Format(format) == Format::Json) {
            const PaletteFormats::ReadResult back = PaletteFormats::decode(bytes);
            QVERIFY(back.ok());
            QCOMPARE(names(back.palettes.first().colors()), names(saved.colors()));
        }
    }

    void importAseIntoSavedList()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("two.ase"));
        // The second palette has two colours more than the limit of twelve, so this import
        // succeeds and carries a note at the same time.
        QVERIFY(PaletteFormats::writeFile(
            path, PaletteFormats::encodeAse({rainbow("short", 3), rainbow("long", 14)})));
        m_files->source = path;
        QTest::mouseClick(m_wheel->importButton(), Qt::LeftButton);
        QTRY_COMPARE(m_wheel->savedRows().size(), 2);
        QCOMPARE(m_files->titles, QStringList({QStringLiteral("导入色组")}));
        QVERIFY(m_files->texts.first().contains(QStringLiteral("已导入 2 个色组")));
        QVERIFY(m_files->texts.first().contains(QStringLiteral("只保留前 12 个")));
        // Saved palettes keep whole hue degrees, so a colour may move by a step or two.
        QVERIFY(near(m_wheel->savedPalette(0).colors(), rainbow("", 3).colors()));
        // The expected colours are the first twelve of fourteen, about 25 degrees apart, and not
        // twelve spread anew over the circle.
        QVERIFY(near(m_wheel->savedPalette(1).colors(), rainbow("", 14).colors().mid(0, 12)));

        // The same file again adds nothing and says so.
        QTest::mouseClick(m_wheel->importButton(), Qt::LeftButton);
        // Known palettes are recognised although saving may have shifted their colours a little
        // against the file.
        QVERIFY(m_files->texts.last().contains(QStringLiteral("已经保存过")));
        QCOMPARE(m_wheel->model().savedPalettes().size(), 2);
    }

    void brokenFileImportsNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.ase"));
        const QByteArray whole = PaletteFormats::encodeAse({rainbow("a", 4)});
        // The last ten bytes are missing, so the file begins as valid ASE and ends too early. A
        // cut file is refused as a whole, with no colours taken from its intact start.
        QVERIFY(PaletteFormats::writeFile(path, whole.left(whole.size() - 10)));
        m_files->source = path;
        m_wheel->onImportClicked();
        QCOMPARE(m_files->titles, QStringList({QStringLiteral("导入失败")}));
        QCOMPARE(m_files->texts.first(), QStringLiteral("ASE 文件不完整或已损坏"));
        QVERIFY(m_wheel->model().savedPalettes().isEmpty());
    }

private:
    // Owns the wheel and, through it, the recorder that m_files points to.
    std::unique_ptr<ColorWheelDraft> m_wheel;
    RecordedDialogs *m_files = nullptr;
};

// Creates the application object that the wheel's window needs, then runs the slots.
QTEST_MAIN(TestPaletteTransfer)
#include "tst_palettetransfer.moc"
