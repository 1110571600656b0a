/*
 * Tests the colour editor panel without the picker around it. Each test builds a fresh editor and
 * acts either as the owner, through the set functions, or as the user, through the fields and
 * sliders. Owner writes must stay silent, while a user edit must raise one signal, that of the
 * group it belongs to; Spies counts the three signals so that both rules can be checked in one
 * comparison. The remaining tests cover ranges, the invalid mark on the HEX entry and the
 * gradients of the slider tracks.
 */
#include "tools/ColorEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Two captions read "B", for brightness and for blue, so a test has to find a caption by object
// name and not by its text.
const ColorEditor::Labels Labels {"H", "S", "B", "HEX", "R", "G", "B"};

// Sets a name for the panel and the HSB group and leaves the rest of the look at its defaults;
// layoutAndNames relies on the RGB group having no name.
std::unique_ptr<ColorEditor> makeEditor()
{
    ColorEditor::Look look;
    look.panelName = QStringLiteral("testEditPanel");
    look.hsbGroupName = QStringLiteral("testHsbGroup");
    return std::make_unique<ColorEditor>(Labels, look);
}

// Attach it after makeEditor has returned, so that only signals raised by the test's own steps are
// counted. The counts come in the order hsb, rgb, hex, which the data rows use as well.
struct Spies
{
    explicit Spies(ColorEditor *editor)
        : hsb(editor, &ColorEditor::hsbEdited)
        , rgb(editor, &ColorEditor::rgbEdited)
        , hex(editor, &ColorEditor::hexEdited)
    { }
    QList<int> counts() const { return {int(hsb.size()), int(rgb.size()), int(hex.size())}; }
    QSignalSpy hsb;
    QSignalSpy rgb;
    QSignalSpy hex;
};

using Edit = std::function<void(ColorEditor *)>;

} // namespace

