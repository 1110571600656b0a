// The gradient page's editing rules without a widget: channels, stops, strengths, the hint
// beside the Color slider, undo steps and profiles.
#include "core/UndoManager.h"
#include "gradient/GradientEditController.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Stops = QList<ColorStop>;

// Differs from the default stops, so setting it on a fresh channel is a real change. The uneven
// 0.4 also tells it apart from an evenly spaced palette.
Stops redToBlue()
{
    return {ColorStop {0.0, QColor(255, 0, 0), true}, ColorStop {0.4, QColor(0, 255, 0), false},
            ColorStop {1.0, QColor(0, 0, 255), true}};
}

// Each mask is 4 x 6 pixels of 255, so an untouched one counts 24 non-zero pixels. A new cv::Mat
// is made for every entry because copies of one Mat share their pixels, and painting one mask
// would then change them all.
QList<cv::Mat> cleanMasks()
{
    QList<cv::Mat> masks;
    for (int i = 0; i < GradientEditModel::ChannelCount; ++i)
        masks.append(cv::Mat(4, 6, CV_8UC1, cv::Scalar(255)));
    return masks;
}

} // namespace

// Channel 0 is the global gradient and 1 .. 8 are the hue channels. The model's per-hue lists
// start at 0, so channel 3 is channelStops.at(2), while the masks are indexed by the channel
// number itself.
class TestGradientEditController : public QObject
{
    Q_OBJECT

private slots:
    // The undo manager is one shared instance. Without clearing it after every test and data row,
    // steps of a finished controller would stay behind and spoil the later canUndo() checks.
    void cleanup() { UndoManager::instance().clear(); }

