/*
 * Tests the colour picker as a whole: whichever way a colour comes in, the fields, sliders, hue
 * strip, square and preview must end up showing it. Colours set by code arrive silently, while a
 * single user edit emits colorChanged once, and the panel around the picker passes that on.
 * Further tests call the static geometry, rendering and conversion functions directly, or go
 * through copying, the OKLCH row and translation. Test rows build their own picker, but theme,
 * simulation, clipboard and translators are shared by the process, so tests that change the first
 * two or install a translator put them back.
 */
#include "core/ColorText.h"
#include "core/CssColor.h"
#include "core/ThemeManager.h"
#include "core/VisionSimulation.h"
#include "tools/ColorEditor.h"
#include "tools/ColorPicker.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/EyedropperTool.h"
#include "tools/HueBar.h"
#include "tools/OklchEditor.h"
#include "tools/PersistentColorPanel.h"
#include "tools/PickerEyedropperButton.h"
#include "tools/PickerTyping.h"
#include "tools/SVArea.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>

namespace {

// The texts in the source are Chinese, so these hints match while no translator is installed.
const QString HexHint = QStringLiteral("点击复制HEX");
const QString RgbHint = QStringLiteral("点击复制RGB");

// Every control shows the colour: HEX, R, G, B, the H, S and B fields with their sliders,
// strip, square and preview.
void verifyControlsShow(const ColorPicker &picker, const QColor &color, int hue)
{
    // Saturation and brightness are derived from the colour, but the hue is a parameter: QColor
    // gives -1 for a grey, while the field shows a number from 0 to 360.
    const int saturation = ColorPicker::toPercent(color.hsvSaturation());
    const int brightness = ColorPicker::toPercent(color.value());
    // Compares rgb() because QColor's own comparison also looks at the colour model, so an HSV
    // colour and an RGB colour of the same look would differ. A failing QCOMPARE returns from this
    // helper only; the calling test runs on, already marked as failed.
    QCOMPARE(picker.color().rgb(), color.rgb());
    QCOMPARE(picker.hexEdit()->text(), color.name().toUpper());
    QCOMPARE(picker.redSpin()->value(), color.red());
    QCOMPARE(picker.greenSpin()->value(), color.green());
    QCOMPARE(picker.blueSpin()->value(), color.blue());
    QCOMPARE(picker.hueSpin()->value(), hue);
    QCOMPARE(picker.hueSlider()->value(), hue);
    QCOMPARE(picker.saturationSpin()->value(), saturation);
    QCOMPARE(picker.saturationSlider()->value(), saturation);
    QCOMPARE(picker.brightnessSpin()->value(), brightness);
    QCOMPARE(picker.brightnessSlider()->value(), brightness);
    // The hue field goes up to 360, but strip and square stop at 359.
    QCOMPARE(picker.hueBar()->hue(), std::min(hue, 359));
    QCOMPARE(picker.svArea()->hue(), std::min(hue, 359));
    QCOMPARE(picker.preview()->color().rgb(), color.rgb());
}

// Sends the enter event straight to the widget, so the hover state does not depend on where the
// real mouse pointer is.
void hover(QWidget *widget)
{
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(inside, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &enter);
}

// Looks through labels at any depth and needs the whole text to match, which lets a test check a
// caption without knowing its object name.
bool hasLabel(const QWidget &widget, const QString &text)
{
    const QList<QLabel *> labels = widget.findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(),
                       [&text](const QLabel *label) { return label->text() == text; });
}

} // namespace

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsRed();
    void hexInput_data();
    void hexInput();
    void hsbFields_data();
    void hsbFields();
    void setColorSilentThenUserEditOnce_data();
    void setColorSilentThenUserEditOnce();
    void sliderGrooves_data();
    void sliderGrooves();
    void grooveHandleFollowsTheme();
    void grooveTracksAreSimulated();
    void hueStripGeometry_data();
    void hueStripGeometry();
    void svSquareGeometry_data();
    void svSquareGeometry();
    void gradientImages();
    void svSquareIsQColorsHsv_data();
    void svSquareIsQColorsHsv();
    void markersStayWhole_data();
    void markersStayWhole();
    void hueMarkerAtTheStripEnds();
    void percentConversions_data();
    void percentConversions();
    void previewCopy_data();
    void previewCopy();
    void previewHintFollowsModifiers();
    void previewMenuCopies_data();
    void previewMenuCopies();
    void oklchRow_data();
    void oklchRow();
    void previewTextColour_data();
    void previewTextColour();
    void eyedropperButtonPinned_data();
    void eyedropperButtonPinned();
    void panelForwardsOnlyUserEdits();
    void languageSwitchRetranslates();
};

void TestColorPicker::initTestCase()
{
    // Runs before the first test, so that anything stored through QStandardPaths lands in test
    // directories and not among the user's files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestColorPicker::startsRed()
{
    ColorPicker picker;
    verifyControlsShow(picker, QColor(255, 0, 0), 0);
    // Pure red sits in the top right corner of the square: full saturation, full value.
    QCOMPARE(picker.svArea()->saturation(), 1.0);
    QCOMPARE(picker.svArea()->value(), 1.0);
}

void TestColorPicker::hexInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QColor>("expected"); // invalid: the input must be rejected

    QTest::newRow("six digits without #") << "ff8800" << QColor(0xff, 0x88, 0x00);
    QTest::newRow("with #, upper case") << "#00A0FF" << QColor(0x00, 0xa0, 0xff);
    // The space and six digits make seven characters. The space must be dropped before the digits
    // are read.
    QTest::newRow("leading space") << " 3366cc" << QColor(0x33, 0x66, 0xcc);
    QTest::newRow("grey") << "#7f7f7f" << QColor(0x7f, 0x7f, 0x7f);
    QTest::newRow("five digits") << "#12345" << QColor();
    QTest::newRow("letter that is no digit") << "#12345g" << QColor();
    // QColor itself would accept a colour name, and the short form in the next row too, but the
    // HEX entry takes exactly six digits.
    QTest::newRow("colour name") << "red" << QColor();
    QTest::newRow("short form") << "#fff" << QColor();
    QTest::newRow("empty") << "" << QColor();
}

