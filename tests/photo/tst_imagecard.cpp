/*
 * Tests the rules that split a palette into colour blocks, and the two widgets that draw such
 * blocks and react to the mouse. The split is checked first as plain arithmetic, because the
 * widget tests then press and sample pixels at positions that depend on it. Card tests mostly feed
 * colours straight into the completion slot, while a few write real image files and wait for
 * background work to answer. Results are read from signal spies, the clipboard, grabbed pixels and
 * the shared colour store. The clipboard and the store outlive a single test, so tests reset the
 * clipboard text or use paths of their own where earlier content would matter.
 */
#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "photo/ColorBar.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCard.h"
#include "tools/ColorCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Gives each ratio its own colour, stepping by index: the third entry (i = 2) is 40, 215, 140. Red
// and green stay within 0 to 255 only up to i = 12, so a list of more than thirteen ratios needs a
// different step.
QList<ColorInfo> palette(const QList<double> &ratios)
{
    QList<ColorInfo> colors;
    int i = 0;
    for (double ratio : ratios) {
        colors.append(ColorInfo::fromRgb(20 * i, 255 - 20 * i, (70 * i) % 256, ratio));
        ++i;
    }
    return colors;
}

int sum(const QList<int> &values)
{
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

// Builds the event on the stack and delivers it synchronously, so a caller can check the results
// on the next line without running the event loop. The position is in the target's own
// coordinates. A press reports its button as held too, while a move reports none held, and Qt
// hands such a move only to a widget that has mouse tracking on.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                      modifiers);
    QApplication::sendEvent(target, &event);
}

// Stripes of a few flat colours: quick to extract, with a palette that is not in doubt.
QString writeStripes(const QString &path, int width = 300, int height = 200)
{
    // The image starts with undefined pixels, so the stripes have to cover it completely. With
    // height 200 they start at rows 0, 66 and 133; a plain height / 3 of 66 rows would leave row
    // 132 unpainted, and the extra row closes that gap. Any excess at the bottom is clipped.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const QList<QColor> colours = {QColor(200, 30, 40), QColor(20, 60, 200), QColor(240, 220, 40)};
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(0, i * height / 3, width, height / 3 + 1, colours.at(i));
    // The painter has to let go of the image before it is saved. A failed save gives an empty
    // path, which callers can test for.
    painter.end();
    return image.save(path) ? path : QString();
}

// The tests expect this colour back as #1A2B3C or as rgb(26, 43, 60). Its 0.6 share pairs with a
// 0.4 colour in the two-block tests and shows as 60.0% in the tooltip.
const ColorInfo Sample = ColorInfo::fromRgb(0x1A, 0x2B, 0x3C, 0.6);

} // namespace

// Qt Test runs the private slots in the order declared here, not in the order they are defined
// below. A slot ending in _data fills the table for the slot of the same name, which then runs
// once per row, so the two names have to be changed together.
class tst_ImageCard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. Colour lists travel as signal arguments, also
    // from worker threads, and for that their types have to be known to the meta-object system.
    void initTestCase() { registerColorInfoMetaTypes(); }

    void blockWidths_data();
    void blockWidths();
    void blockWidthsAlwaysFillTheStrip_data();
    void blockWidthsAlwaysFillTheStrip();
    void hitTest_data();
    void hitTest();
    void blockEdges_data();
    void blockEdges();
    void exportLengthsGiveRemainderToLast_data();
    void exportLengthsGiveRemainderToLast();

    void cardGeometry_data();
    void cardGeometry();
    void cardBlockPress_data();
    void cardBlockPress();
    void cardPressOutsideBlocksReportsClick();
    void cardMenuAsksForContrast_data();
    void cardMenuAsksForContrast();
    void cardHoverShowsReadout_data();
    void cardHoverShowsReadout();
    void selectionEmitsOnlyOnChange();

    void extractionFillsCardAndStore();
    void undecodableFileKeepsWaitingText();
    void answersForOtherPathsAreDropped();
    void refreshFromStorePicksUpEdits();
    void deletingCardsWhileExtractingIsSafe();

    void barPress_data();
    void barPress();
    void barTooltip();
    void barPaintsSelectionAndEmptyState();
};

// ---- block widths ------------------------------------------------------------------------------

