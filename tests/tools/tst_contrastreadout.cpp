/*
 * Checks the contrast read-out inside a real ColorPicker: hex values are typed into the picker and
 * the read-out's lines are compared as text. With no background chosen it compares the colour with
 * white and black. A click on its swatch fixes the current colour as the background and leaves one
 * line, and a click on the reset area brings the two lines back.
 */
#include "tools/ColorPicker.h"
#include "tools/ContrastReadout.h"
#include "tools/PickerTyping.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// "label ratio AA AAA" per line, with "-" for a failed level: what a user reads off the widget.
QStringList shown(const ContrastReadout &readout)
{
    QStringList result;
    for (const ContrastLine &line : readout.lines())
        result.append(QStringLiteral("%1 %2 %3 %4")
                          .arg(line.label, ColorScience::ratioText(line.ratio),
                               line.verdicts.aa ? QStringLiteral("AA") : QStringLiteral("-"),
                               line.verdicts.aaa ? QStringLiteral("AAA") : QStringLiteral("-")));
    return result;
}

} // namespace

class TestContrastReadout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void followsTheColour_data();
    void followsTheColour();
    void chosenBackground_data();
    void chosenBackground();
};

void TestContrastReadout::followsTheColour_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("lines");
    // AA starts at 4.5 and AAA at 7, so 3.67 earns neither and 5.70 only the first.
    QTest::newRow("blue") << "#3B82F6" << QStringList {"白 3.67:1 - -", "黑 5.70:1 AA -"};
    QTest::newRow("black") << "#000000" << QStringList {"白 21.00:1 AA AAA", "黑 1.00:1 - -"};
    QTest::newRow("grey at the AA edge")
        << "#767676" << QStringList {"白 4.54:1 AA -", "黑 4.62:1 AA -"};
    // Cut, not rounded: just under 3 on black shows 2.99, never a 3.00 that would pass.
    QTest::newRow("dark grey reaching AAA on white")
        << "#595959" << QStringList {"白 7.00:1 AA AAA", "黑 2.99:1 - -"};
}

// Typed into the picker, the colour reaches the read-out without any other call.
void TestContrastReadout::followsTheColour()
{
    QFETCH(QString, hex);
    QFETCH(QStringList, lines);
    ColorPicker picker;
    typeHex(picker, hex);
    // Makes sure the typed value was accepted before the lines are judged. QColor::name() is lower
    // case, hence toUpper().
    QCOMPARE(picker.color().name().toUpper(), hex);
    QCOMPARE(shown(*picker.contrastReadout()), lines);
}

void TestContrastReadout::chosenBackground_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("lines");
    // The first colour becomes the background and labels the line; the second is typed afterwards
    // and plays the text.
    QTest::newRow("white text on blue") << "#3B82F6"
                                        << "#FFFFFF" << QStringList {"#3B82F6 3.67:1 - -"};
    QTest::newRow("yellow on navy") << "#1E3A8A"
                                    << "#FACC15" << QStringList {"#1E3A8A 6.76:1 AA -"};
    QTest::newRow("same colour") << "#808080"
                                 << "#808080" << QStringList {"#808080 1.00:1 - -"};
}

// Clicking the swatch takes the colour of the moment; later colours are compared with it
// until the way back is clicked.
void TestContrastReadout::chosenBackground()
{
    QFETCH(QString, background);
    QFETCH(QString, then);
    QFETCH(QStringList, lines);
    ColorPicker picker;
    picker.resize(picker.sizeHint());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    ContrastReadout *readout = picker.contrastReadout();
    // Nothing to reset yet, so there is no area to click.
    QVERIFY(readout->resetRect().isEmpty());
    QSignalSpy changes(readout, &ContrastReadout::backgroundChanged);

    typeHex(picker, background);
    QTest::mouseClick(readout, Qt::LeftButton, {}, readout->swatchRect().center());
    // The spy was there before the typing, so one signal means that the click alone set the
    // background.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(readout->background().name().toUpper(), background);
    typeHex(picker, then);
    QCOMPARE(shown(*readout), lines);
    QCOMPARE(readout->background().name().toUpper(), background);

    // Asked for only now, because the rectangle was empty until a background was chosen.
    const QRect reset = readout->resetRect();
    QVERIFY(!reset.isEmpty());
    QTest::mouseClick(readout, Qt::LeftButton, {}, reset.center());
    QCOMPARE(changes.size(), 2);
    // An invalid colour stands for "no background chosen", which brings back white and black,
    // white first.
    QVERIFY(!readout->background().isValid());
    QCOMPARE(readout->lines().size(), 2);
    QCOMPARE(readout->lines().at(0).label, QStringLiteral("白"));
}

QTEST_MAIN(TestContrastReadout)
#include "tst_contrastreadout.moc"