// Confirms an entry with Return and then once more through editingFinished, as happens when the
// focus leaves. A valid entry must still count as one edit. A rejected one changes neither the
// colour nor the fields and stays readable in its field, marked as invalid.
void TestColorPicker::hexInput()
{
    QFETCH(QString, typed);
    QFETCH(QColor, expected);

    ColorPicker picker;
    const QColor start(0x20, 0x40, 0x60);
    picker.setColor(start);
    // Attached after the starting colour is set, so it records only what the typed entry causes.
    QSignalSpy spy(&picker, &ColorPicker::colorChanged);
    typeHex(picker, typed);
    // Leaving the field after Return finishes the same edit a second time.
    emit picker.hexEdit()->editingFinished();

    if (!expected.isValid()) {
        QCOMPARE(spy.count(), 0);
        // Shown as invalid, through the property the theme sheets style...
        QVERIFY(picker.hexInvalid());
        QCOMPARE(picker.hexEdit()->property("invalid").toBool(), true);
        QCOMPARE(picker.hexEdit()->text(), typed);
        QCOMPARE(picker.color(), start);
        QCOMPARE(picker.redSpin()->value(), 0x20);
        QCOMPARE(picker.greenSpin()->value(), 0x40);
        QCOMPARE(picker.blueSpin()->value(), 0x60);
        QCOMPARE(picker.preview()->color(), start);
        // ...until the text names a colour again, even before it is confirmed.
        QLineEdit *edit = picker.hexEdit();
        // The selected text is replaced by five digits, which are still no colour. The sixth digit
        // completes one and clears the mark without Return being pressed.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("#12345"));
        QVERIFY(picker.hexInvalid());
        QTest::keyClick(edit, Qt::Key_6);
        QVERIFY(!picker.hexInvalid());
        QCOMPARE(edit->property("invalid").toBool(), false);
        // A colour set from outside replaces a rejected entry, and with it the invalid look.
        typeHex(picker, typed);
        QVERIFY(picker.hexInvalid());
        picker.setColor(QColor(0x11, 0x22, 0x33));
        QVERIFY(!picker.hexInvalid());
        return;
    }
    QVERIFY(!picker.hexInvalid());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>().rgb(), expected.rgb());
    // A grey has hsvHue -1 and shows hue 0 here. The start colour's hue of 210 is not carried over
    // when a grey is typed as HEX, unlike when S is set to 0 in hsbFields.
    verifyControlsShow(picker, expected, std::max(expected.hsvHue(), 0));
}

void TestColorPicker::hsbFields_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("b");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("H 360 acts as 359") << 360 << 100 << 100 << QColor::fromHsv(359, 255, 255);
    QTest::newRow("H 359") << 359 << 100 << 100 << QColor::fromHsv(359, 255, 255);
    // 50 % of 255 is 127.5 and rounds up to 128, hence the grey 128. The hue of 200 has no effect
    // on the colour but must stay in the controls.
    QTest::newRow("S 0 keeps the hue") << 200 << 0 << 50 << QColor(128, 128, 128);
    // S 50 % gives 128, and B 75 % is 191.25, which gives 191.
    QTest::newRow("per cent to 8 bits") << 120 << 50 << 75 << QColor::fromHsv(120, 128, 191);
}

void TestColorPicker::hsbFields()
{
    QFETCH(int, h);
    QFETCH(int, s);
    QFETCH(int, b);
    QFETCH(QColor, expected);

    ColorPicker picker;
    // This colour reads as H 210, S 67 %, B 12 %. No row uses any of these numbers, so each of the
    // three setValue calls below is a real change and emits once.
    picker.setColor(QColor(10, 20, 30));
    QSignalSpy spy(&picker, &ColorPicker::colorChanged);
    picker.hueSpin()->setValue(h);
    picker.saturationSpin()->setValue(s);
    picker.brightnessSpin()->setValue(b);

    QCOMPARE(spy.count(), 3);
    // The first two signals carry intermediate colours; only the last one has all three values in
    // it.
    const QColor emitted = spy.last().at(0).value<QColor>();
    QCOMPARE(emitted.rgb(), expected.rgb());
    QCOMPARE(picker.hexEdit()->text(), expected.name().toUpper());
    QCOMPARE(picker.redSpin()->value(), expected.red());
    QCOMPARE(picker.greenSpin()->value(), expected.green());
    QCOMPARE(picker.blueSpin()->value(), expected.blue());
    // The fields keep what was typed, the sliders follow them.
    QCOMPARE(picker.hueSpin()->value(), h);
    QCOMPARE(picker.hueSlider()->value(), h);
    QCOMPARE(picker.saturationSlider()->value(), s);
    QCOMPARE(picker.brightnessSlider()->value(), b);
    // Strip and square keep the entered hue even for a grey.
    QCOMPARE(picker.hueBar()->hue(), std::min(h, 359));
    QCOMPARE(picker.svArea()->hue(), std::min(h, 359));
    // The square gets the entered per cent itself and not the value rounded to 8 bits: 50 % is
    // 0.5, where 128 / 255 would be about 0.502.
    QCOMPARE(picker.svArea()->saturation(), s / 100.0);
    QCOMPARE(picker.svArea()->value(), b / 100.0);
}