void tst_ImageCard::blockWidths_data()
{
    // The expected widths fit one formula: a quarter of the total is shared equally and three
    // quarters go by ratio, then the result is rounded. For 0.5 of 600 px among three blocks that
    // is 600 × 0.25 / 3 + 600 × 0.75 × 0.5 = 50 + 225 = 275.
    QTest::addColumn<QList<double>>("ratios");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("one colour fills all") << QList<double> {1.0} << 500 << QList<int> {500};
    QTest::newRow("three shares") << QList<double> {0.5, 0.3, 0.2} << 600
                                  << QList<int> {275, 185, 140};
    // Rounded shares sum to 99: the missing pixel goes to the largest (first on ties).
    QTest::newRow("remainder to first of equals")
        << QList<double> {1.0 / 3, 1.0 / 3, 1.0 / 3} << 100 << QList<int> {34, 33, 33};
    // Rounded shares sum to 52: the pixel goes to the largest block, not to the last.
    QTest::newRow("remainder to largest in the middle")
        << QList<double> {0.2, 0.5, 0.3} << 53 << QList<int> {12, 25, 16};
    // A share of 0 still counts as 0.001 plus its equal quarter.
    QTest::newRow("zero share stays visible")
        << QList<double> {1.0, 0.0} << 100 << QList<int> {87, 13};
    // The equal part is 10 px per block. The large share comes to 10 + 270 = 280 and the others to
    // 13.33, rounded to 13. That sums to 397, so the largest block takes the 3 missing pixels and
    // ends at 283.
    QTest::newRow("one dominant of ten")
        << QList<double> {0.9,     0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9,
                          0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9}
        << 400 << QList<int> {283, 13, 13, 13, 13, 13, 13, 13, 13, 13};
    // The same shares at 40 px give 28 and nine times 1.33, rounded to 1. The sum is 37 and the
    // largest block again takes the difference, ending at 31.
    QTest::newRow("one dominant of ten, narrow")
        << QList<double> {0.9,     0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9,
                          0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9, 0.1 / 9}
        << 40 << QList<int> {31, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The largest block cannot give up the whole surplus: the last blocks give the rest.
    QTest::newRow("surplus beyond the largest")
        << QList<double> {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1} << 17
        << QList<int> {1, 2, 2, 2, 2, 2, 2, 2, 1, 1};
    // With no colours or no width the result is an empty list, not a list of zeros, so its size
    // can differ from the palette's.
    QTest::newRow("no colours") << QList<double> {} << 100 << QList<int> {};
    QTest::newRow("no width") << QList<double> {0.5, 0.5} << 0 << QList<int> {};
}

void tst_ImageCard::blockWidths()
{
    QFETCH(QList<double>, ratios);
    QFETCH(int, total);
    QFETCH(QList<int>, expected);
    QCOMPARE(ColorBlocks::widths(palette(ratios), total), expected);
}

void tst_ImageCard::blockWidthsAlwaysFillTheStrip_data()
{
    QTest::addColumn<QList<double>>("ratios");
    QTest::addColumn<int>("total");
    const QList<double> skewed {0.9, 0.04, 0.03, 0.02, 0.005, 0.003, 0.001, 0.001, 0, 0};
    const QList<double> even {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    // Ten blocks of at least 1 px need a total of at least 10, so smaller totals do not belong in
    // this list. At 10 the only valid answer is 1 px for every block. For the even shares, 17
    // rounds up to a surplus of 3 px, while 101 rounds down and leaves 1 px to hand out.
    for (int total : {10, 17, 99, 101, 1535}) {
        QTest::addRow("skewed %d", total) << skewed << total;
        QTest::addRow("even %d", total) << even << total;
    }
}

void tst_ImageCard::blockWidthsAlwaysFillTheStrip()
{
    QFETCH(QList<double>, ratios);
    QFETCH(int, total);
    const QList<int> widths = ColorBlocks::widths(palette(ratios), total);
    // These three checks hold whatever the exact split is: one width per colour, no pixel lost or
    // added, and no block too thin to see or press.
    QCOMPARE(widths.size(), ratios.size());
    QCOMPARE(sum(widths), total);
    for (int w : widths)
        QVERIFY2(w >= 1, qPrintable(QStringLiteral("block of %1 px").arg(w)));
}

void tst_ImageCard::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    // Blocks 275, 185, 140.
    QTest::newRow("before strip") << -1 << -1;
    // Here x counts from the start of the strip, not of the widget. A block owns its first pixel
    // but not the one after its last: the second begins at 275, the third at 275 + 185 = 460, and
    // 600 already lies outside and gives -1.
    QTest::newRow("first pixel") << 0 << 0;
    QTest::newRow("last of first") << 274 << 0;
    QTest::newRow("first of second") << 275 << 1;
    QTest::newRow("first of third") << 460 << 2;
    QTest::newRow("last pixel") << 599 << 2;
    QTest::newRow("past the end") << 600 << -1;
}

void tst_ImageCard::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, expected);
    QCOMPARE(ColorBlocks::hitTest({275, 185, 140}, x), expected);
}

