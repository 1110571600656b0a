/*
 * Drives a PersistentColorPanel through its child widgets and checks what comes out: the layout
 * order, the colorChanged signal, the clipboard text and the palettes it asks to have saved. The
 * shade scale tests share one path: setColor gives the base, a click on scaleButton fills the
 * ShadeScaleRow, and clicks on its strip or buttons then choose, copy or save. Expected shades
 * come from ColorScience::shadeScale in one test and from literal text in another. The clipboard
 * and VisionSimulation belong to the whole process, so the scale tests seed the clipboard before
 * reading it and put the simulation back to Normal.
 */
#include "core/ColorText.h"
#include "core/CssColor.h"
#include "core/ShadeScale.h"
#include "core/VisionSimulation.h"
#include "tools/ColorPicker.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PersistentColorPanel.h"
#include "tools/ShadeScaleRow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

class TestPersistentColorPanel : public QObject
{
    Q_OBJECT
private slots:
    void holdsPickerOverWheel()
    {
        PersistentColorPanel panel;
        panel.resize(580, 700);
        panel.show();
        // Positions and scroll ranges are read below, so the window has to be laid out and on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.width(), 580);
        QVERIFY(panel.picker());
        QVERIFY(panel.wheel());
        QWidget *contents = panel.picker()->parentWidget();
        QCOMPARE(panel.wheel()->parentWidget(), contents);
        auto *layout = qobject_cast<QVBoxLayout *>(contents->layout());
        QVERIFY(layout);
        QCOMPARE(layout->indexOf(panel.picker()), 0);
        // The scale row keeps index 2 even while hidden, because a hidden widget stays in its
        // layout.
        QCOMPARE(layout->indexOf(panel.scaleRow()), 2);
        QCOMPARE(layout->indexOf(panel.wheel()), 3);
        QCOMPARE(layout->count(), 5); // picker, buttons, scale, wheel, stretch
        QVERIFY(panel.scaleRow()->isHidden()); // until asked for
        // The picker and the wheel share a parent, so their y values are in the same coordinates
        // and can be compared directly.
        QVERIFY(panel.wheel()->y() > panel.picker()->geometry().bottom());

        // The disc stays whole beside the vertical scroll bar.
        auto *scroll = panel.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *canvas = panel.wheel()->canvas();
        // The point is given in canvas coordinates and mapped to the viewport, whose width leaves
        // out the space taken by the scroll bar. On failure the message prints the mapped x.
        const int discRight = canvas->mapTo(scroll->viewport(), QPoint(308, 0)).x();
        QVERIFY2(discRight < scroll->viewport()->width(), QByteArray::number(discRight));

        // The contents are taller than the panel, so it scrolls.
        const int content = panel.contentHeight();
        // The two size hints are only a lower bound, since the button row and the layout spacing
        // add to the height.
        QVERIFY(content
                >= panel.picker()->sizeHint().height() + panel.wheel()->sizeHint().height());
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void freshContextAndWheelSignalsStayInside()
    {
        PersistentColorPanel panel;
        QCOMPARE(panel.context(), QString());
        QCOMPARE(panel.contextIndex(), -1);
        QCOMPARE(panel.color(), QColor(Qt::white));
        panel.setContext(QStringLiteral("gradientstop"), 3);
        QCOMPARE(panel.context(), QStringLiteral("gradientstop"));
        QCOMPARE(panel.contextIndex(), 3);

        // Palette edits on the wheel are not picker edits.
        QSignalSpy spy(&panel, &PersistentColorPanel::colorChanged);
        // Both edits go straight to the wheel. The palette count of 1 below shows that the second
        // one took effect, so the silent spy does not just mean that nothing happened.
        panel.wheel()->onHarmonyRuleChanged(int(HarmonyRule::Triadic));
        panel.wheel()->addSavedPalettes({{Qt::red, Qt::blue}});
        QCOMPARE(spy.count(), 0);
        QCOMPARE(panel.wheel()->model().savedPalettes().size(), 1);
    }

    void scaleStepsChooseAndCopy_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("clipboard"); // empty: the click chooses the step

        // Steps 0, 5 and 10 are the two ends and the middle of the eleven cells.
        QTest::newRow("lightest") << 0 << Qt::KeyboardModifiers() << QString();
        QTest::newRow("the base itself") << 5 << Qt::KeyboardModifiers() << QString();
        QTest::newRow("darkest") << 10 << Qt::KeyboardModifiers() << QString();
        QTest::newRow("Ctrl copies HEX")
            << 10 << Qt::KeyboardModifiers(Qt::ControlModifier) << "HEX";
        QTest::newRow("Ctrl+Shift copies OKLCH")
            << 0 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "OKLCH";
    }