    // "cleared" is how often the stop selection must be cleared: 1 for a real switch, otherwise 0.
    // The out-of-range rows use -1 and 9, the first values outside 0 .. 8, and expect the old
    // channel to stay.
    void channelChanges_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("cleared");
        QTest::newRow("another channel") << 0 << "select 4" << 4 << 1;
        QTest::newRow("the same channel") << 4 << "select 4" << 4 << 0;
        QTest::newRow("below the range") << 2 << "select -1" << 2 << 0;
        QTest::newRow("above the range") << 2 << "select 9" << 2 << 0;
        QTest::newRow("eyedropper blue") << 0 << "pick #0000ff" << 6 << 1;
        QTest::newRow("eyedropper on its own channel") << 6 << "pick #0000ff" << 6 << 0;
    }

    // Only a real switch ends the stop the colour panel edits.
    void channelChanges()
    {
        QFETCH(int, from);
        QFETCH(QString, action);
        QFETCH(int, channel);
        QFETCH(int, cleared);
        GradientEditController editor;
        // The starting channel is selected before the spies exist, so this switch is not counted.
        editor.selectChannel(from);
        QSignalSpy shown(&editor, &GradientEditController::channelShown);
        QSignalSpy clearedSpy(&editor, &GradientEditController::stopSelectionCleared);
        // Takes everything after the first space, which gives "-1" for "select -1" and "#0000ff"
        // for "pick #0000ff".
        const QString argument = action.section(QLatin1Char(' '), 1);
        if (action.startsWith(QLatin1String("select")))
            editor.selectChannel(argument.toInt());
        else
            editor.selectChannelForColor(QColor(argument));
        QCOMPARE(editor.currentChannel(), channel);
        QCOMPARE(clearedSpy.count(), cleared);
        // On a real switch channelShown must pass true. The other rows do not look at this signal,
        // since first() on an empty spy would be invalid.
        if (cleared)
            QCOMPARE(shown.first().first().toBool(), true);
    }

    // The same setter writes to different places depending on the shown channel. Blend is the
    // global strength on channel 0 and one value shared by all hue channels elsewhere; stops and
    // saturation belong to a single channel.
    void channelsKeepTheirOwnValues()
    {
        GradientEditController editor;
        editor.setBlendValue(20); // the global colour strength
        editor.setLumStrength(30);
        editor.selectChannel(3);
        QCOMPARE(editor.blendValue(), 100); // the blend all hue channels share
        editor.setStops(redToBlue());
        editor.setSaturationValue(40);
        editor.setBlendValue(70);
        editor.selectChannel(0);
        QCOMPARE(editor.currentStops(), GradientEditModel::defaultStops());
        QCOMPARE(editor.blendValue(), 20);
        // The 40 set on channel 3 must not show here; channel 0 still reads the initial 100.
        QCOMPARE(editor.saturationValue(), 100);
        QCOMPARE(editor.lumStrength(), 30);
        editor.selectChannel(5);
        // Channel 5 was never edited. It shows the 70 set on channel 3 because the blend is
        // shared, but keeps its own saturation of 100.
        QCOMPARE(editor.blendValue(), 70);
        QCOMPARE(editor.saturationValue(), 100);
        QCOMPARE(editor.model().channelStops.at(2), redToBlue());
        QCOMPARE(editor.model().channelSatInfluence.at(2), 40);
    }

    // A script is a list of steps, and "shown" is the hint's state after the last one. The hint
    // needs an edit of the global stops while their strength is still 0, and it is visible on
    // channel 0 only.
    void strengthHint_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("shown");
        QTest::newRow("fresh page") << QStringList() << false;
        QTest::newRow("global stops edited at 0%") << QStringList {"stops"} << true;
        QTest::newRow("the same stops again change nothing") << QStringList {"same stops"} << false;
        QTest::newRow("hue channel stops") << QStringList {"channel 2", "stops"} << false;
        QTest::newRow("hidden on a hue channel") << QStringList {"stops", "channel 2"} << false;
        // Leaving channel 0 hides the hint without ending it, so it returns together with the
        // channel.
        QTest::newRow("back on the global channel")
            << QStringList {"stops", "channel 2", "channel 0"} << true;
        QTest::newRow("strength raised first") << QStringList {"strength 10", "stops"} << false;
        // Raising the strength once ends the hint for this controller. Neither going back to 0 nor
        // another change of the stops brings it back.
        QTest::newRow("gone for good once raised")
            << QStringList {"stops", "strength 10", "strength 0", "stops"} << false;
    }

    void strengthHint()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, shown);
        GradientEditController editor;
        QSignalSpy changes(&editor, &GradientEditController::strengthHintChanged);
        for (const QString &step : script) {
            const int value = step.section(QLatin1Char(' '), 1).toInt();
            // Switches between two different lists, so that each "stops" step is a real change. In
            // the last row the second "stops" would otherwise set what is already there and prove
            // nothing.
            if (step == QLatin1String("stops"))
                editor.setStops(redToBlue() == editor.currentStops()
                                    ? GradientEditModel::defaultStops()
                                    : redToBlue());
            else if (step == QLatin1String("same stops"))
                editor.setStops(editor.currentStops());
            else if (step.startsWith(QLatin1String("channel")))
                editor.selectChannel(value);
            else
                editor.setBlendValue(value);
        }
        QCOMPARE(editor.isStrengthHintShown(), shown);
        // The signal may never fire when the hint stays hidden throughout. If it did fire, its
        // last value must match the getter.
        if (!changes.isEmpty())
            QCOMPARE(changes.last().first().toBool(), shown);
    }

    // Channels 2 and 4 get stops and emptied masks, so resetting channel 2 alone can be told apart
    // from resetting everything. Saturation is no part of either reset and stays at 35.
    void resetOneVersusAll()
    {
        GradientEditController editor;
        editor.setMasks(cleanMasks());
        editor.setStops(redToBlue());
        editor.selectChannel(2);
        editor.setStops(redToBlue());
        editor.setSaturationValue(35);
        // Writes into the controller's own masks. Index 2 is the mask of channel 2, whereas the
        // stops of that channel are at channelStops.at(1).
        editor.masks()[2].setTo(0);
        editor.masks()[4].setTo(0);
        editor.selectChannel(4);
        editor.setStops(redToBlue());
        editor.selectChannel(2);

        QSignalSpy cleared(&editor, &GradientEditController::stopSelectionCleared);
        editor.resetChannel();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(editor.currentStops(), GradientEditModel::defaultStops());
        // Channel 2 has its 24 pixels back, and the mask of channel 4 must still be empty.
        QCOMPARE(cv::countNonZero(editor.masks().at(2)), 24);
        QCOMPARE(cv::countNonZero(editor.masks().at(4)), 0);
        QCOMPARE(editor.model().channelStops.at(3), redToBlue());
        QCOMPARE(editor.model().globalStops, redToBlue());
        QCOMPARE(editor.saturationValue(), 35);

        editor.resetAllChannels();
        QCOMPARE(editor.model().globalStops, GradientEditModel::defaultStops());
        QCOMPARE(editor.model().channelStops.at(3), GradientEditModel::defaultStops());
        QCOMPARE(cv::countNonZero(editor.masks().at(4)), 24);
        QCOMPARE(editor.model().channelSatInfluence.at(1), 35);

        // Each reset was one step back.
        UndoManager::instance().undo(GradientEditController::UndoId);
        // Index 3 is channel 4, whose stops only the full reset had changed, so one undo brings
        // them back.
        QCOMPARE(editor.model().channelStops.at(3), redToBlue());
        UndoManager::instance().undo(GradientEditController::UndoId);
        // Index 1 is channel 2. It was already at its defaults before the full reset, so it takes
        // the second undo, the one for the single reset, to restore it.
        QCOMPARE(editor.model().channelStops.at(1), redToBlue());
    }

    void undoRestoresChannelValuesAndSwitches()
    {
        GradientEditController editor;
        editor.selectChannel(6);
        editor.setStops(redToBlue());
        editor.setBlendValue(55);
        editor.setSaturationValue(25);
        editor.setHueMode(true);
        // Stores the state with channel 6 shown. The three edits after it record no step of their
        // own, so a single undo takes them all back, including the channel switch.
        editor.pushUndoStep();
        editor.selectChannel(0);
        editor.setBlendValue(5);
        editor.setHueMode(false);

        QSignalSpy shown(&editor, &GradientEditController::channelShown);
        QSignalSpy cleared(&editor, &GradientEditController::stopSelectionCleared);
        UndoManager::instance().undo(GradientEditController::UndoId);
        QCOMPARE(editor.currentChannel(), 6);
        QCOMPARE(editor.currentStops(), redToBlue());
        QCOMPARE(editor.blendValue(), 55);
        QCOMPARE(editor.saturationValue(), 25);
        QVERIFY(editor.hueMode());
        // Restoring several values must still refresh the page only once.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(cleared.count(), 1); // another channel is shown now

        // The undo has to keep the state it replaced, because the redo returns to channel 0, blend
        // 5 and hue mode off.
        UndoManager::instance().redo(GradientEditController::UndoId);
        QCOMPARE(editor.currentChannel(), 0);
        QCOMPARE(editor.blendValue(), 5);
        QVERIFY(!editor.hueMode());
    }

    // The stops stay; the page shows them again, as another interpolation draws them anew.
    void paletteAsStops_data()
    {
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QList<double>>("positions");
        QTest::newRow("two colours")
            << QStringList {"#FF0000", "#0000FF"} << QList<double> {0.0, 1.0};
        QTest::newRow("five colours")
            << QStringList {"#000000", "#FF0000", "#00FF00", "#0000FF", "#FFFFFF"}
            << QList<double> {0.0, 0.25, 0.5, 0.75, 1.0};
        // One input colour gives two stops, at 0 and 1, so the gradient has both endpoints. This
        // is why the expected positions can outnumber the colours.
        QTest::newRow("one colour fills the bar")
            << QStringList {"#336699"} << QList<double> {0.0, 1.0};
    }
    // A palette becomes the shown channel's stops, evenly spaced, as one undo step; the other
    // channels keep theirs.
    void paletteAsStops()
    {
        QFETCH(QStringList, colors);
        QFETCH(QList<double>, positions);
        GradientEditController editor;
        editor.selectChannel(3);
        editor.setStops(redToBlue());
        // Channel 3 is the one shown; this copy of the global stops shows later that the palette
        // left channel 0 alone.
        const Stops global = editor.model().stops(0);
        QSignalSpy cleared(&editor, &GradientEditController::stopSelectionCleared);
        QList<QColor> palette;
        for (const QString &hex : colors)
            palette.append(QColor::fromString(hex));
        editor.applyColors(palette);

        const Stops stops = editor.currentStops();
        QCOMPARE(stops.size(), positions.size());
        for (int i = 0; i < stops.size(); ++i) {
            // Stop i of n lies at i / (n - 1): with five colours the second is at 1 / 4 = 0.25.
            QCOMPARE(stops.at(i).position, positions.at(i));
            // In the row with a single colour, i = 1 is past the list and the first colour is
            // expected again. QColor::name() gives lower case, so it is raised to match the table.
            QCOMPARE(stops.at(i).color.name().toUpper(), colors.value(i, colors.first()));
            QCOMPARE(stops.at(i).endpoint, i == 0 || i == stops.size() - 1);
        }
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(editor.model().stops(0), global);
        UndoManager::instance().undo(GradientEditController::UndoId);
        QCOMPARE(editor.currentStops(), redToBlue());
        // Nothing is left to undo, so applyColors() recorded exactly one step and the setStops()
        // before it recorded none.
        QVERIFY(!UndoManager::instance().canUndo(GradientEditController::UndoId));
    }

    // Unlike the stop and strength setters, setInterpolation() records its own undo step. It also
    // shows the channel again and reports changed parameters, each once.
    void interpolationIsOneUndoStep()
    {
        GradientEditController editor;
        editor.selectChannel(2);
        editor.setStops(redToBlue());
        QSignalSpy shown(&editor, &GradientEditController::channelShown);
        QSignalSpy changed(&editor, &GradientEditController::parametersChanged);
        editor.setInterpolation(GradientInterpolation::OkLab);
        QCOMPARE(editor.interpolation(), GradientInterpolation::OkLab);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.profile().interpolation, GradientInterpolation::OkLab);
        editor.setInterpolation(GradientInterpolation::OkLab); // no change, no step
        QCOMPARE(changed.count(), 1);

        UndoManager::instance().undo(GradientEditController::UndoId);
        QCOMPARE(editor.interpolation(), GradientInterpolation::Rgb);
        QCOMPARE(editor.currentStops(), redToBlue());
        // Setting OkLab a second time must not have added a step; if it had, one undo would still
        // be waiting here.
        QVERIFY(!UndoManager::instance().canUndo(GradientEditController::UndoId));
        UndoManager::instance().redo(GradientEditController::UndoId);
        QCOMPARE(editor.interpolation(), GradientInterpolation::OkLab);
        QCOMPARE(editor.currentChannel(), 2);
    }

    // A profile holds the stops of all channels, strengths, switches and the interpolation. The
    // values are all changed before the import, so the comparison afterwards cannot pass on
    // leftovers.
    void profileImportIsOneStep()
    {
        GradientEditController editor;
        editor.selectChannel(3);
        editor.setStops(redToBlue());
        editor.selectChannel(0);
        editor.setLumStrength(40);
        editor.setPreserveHue(true);
        editor.setInterpolation(GradientInterpolation::OkLab);
        const GradientProfile saved = editor.profile();
        // Only the eight hue channels are in this list, so channel 3 is at index 2.
        QCOMPARE(saved.channels.size(), 8);
        QCOMPARE(saved.channels.at(2).stops, redToBlue());

        editor.resetAllChannels();
        editor.setLumStrength(0);
        editor.setPreserveHue(false);
        editor.setInterpolation(GradientInterpolation::Rgb);
        QSignalSpy shown(&editor, &GradientEditController::channelShown);
        editor.applyProfile(saved);
        QCOMPARE(editor.profile(), saved);
        QCOMPARE(shown.count(), 1);
        // One undo returns to the state just before the import, with default stops and RGB, not to
        // an import undone halfway.
        UndoManager::instance().undo(GradientEditController::UndoId);
        QCOMPARE(editor.model().channelStops.at(2), GradientEditModel::defaultStops());
        QCOMPARE(editor.interpolation(), GradientInterpolation::Rgb);

        // A profile from before the choice existed carries RGB.
        GradientProfile old = saved;
        old.interpolation = GradientInterpolation::Rgb;
        // The redo brings OkLab back first. Otherwise RGB would already be set and applying the
        // old profile would prove nothing.
        UndoManager::instance().redo(GradientEditController::UndoId);
        QCOMPARE(editor.interpolation(), GradientInterpolation::OkLab);
        editor.applyProfile(old);
        QCOMPARE(editor.interpolation(), GradientInterpolation::Rgb);
    }
};

// The controller needs no widgets, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestGradientEditController)
#include "tst_gradienteditcontroller.moc"