void tst_ImageCard::exportLengthsGiveRemainderToLast_data()
{
    QTest::addColumn<QList<double>>("ratios");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("three shares") << QList<double> {0.5, 0.3, 0.2} << 600
                                  << QList<int> {275, 185, 140};
    // The screen rule gives 12, 25, 16 here.
    QTest::newRow("remainder to last")
        << QList<double> {0.2, 0.5, 0.3} << 53 << QList<int> {12, 24, 17};
    // The last block takes the length minus the blocks before it, so a single colour gets the
    // whole length whatever its share rounds to.
    QTest::newRow("one colour") << QList<double> {1.0} << 37 << QList<int> {37};
    QTest::newRow("nothing") << QList<double> {1.0} << 0 << QList<int> {};
}

void tst_ImageCard::exportLengthsGiveRemainderToLast()
{
    QFETCH(QList<double>, ratios);
    QFETCH(int, length);
    QFETCH(QList<int>, expected);
    QCOMPARE(ColorBlocks::exportLengths(palette(ratios), length), expected);
}

// ---- card -----------------------------------------------------------------------------------

void tst_ImageCard::cardGeometry_data()
{
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("info");
    // The colour area starts at x = 380 and leaves 5 px free on the right, so its width is the
    // card width minus 385: 1000 gives 615. The 166 px of blocks and the 84 px of information
    // together fill the 250 px height. Below a card width of 386 the area stays 1 px wide instead
    // of turning empty or negative.
    QTest::newRow("wide") << 1000 << QRect(380, 5, 615, 166) << QRect(380, 171, 615, 84);
    QTest::newRow("exactly 386") << 386 << QRect(380, 5, 1, 166) << QRect(380, 171, 1, 84);
    QTest::newRow("narrower") << 200 << QRect(380, 5, 1, 166) << QRect(380, 171, 1, 84);
}

void tst_ImageCard::cardGeometry()
{
    QFETCH(int, cardWidth);
    QFETCH(QRect, strip);
    QFETCH(QRect, info);
    QCOMPARE(ImageCard::blockStrip(cardWidth), strip);
    QCOMPARE(ImageCard::infoStrip(cardWidth), info);
    QCOMPARE(ImageCard::colorArea(cardWidth), QRect(380, 5, strip.width(), 250));
    QCOMPARE(ImageCard::thumbnailBox(), QRect(5, 5, 350, 250));
}

void tst_ImageCard::cardBlockPress_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clipboard"); // empty: the press selects instead

    // On the card Control decides first: with Shift added it still copies hex, and only Shift
    // alone copies the rgb form. The colour bar maps the same keys differently, as its own table
    // shows.
    QTest::newRow("plain selects") << Qt::KeyboardModifiers() << QString();
    QTest::newRow("control copies hex")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("#1A2B3C");
    QTest::newRow("control shift copies hex")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("#1A2B3C");
    QTest::newRow("shift copies rgb")
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringLiteral("rgb(26, 43, 60)");
}

void tst_ImageCard::cardMenuAsksForContrast_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QList<ColorInfo>>("colors");
    QTest::addColumn<bool>("enabled");
    const QString contrast = QStringLiteral("cardContrastAction");
    const QString apply = QStringLiteral("cardApplyToTemplateAction");
    // Contrast needs at least two colours to compare, while the template entry is content with
    // one. Neither is enabled before an extraction has answered.
    QTest::newRow("contrast, two colours")
        << contrast << true << QList<ColorInfo> {Sample, palette({0.4}).first()} << true;
    QTest::newRow("contrast, five colours")
        << contrast << true << palette({0.1, 0.2, 0.3, 0.2, 0.2}) << true;
    QTest::newRow("contrast, one colour") << contrast << true << QList<ColorInfo> {Sample} << false;
    QTest::newRow("contrast, still extracting")
        << contrast << false << QList<ColorInfo> {} << false;
    QTest::newRow("template, five colours")
        << apply << true << palette({0.1, 0.2, 0.3, 0.2, 0.2}) << true;
    QTest::newRow("template, one colour") << apply << true << QList<ColorInfo> {Sample} << true;
    QTest::newRow("template, still extracting") << apply << false << QList<ColorInfo> {} << false;
}

