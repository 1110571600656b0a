/*
 * Exports small painted pictures through a GradientExporter whose dialogs are scripted, and checks
 * the files, messages, signals and settings that result. Options come from a real panel through
 * optionsFor(), go with an image into exportAndWait(), and the outcome comes back as the one
 * report the error handler raised. The tests share a temporary folder, a list of reports and
 * process-wide singletons, so init() resets the remembered folder and the clock before each test.
 * Exports end asynchronously, which is why a spy has to exist before an export starts and results
 * are read after waiting.
 */
#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"
#include "gradient/GradientExportPanel.h"
#include "gradient/GradientExporter.h"
#include "photo/ImageCache.h"
#include "photo/PhotoColorModule.h"
#include "tools/SegmentedToggle.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Answers the exporter's dialogs like a user who picks `answer`.
class ScriptedExporter : public GradientExporter
{
public:
    using GradientExporter::GradientExporter;

    // Path handed back by the scripted save dialog. An empty string stands for a cancelled dialog,
    // which cancelledDialogDoesNothing() relies on.
    QString answer;
    QStringList asked; // "title|proposal"
    QStringList shown; // "title|text"

protected:
    QString askSaveFile(const QString &title, const QString &proposal) override
    {
        asked.append(title + QLatin1Char('|') + proposal);
        return answer;
    }
    // Messages go to a list apart from the error handler's reports: a request refused for want of
    // an image shows up here, a finished export in m_reports.
    void showMessage(const QString &title, const QString &text) override
    {
        shown.append(title + QLatin1Char('|') + text);
    }
};

// Four colour fields, so the bar has distinct colours to find.
QImage picture(int width = 120, int height = 80)
{
    // The format matters later: QImage equality needs equal formats, so images read back are
    // converted to RGB888 before they are compared with this one.
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(220, 40, 40));
    // The right and lower fields take width - width / 2 and height - height / 2, so an odd size
    // leaves no gap. A gap would show random bytes, because a QImage made from a size starts
    // uninitialised.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(40, 180, 60));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(30, 60, 200));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2,
                     QColor(240, 230, 200));
    return image;
}

// Builds export options through a real panel, so they obey its rules: the length reaches the
// options only in bar-only mode, and the spin boxes hold values to their ranges.
ExportOptions optionsFor(const QString &mode, int position = 1, int thickness = 30,
                         int length = 600)
{
    GradientExportPanel panel;
    panel.setMode(mode);
    panel.barPositionCombo()->setCurrentIndex(position);
    panel.barThicknessSpinBox()->setValue(thickness);
    panel.barLengthSpinBox()->setValue(length);
    return panel.options(true);
}

struct Report
{
    ErrorHandler::Severity severity = ErrorHandler::Info;
    QString text;
};

// Width the style leaves for a box's text, as it paints it.
int textRoom(QWidget *box)
{
    // Asks the style for the edit field instead of taking the box's width, since padding and
    // buttons use up part of it. The widget goes along as the last argument because style sheet
    // rules are looked up through it.
    if (auto *combo = qobject_cast<QComboBox *>(box)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        option.subControls = QStyle::SC_All;
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    }
    auto *spin = qobject_cast<QSpinBox *>(box);
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    return spin->style()
        ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin)
        .width();
}

// The longest text a box shows.
QString widestText(QWidget *box)
{
    // Widths are compared in the box's own font, because the entry with the most characters need
    // not be the widest.
    if (auto *combo = qobject_cast<QComboBox *>(box)) {
        QString widest;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i))
                > combo->fontMetrics().horizontalAdvance(widest))
                widest = combo->itemText(i);
        }
        return widest;
    }
    auto *spin = qobject_cast<QSpinBox *>(box);
    // Takes the maximum as the widest number a spin box can show. The gradient length box, with
    // maximum 4000 and suffix " px", gives "4000 px" after its prefix.
    return spin->prefix() + QString::number(spin->maximum()) + spin->suffix();
}

} // namespace

// QtTest runs the slots in order of declaration, with init() before and cleanup() after each data
// row. Files stay in m_dir from one test to the next, so a target that must not exist needs a name
// no other test writes.
class TestGradientExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelDefaults();
    void panelEnablingRules_data();
    void panelEnablingRules();
    void panelColorCount();
    void narrowBoxesShowTheirText_data();
    void narrowBoxesShowTheirText();

    void exportBeforeAnyRender();
    void dialogSuggestsM2Names();
    void cancelledDialogDoesNothing();
    void exportsEachMode_data();
    void exportsEachMode();
    void failures_data();
    void failures();
    void runsOffTheGuiThreadOneAtATime();