void TestColorPicker::setColorSilentThenUserEditOnce_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("click on the square") << "square";
    QTest::newRow("click on the strip") << "strip";
    QTest::newRow("H slider moved") << "slider";
    QTest::newRow("R field stepped") << "red";
    QTest::newRow("HEX typed") << "hex";
    QTest::newRow("eyedropper picked") << "eyedropper";
}

// Sets a colour silently, makes one user edit through the control named by the row and expects one
// signal. The edit rewrites the other controls as well, so a second count would mean that one of
// those updates was taken for a user edit.
void TestColorPicker::setColorSilentThenUserEditOnce()
{
    QFETCH(QString, edit);

    ColorPicker picker;
    picker.show();
    // The clicks below use the sizes of the square and the strip, so the window must be laid out
    // and on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy spy(&picker, &ColorPicker::colorChanged);

    // This colour has hue 150, saturation 67 % and brightness 60 %, away from the ends of the
    // ranges, so every edit below has room to change it.
    const QColor set(0x33, 0x99, 0x66);
    picker.setColor(set);
    QCOMPARE(spy.count(), 0);
    verifyControlsShow(picker, set, set.hsvHue());

    if (edit == QLatin1String("square")) {
        // Three quarters across and a quarter down the square (239 pixels between its edges).
        const QRect square = SVArea::squareRect(picker.svArea()->size());
        QTest::mouseClick(picker.svArea(), Qt::LeftButton, Qt::NoModifier,
                          square.topLeft() + QPoint(179, 60));
    } else if (edit == QLatin1String("strip")) {
        // Only the height of the click matters for the hue: three quarters down the strip is 360 *
        // 3 / 4 = 270.
        QTest::mouseClick(picker.hueBar(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(12, picker.hueBar()->height() * 3 / 4));
    } else if (edit == QLatin1String("slider")) {
        QTest::keyClick(picker.hueSlider(), Qt::Key_Right);
    } else if (edit == QLatin1String("red")) {
        QTest::keyClick(picker.redSpin(), Qt::Key_Up);
    } else if (edit == QLatin1String("hex")) {
        typeHex(picker, QStringLiteral("#a0b0c0"));
    } else {
        // Emits the tool's signal directly, so that no real screen has to be sampled.
        emit picker.eyedropperTool()->colorPicked(QColor(0xa0, 0xb0, 0xc0));
    }

    QCOMPARE(spy.count(), 1);
    const QColor emitted = spy.at(0).at(0).value<QColor>();
    QVERIFY(emitted.rgb() != set.rgb());
    // The expected hue is read from the field, so this call shows that slider, strip and square
    // agree with it. The branches below check the number itself.
    verifyControlsShow(picker, emitted, picker.hueSpin()->value());

    if (edit == QLatin1String("square")) {
        // x 179 of 239 and y 60 of 239: S = 75 %, B = 75 %, sliders with their fields.
        QCOMPARE(picker.saturationSpin()->value(), 75);
        QCOMPARE(picker.saturationSlider()->value(), 75);
        QCOMPARE(picker.brightnessSpin()->value(), 75);
        QCOMPARE(picker.brightnessSlider()->value(), 75);
        // A click on the square chooses saturation and brightness and must leave the hue at 150.
        QCOMPARE(picker.hueSpin()->value(), set.hsvHue());
    } else if (edit == QLatin1String("strip")) {
        QCOMPARE(picker.hueSpin()->value(), 270);
        // A click on the strip changes only the hue; the saturation stays at 67 %.
        QCOMPARE(picker.saturationSpin()->value(), ColorPicker::toPercent(set.hsvSaturation()));
    } else if (edit == QLatin1String("slider")) {
        // One press of the Right key moves the slider by one degree, from 150 to 151.
        QCOMPARE(picker.hueSpin()->value(), set.hsvHue() + 1);
    } else if (edit == QLatin1String("red")) {
        QCOMPARE(picker.redSpin()->value(), 0x34);
        QCOMPARE(emitted.rgb(), QColor(0x34, 0x99, 0x66).rgb());
    } else {
        QCOMPARE(emitted.rgb(), QColor(0xa0, 0xb0, 0xc0).rgb());
    }
}

void TestColorPicker::sliderGrooves_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("picked"); // through the eyedropper instead of setColor
    QTest::addColumn<QString>("saturationStops");
    QTest::addColumn<QString>("brightnessStops");

    // B 50 % is 127 in the groove: the per cent is scaled back with integer division.
    QTest::newRow("picked grey") << QColor(128, 128, 128) << true
                                 << "stop:0 #7f7f7f, stop:1 #7f7f7f"
                                 << "stop:0 #000000, stop:1 #ffffff";
    // 64 is shown as 25 %, and 25 * 255 / 100 is 63 = 0x3f in integers, so the track's grey is one
    // level below the colour that was set.
    QTest::newRow("grey set from outside")
        << QColor(64, 64, 64) << false << "stop:0 #3f3f3f, stop:1 #3f3f3f"
        << "stop:0 #000000, stop:1 #ffffff";
    QTest::newRow("red") << QColor(255, 0, 0) << false << "stop:0 #ffffff, stop:1 #ff0000"
                         << "stop:0 #000000, stop:1 #ff0000";
    // S 128 and B 102 are shown as 50 % and 40 %. 40 * 255 / 100 = 102 = 0x66 gives the saturation
    // track. For the brightness track S is 127, so red and green at full brightness are 255 - 127
    // = 128 = 0x80.
    QTest::newRow("dark half-saturated blue")
        << QColor::fromHsv(240, 128, 102) << true << "stop:0 #666666, stop:1 #000066"
        << "stop:0 #000000, stop:1 #8080ff";
}