// The menu's contrast and template entries hand the card's palette on, in the card's order.
void tst_ImageCard::cardMenuAsksForContrast()
{
    QFETCH(QString, action);
    QFETCH(bool, extracted);
    QFETCH(QList<ColorInfo>, colors);
    QFETCH(bool, enabled);
    ImageCard card;
    // The path has to be set before the answer is handed in, because the card drops an answer for
    // a path it is not showing.
    card.setImage(QStringLiteral("/photos/menu.jpg"), 5);
    if (extracted)
        card.onExtractionComplete(QStringLiteral("/photos/menu.jpg"), colors);
    QSignalSpy contrast(&card, &ImageCard::contrastRequested);
    QSignalSpy apply(&card, &ImageCard::applyToTemplateRequested);
    // The spy for the entry under test and the spy for the other entry are told apart by address,
    // so one body serves both actions and also proves that triggering one does not send the
    // other's signal.
    QSignalSpy &requested = action == QLatin1String("cardContrastAction") ? contrast : apply;
    QSignalSpy &other = &requested == &contrast ? apply : contrast;
    // The caller owns the menu. It is declared after the card and so destroyed before it, which
    // keeps the menu from being deleted twice should the card be its parent.
    std::unique_ptr<QMenu> menu(card.createContextMenu());
    auto *entry = menu->findChild<QAction *>(action);
    QVERIFY(entry);
    QCOMPARE(entry->isEnabled(), enabled);
    // A disabled QAction ignores trigger(), so the same call serves the disabled rows, where no
    // request may be sent.
    entry->trigger();
    QCOMPARE(other.count(), 0);
    if (!enabled) {
        QCOMPARE(requested.count(), 0);
        return;
    }
    QCOMPARE(requested.count(), 1);
    QList<QColor> expected;
    for (const ColorInfo &info : std::as_const(colors))
        expected.append(info.color());
    // Only the plain colours are sent, without their ratios, and their order has to match the
    // palette.
    QCOMPARE(requested.first().first().value<QList<QColor>>(), expected);
}

void tst_ImageCard::cardBlockPress()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clipboard);

    ImageCard card;
    card.resize(1000, ImageCard::CardHeight);
    card.setImage(QStringLiteral("/photos/a.jpg"), 5);
    card.onExtractionComplete(QStringLiteral("/photos/a.jpg"),
                              {ColorInfo::fromRgb(200, 200, 200, 0.4), Sample});
    // A known text makes an unwanted copy visible: if a plain press wrote to the clipboard, this
    // text would be gone. It also clears what the row before left behind.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QSignalSpy selected(&card, &ImageCard::colorBlockSelected);
    QSignalSpy selectedWithPath(&card, &ImageCard::colorBlockSelectedWithPath);
    QSignalSpy clicked(&card, &ImageCard::clicked);
    QSignalSpy selection(&card, &ImageCard::selectionChanged);
    QSignalSpy reported(&ErrorHandler::instance(), &ErrorHandler::errorOccurred);

    // Widths over 615 px for shares 0.4 / 0.6: the second block starts at 380 + 277.
    const QPoint onSecond(380 + 400, 50);
    QCOMPARE(ImageCard::blockAt(card.colors(), card.width(), onSecond), 1);
    sendMouse(&card, QEvent::MouseButtonPress, onSecond, Qt::LeftButton, modifiers);

    // A press on a block is used up by the block. The card reports no click and its own selected
    // state does not change, which is separate from the selected block checked below.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(selection.count(), 0);
    QVERIFY(!card.isSelected());
    if (clipboard.isEmpty()) {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 1);
        QCOMPARE(selected.at(0).at(1).value<QColor>(), QColor(0x1A, 0x2B, 0x3C));
        QCOMPARE(selectedWithPath.count(), 1);
        QCOMPARE(selectedWithPath.at(0).at(0).toString(), QStringLiteral("/photos/a.jpg"));
        QCOMPARE(selectedWithPath.at(0).at(1).toInt(), 1);
        QCOMPARE(selectedWithPath.at(0).at(2).value<QColor>(), QColor(0x1A, 0x2B, 0x3C));
        QCOMPARE(card.selectedBlock(), 1);
        // The selected block is outlined in the accent, unlike the white hover outline.
        const QImage shot = card.grab().toImage();
        QCOMPARE(shot.pixelColor(onSecond.x(), ImageCard::blockStrip(card.width()).y() + 1),
                 QColor(0xfd, 0x8a, 0x93));
        QCOMPARE(reported.count(), 0);
    } else {
        // Copying and selecting exclude each other: with a copying modifier neither selection
        // signal is sent and no block becomes selected.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(selectedWithPath.count(), 0);
        QCOMPARE(card.selectedBlock(), -1);
        // Said without a box: "Copied #1A2B3C" in the status bar.
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.first().at(1).toString(), ColorCopy::confirmation(clipboard));
        QVERIFY(reported.first().at(1).toString().contains(clipboard));
    }
}