private:
    Report exportAndWait(ScriptedExporter &exporter, GradientExporter::Source source,
                         const QImage &image, const QString &path, const ExportOptions &options,
                         int colorCount = 5);

    QTemporaryDir m_dir;
    // Filled by the connection made in initTestCase(). Cleared in init() and again in
    // exportAndWait(), so that a count of one means one report for one export.
    QList<Report> m_reports;
};

void TestGradientExport::initTestCase()
{
    qRegisterMetaType<ErrorHandler::Severity>("ErrorHandler::Severity");
    QVERIFY(m_dir.isValid());
    // Passing this as context runs the lambda in the test object's thread, so m_reports is filled
    // there even if a report is raised on a worker thread.
    connect(&ErrorHandler::instance(), &ErrorHandler::errorOccurred, this,
            [this](ErrorHandler::Severity severity, const QString &text) {
                m_reports.append({severity, text});
            });
}

void TestGradientExport::init()
{
    m_reports.clear();
    // Start without a remembered folder; otherwise the first suggested name would depend on the
    // test that ran before.
    SettingsManager::instance().setLastExportDir(QString());
    // A fixed clock makes suggested file names predictable. The expected names hold its year,
    // month, day and hour; the minutes don't appear.
    ExportEngine::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); });
}

void TestGradientExport::cleanup()
{
    ExportEngine::setClock(nullptr);
}

// Starts one export through the public command, scripted dialog included, and waits for its end.
// The result is the single report raised on the way. A request refused before it starts sends no
// exportFinished and would hold the caller for the whole 60 seconds.
Report TestGradientExport::exportAndWait(ScriptedExporter &exporter,
                                         GradientExporter::Source source, const QImage &image,
                                         const QString &path, const ExportOptions &options,
                                         int colorCount)
{
    QSignalSpy finished(&exporter, &GradientExporter::exportFinished);
    m_reports.clear();
    if (source == GradientExporter::Mapped)
        exporter.exportMapped(image, options, colorCount);
    else
        exporter.exportOriginal(path, image, options, colorCount);
    // Waiting succeeds only for a signal that arrives while wait() runs, so the export has to end
    // after the command has returned. Zero or several reports count as a failure too: the text "no
    // report" matches none of the expected messages, so the caller's comparison fails.
    if (!finished.wait(60000) || m_reports.size() != 1)
        return {ErrorHandler::Warning, QStringLiteral("no report")};
    return m_reports.first();
}

void TestGradientExport::panelDefaults()
{
    GradientExportPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("gradientExportOptionsPanel"));
    QCOMPARE(panel.mode(), GradientExportPanel::WithImage);
    QCOMPARE(panel.modeToggle()->count(), 3);
    QCOMPARE(panel.modeToggle()->height(), 36);
    QCOMPARE(panel.modeToggle()->optionText(0), QStringLiteral("仅图"));
    QCOMPARE(panel.modeToggle()->optionText(1), QStringLiteral("带图"));
    QCOMPARE(panel.modeToggle()->optionText(2), QStringLiteral("仅色条"));
    // Object names are part of the contract: narrowBoxesShowTheirText() finds the boxes by them.
    QCOMPARE(panel.barPositionCombo()->objectName(), QStringLiteral("gradientBarPositionCombo"));
    QCOMPARE(panel.barPositionCombo()->currentText(), QStringLiteral("下方"));
    QCOMPARE(panel.barPositionCombo()->itemData(2).toInt(), 2);
    QCOMPARE(panel.barPositionCombo()->itemText(2), QStringLiteral("左侧"));
    QCOMPARE(panel.barThicknessSpinBox()->objectName(),
             QStringLiteral("gradientBarThicknessSpinBox"));
    QCOMPARE(panel.barThicknessSpinBox()->value(), 50);
    QCOMPARE(panel.barThicknessSpinBox()->minimum(), 10);
    QCOMPARE(panel.barThicknessSpinBox()->maximum(), 200);
    QCOMPARE(panel.barLengthSpinBox()->objectName(), QStringLiteral("gradientBarLengthSpinBox"));
    QCOMPARE(panel.barLengthSpinBox()->value(), 600);
    QCOMPARE(panel.barLengthSpinBox()->maximum(), 4000);
    QCOMPARE(panel.barLengthSpinBox()->suffix(), QStringLiteral(" px"));
    QCOMPARE(panel.colorCountCombo()->objectName(), QStringLiteral("gradientColorCountCombo"));
    // Ten entries for the counts 3 to 12; panelColorCount() shows the limits by pushing past both
    // ends.
    QCOMPARE(panel.colorCountCombo()->count(), 10);
    QCOMPARE(panel.colorCount(), 5);

    const ExportOptions options = panel.options(false);
    QVERIFY(options.withImage);
    QVERIFY(!options.imageOnly);
    QVERIFY(!options.colorBarOnly);
    QCOMPARE(options.barPosition, 1);
    QCOMPARE(options.barThickness, 50);
    // The length box shows 600 here, yet the options carry -1: outside bar-only mode the length
    // isn't taken from the box.
    QCOMPARE(options.barLength, -1);
    QCOMPARE(options.showHex, false);
}