void TestColorPicker::sliderGrooves()
{
    QFETCH(QColor, color);
    QFETCH(bool, picked);
    QFETCH(QString, saturationStops);
    QFETCH(QString, brightnessStops);

    ColorPicker picker;
    // The grooves must be rebuilt on both ways in, a picked colour and one set by code.
    if (picked)
        emit picker.eyedropperTool()->colorPicked(color);
    else
        picker.setColor(color);

    const QString saturation = picker.saturationSlider()->styleSheet();
    const QString brightness = picker.brightnessSlider()->styleSheet();
    QVERIFY2(saturation.contains(saturationStops), qPrintable(saturation));
    QVERIFY2(brightness.contains(brightnessStops), qPrintable(brightness));
    QVERIFY(saturation.startsWith(QLatin1String("QSlider::groove:horizontal {")));
    // The handle rule comes last in the sheet and follows the theme that is active now, so the
    // test does not assume dark or light.
    QVERIFY(saturation.endsWith(ColorEditor::handleStyle(ThemeManager::instance().isDarkMode())));
    // The hue track does not depend on the colour: it starts with red, and yellow at 60 degrees
    // sits at 60 / 360, about 0.17.
    QVERIFY(picker.hueSlider()->styleSheet().contains(
        QLatin1String("stop:0 #ff0000, stop:0.17 #ffff00")));
}

// The three tracks show their colours as the window simulates them, like the square and the
// strip, and go back to the true ones.
void TestColorPicker::grooveTracksAreSimulated()
{
    ColorPicker picker;
    // With the handles at the ends, the probe in the middle of each slider hits the bare track.
    picker.setColor(QColor(255, 0, 0)); // handles at the ends: 0 %, 100 %, 100 %
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The largest difference in a single channel, so that one channel far off cannot be hidden by
    // two that match.
    const auto channelsApart = [](const QColor &a, const QColor &b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
    };
    for (QSlider *slider :
         {picker.hueSlider(), picker.saturationSlider(), picker.brightnessSlider()}) {
        const QPoint probe(slider->width() / 2, slider->height() / 2);
        const QColor before = slider->grab().toImage().pixelColor(probe);
        // The simulation is shared by the whole process. It is set back to normal before the first
        // check of this pass, so a failing check cannot leave it switched on for later tests.
        VisionSimulation::instance().set(Vision::Protan, 1.0);
        const QColor simulated = slider->grab().toImage().pixelColor(probe);
        VisionSimulation::instance().set(Vision::Normal);
        const QColor after = slider->grab().toImage().pixelColor(probe);

        const QColor expected = ColorScience::simulate(before, Vision::Protan, 1.0);
        // Makes sure the simulation changes this colour clearly. Otherwise the comparison below
        // would also pass for a track that is not simulated at all.
        QVERIFY2(channelsApart(expected, before) > 30, qPrintable(before.name()));
        // The track interpolates between simulated stops, a few levels off in between.
        QVERIFY2(channelsApart(simulated, expected) <= 4,
                 qPrintable(simulated.name() + QLatin1Char(' ') + expected.name()));
        QCOMPARE(after, before);
    }
}

// Checks the handle's border on all three sliders, toggles the theme and checks again. Two toggles
// lead back to the theme the test started with, which the last line confirms for the tests that
// follow.
void TestColorPicker::grooveHandleFollowsTheme()
{
    ColorPicker picker;
    ThemeManager &theme = ThemeManager::instance();
    const bool startedDark = theme.isDarkMode();
    for (int i = 0; i < 2; ++i) {
        const QString border = theme.isDarkMode() ? QStringLiteral("border: 2px solid #cae0ff")
                                                  : QStringLiteral("border: 2px solid #20233B");
        for (QSlider *slider :
             {picker.hueSlider(), picker.saturationSlider(), picker.brightnessSlider()})
            QVERIFY2(slider->styleSheet().contains(border), qPrintable(slider->styleSheet()));
        theme.toggleTheme();
    }
    QCOMPARE(theme.isDarkMode(), startedDark);
}

// Inside the strip the hue is y * 360 / height, cut to an integer: row 128 of 256 gives 180 and
// row 255 gives 358. Below the strip the result is 359 and not the last row's 358. A height of 0
// must give 0 and not divide by zero.
void TestColorPicker::hueStripGeometry_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("hue");

    QTest::newRow("top") << 0 << 256 << 0;
    QTest::newRow("middle") << 128 << 256 << 180;
    QTest::newRow("last row") << 255 << 256 << 358;
    QTest::newRow("below the strip") << 300 << 256 << 359;
    QTest::newRow("above the strip") << -20 << 256 << 0;
    QTest::newRow("zero height") << 10 << 0 << 0;
}

void TestColorPicker::hueStripGeometry()
{
    QFETCH(int, y);
    QFETCH(int, height);
    QFETCH(int, hue);
    QCOMPARE(HueBar::hueAt(y, height), hue);
    // The marker must come back to the clicked row, give or take one because the hue is a whole
    // number. Rows outside the strip and a strip without height have no such row and are left out.
    if (height > 0 && y >= 0 && y < height)
        QVERIFY(qAbs(HueBar::markerRow(hue, height) - y) <= 1);
}