void tst_ImageCard::cardPressOutsideBlocksReportsClick()
{
    ImageCard card;
    card.resize(1000, ImageCard::CardHeight);
    card.setImage(QStringLiteral("/photos/a.jpg"), 5);
    QSignalSpy clicked(&card, &ImageCard::clicked);
    QSignalSpy blocks(&card, &ImageCard::colorBlockSelected);

    // No colours yet: even the block strip is "outside the blocks".
    sendMouse(&card, QEvent::MouseButtonPress, QPoint(500, 50), Qt::LeftButton);
    card.onExtractionComplete(QStringLiteral("/photos/a.jpg"), {Sample});
    sendMouse(&card, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton,
              Qt::ControlModifier);
    // The information strip is not part of the blocks either.
    sendMouse(&card, QEvent::MouseButtonPress, QPoint(500, 200), Qt::LeftButton, Qt::ShiftModifier);
    // Other buttons are not clicks.
    sendMouse(&card, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton);

    // Of the four presses only the three left ones count. Each reports the modifiers held at the
    // time, and Control or Shift copies nothing here because no block lies under the pointer.
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(clicked.at(0).at(0).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers());
    QCOMPARE(clicked.at(1).at(0).value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(clicked.at(2).at(0).value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(blocks.count(), 0);
}

void tst_ImageCard::cardHoverShowsReadout_data()
{
    QTest::addColumn<QColor>("block");
    QTest::addColumn<QColor>("textColour");
    // The rows rule out choosing by the average of the channels: pure red and pure blue both
    // average 85, yet red gets dark text and blue light. Relative luminance does order them
    // correctly, at about 0.07 for blue, 0.178 for grey 117, 0.181 for grey 118 and 0.21 for red,
    // so the switch lies between the two greys.
    QTest::newRow("blue gets light text") << QColor(0, 0, 255) << QColor(202, 224, 255);
    QTest::newRow("yellow gets dark text") << QColor(255, 255, 0) << QColor(32, 35, 59);
    QTest::newRow("grey 117 just light") << QColor(117, 117, 117) << QColor(202, 224, 255);
    QTest::newRow("grey 118 dark") << QColor(118, 118, 118) << QColor(32, 35, 59);
    QTest::newRow("pure red dark") << QColor(255, 0, 0) << QColor(32, 35, 59);
}

void tst_ImageCard::cardHoverShowsReadout()
{
    QFETCH(QColor, block);
    QFETCH(QColor, textColour);
    const ColorInfo info = ColorInfo::fromRgb(block.red(), block.green(), block.blue(), 1.0);
    QCOMPARE(ImageCard::infoTextColor(info), textColour);

    ImageCard card;
    // A 900 px card gives a colour area of 900 - 385 = 515 px, from x = 380 to 894. The single
    // colour fills it, so the pointer at x = 500 is over block 0. The search for text further down
    // uses the same bounds.
    card.resize(900, ImageCard::CardHeight);
    card.setImage(QStringLiteral("/photos/hover.jpg"), 5);
    card.onExtractionComplete(QStringLiteral("/photos/hover.jpg"), {info});
    const QPoint infoCorner(382, 173); // inside the information strip, clear of any text

    // The strip is white until a block is hovered, and this is the state the Leave event has to
    // bring back. Reading a widget position from the grabbed image assumes one image pixel per
    // widget pixel.
    QCOMPARE(QColor(card.grab().toImage().pixel(infoCorner)), QColor(Qt::white));
    sendMouse(&card, QEvent::MouseMove, QPoint(500, 60), Qt::NoButton);
    QCOMPARE(card.hoveredBlock(), 0);
    const QImage hovered = card.grab().toImage();
    QCOMPARE(QColor(hovered.pixel(infoCorner)), block);
    // The hovered block has a white outline one pixel inside its edge.
    QCOMPARE(QColor(hovered.pixel(381, 80)), QColor(Qt::white));
    // Some read-out text is drawn in the chosen colour.
    bool textFound = false;
    // Smoothed glyph edges blend with the background, so the search asks for just one pixel of the
    // exact text colour and stops at the first.
    for (int y = 171; y < 255 && !textFound; ++y)
        for (int x = 380; x < 895 && !textFound; ++x)
            textFound = QColor(hovered.pixel(x, y)) == textColour;
    QVERIFY(textFound);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    QCOMPARE(card.hoveredBlock(), -1);
    QCOMPARE(QColor(card.grab().toImage().pixel(infoCorner)), QColor(Qt::white));
}

void tst_ImageCard::selectionEmitsOnlyOnChange()
{
    ImageCard card;
    QSignalSpy spy(&card, &ImageCard::selectionChanged);
    // A new card is unselected, so this call changes nothing. Of the four calls only the second
    // and the fourth change the state, which gives the two signals.
    card.setSelected(false);
    card.setSelected(true);
    card.setSelected(true);
    card.setSelected(false);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void tst_ImageCard::extractionFillsCardAndStore()
{
    QTemporaryDir dir;
    const QString path = writeStripes(dir.filePath(QStringLiteral("stripes.png")));
    QVERIFY(!path.isEmpty());

    ImageCard card;
    card.resize(900, ImageCard::CardHeight);
    card.setImage(path, 3);
    // Setting the image only notes what to show. Decoding and extraction begin with
    // startExtraction().
    QVERIFY(!card.hasThumbnail());
    card.startExtraction();
    QVERIFY(card.extractionStarted());
    // The thumbnail is decoded off the GUI thread and then kept in the cache, so a second
    // card of the same image shows it at once.
    QTRY_VERIFY(card.hasThumbnail());
    QVERIFY(!card.thumbnailPending());
    QTRY_COMPARE(card.colors().size(), 3);
    {
        ImageCard twin;
        twin.setImage(path, 3);
        twin.startExtraction();
        // No event is processed between the twin's start and this check, so the thumbnail can only
        // have come from the cache within the call itself.
        QVERIFY(twin.hasThumbnail());
        QVERIFY(!twin.thumbnailPending());
    }
    QCOMPARE(ColorDataStore::instance().colors(path), card.colors());

    // The thumbnail is drawn fitted and centred: 300 x 200 scaled to 350 x 233, so the box's
    // top rows stay empty and the middle shows the photo.
    const QImage shot = card.grab().toImage();
    // The point is the centre of the thumbnail box, 5 + 350 / 2 and 5 + 250 / 2. The photo is
    // centred there, so the pixel comes from its middle stripe, the blue one.
    QCOMPARE(QColor(shot.pixel(180, 130)), QColor(20, 60, 200));

    // A second start does nothing; setImage allows a new one and clears the colours but keeps
    // the thumbnail.
    card.startExtraction();
    // The path stays the same and only the colour count changes, which is why the thumbnail may
    // stay while the colours are dropped. A change of path, as in the test for other paths, does
    // not keep it.
    card.setImage(path, 4);
    QVERIFY(card.colors().isEmpty());
    QVERIFY(!card.extractionStarted());
    QVERIFY(card.hasThumbnail());
}

void tst_ImageCard::undecodableFileKeepsWaitingText()
{
    QTemporaryDir dir;
    // The file begins with a JPEG signature followed by plain text, so it exists and can be opened
    // but not decoded. The inner block closes the file, and so flushes it, before the card reads
    // it.
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 this is not really a JPEG");
    }
    ImageCard card;
    card.resize(900, ImageCard::CardHeight);
    card.setImage(path, 5);
    auto *extractor = card.findChild<ColorExtractor *>();
    QVERIFY(extractor);
    QSignalSpy failed(extractor, &ColorExtractor::extractionFailed);
    card.startExtraction();
    // The failure is emitted on the worker thread and may land before any wait starts.
    QTRY_COMPARE(failed.count(), 1);
    // Thumbnail and extraction finish independently, so both are waited for. The spy may count the
    // failure before the card has been told, and processing events delivers what is still queued
    // for the card.
    QTRY_VERIFY(!card.thumbnailPending());
    QCoreApplication::processEvents();

    QVERIFY(!card.hasThumbnail());
    QVERIFY(card.colors().isEmpty());
    const QImage shot = card.grab().toImage();
    QCOMPARE(QColor(shot.pixel(382, 8)), QColor(50, 50, 50)); // waiting area
    // Not retried by itself.
    card.startExtraction();
    // wait() returns false when no signal arrives within 300 ms, so this line passes only if the
    // second start stays quiet for that long.
    QVERIFY(!failed.wait(300));
    QCOMPARE(failed.count(), 1);
}

void tst_ImageCard::answersForOtherPathsAreDropped()
{
    QTemporaryDir dir;
    const QString first = writeStripes(dir.filePath(QStringLiteral("first.png")));
    ImageCard card;
    card.setImage(first, 3);
    auto *extractor = card.findChild<ColorExtractor *>();
    QSignalSpy done(extractor, &ColorExtractor::extractionComplete);
    card.startExtraction();
    // The card moves on before the answer for its old image arrives.
    card.setImage(dir.filePath(QStringLiteral("second.png")), 3);
    // The old extraction is allowed to finish, and events are then processed so that its answer
    // has had its chance to reach the card. Checking earlier would pass even if the card accepted
    // it.
    QTRY_COMPARE(done.count(), 1);
    QTRY_VERIFY(!card.thumbnailPending());
    QCoreApplication::processEvents();
    QVERIFY(card.colors().isEmpty());
    QVERIFY(!card.hasThumbnail()); // the old image's thumbnail is not shown either
    // A dropped answer leaves no trace in the store either, so the path has to be compared before
    // anything is stored.
    QVERIFY(ColorDataStore::instance().colors(first).isEmpty());

    card.onExtractionComplete(QStringLiteral("/elsewhere.png"), {Sample});
    QVERIFY(card.colors().isEmpty());
}

void tst_ImageCard::refreshFromStorePicksUpEdits()
{
    const QString path = QStringLiteral("/photos/refresh.jpg");
    ImageCard card;
    card.refreshFromStore(); // no path: nothing to read
    card.setImage(path, 5);
    card.refreshFromStore(); // nothing stored yet
    QVERIFY(card.colors().isEmpty());
    card.onExtractionComplete(path, {Sample, ColorInfo::fromRgb(1, 2, 3, 0.4)});
    // The edit goes to the store alone. The card holds its own copy and still shows #010203 until
    // it is refreshed. The edit replaces the colour but keeps the block's share, so its width does
    // not change.
    ColorDataStore::instance().setColor(path, 1, QColor(250, 128, 0));
    QCOMPARE(card.colors().at(1).hex, QStringLiteral("#010203"));
    card.refreshFromStore();
    QCOMPARE(card.colors().at(1).hex, QStringLiteral("#FA8000"));
    QCOMPARE(card.colors().at(1).ratio, 0.4);
}

void tst_ImageCard::deletingCardsWhileExtractingIsSafe()
{
    QTemporaryDir dir;
    QList<QString> paths;
    for (int i = 0; i < 6; ++i)
        paths.append(writeStripes(dir.filePath(QStringLiteral("big%1.png").arg(i)), 1600, 1200));
    // The large images make it likely that work is still running when the cards are deleted. The
    // directory is declared first and so outlives the cards.
    QWidget parent;
    for (const QString &path : paths) {
        auto *card = new ImageCard(&parent);
        card->setImage(path, 5);
        card->startExtraction();
    }
    // findChildren() returns a separate list, so cards can leave their parent while the list is
    // being walked. They are deleted at once rather than through deleteLater(), with no event
    // processed between start and deletion.
    qDeleteAll(parent.findChildren<ImageCard *>());
    // Whatever the workers still emit must find nobody to deliver to.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QVERIFY(parent.findChildren<ImageCard *>().isEmpty());
    for (const QString &path : paths)
        QVERIFY(ColorDataStore::instance().colors(path).isEmpty());
}

// ---- colour bar -------------------------------------------------------------------------------

void tst_ImageCard::barPress_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clipboard"); // empty: the press selects

    // Unlike on the card, Shift alone does not copy here, and only Control together with Shift
    // gives the rgb form.
    QTest::newRow("plain selects") << Qt::KeyboardModifiers() << QString();
    QTest::newRow("shift selects too") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QString();
    QTest::newRow("control copies hex")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("#1A2B3C");
    QTest::newRow("control shift copies rgb")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << QStringLiteral("rgb(26, 43, 60)");
}

void tst_ImageCard::barPress()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clipboard);

    ColorBar bar;
    bar.resize(600, 40);
    bar.setColors({ColorInfo::fromRgb(200, 200, 200, 0.4), Sample});
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QSignalSpy selected(&bar, &ColorBar::blockSelected);
    QSignalSpy deselected(&bar, &ColorBar::blockDeselected);

    sendMouse(&bar, QEvent::MouseButtonPress, QPoint(500, 20), Qt::LeftButton, modifiers);
    if (!clipboard.isEmpty()) {
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(bar.selectedIndex(), -1);
        return;
    }
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QCOMPARE(selected.at(0).at(1).value<QColor>(), QColor(0x1A, 0x2B, 0x3C));
    QCOMPARE(bar.selectedIndex(), 1);

    // The same block again deselects; another block moves the selection.
    sendMouse(&bar, QEvent::MouseButtonPress, QPoint(500, 20), Qt::LeftButton, modifiers);
    // Pressing the selected block sends only the deselected signal. The selected count therefore
    // goes from 1 to 2 with the third press, on the other block.
    QCOMPARE(deselected.count(), 1);
    QCOMPARE(bar.selectedIndex(), -1);
    sendMouse(&bar, QEvent::MouseButtonPress, QPoint(10, 20), Qt::LeftButton, modifiers);
    QCOMPARE(bar.selectedIndex(), 0);
    QCOMPARE(selected.count(), 2);

    // New colours clear the selection.
    bar.setColors({Sample});
    QCOMPARE(bar.selectedIndex(), -1);
}