void TestGradientExport::panelEnablingRules_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("position");
    QTest::addColumn<bool>("thickness");
    QTest::addColumn<bool>("length");
    // Position needs a picture to sit beside, thickness needs a bar, and length is free only when
    // the bar stands alone. The three rows spell out these rules.
    QTest::newRow("image only") << GradientExportPanel::ImageOnly << false << false << false;
    QTest::newRow("with image") << GradientExportPanel::WithImage << true << true << false;
    QTest::newRow("bar only") << GradientExportPanel::ColorBarOnly << false << true << true;
}

void TestGradientExport::panelEnablingRules()
{
    QFETCH(QString, mode);
    QFETCH(bool, position);
    QFETCH(bool, thickness);
    QFETCH(bool, length);
    GradientExportPanel panel;
    QSignalSpy changed(&panel, &GradientExportPanel::exportModeChanged);
    // Through the switch itself, as a click would.
    panel.setMode(GradientExportPanel::ColorBarOnly);
    // The detour through bar-only mode makes sure the "with image" row changes something, since
    // that mode is the panel's default. In the "bar only" row this second call repeats the current
    // mode, so the checks below ask for at least one signal and look at the last.
    panel.setMode(mode);
    QVERIFY(changed.size() >= 1);
    QCOMPARE(changed.last().first().toString(), mode);
    QCOMPARE(panel.barPositionCombo()->isEnabled(), position);
    QCOMPARE(panel.barThicknessSpinBox()->isEnabled(), thickness);
    QCOMPARE(panel.barLengthSpinBox()->isEnabled(), length);

    panel.barLengthSpinBox()->setValue(800);
    const ExportOptions options = panel.options(true);
    QCOMPARE(options.imageOnly, mode == GradientExportPanel::ImageOnly);
    QCOMPARE(options.withImage, mode == GradientExportPanel::WithImage);
    QCOMPARE(options.colorBarOnly, mode == GradientExportPanel::ColorBarOnly);
    QCOMPARE(options.barLength, length ? 800 : -1);
}

// Covers clamping and the direction of signals: 40 becomes 12 and 1 becomes 3, and neither call
// emits colorCountChanged, while a change of the combo box itself does.
void TestGradientExport::panelColorCount()
{
    GradientExportPanel panel;
    QSignalSpy counts(&panel, &GradientExportPanel::colorCountChanged);
    panel.setColorCount(40);
    QCOMPARE(panel.colorCount(), 12);
    panel.setColorCount(1);
    QCOMPARE(panel.colorCount(), 3);
    QCOMPARE(counts.size(), 0);
    // Entries start at 3, so index 4 stands for 3 + 4 = 7 colours.
    panel.colorCountCombo()->setCurrentIndex(4);
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.first().first().toInt(), 7);
}

void TestGradientExport::narrowBoxesShowTheirText_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("box");
    const QStringList boxes
        = {"gradientColorCountCombo", "gradientBarThicknessSpinBox", "gradientBarLengthSpinBox",
           "colorCountCombo",         "barThicknessSpinBox",         "barLengthSpinBox"};
    for (const bool dark : {true, false}) {
        for (const QString &box : boxes)
            QTest::addRow("%s, %s", dark ? "dark" : "light", qPrintable(box)) << dark << box;
    }
}