    void scaleStepsChooseAndCopy()
    {
        QFETCH(int, step);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, clipboard);

        const QColor base(0x3b, 0x82, 0xf6);
        PersistentColorPanel panel;
        panel.resize(580, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setColor(base);
        // The click makes the scale from the panel's current colour, so setColor has to come
        // before it. The row is hidden until then, hence the wait for it to become visible.
        QTest::mouseClick(panel.scaleButton(), Qt::LeftButton);
        ShadeScaleRow *row = panel.scaleRow();
        QTRY_VERIFY(row->isVisible());
        ShadeScaleStrip *strip = row->strip();
        const QList<ColorScience::ShadeStep> expected = ColorScience::shadeScale(base);
        QCOMPARE(strip->steps().size(), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(strip->steps().at(i).name, expected.at(i).name);
            QCOMPARE(strip->steps().at(i).color, expected.at(i).color);
        }
        QVERIFY(strip->steps().at(5).isBase); // #3B82F6 is its own 500

        // The spy starts after setColor, so whatever that call emits is not counted.
        QSignalSpy changed(&panel, &PersistentColorPanel::colorChanged);
        // A known text lets the choosing rows prove that a plain click leaves the clipboard alone.
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        const QColor chosen = expected.at(step).color;
        // The cell is worked out from the strip's real size, so this must follow the wait for the
        // row to be visible.
        const QPoint centre = ShadeScaleStrip::cellRect(step, 11, strip->size()).center();
        QTest::mouseClick(strip, Qt::LeftButton, modifiers, centre);

        // A plain click changes the panel's colour and marks the step; a click with Ctrl only
        // copies, leaving the colour at the base and the selection at -1. For step 5 the chosen
        // colour is the base the panel already has, and one colorChanged is still expected.
        if (clipboard.isEmpty()) {
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).value<QColor>(), chosen);
            QCOMPARE(panel.color(), chosen);
            QCOMPARE(panel.picker()->hexEdit()->text(), ColorText::hex(chosen));
            QCOMPARE(strip->selectedStep(), step);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        } else {
            QCOMPARE(changed.count(), 0);
            QCOMPARE(panel.color(), base);
            QCOMPARE(strip->selectedStep(), -1);
            QCOMPARE(QApplication::clipboard()->text(),
                     clipboard == QLatin1String("HEX")
                         ? ColorText::hex(chosen)
                         : CssColor::oklch(ColorScience::toOkLch(chosen)));
        }
        // The scale stays the one that was made, whatever became of the panel's colour.
        QCOMPARE(row->base(), base);
        QCOMPARE(strip->steps().at(step).color, chosen);

        // Drawn as the window simulates it; the values stay true.
        VisionSimulation::instance().set(Vision::Deutan, 1.0);
        // The simulation has to be on while grab paints the strip. It is switched off again before
        // the next comparison, because a failing QCOMPARE returns from the slot and would leave it
        // on for later tests.
        const QImage shown = strip->grab().toImage();
        VisionSimulation::instance().set(Vision::Normal);
        // The sampled pixel lies 4 right and 20 down from the cell's corner, so it is read from
        // the cell's fill near its left edge.
        const QPoint corner = ShadeScaleStrip::cellRect(step, 11, strip->size()).topLeft();
        QCOMPARE(shown.pixelColor(corner + QPoint(4, 20)).rgb(),
                 ColorScience::simulate(chosen, Vision::Deutan).rgb());
        QCOMPARE(strip->steps().at(step).color, chosen);
    }

    // The same text as "tinzel scale --format css|tailwind '#3B82F6'" prints.
    void scaleCopiesTheCommandLineText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("css") << "css"
                             << ":root {\n  --brand-50: #EFF6FF;\n  --brand-100: #DBE9FF;\n"
                                "  --brand-200: #B5D1FD;\n  --brand-300: #90B8F8;\n"
                                "  --brand-400: #6A9EF4;\n  --brand-500: #3B82F6;\n"
                                "  --brand-600: #256AD8;\n  --brand-700: #1553B5;\n"
                                "  --brand-800: #0C3F8E;\n  --brand-900: #0A2D65;\n"
                                "  --brand-950: #0A244F;\n}\n";
        QTest::newRow("tailwind") << "tailwind"
                                  << "'brand': {\n  50: '#EFF6FF',\n  100: '#DBE9FF',\n"
                                     "  200: '#B5D1FD',\n  300: '#90B8F8',\n  400: '#6A9EF4',\n"
                                     "  500: '#3B82F6',\n  600: '#256AD8',\n  700: '#1553B5',\n"
                                     "  800: '#0C3F8E',\n  900: '#0A2D65',\n  950: '#0A244F',\n"
                                     "},\n";
    }

    void scaleCopiesTheCommandLineText()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        PersistentColorPanel panel;
        panel.setColor(QColor(0x3b, 0x82, 0xf6));
        // click() works on a button that is not on screen, so this panel is never shown or waited
        // for.
        panel.scaleButton()->click();
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        // Only "css" picks the CSS button and any other format falls to Tailwind, so a data row
        // for a third format needs a branch here.
        ShadeScaleRow *row = panel.scaleRow();
        (format == QLatin1String("css") ? row->copyCssButton() : row->copyTailwindButton())
            ->click();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void scaleSavesAsOnePalette()
    {
        PersistentColorPanel panel;
        panel.setColor(QColor(0x12, 0x8c, 0x4b));
        panel.scaleButton()->click();
        QSignalSpy requested(&panel, &PersistentColorPanel::savePalettesRequested);
        panel.scaleRow()->saveButton()->click();
        QCOMPARE(requested.count(), 1);
        // The signal carries a list of palettes, each a list of colours. The whole scale has to
        // arrive as one palette of eleven, not as eleven palettes.
        const auto palettes = requested.at(0).at(0).value<QList<QList<QColor>>>();
        QCOMPARE(palettes.size(), 1);
        QCOMPARE(palettes.first(), panel.scaleRow()->colors());

        // What the window does with the request: the wheel's saved palettes take it.
        ColorWheelDraft *wheel = panel.wheel();
        // The count before adding is also the index the new palette gets, because it is appended;
        // savedPalette(before) relies on that.
        const int before = wheel->savedPaletteCount();
        QCOMPARE(wheel->addSavedPalettes(palettes), 1);
        QCOMPARE(wheel->savedPaletteCount(), before + 1);
        const QList<QColor> saved = wheel->savedPalette(before).colors();
        const QList<QColor> steps = panel.scaleRow()->colors();
        QCOMPARE(saved.size(), 11);
        // The wheel keeps colours as whole-degree HSV, a few units off some bytes.
        for (int i = 0; i < 11; ++i) {
            // The largest of the three channel differences decides: differences of 1, 0 and 3 give
            // 3 and pass, while a single channel off by 6 fails the step.
            const int off = std::max({std::abs(saved.at(i).red() - steps.at(i).red()),
                                      std::abs(saved.at(i).green() - steps.at(i).green()),
                                      std::abs(saved.at(i).blue() - steps.at(i).blue())});
            QVERIFY2(off <= 5, qPrintable(ColorText::hex(saved.at(i))));
        }
        // The return value is the number of palettes added. A repeat is recognised even though the
        // stored colours may differ slightly from the ones passed in.
        QCOMPARE(wheel->addSavedPalettes(palettes), 0); // already there
    }
};

QTEST_MAIN(TestPersistentColorPanel)
#include "tst_persistentcolorpanel.moc"
