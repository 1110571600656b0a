/*
 * Checks the contrast grid from its figures up to the window that shows it. Palettes go in as hex
 * strings, become QColor lists, and the resulting cells are compared with ColorScience, with fixed
 * expected texts, or with pixels of the painted view. Mouse clicks on the view are followed to the
 * clipboard and the confirmation label, and a click on the colour wheel's button to the dialog it
 * opens. The vision simulation is one instance shared by the whole program, so each test leaves it
 * at normal through cleanup().
 */
#include "core/VisionSimulation.h"
#include "tools/ColorWheelDraft.h"
#include "tools/ContrastGridDialog.h"
#include "tools/ContrastGridView.h"
#include "tools/SwatchWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// Keeps order and duplicates, because valuesAreTheCores() looks colours up by a cell's row and
// column.
QList<QColor> colors(const QStringList &hexes)
{
    QList<QColor> result;
    for (const QString &hex : hexes)
        result.append(QColor::fromString(hex));
    return result;
}

// Finds the dialog by searching the application's windows, since the wheel that opens it hands out
// no pointer. Hidden dialogs are passed over, and the result is null when none is visible.
ContrastGridDialog *openGrid()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<ContrastGridDialog *>(widget);
            dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestContrastGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        // Qt Test calls cleanup() after every data row, failed ones included, so no row inherits
        // the simulation of the one before.
        VisionSimulation::instance().set(Vision::Normal);
        // Deleting null does nothing, so this suits the tests that open no dialog. Looking the
        // dialog up now, not keeping a pointer, avoids deleting it twice if it went with its
        // parent.
        delete openGrid();
    }
    void valuesAreTheCores_data();
    void valuesAreTheCores();
    void knownCells_data();
    void knownCells();
    void clickCopies_data();
    void clickCopies();
    void followsTheVisionSimulation_data();
    void followsTheVisionSimulation();
    void wheelButtonOpensTheShownPalette();
};

void TestContrastGrid::valuesAreTheCores_data()
{
    QTest::addColumn<QStringList>("palette");
    QTest::newRow("two") << QStringList {"#FFFFFF", "#3B82F6"};
    // AA needs 4.5:1, and on white #767676 reaches 4.54 while #777777 stops at 4.47.
    QTest::newRow("around the AA edge") << QStringList {"#767676", "#FFFFFF", "#777777", "#000000"};
    QTest::newRow("twelve") << QStringList {"#020617", "#1E1B4B", "#0F766E", "#F8FAFC",
                                            "#94A3B8", "#38BDF8", "#2563EB", "#FFFFFF",
                                            "#10B981", "#8B5CF6", "#FACC15", "#B91C1C"};
    // Equal colours still get a row and column each: three entries make nine cells, not four.
    QTest::newRow("duplicate colours") << QStringList {"#808080", "#808080", "#123456"};
}

// Every pair of the palette, in its order, with the ratio, cut and verdicts of the core.
void TestContrastGrid::valuesAreTheCores()
{
    QFETCH(QStringList, palette);
    const QList<QColor> input = colors(palette);
    ContrastGridDialog dialog(input);
    const QList<ContrastCell> cells = dialog.view()->cells();
    // The diagonal counts too, so twelve colours give 144 cells.
    QCOMPARE(cells.size(), input.size() * input.size());
    for (const ContrastCell &cell : cells) {
        QCOMPARE(cell.foreground, input.at(cell.row));
        QCOMPARE(cell.background, input.at(cell.column));
        const double ratio = ColorScience::contrastRatio(cell.foreground, cell.background);
        // Compared as text, which is the precision the user sees.
        QCOMPARE(ColorScience::ratioText(cell.ratio), ColorScience::ratioText(ratio));
        const ColorScience::ContrastVerdicts core = ColorScience::verdicts(ratio);
        QCOMPARE(cell.verdicts.aa, core.aa);
        QCOMPARE(cell.verdicts.aaLarge, core.aaLarge);
        // AA has to be asked first: a ratio of 4.54 passes for large text as well and would
        // otherwise be expected as AALarge.
        const ContrastMark expected = core.aa ? ContrastMark::AA
            : core.aaLarge                    ? ContrastMark::AALarge
                                              : ContrastMark::Fail;
        QCOMPARE(ContrastGrid::mark(cell.verdicts), expected);
        // Goes from cell to rectangle and back to an index, so drawing and hit testing cannot
        // drift apart unnoticed.
        const int hit = ContrastGridView::cellAt(
            int(input.size()), ContrastGridView::cellRect(cell.row, cell.column).center());
        QCOMPARE(cells.at(hit).row, cell.row);
        QCOMPARE(cells.at(hit).column, cell.column);
    }
}

void TestContrastGrid::knownCells_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("mark");
    QTest::newRow("grey just reaching AA") << "#767676"
                                           << "#FFFFFF"
                                           << "#767676 on #FFFFFF: 4.54:1"
                                           << "AA";
    QTest::newRow("grey just missing AA") << "#777777"
                                          << "#FFFFFF"
                                          << "#777777 on #FFFFFF: 4.47:1"
                                          << "AA 大字";
    // The ratio is about 2.998, which rounding would turn into a passing 3.00.
    QTest::newRow("cut, not rounded, below 3") << "#595959"
                                               << "#000000"
                                               << "#595959 on #000000: 2.99:1"
                                               << "不合格";
    QTest::newRow("white on blue") << "#FFFFFF"
                                   << "#3B82F6"
                                   << "#FFFFFF on #3B82F6: 3.67:1"
                                   << "AA 大字";
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF"
                                    << "#000000 on #FFFFFF: 21.00:1"
                                    << "AA";
}