// Positions map to 0..1 over width - 1 and height - 1, so the last pixel of 256 reaches exactly 1.
// Value runs upwards: the top row is 1, the bottom row 0. A point outside takes the nearest edge,
// so (400, -50) acts as (255, 0).
void TestColorPicker::svSquareGeometry_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPointF>("sv");
    QTest::addColumn<QPoint>("marker");

    QTest::newRow("top-left: white") << QPoint(0, 0) << QPointF(0, 1) << QPoint(0, 0);
    QTest::newRow("top-right: pure hue") << QPoint(255, 0) << QPointF(1, 1) << QPoint(255, 0);
    QTest::newRow("bottom: black")
        << QPoint(100, 255) << QPointF(100 / 255.0, 0) << QPoint(100, 255);
    QTest::newRow("outside is clamped") << QPoint(400, -50) << QPointF(1, 1) << QPoint(255, 0);
}

void TestColorPicker::svSquareGeometry()
{
    QFETCH(QPoint, pos);
    QFETCH(QPointF, sv);
    QFETCH(QPoint, marker);
    const QSize size(256, 256);
    const QPointF got = SVArea::saturationValueAt(pos, size);
    // qFuzzyCompare works relative to the size of its arguments and is of no use near 0. Adding 1
    // to both sides lets the rows that expect 0 pass.
    QVERIFY(qFuzzyCompare(1.0 + got.x(), 1.0 + sv.x()));
    QVERIFY(qFuzzyCompare(1.0 + got.y(), 1.0 + sv.y()));
    // Feeds the result back in: the marker must land on the pixel that was clicked, or on the edge
    // pixel for a point outside.
    QCOMPARE(SVArea::markerPosition(got.x(), got.y(), size), marker);
}

void TestColorPicker::gradientImages()
{
    // With 360 rows each row is one degree, so row 120 is pure green. The columns differ on
    // purpose, since the colour must not change across the strip.
    const QImage strip = HueBar::renderImage(QSize(24, 360));
    QCOMPARE(strip.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(strip.pixelColor(23, 120), QColor(0, 255, 0));
    QCOMPARE(strip.pixelColor(10, 180), QColor(0, 255, 255));
    QCOMPARE(strip.pixelColor(10, 240), QColor(0, 0, 255));

    // White, the pure hue and black must be reached exactly in the corners. The bottom row is
    // black at both ends, because saturation makes no difference at value 0.
    const QImage square = SVArea::renderImage(240, QSize(256, 256));
    QCOMPARE(square.pixelColor(0, 0), QColor(255, 255, 255));
    QCOMPARE(square.pixelColor(255, 0), QColor(0, 0, 255));
    QCOMPARE(square.pixelColor(0, 255), QColor(0, 0, 0));
    QCOMPARE(square.pixelColor(255, 255), QColor(0, 0, 0));
    // A size with no width gives a null image, not an image without pixels or an error.
    QVERIFY(SVArea::renderImage(240, QSize(0, 10)).isNull());
}

void TestColorPicker::svSquareIsQColorsHsv_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<QSize>("size");
    // Every sector of the hue circle, its borders, and a square with odd sides.
    for (int hue : {0, 1, 59, 60, 61, 119, 120, 179, 180, 210, 240, 299, 300, 359})
        QTest::addRow("hue %d", hue) << hue << QSize(240, 240);
    QTest::newRow("odd sides") << 33 << QSize(37, 5);
    // With a single column, width - 1 is 0, so this row would show a division by zero in the
    // saturation.
    QTest::newRow("one column") << 200 << QSize(1, 9);
}