void tst_ImageCard::barTooltip()
{
    ColorBar bar;
    bar.resize(600, 40);
    bar.setColors({ColorInfo::fromRgb(200, 200, 200, 0.4), Sample});
    bar.show();
    // The bar has to be on screen before the help event is sent, because the test reads the text
    // of a tooltip that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QHelpEvent help(QEvent::ToolTip, QPoint(500, 20), bar.mapToGlobal(QPoint(500, 20)));
    QVERIFY(QApplication::sendEvent(&bar, &help));
    QCOMPARE(QToolTip::text(), QStringLiteral("HEX: #1A2B3C\nRGB: 26, 43, 60\n60.0%"));
    // The share is shown as a percentage with one decimal: 0.12345 is 12.345% and appears as
    // 12.3%.
    QCOMPARE(ColorBar::tooltipText(ColorInfo::fromRgb(1, 2, 3, 0.12345)),
             QStringLiteral("HEX: #010203\nRGB: 1, 2, 3\n12.3%"));
}

void tst_ImageCard::barPaintsSelectionAndEmptyState()
{
    ColorBar bar;
    bar.resize(200, 30);
    QCOMPARE(QColor(bar.grab().toImage().pixel(100, 15)), QColor(80, 80, 80));
    // Two equal shares split the 200 px into halves of 100, so x = 50 and x = 150 are the middles
    // of the blocks. The row y = 1 then separates them: white outline on the selected block, plain
    // colour on the other.
    bar.setColors({ColorInfo::fromRgb(255, 0, 0, 0.5), ColorInfo::fromRgb(0, 0, 255, 0.5)});
    sendMouse(&bar, QEvent::MouseButtonPress, QPoint(150, 15), Qt::LeftButton);
    const QImage shot = bar.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 15)), QColor(255, 0, 0));
    QCOMPARE(QColor(shot.pixel(150, 15)), QColor(0, 0, 255));
    QCOMPARE(QColor(shot.pixel(150, 1)), QColor(Qt::white)); // outline of the selected block
    QCOMPARE(QColor(shot.pixel(50, 1)), QColor(255, 0, 0));
}