void TestGradientExport::narrowBoxesShowTheirText()
{
    QFETCH(bool, dark);
    QFETCH(QString, box);
    // The boxes under the program's own sheets: a fixed 60-pixel combo box keeps room for "12"
    // only where the sheet narrows its padding.
    // The sheets a build copies beside the program, found from the test's own folder.
    const ThemeManager themes(QCoreApplication::applicationDirPath());
    const QString sheet = dark ? themes.darkStyleSheet : themes.lightStyleSheet;
    // An empty sheet would leave the default style in place, and the widths measured below would
    // say nothing about the program's own.
    QVERIFY(!sheet.isEmpty());
    QWidget host;
    host.setStyleSheet(sheet);
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(new GradientExportPanel(&host));
    layout->addWidget(new PhotoColorModule(&host));
    host.resize(1280, 720);
    host.show();
    // Layout and style sheet polishing are settled once the window is shown, so nothing is
    // measured before that.
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    auto *widget = host.findChild<QWidget *>(box);
    QVERIFY(widget);
    const QString text = widestText(widget);
    QVERIFY2(textRoom(widget) >= widget->fontMetrics().horizontalAdvance(text),
             qPrintable(QStringLiteral("%1 px for \"%2\", %3 px needed")
                            .arg(textRoom(widget))
                            .arg(text)
                            .arg(widget->fontMetrics().horizontalAdvance(text))));
}

void TestGradientExport::exportBeforeAnyRender()
{
    ScriptedExporter exporter(nullptr);
    exporter.answer = m_dir.filePath(QStringLiteral("never.png"));
    QSignalSpy finished(&exporter, &GradientExporter::exportFinished);
    // An image is loaded, but no render has delivered a result yet.
    exporter.exportMapped(QImage(), optionsFor(GradientExportPanel::WithImage), 5);
    exporter.exportOriginal(QString(), QImage(), optionsFor(GradientExportPanel::WithImage), 5);
    QCOMPARE(
        exporter.shown,
        QStringList({QStringLiteral("导出|请先上传图片"), QStringLiteral("导出|请先上传图片")}));
    QVERIFY(exporter.asked.isEmpty());
    QCOMPARE(finished.size(), 0);
    QVERIFY(!QFile::exists(exporter.answer));
}

void TestGradientExport::dialogSuggestsM2Names()
{
    ScriptedExporter exporter(nullptr);
    const ExportOptions options = optionsFor(GradientExportPanel::ImageOnly);

    // No remembered folder: the bare name.
    exporter.answer = m_dir.filePath(QStringLiteral("first.png"));
    QCOMPARE(exportAndWait(exporter, GradientExporter::Mapped, picture(), QString(), options).text,
             QStringLiteral("导出成功"));
    QCOMPARE(exporter.asked.last(), QStringLiteral("导出渐变映射图片|TNZ_M2_2026121509_01.png"));
    QCOMPARE(SettingsManager::instance().lastExportDir(), m_dir.path());

    // The remembered folder, numbered after the PNG names already there.
    QVERIFY(QFile(m_dir.filePath(QStringLiteral("TNZ_M2_2026121509_04.png")))
                .open(QIODevice::WriteOnly));
    exporter.answer = m_dir.filePath(QStringLiteral("second.png"));
    exportAndWait(exporter, GradientExporter::Original, picture(), QStringLiteral("/x.png"),
                  options);
    // The empty file _04 is enough, as only names are looked at. The next number is 05, one past
    // the highest, although 01 to 03 are free.
    QCOMPARE(exporter.asked.last(),
             QStringLiteral("导出原图|") + m_dir.path()
                 + QStringLiteral("/TNZ_M2_2026121509_05.png"));

    // A remembered folder that is gone no longer counts.
    SettingsManager::instance().setLastExportDir(m_dir.filePath(QStringLiteral("gone")));
    QCOMPARE(GradientExporter::suggestedPath(), QStringLiteral("TNZ_M2_2026121509_01.png"));
}

void TestGradientExport::cancelledDialogDoesNothing()
{
    ScriptedExporter exporter(nullptr);
    QSignalSpy busy(&exporter, &GradientExporter::busyChanged);
    exporter.answer.clear();
    exporter.exportMapped(picture(), optionsFor(GradientExportPanel::WithImage), 5);
    QCOMPARE(exporter.asked.size(), 1);
    // Cancelling ends the command before it turns busy, so there is neither a busy signal nor a
    // report, and the remembered folder keeps the empty value from init().
    QCOMPARE(busy.size(), 0);
    QVERIFY(!exporter.isBusy());
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(SettingsManager::instance().lastExportDir(), QString());
}