// Makes the std::function usable as a data column, so each row can carry its edit as a lambda. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestColorEditor : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndNames()
    {
        auto editor = makeEditor();
        QCOMPARE(editor->objectName(), QStringLiteral("testEditPanel"));
        QVERIFY(editor->findChild<QWidget *>(QStringLiteral("testHsbGroup")));
        // Without a name the RGB group is a bare layout: no widget between panel and fields.
        QCOMPARE(editor->redSpin()->parentWidget(), editor.get());
        // The hue range includes 360 as well as 0, so both ends of the circle can be entered.
        QCOMPARE(editor->hueSpin()->maximum(), 360);
        QCOMPARE(editor->hueSlider()->maximum(), 360);
        QCOMPARE(editor->saturationSlider()->maximum(), 100);
        QCOMPARE(editor->blueSpin()->maximum(), 255);
        QCOMPARE(editor->hueSpin()->suffix(), QStringLiteral("°"));
        // Seven characters hold "#" and six digits.
        QCOMPARE(editor->hexEdit()->maxLength(), 7);
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("labelBlue"))->text(),
                 QStringLiteral("B"));
    }

    // The owner's writes move fields and sliders together and are never taken for an edit.
    void writesAreSilent()
    {
        auto editor = makeEditor();
        Spies spies(editor.get());
        editor->setHsb(200, 40, 70);
        editor->setRgb(QColor(10, 20, 30));
        editor->setHex(QStringLiteral("#0A141E"));
        QCOMPARE(spies.counts(), QList<int>({0, 0, 0}));
        QCOMPARE(editor->hueSlider()->value(), 200);
        QCOMPARE(editor->saturationSlider()->value(), 40);
        QCOMPARE(editor->brightnessSpin()->value(), 70);
        QCOMPARE(editor->greenSpin()->value(), 20);
        QCOMPARE(editor->hexEdit()->text(), QStringLiteral("#0A141E"));
    }

    // Each row gives one edit and the signal counts it must cause. A slider and its field move
    // each other, so a count of 1 also proves that the linked control does not report the same
    // edit again.
    void userEditsReportTheirGroup_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QList<int>>("counts"); // hsb, rgb, hex
        QTest::newRow("hue slider")
            << Edit([](ColorEditor *e) { e->hueSlider()->setValue(90); }) << QList<int> {1, 0, 0};
        QTest::newRow("brightness field")
            << Edit([](ColorEditor *e) { e->brightnessSpin()->setValue(33); })
            << QList<int> {1, 0, 0};
        QTest::newRow("red field")
            << Edit([](ColorEditor *e) { e->redSpin()->setValue(128); }) << QList<int> {0, 1, 0};
        // setText does not emit editingFinished, so the row emits it by hand, as Return or leaving
        // the field would. The next row leaves it out and expects no signal.
        QTest::newRow("HEX finished") << Edit([](ColorEditor *e) {
            e->hexEdit()->setText(QStringLiteral("#123456"));
            emit e->hexEdit()->editingFinished();
        }) << QList<int> {0, 0, 1};
        QTest::newRow("HEX typed, not finished")
            << Edit([](ColorEditor *e) { e->hexEdit()->setText(QStringLiteral("#123456")); })
            << QList<int> {0, 0, 0};
    }

    void userEditsReportTheirGroup()
    {
        QFETCH(Edit, edit);
        QFETCH(QList<int>, counts);
        auto editor = makeEditor();
        Spies spies(editor.get());
        edit(editor.get());
        QCOMPARE(spies.counts(), counts);
        // Slider and field stay linked both ways.
        QCOMPARE(editor->hueSlider()->value(), editor->hueSpin()->value());
        QCOMPARE(editor->brightnessSlider()->value(), editor->brightnessSpin()->value());
    }

    // The mark is set by the owner and goes away by itself once the entry holds a colour. "#12" is
    // too short and keeps it; "12ab3C" clears it, which shows that the "#" is optional and that
    // the case of the letters does not matter.
    void invalidHexMarkLastsUntilAColour()
    {
        auto editor = makeEditor();
        editor->setHexInvalid(true);
        QCOMPARE(editor->hexEdit()->property("invalid").toBool(), true);
        editor->hexEdit()->setText(QStringLiteral("#12"));
        QVERIFY(editor->hexInvalid());
        editor->hexEdit()->setText(QStringLiteral("12ab3C"));
        QVERIFY(!editor->hexInvalid());
        QCOMPARE(editor->hexEdit()->property("invalid").toBool(), false);
        // Marks the entry again, although its text is a valid colour, so that the next step shows
        // setHex clearing the mark.
        editor->setHexInvalid(true);
        editor->setHex(QStringLiteral("#FFFFFF"));
        QVERIFY(!editor->hexInvalid());
    }

    void grooves_data()
    {
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("saturation");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QString>("saturationStops");
        QTest::addColumn<QString>("brightnessStops");
        // 50 % becomes 50 * 255 / 100 = 127 = 0x7f in integers. The saturation track runs from
        // that grey to red of the same brightness; the brightness track runs from black to red at
        // full brightness.
        QTest::newRow("red at half brightness")
            << 0 << 100 << 50 << "stop:0 #7f7f7f, stop:1 #7f0000"
            << "stop:0 #000000, stop:1 #ff0000";
        // -1 is the hue QColor reports for a grey. It must not tint the tracks: at saturation 0
        // both end in white here.
        QTest::newRow("grey keeps grey ends") << -1 << 0 << 100 << "stop:0 #ffffff, stop:1 #ffffff"
                                              << "stop:0 #000000, stop:1 #ffffff";
        QTest::newRow("hue 360 is red") << 360 << 100 << 100 << "stop:0 #ffffff, stop:1 #ff0000"
                                        << "stop:0 #000000, stop:1 #ff0000";
    }

    void grooves()
    {
        QFETCH(int, hue);
        QFETCH(int, saturation);
        QFETCH(int, brightness);
        QFETCH(QString, saturationStops);
        QFETCH(QString, brightnessStops);
        auto editor = makeEditor();
        // The same editor is styled twice, so the second pass also shows that the light sheet
        // replaces the dark one. The stops depend on the colour alone and must be found in both
        // themes.
        for (bool dark : {true, false}) {
            editor->setSliderStyles(hue, saturation, brightness, dark);
            const QString s = editor->saturationSlider()->styleSheet();
            const QString b = editor->brightnessSlider()->styleSheet();
            QVERIFY2(s.contains(saturationStops), qPrintable(s));
            QVERIFY2(b.contains(brightnessStops), qPrintable(b));
            // Groove first, then the theme's handle.
            QVERIFY(s.startsWith(QLatin1String("QSlider::groove:horizontal {")));
            QVERIFY(s.endsWith(ColorEditor::handleStyle(dark)));
            QCOMPARE(editor->hueSlider()->styleSheet(), ColorEditor::hueSliderStyle(dark));
        }
        QVERIFY(ColorEditor::handleStyle(true).contains(QLatin1String("#cae0ff")));
        QVERIFY(ColorEditor::handleStyle(false).contains(QLatin1String("#20233B")));
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestColorEditor)
#include "tst_coloreditor.moc"