void tst_ImageCard::blockEdges_data()
{
    QTest::addColumn<QColor>("block");
    QTest::addColumn<QColor>("page");
    QTest::addColumn<bool>("edge");
    const QColor light(0xf6, 0xf6, 0xf9); // the light theme's page
    const QColor dark(0x1d, 0x1e, 0x24); // the dark theme's page
    // An edge is wanted where a block would blend into the page, so the same white needs one on
    // the light page and none on the dark. Blocks beyond the page also count: white is lighter
    // than the light page and near black darker than the dark one. A different hue alone does not
    // help, as the navy row shows.
    QTest::newRow("white on light") << QColor(Qt::white) << light << true;
    QTest::newRow("pale cream on light") << QColor(0xf0, 0xf0, 0xc0) << light << true;
    QTest::newRow("mid grey on light") << QColor(0x9a, 0x9a, 0x9a) << light << false;
    QTest::newRow("saturated red on light") << QColor(0xd0, 0x30, 0x30) << light << false;
    QTest::newRow("white on dark") << QColor(Qt::white) << dark << false;
    QTest::newRow("near black on dark") << QColor(0x10, 0x10, 0x14) << dark << true;
    QTest::newRow("deep navy on dark: as dark as the page")
        << QColor(0x20, 0x14, 0x50) << dark << true;
    QTest::newRow("muted teal on dark") << QColor(0x3a, 0x6b, 0x66) << dark << false;
}

void tst_ImageCard::blockEdges()
{
    QFETCH(QColor, block);
    QFETCH(QColor, page);
    QFETCH(bool, edge);
    QCOMPARE(ColorBlocks::needsEdge(block, page), edge);
    // The edge itself stands out from the page it is drawn on: darker on a light page,
    // lighter on a dark one.
    QImage canvas(1, 1, QImage::Format_RGB32);
    canvas.fill(page);
    // Painting the edge over the page judges the colour as it is seen, also if it is partly
    // transparent. The temporary painter ends with this statement, so the canvas is free again
    // when the pixel is read.
    QPainter(&canvas).fillRect(0, 0, 1, 1, ColorBlocks::edgeColor(page));
    const int drawn = canvas.pixelColor(0, 0).lightness();
    // The difference has to exceed 10 on the 0 to 255 lightness scale. The light page is at about
    // 247, so the edge must fall below 237; the dark page is at about 32, so the edge must rise
    // above 42.
    if (ColorBlocks::isLight(page))
        QVERIFY(drawn < page.lightness() - 10);
    else
        QVERIFY(drawn > page.lightness() + 10);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ImageCard)
#include "tst_imagecard.moc"