void TestGradientExport::exportsEachMode_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");

    const int mapped = GradientExporter::Mapped;
    const int original = GradientExporter::Original;
    // Expected sizes follow from the 120 x 80 picture and a bar 30 thick: 80 + 30 = 110 high with
    // the bar above or below, 120 + 30 = 150 wide with it at the left. A bar alone is 800 x 30, or
    // 30 x 800 for position 3.
    QTest::newRow("mapped, image only") << mapped << GradientExportPanel::ImageOnly << 1
                                        << "m-image.png" << QSize(120, 80) << "导出成功";
    QTest::newRow("mapped, bar below") << mapped << GradientExportPanel::WithImage << 1
                                       << "m-below.png" << QSize(120, 110) << "导出成功";
    QTest::newRow("mapped, bar left, JPEG") << mapped << GradientExportPanel::WithImage << 2
                                            << "m-left.jpg" << QSize(150, 80) << "导出成功";
    QTest::newRow("mapped, bar only 800") << mapped << GradientExportPanel::ColorBarOnly << 1
                                          << "m-bar.png" << QSize(800, 30) << "导出成功";
    QTest::newRow("original, image only") << original << GradientExportPanel::ImageOnly << 1
                                          << "o-image.png" << QSize(120, 80) << "原图导出成功";
    QTest::newRow("original, bar on top") << original << GradientExportPanel::WithImage << 0
                                          << "o-top.png" << QSize(120, 110) << "原图导出成功";
    QTest::newRow("original, vertical bar only")
        << original << GradientExportPanel::ColorBarOnly << 3 << "o-bar.png" << QSize(30, 800)
        << "原图导出成功";
}

void TestGradientExport::exportsEachMode()
{
    QFETCH(int, source);
    QFETCH(QString, mode);
    QFETCH(int, position);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QString, message);

    const QImage image = picture();
    const QString originalPath = m_dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(image.save(originalPath));
    ScriptedExporter exporter(nullptr);
    exporter.answer = m_dir.filePath(file);
    const ExportOptions options = optionsFor(mode, position, 30, 800);
    const auto kind = GradientExporter::Source(source);
    const Report report = exportAndWait(exporter, kind, image, originalPath, options);
    QCOMPARE(report.text, message);
    QCOMPARE(report.severity, ErrorHandler::Info);

    const QImage written(exporter.answer);
    QCOMPARE(written.size(), size);
    // An exact comparison is possible because the image-only rows write PNG. The JPEG row is
    // lossy, so its pixels aren't compared.
    if (mode == GradientExportPanel::ImageOnly)
        QCOMPARE(written.convertToFormat(QImage::Format_RGB888), image);
    if (mode == GradientExportPanel::WithImage && position == 1) {
        // The picture on top, unchanged, and a bar of its colours below.
        QCOMPARE(written.copy(0, 0, 120, 80).convertToFormat(QImage::Format_RGB888), image);
        // Row 100 lies inside the bar, which fills rows 80 to 109 below the picture. A colour
        // other than white shows that the bar was painted.
        const QColor barStart = written.pixelColor(1, 100);
        QVERIFY(barStart != QColor(Qt::white));
    }
    if (mode != GradientExportPanel::ImageOnly) {
        // The colours stay in the store under the export key; the image left the cache.
        const QString key = kind == GradientExporter::Mapped ? GradientExporter::MappedExportKey
                                                             : GradientExporter::OriginalExportKey;
        QVERIFY(!ColorDataStore::instance().colors(key).isEmpty());
        QVERIFY(ImageCache::instance().loadForProcessing(key).empty());
    }
}