void TestColorPicker::svSquareIsQColorsHsv()
{
    // The square is computed without a QColor per pixel; every pixel must still be the colour
    // QColor gives for that hue, saturation and value.
    QFETCH(int, hue);
    QFETCH(QSize, size);
    const QImage square = SVArea::renderImage(hue, size);
    QCOMPARE(square.size(), size);
    // The span is at least 1, so a single column has x = 0 and saturation 0 / 1 = 0 instead of 0 /
    // 0.
    const float widthSpan = size.width() > 1 ? size.width() - 1 : 1;
    const float heightSpan = size.height() > 1 ? size.height() - 1 : 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb expected
                = QColor::fromHsvF(hue / 360.0f, x / widthSpan, 1.0f - y / heightSpan).rgb();
            // The match must be exact, not within a tolerance. The first differing pixel ends the
            // row and is printed in hexadecimal with its position.
            if (square.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3, QColor gives %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(square.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    }
}

void TestColorPicker::markersStayWhole_data()
{
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");
    QTest::newRow("white corner") << 0.0 << 1.0;
    QTest::newRow("pure hue corner") << 1.0 << 1.0;
    QTest::newRow("black corner") << 0.0 << 0.0;
    QTest::newRow("bottom-right") << 1.0 << 0.0;
    QTest::newRow("middle") << 0.5 << 0.5;
}

// Puts the marker at the corners and in the middle, checks that the whole ring lies inside the
// widget, and then converts its centre back into a colour.
void TestColorPicker::markersStayWhole()
{
    QFETCH(double, saturation);
    QFETCH(double, value);
    // The ring (radius 7, 1-pixel pen) fits inside the 256-pixel widget at every position.
    const QSize widget(256, 256);
    // The square is smaller than the widget by the room the ring needs. Marker positions count
    // from the square's own corner, so its topLeft is added to get widget coordinates and taken
    // off again below.
    const QRect square = SVArea::squareRect(widget);
    const QPoint centre
        = square.topLeft() + SVArea::markerPosition(saturation, value, square.size());
    // The 17-pixel box reaches 8 pixels to each side of the centre: radius 7 plus the pen. At the
    // corners this holds only if the square leaves a margin of 8 all round, so at most 256 - 2 * 8
    // = 240 pixels a side.
    QVERIFY(QRect(QPoint(0, 0), widget).contains(QRect(centre - QPoint(8, 8), QSize(17, 17))));
    // The square itself keeps the picker's full range of colours.
    const QPointF back = SVArea::saturationValueAt(centre - square.topLeft(), square.size());
    // Whole pixels cost some precision. At 0.5 the centre falls between pixels 119 and 120 of 239,
    // which reads back as about 0.498 or 0.502, well within 0.01.
    QVERIFY(qAbs(back.x() - saturation) < 0.01 && qAbs(back.y() - value) < 0.01);
}

void TestColorPicker::hueMarkerAtTheStripEnds()
{
    // At both ends of the strip the marker keeps its black edge instead of losing it past the
    // widget's border.
    HueBar bar;
    // grab() paints the widget without showing it. Column 12 is the middle of the 24 pixels, and
    // rows 0 and 119 are the first and the last.
    bar.resize(24, 120);
    bar.setHue(0);
    QImage shot = bar.grab().toImage();
    QCOMPARE(shot.pixelColor(12, 0), QColor(Qt::black));
    bar.setHue(359);
    shot = bar.grab().toImage();
    QCOMPARE(shot.pixelColor(12, 119), QColor(Qt::black));
}

// Going to per cent and back is not exact, as 100 steps cannot hold 256 levels. 127 is 49.8 %,
// shown as 50, and comes back as 127.5 rounded up to 128. 1 is 0.4 % and is lost to 0. 3 is 1.2 %,
// shown as 1, and 1 % is 2.55, which gives 3 again.
void TestColorPicker::percentConversions_data()
{
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("back");

    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("full") << 255 << 100 << 255;
    QTest::newRow("half rounds up") << 128 << 50 << 128;
    QTest::newRow("127") << 127 << 50 << 128;
    QTest::newRow("1 is 0 per cent") << 1 << 0 << 0;
    QTest::newRow("3 is 1 per cent") << 3 << 1 << 3;
}

void TestColorPicker::percentConversions()
{
    QFETCH(int, component);
    QFETCH(int, percent);
    QFETCH(int, back);
    QCOMPARE(ColorPicker::toPercent(component), percent);
    QCOMPARE(ColorPicker::fromPercent(percent), back);
    // More than 100 % is held at 255 and must not run past the 8-bit range.
    QCOMPARE(ColorPicker::fromPercent(150), 255);
}

void TestColorPicker::previewCopy_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("Ctrl copies HEX") << Qt::KeyboardModifiers(Qt::ControlModifier) << "#FF0000"
                                     << "已复制 HEX: #FF0000";
    QTest::newRow("Shift copies RGB")
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << "rgb(255, 0, 0)"
        << "已复制 RGB: rgb(255, 0, 0)";
    // With both keys down neither the HEX nor the RGB copy may win, so the combination has to be
    // told apart from each single key.
    QTest::newRow("Ctrl and Shift copy OKLCH")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << "oklch(62.80% 0.2577 29.23)"
        << "已复制 OKLCH: oklch(62.80% 0.2577 29.23)";
    QTest::newRow("plain click copies nothing")
        << Qt::KeyboardModifiers() << "untouched" << QString();
}

// Clicks the preview of the default red with the row's modifiers. The clipboard starts with a
// known text, so a click that copies nothing can be told from one that does.
void TestColorPicker::previewCopy()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clipboard);
    QFETCH(QString, tooltip);

    ColorPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    QToolTip::hideText();
    // The copy happens on the press: the clipboard is compared before the button is released.
    QTest::mousePress(picker.preview(), Qt::LeftButton, modifiers, QPoint(94, 94));
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // The confirmation must survive the release that ends the click.
    QTest::mouseRelease(picker.preview(), Qt::LeftButton, modifiers, QPoint(94, 94));
    // A hidden tooltip counts as empty text, which is what the plain click expects.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
}