// Figures checked against published values, independent of the grid's own sums.
void TestContrastGrid::knownCells()
{
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(QString, copied);
    QFETCH(QString, mark);
    const QList<ContrastCell> cells
        = ContrastGrid::cells({QColor::fromString(foreground), QColor::fromString(background)});
    // Index 1 is row 0, column 1: the first colour as text on the second.
    QCOMPARE(ContrastGrid::copyText(cells.at(1)), copied);
    QCOMPARE(ContrastGridView::markText(ContrastGrid::mark(cells.at(1).verdicts)), mark);
}

void TestContrastGrid::clickCopies_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("copied");
    // The row gives the text colour and the column the background. Swapping them keeps the ratio
    // at 3.67 but turns the copied text around.
    QTest::newRow("white on blue") << 0 << 1 << "#FFFFFF on #3B82F6: 3.67:1";
    QTest::newRow("blue on white") << 1 << 0 << "#3B82F6 on #FFFFFF: 3.67:1";
    QTest::newRow("yellow on navy") << 2 << 3 << "#FACC15 on #1E3A8A: 6.76:1";
    QTest::newRow("the diagonal") << 3 << 3 << "#1E3A8A on #1E3A8A: 1.00:1";
}

void TestContrastGrid::clickCopies()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, copied);
    ContrastGridDialog dialog(colors({"#FFFFFF", "#3B82F6", "#FACC15", "#1E3A8A"}));
    // The label's isVisible() is true only while its window is shown, so the dialog really has to
    // be on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A known text replaces what an earlier row copied, which could otherwise pass for the result
    // of this click.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));

    // The headers copy nothing.
    QTest::mouseClick(dialog.view(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    QVERIFY(dialog.confirmationLabel()->text().isEmpty());

    QTest::mouseClick(dialog.view(), Qt::LeftButton, {},
                      ContrastGridView::cellRect(row, column).center());
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QVERIFY(dialog.confirmationLabel()->isVisible());
    QVERIFY2(dialog.confirmationLabel()->text().contains(copied),
             qPrintable(dialog.confirmationLabel()->text()));
}

void TestContrastGrid::followsTheVisionSimulation_data()
{
    // Carried as int and cast back in the test, so the column needs no metatype for Vision.
    QTest::addColumn<int>("vision");
    QTest::newRow("typical") << int(Vision::Normal);
    QTest::newRow("deuteranopia") << int(Vision::Deutan);
    QTest::newRow("achromatopsia") << int(Vision::Achroma);
}

// Samples and headers are drawn as the simulation shows them; the copied figures stay true.
void TestContrastGrid::followsTheVisionSimulation()
{
    QFETCH(int, vision);
    const QColor red(220, 40, 40);
    const QColor green(40, 160, 60);
    ContrastGridView view;
    view.setColors({red, green});
    // The view is never shown and no layout sizes it, so it must get its full size before it is
    // grabbed.
    view.resize(view.sizeHint());
    // Set after the colours went in: a view that fixed its simulated colours in setColors() would
    // fail here.
    VisionSimulation::instance().set(Vision(vision), 1.0);
    const QImage image = view.grab().toImage();
    // Cell (0, 1) has green as its background, and three pixels in from the corner is background,
    // not sample text.
    const QPoint inSample = ContrastGridView::cellRect(0, 1).topLeft() + QPoint(3, 3);
    QCOMPARE(image.pixelColor(inSample).rgb(), VisionSimulation::instance().apply(green).rgb());
    // Just right of the row headers and ten pixels down lies the header of column 0, which is red.
    const QPoint inHeader(ContrastGridView::HeaderWidth + 10, 10);
    QCOMPARE(image.pixelColor(inHeader).rgb(), VisionSimulation::instance().apply(red).rgb());
    QCOMPARE(ContrastGrid::copyText(view.cells().at(1)),
             QStringLiteral("#DC2828 on #28A03C: ")
                 + ColorScience::ratioText(ColorScience::contrastRatio(red, green)));
}

void TestContrastGrid::wheelButtonOpensTheShownPalette()
{
    ColorWheelDraft wheel;
    wheel.resize(560, 900);
    wheel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wheel));
    // Makes the shown order differ from the node order. Without it a dialog filled from
    // currentColors() would pass too.
    wheel.swapDisplayOrder(0, 2);
    const auto swatchColors = [&wheel] {
        QList<QColor> shown;
        for (const SwatchWidget *swatch : wheel.swatches())
            shown.append(swatch->color());
        return shown;
    };
    // The row is rebuilt on the next turn of the event loop; then it differs from node order.
    QTRY_VERIFY(swatchColors() != wheel.currentColors());
    const QList<QColor> shown = swatchColors();
    // An empty row would also have satisfied the wait above.
    QVERIFY(shown.size() >= 2);

    // The dialog is looked up with no wait in between, so the click must open it directly and
    // without blocking in a modal loop.
    QTest::mouseClick(wheel.contrastButton(), Qt::LeftButton);
    ContrastGridDialog *dialog = openGrid();
    QVERIFY(dialog);
    QCOMPARE(dialog->view()->colors(), shown);
}

QTEST_MAIN(TestContrastGrid)
#include "tst_contrastgrid.moc"