void TestGradientExport::failures_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("original");
    QTest::addColumn<int>("colorCount");
    QTest::addColumn<QString>("message");

    const int mapped = GradientExporter::Mapped;
    const int original = GradientExporter::Original;
    // No such folder exists below m_dir, so writing the target has to fail.
    const QString unwritable = QStringLiteral("missing/folder/out.png");
    const QString good = QStringLiteral("photo.png");
    QTest::newRow("mapped, image only, unwritable")
        << mapped << GradientExportPanel::ImageOnly << unwritable << good << 5
        << "导出失败，无法写入文件";
    QTest::newRow("mapped, image only, unknown suffix")
        << mapped << GradientExportPanel::ImageOnly << "out.xyz" << good << 5
        << "导出失败，无法写入文件";
    QTest::newRow("mapped, with image, unwritable")
        << mapped << GradientExportPanel::WithImage << unwritable << good << 5 << "导出失败";
    // A colour count of 0 yields no colours, which makes the extraction step fail although the
    // picture is valid.
    QTest::newRow("mapped, no colours")
        << mapped << GradientExportPanel::WithImage << "nc.png" << good << 0 << "无法提取颜色数据";
    QTest::newRow("original, image only, unwritable")
        << original << GradientExportPanel::ImageOnly << unwritable << good << 5 << "原图导出失败";
    QTest::newRow("original, bar only, unwritable") << original << GradientExportPanel::ColorBarOnly
                                                    << unwritable << good << 5 << "原图导出失败";
    // The image passed along is valid, so this failure shows that the original is read from its
    // path.
    QTest::newRow("original cannot be loaded")
        << original << GradientExportPanel::WithImage << "o.png"
        << "notes.png" << 5 << "无法加载原图";
    QTest::newRow("original, no colours") << original << GradientExportPanel::WithImage << "onc.png"
                                          << good << 0 << "无法提取原图颜色";
}

void TestGradientExport::failures()
{
    QFETCH(int, source);
    QFETCH(QString, mode);
    QFETCH(QString, target);
    QFETCH(QString, original);
    QFETCH(int, colorCount);
    QFETCH(QString, message);

    const QImage image = picture();
    QVERIFY(image.save(m_dir.filePath(QStringLiteral("photo.png"))));
    QFile notes(m_dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not an image");
    notes.close();

    ScriptedExporter exporter(nullptr);
    exporter.answer = m_dir.filePath(target);
    const Report report
        = exportAndWait(exporter, GradientExporter::Source(source), image, m_dir.filePath(original),
                        optionsFor(mode, 1, 30, 800), colorCount);
    QCOMPARE(report.text, message);
    QCOMPARE(report.severity, ErrorHandler::Error);
    // No half-written file may stay behind. The check depends on target names that the other tests
    // in the shared folder don't use.
    QVERIFY(!QFile::exists(exporter.answer));
    QVERIFY(!exporter.isBusy());
}

void TestGradientExport::runsOffTheGuiThreadOneAtATime()
{
    ScriptedExporter exporter(nullptr);
    QSignalSpy finished(&exporter, &GradientExporter::exportFinished);
    QSignalSpy busy(&exporter, &GradientExporter::busyChanged);
    const QString file = m_dir.filePath(QStringLiteral("async.png"));
    const ExportOptions options = optionsFor(GradientExportPanel::WithImage);
    QVERIFY(exporter.start(GradientExporter::Mapped, picture(), QString(), options, 5, file));
    // Control is back before the export has finished; a second one is refused meanwhile.
    QVERIFY(exporter.isBusy());
    // No event loop has run in this test since start(), and no finished signal was sent within the
    // call itself.
    QCOMPARE(finished.size(), 0);
    QVERIFY(!exporter.start(GradientExporter::Mapped, picture(), QString(), options, 5,
                            m_dir.filePath(QStringLiteral("refused.png"))));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(1).value<GradientExporter::Outcome>(),
             GradientExporter::Succeeded);
    // One signal for turning busy and one for turning idle; the refused request adds none.
    QCOMPARE(busy.size(), 2);
    QVERIFY(QFile::exists(file));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("refused.png"))));

    // A busy exporter also ignores the page commands, before any dialog.
    QVERIFY(exporter.start(GradientExporter::Mapped, picture(), QString(), options, 5, file));
    exporter.exportMapped(picture(), options, 5);
    QVERIFY(exporter.asked.isEmpty());
    // Blocks until the job is over. The count of 2 below shows that exportFinished has been
    // delivered by then, without the test running an event loop.
    exporter.waitForFinished();
    QVERIFY(!exporter.isBusy());
    QCOMPARE(finished.size(), 2);
}

// Provides main() with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class lives in a source file.
QTEST_MAIN(TestGradientExport)
#include "tst_gradientexport.moc"