void TestColorPicker::previewHintFollowsModifiers()
{
    ColorPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    ColorPreviewWidget *preview = picker.preview();

    // No mouse movement after entering: only the modifier keys change.
    hover(preview);
    QCOMPARE(preview->hintText(), QString());
    // The key goes to the picker and not to the preview, so the preview has to notice modifiers
    // without having the focus. The events carry the modifiers as they stand after the key: Ctrl
    // on its press, none on its release.
    QTest::keyPress(&picker, Qt::Key_Control, Qt::ControlModifier);
    // Polls for up to a second, since the hint need not change within the key event itself.
    QTRY_COMPARE_WITH_TIMEOUT(preview->hintText(), HexHint, 1000);
    QTest::keyRelease(&picker, Qt::Key_Control, Qt::NoModifier);
    QTRY_COMPARE_WITH_TIMEOUT(preview->hintText(), QString(), 1000);
    QTest::keyPress(&picker, Qt::Key_Shift, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(preview->hintText(), RgbHint, 1000);
    QTest::keyPress(&picker, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(preview->hintText(), QStringLiteral("点击复制为OKLCH"), 1000);
    // Shift is still down after this release, so the leave event below arrives while a modifier is
    // held. The hint must go anyway.
    QTest::keyRelease(&picker, Qt::Key_Control, Qt::ShiftModifier);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(preview, &leave);
    QCOMPARE(preview->hintText(), QString());
    // Releases the last key, so the test does not end with Shift held.
    QTest::keyRelease(&picker, Qt::Key_Shift, Qt::NoModifier);
}

void TestColorPicker::previewMenuCopies_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("HEX") << "复制HEX"
                         << "#3366CC";
    QTest::newRow("RGB") << "复制RGB"
                         << "rgb(51, 102, 204)";
    QTest::newRow("OKLCH") << "复制为OKLCH"
                           << "oklch(53.25% 0.1679 262.29)";
}

// Opens the context menu through an event, checks its entries and their order, then triggers the
// row's entry and reads the clipboard.
void TestColorPicker::previewMenuCopies()
{
    QFETCH(QString, entry);
    QFETCH(QString, clipboard);

    ColorPicker picker;
    picker.setColor(QColor(0x33, 0x66, 0xcc));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    const QPoint inside(94, 94);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                            picker.preview()->mapToGlobal(inside));
    // sendEvent returns only after the event has been handled, so the menu must open without
    // blocking; a menu run in its own event loop would stop the test here.
    QApplication::sendEvent(picker.preview(), &event);
    // The menu is found by object name among the preview's children, so both the name and the
    // parent matter.
    auto *menu = picker.preview()->findChild<QMenu *>(QStringLiteral("previewCopyMenu"));
    QVERIFY(menu);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, QStringList({"复制HEX", "复制RGB", "复制为OKLCH"}));
    // The action is looked up by its text and triggered directly, which needs no mouse position
    // inside the menu.
    menu->actions().at(int(entries.indexOf(entry)))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // Copying shows the true colour's values, whatever the window simulates.
    QCOMPARE(picker.color(), QColor(0x33, 0x66, 0xcc));
    menu->close();
}

void TestColorPicker::oklchRow_data()
{
    QTest::addColumn<QStringList>("typed"); // L, C, h as a user types them
    QTest::addColumn<QString>("expected"); // empty: as the colour module maps the typed OKLCH
    QTest::addColumn<bool>("clipped");

    // These are red's values rounded to the decimals of the fields. The rounding must neither
    // change the colour nor count as leaving sRGB, or red would be marked as clipped once it is
    // typed back.
    QTest::newRow("red as written back")
        << QStringList {"62.80", "0.2577", "29.23"} << "#FF0000" << false;
    QTest::newRow("blue as written back")
        << QStringList {"45.20", "0.3132", "264.05"} << "#0000FF" << false;
    // Without chroma the hue has no effect, so 0 stands in for it.
    QTest::newRow("grey without chroma") << QStringList {"59.99", "0", "0"} << "#808080" << false;
    QTest::newRow("green beyond sRGB") << QStringList {"90", "0.4", "145"} << QString() << true;
    // White is the only sRGB colour at lightness 100, so any chroma there is clipped away and the
    // mark must show.
    QTest::newRow("lightness 100 with chroma is white")
        << QStringList {"100", "0.3", "20"} << "#FFFFFF" << true;
    QTest::newRow("most chroma the field takes")
        << QStringList {"50", "0.5", "300"} << QString() << true;
}

// Types L, C and h one key at a time into the three fields, then makes a HEX edit. While the row
// is typed in, it must keep the user's numbers, even when the colour they lead to was clipped; an
// edit elsewhere must rewrite it.
void TestColorPicker::oklchRow()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, expected);
    QFETCH(bool, clipped);

    if (expected.isEmpty()) {
        // For colours outside sRGB the expected HEX comes from the CSS parser, so a typed triple
        // and the same triple written as oklch() text must map to one colour. The row's clipped
        // flag is checked against the parser as well.
        const auto parsed = CssColor::parse(
            QStringLiteral("oklch(%1% %2 %3)").arg(typed.at(0), typed.at(1), typed.at(2)));
        QVERIFY(parsed && parsed->clipped == clipped);
        expected = ColorText::hex(parsed->color);
    }
    ColorPicker picker;
    picker.setColor(QColor(0x33, 0x66, 0x99));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    OklchEditor *row = picker.oklchEditor();
    QSignalSpy spy(&picker, &ColorPicker::colorChanged);
    QDoubleSpinBox *fields[] = {row->lightnessSpin(), row->chromaSpin(), row->hueSpin()};
    for (int i = 0; i < 3; ++i) {
        fields[i]->setFocus();
        // Selecting the old content lets the first key replace it. The fields are filled in the
        // order L, C, h, and the colour changes along the way.
        fields[i]->selectAll();
        QTest::keyClicks(fields[i], typed.at(i));
    }

    // The number of signals depends on the intermediate values of the typing, so only the last one
    // is compared.
    QVERIFY(!spy.isEmpty());
    QCOMPARE(ColorText::hex(spy.last().at(0).value<QColor>()), expected);
    QCOMPARE(picker.hexEdit()->text(), expected);
    QCOMPARE(row->isClipped(), clipped);
    // isVisible() is true only inside a shown window, which is why the picker is shown first.
    QCOMPARE(row->clippedLabel()->isVisible(), clipped);
    // Every keystroke changed the colour, yet the row kept what was typed.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fields[i]->value(), typed.at(i).toDouble());

    // An edit elsewhere brings the row to the new colour and clears the mark.
    spy.clear();
    typeHex(picker, QStringLiteral("#336699"));
    QCOMPARE(spy.count(), 1);
    // text() includes the suffix, so these lines also fix the format: two decimals for lightness
    // and hue, four for chroma.
    QCOMPARE(row->lightnessSpin()->text(), QStringLiteral("49.93 %"));
    QCOMPARE(row->chromaSpin()->text(), QStringLiteral("0.0987"));
    QCOMPARE(row->hueSpin()->text(), QStringLiteral("250.43°"));
    QVERIFY(!row->isClipped());
    QVERIFY(!row->clippedLabel()->isVisible());
}

// On pure red white reaches about 4.00:1 and the dark colour about 3.85:1, so white wins although
// red looks bright. On yellow the dark colour has about 14:1 against roughly 1.1:1 for white. The
// two greys sit on either side of the point where the choice flips.
void TestColorPicker::previewTextColour_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("text");

    const QColor dark(32, 35, 59);
    // Whichever of the two has the higher contrast: white 3.95:1 against dark 3.90:1 on grey
    // 128, 3.90 : 3.95 on 129.
    QTest::newRow("pure red: white") << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("yellow: dark") << QColor(255, 255, 0) << dark;
    QTest::newRow("grey 129: dark") << QColor(129, 129, 129) << dark;
    QTest::newRow("grey 128: white") << QColor(128, 128, 128) << QColor(Qt::white);
    QTest::newRow("white") << QColor(Qt::white) << dark;
}

void TestColorPicker::previewTextColour()
{
    QFETCH(QColor, color);
    QFETCH(QColor, text);
    QCOMPARE(ColorPreviewWidget::textColorFor(color), text);
}

void TestColorPicker::eyedropperButtonPinned_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 560;
    QTest::newRow("panel width") << 572;
    QTest::newRow("wide") << 900;
}

// Checks that the button stays in the top right corner at several widths. At 560 it starts at x =
// 500, is 56 wide and ends 4 pixels before the edge.
void TestColorPicker::eyedropperButtonPinned()
{
    QFETCH(int, width);
    ColorPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.resize(width, picker.height());
    // The window system may apply a resize later, so the width is polled before the geometry is
    // read.
    QTRY_COMPARE(picker.width(), width);

    QPushButton *button = picker.eyedropperButton();
    QCOMPARE(button->objectName(), QStringLiteral("eyedropperButton"));
    QCOMPARE(button->geometry(), QRect(width - 60, 4, 56, 56));
    // Raised above the layout's widgets, so it takes the clicks at its place.
    QCOMPARE(picker.childAt(button->geometry().center()), button);
}

// The panel must treat colours as its picker does: setColor reaches every control without a
// signal, while an entry typed by the user comes out of the panel exactly once and is then the
// panel's own colour.
void TestColorPicker::panelForwardsOnlyUserEdits()
{
    PersistentColorPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    ColorPicker *picker = panel.picker();
    QVERIFY(picker);
    QSignalSpy spy(&panel, &PersistentColorPanel::colorChanged);

    panel.setColor(QColor(0x11, 0x22, 0x33));
    QCOMPARE(spy.count(), 0);
    verifyControlsShow(*picker, QColor(0x11, 0x22, 0x33), QColor(0x11, 0x22, 0x33).hsvHue());

    typeHex(*picker, QStringLiteral("#445566"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>().rgb(), QColor(0x44, 0x55, 0x66).rgb());
    QCOMPARE(panel.color().rgb(), QColor(0x44, 0x55, 0x66).rgb());

    // In the panel the button keeps its corner as well.
    QPushButton *button = picker->eyedropperButton();
    // QRect::right() is the last pixel inside, x + width - 1, so 1 is added to get the edge. The
    // button ends 4 pixels before the picker's own width.
    QCOMPARE(button->geometry().right() + 1, picker->width() - 4);
    QCOMPARE(button->y(), 4);
}

// The picker is built before the translator is installed, so its texts can turn English only if it
// reacts to the language change. Removing the translator must bring the Chinese texts back in the
// same widget.
void TestColorPicker::languageSwitchRetranslates()
{
    ColorPicker picker;
    QCOMPARE(picker.eyedropperButton()->toolTip(),
             QStringLiteral("从屏幕任意位置吸取颜色到拾色器"));
    QVERIFY(hasLabel(
        picker, QStringLiteral("Ctrl+点击复制HEX\nShift+点击复制RGB\nCtrl+Shift+点击复制为OKLCH")));

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/app_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&english));
    // Widgets hear of the new language through events delivered by the event loop, which the
    // polling keeps running. Once the tooltip has changed, the labels are compared directly.
    QTRY_COMPARE(picker.eyedropperButton()->toolTip(),
                 QStringLiteral("Pick color from screen to color picker"));
    QVERIFY(hasLabel(picker,
                     QStringLiteral("Ctrl+click to copy HEX\nShift+click to copy "
                                    "RGB\nCtrl+Shift+click to copy as OKLCH")));
    QCOMPARE(picker.oklchEditor()->clippedLabel()->text(), QStringLiteral("clipped"));

    // Taking the translator out again also keeps later tests from finding English texts.
    QCoreApplication::removeTranslator(&english);
    QTRY_COMPARE(picker.eyedropperButton()->toolTip(),
                 QStringLiteral("从屏幕任意位置吸取颜色到拾色器"));
}

// Creates the QApplication that widgets, clipboard and tooltips need, and runs the test slots in
// the order of their declaration.
QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
