/*
 * Drives a real, shown GradientMapView the way a user would, with mouse, keys, clipboard and
 * sliders, and checks the model, the mask pixels, the pictures and the messages that come out.
 * Before a test runs, init() builds a fresh view and attaches spies to the error handler and to
 * the view's mapper. A typical test writes a generated photo, loads it, changes something and then
 * lets waitForResult() run the event loop until a render is reported. The temporary directory, the
 * clipboard, the UndoManager and the ErrorHandler outlive a single test, so cleanup() empties the
 * undo history and some tests first clear what an earlier one may have left. Renders arrive later
 * than the calls that cause them, which is why m_results is cleared before an action whose own
 * result matters.
 */
#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "gradient/BrushCursor.h"
#include "gradient/ColorToolModule.h"
#include "gradient/GradientBar.h"
#include "gradient/GradientColorPreview.h"
#include "gradient/GradientCompareView.h"
#include "gradient/GradientEditController.h"
#include "gradient/GradientEditModel.h"
#include "gradient/GradientExportPanel.h"
#include "gradient/GradientExporter.h"
#include "gradient/GradientFileActions.h"
#include "gradient/GradientImageSource.h"
#include "gradient/GradientMapView.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientMaskTool.h"
#include "gradient/GradientPaletteStrips.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/GradientRenderCache.h"
#include "gradient/GradientUndoState.h"
#include "gradient/MaskStroke.h"
#include "gradient/MaskToolBar.h"
#include "photo/ColorBar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Stops = QList<ColorStop>;

// Answers the export dialogs like a user who picks `answer`.
class ScriptedExporter : public GradientExporter
{
public:
    using GradientExporter::GradientExporter;

    // Set this before the click that starts an export; until then it is a null string.
    QString answer;
    // Texts passed to showMessage, in order, so a test can also prove that nothing was said.
    QStringList shown;

protected:
    // Returning at once replaces the modal file dialog, which would otherwise block the test until
    // somebody closed it.
    QString askSaveFile(const QString &, const QString &) override { return answer; }
    void showMessage(const QString &, const QString &text) override { shown.append(text); }
};

// A small photo-like picture: hue across, brightness down.
QImage photo(int w, int h)
{
    // Both divisors are at least 1, so a picture one pixel wide or high does not divide by zero.
    // With 160 x 100, x = 159 gives hue 359 and y = 99 gives brightness 60 + 190 = 250; a 1 x 1
    // picture is just hue 0 at brightness 60.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y,
                                QColor::fromHsv(x * 359 / std::max(1, w - 1), 200,
                                                60 + y * 190 / std::max(1, h - 1)));
    return image;
}

// Has to differ from GradientEditModel::defaultStops(), because the tests tell a kept gradient
// from a reset one by comparing with these two lists.
Stops redToBlue()
{
    return {ColorStop {0.0, QColor(255, 0, 0), true}, ColorStop {0.4, QColor(0, 255, 0), false},
            ColorStop {1.0, QColor(0, 0, 255), true}};
}

QString lastMessage(const QSignalSpy &spy)
{
    // Argument 0 of errorOccurred is the severity and argument 1 the text. With no message
    // recorded the result is a null string, so a comparison fails normally instead of calling
    // last() on an empty list.
    return spy.isEmpty() ? QString() : spy.last().at(1).toString();
}

// PNG signature and a header claiming 20000 x 20000 pixels, and nothing else.
QByteArray hugePngHeader()
{
    // The chunk type goes in first because the checksum of a PNG chunk covers type and data, but
    // not the length field in front of them.
    QByteArray ihdr("IHDR");
    // PNG stores its integers with the highest byte first: 20000 is 0x4E20 and becomes the bytes
    // 00 00 4E 20.
    auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        b[0] = char(v >> 24);
        b[1] = char(v >> 16);
        b[2] = char(v >> 8);
        b[3] = char(v);
        return b;
    };
    // The explicit length 5 keeps the zero bytes; read as a plain C string, the literal would end
    // at the first of them.
    ihdr += be32(20000) + be32(20000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // CRC-32 as PNG uses it, bit by bit: it starts with all ones and is inverted at the end. A
    // correct checksum matters here, since a wrong one would let a reader reject the file before
    // it looks at the claimed size.
    quint32 crc = 0xffffffffu;
    for (char c : ihdr) {
        // The cast to quint8 stops a negative char from being sign-extended into the upper 24 bits
        // of the checksum. In the loop below, 0 - (crc & 1) is either 0 or all ones, so the
        // polynomial is mixed in just when the lowest bit is set.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The length field counts the data alone: 4 bytes width, 4 bytes height and 5 more make 13,
    // without the 4 bytes of the chunk type.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(~crc);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the test of the same name, and init() and cleanup() then surround each row of it,
// not just each test.
class TestGradientMapView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadShowsGreyResultAndColours();
    void channelSwitchKeepsEachChannel();
    void resetOneVersusAll();
    void nearestChannel_data();
    void nearestChannel();
    void undoRoundTrip();
    void undoStateKeepsAFittingMask();
    void barDragIsOneUndoStep();
    void pasteHtml_data();
    void pasteHtml();
    void badFiles_data();
    void badFiles();
    void tinyImageRenders();
    void dropRules();
    void wheelZoomAndPan();
    void hoverReadOut();
    void readOutColours_data();
    void readOutColours();
    void keyboard();
    void deleteKeepsSettings();
    void moduleForwardsStops();
    void exportButtons_data();
    void exportButtons();
    void exportPanelSetsColourCount();
    void profileRoundTripIsOneUndoStep();
    void brokenProfileChangesNothing_data();
    void brokenProfileChangesNothing();
    void maskStrokeIsOneUndoStep();
    void brushCursorFollowsSizeAndHardness();
    void maskDragErasesAlongThePathOfItsChannel();
    void channelSwitchEndsTheStopSelection_data();
    void channelSwitchEndsTheStopSelection();
    void maskToolsPaintWithoutAlt_data();
    void maskToolsPaintWithoutAlt();
    void strengthHintShowsOnce();
    void imageActionsNeedAPhoto();

private:
    // Returns the full path of a generated photo in the shared directory; the suffix of the name
    // picks the file format.
    QString writePhoto(const QString &name, int w, int h);
    // True as soon as the spy holds a render of the wanted kind, false when the time runs out.
    bool waitForResult(bool fullRes = true);

    // Shared by the whole run and removed with the test object. Files from earlier tests and rows
    // stay in it, so a test that needs a file to be absent has to delete it.
    QTemporaryDir m_dir;
    std::unique_ptr<GradientMapView> m_view;
    // Records what the application-wide ErrorHandler reports while the current test row runs.
    std::unique_ptr<QSignalSpy> m_messages;
    // Records previewReady of this view's mapper; the signal's second argument tells a
    // full-resolution render from the other kind.
    std::unique_ptr<QSignalSpy> m_results;
};

void TestGradientMapView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path())); // pasted images land here
    registerColorStopMetaTypes();
}

void TestGradientMapView::init()
{
    // A new view per row, so channel, sliders, masks and photo start from their defaults.
    m_view = std::make_unique<GradientMapView>();
    // Tests click at half the bar's width and compute positions from the preview's size, so the
    // window gets a fixed size.
    m_view->resize(900, 1000);
    m_view->show();
    // Visibility and layout are dependable once the window is exposed; before that, isVisible()
    // checks and click positions could fail for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Made after the view, so anything reported while the view is built does not count as a
    // message of the test.
    m_messages
        = std::make_unique<QSignalSpy>(&ErrorHandler::instance(), &ErrorHandler::errorOccurred);
    m_results = std::make_unique<QSignalSpy>(m_view->mapper(), &GradientMapper::previewReady);
}

void TestGradientMapView::cleanup()
{
    // The spies go before the view, because m_results listens to the mapper that was obtained from
    // it.
    m_results.reset();
    m_messages.reset();
    m_view.reset();
    UndoManager::instance().clear(); // nothing bound to the destroyed widget stays behind
}

QString TestGradientMapView::writePhoto(const QString &name, int w, int h)
{
    // PNG is lossless, so the loaded photo has exactly the pixels that photo() computed.
    const QString path = m_dir.filePath(name);
    photo(w, h).save(path);
    return path;
}

bool TestGradientMapView::waitForResult(bool fullRes)
{
    // At most 100 rounds of 200 ms, about 20 seconds, and wait() comes back early when a signal
    // arrives.
    for (int i = 0; i < 100; ++i) {
        // The whole list is searched from the start, so a result that came in before this call
        // counts too. Call m_results->clear() before an action when an older render must not
        // satisfy the wait.
        for (const QList<QVariant> &args : *m_results)
            if (args.at(1).toBool() == fullRes)
                return true;
        m_results->wait(200);
    }
    return false;
}

void TestGradientMapView::loadShowsGreyResultAndColours()
{
    const QString path = writePhoto(QStringLiteral("load.png"), 160, 100);
    m_view->loadImage(path);
    QCOMPARE(m_view->imageSource()->path(), path);
    QVERIFY(m_view->findChild<QLabel *>("gradientPreview")->isVisible());
    QVERIFY(!m_view->findChild<QLabel *>("gradientDropHint")->isVisible());
    // Five colours is the starting count, and the original's bar is filled by the time loadImage()
    // returns, with no waiting.
    QCOMPARE(m_view->findChild<ColorBar *>("originalColorBar")->colors().size(), 5);

    // Both strengths 0 and every channel black to white: the result is the grey image.
    QVERIFY(waitForResult());
    const QImage mapped = m_view->mappedImage().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(mapped.size(), QSize(160, 100));
    const QImage grey = m_view->imageSource()->grey();
    // The steps of 9 and 11 sample 12 rows and 15 columns, 180 points over the whole picture,
    // instead of 16000 pixels.
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 160; x += 11) {
            const QColor c = mapped.pixelColor(x, y);
            // One level of difference is allowed for rounding, but red, green and blue must be
            // exactly equal: a tint of a single level fails.
            const int g = qGray(grey.pixel(x, y));
            QVERIFY(std::abs(c.red() - g) <= 1 && c.red() == c.green() && c.green() == c.blue());
        }
    QVERIFY(!m_view->compareView()->displayedImage().isNull());
    // The colours of the result depend on the render and may arrive after the picture itself,
    // hence the retrying compare.
    QTRY_COMPARE(m_view->findChild<ColorBar *>("gradientColorBar")->colors().size(), 5);

    // Raising the colour strength brings in the global gradient's colours.
    m_view->gradientBar()->setStops(redToBlue());
    // Without this the full-resolution render of the plain load would end the wait below at once,
    // and the grey picture would be checked again.
    m_results->clear();
    m_view->findChild<QSlider *>("blendStrengthSlider")->setValue(100);
    QVERIFY(waitForResult());
    const QColor c = m_view->mappedImage().pixelColor(80, 50);
    QVERIFY2(c.red() != c.green() || c.green() != c.blue(), qPrintable(c.name()));
}

void TestGradientMapView::channelSwitchKeepsEachChannel()
{
    // One slider serves two values: on channel 0 it shows the model's colorStrength, on the hue
    // channels their common channelBlend. Saturation is kept per channel, and the luminance slider
    // belongs to channel 0.
    auto *blend = m_view->findChild<QSlider *>("blendStrengthSlider");
    auto *sat = m_view->findChild<QSlider *>("satInfluenceSlider");
    auto *lum = m_view->findChild<QSlider *>("lumStrengthSlider");
    QPushButton *channel3 = m_view->findChild<QPushButton *>("gradientChannelButton3");
    QPushButton *channel0 = m_view->findChild<QPushButton *>("gradientChannelButton0");
    QPushButton *channel5 = m_view->findChild<QPushButton *>("gradientChannelButton5");

    blend->setValue(20); // colour strength of the global gradient
    lum->setValue(30);
    QTest::mouseClick(channel3, Qt::LeftButton);
    QVERIFY(channel3->isChecked() && !channel0->isChecked());
    // isHidden() asks about the slider itself, whether or not its parents are on screen.
    QVERIFY(lum->isHidden());
    QCOMPARE(blend->value(), 100); // the shared channel blend
    m_view->gradientBar()->setStops(redToBlue());
    sat->setValue(40);
    blend->setValue(70);

    // Back on channel 0, what was set on channel 3 must not show: saturation is 100 and not 40,
    // the blend slider is 20 and not 70.
    QTest::mouseClick(channel0, Qt::LeftButton);
    QCOMPARE(m_view->gradientBar()->stops(), GradientEditModel::defaultStops());
    QCOMPARE(sat->value(), 100);
    QCOMPARE(blend->value(), 20);
    QCOMPARE(lum->value(), 30);
    QVERIFY(!lum->isHidden());

    QTest::mouseClick(channel3, Qt::LeftButton);
    QCOMPARE(m_view->gradientBar()->stops(), redToBlue());
    QCOMPARE(sat->value(), 40);
    QCOMPARE(blend->value(), 70);

    QTest::mouseClick(channel5, Qt::LeftButton);
    QCOMPARE(sat->value(), 100);
    QCOMPARE(blend->value(), 70); // one blend for all hue channels
    // Hue channels count from 1 but their lists from 0, so channel 3 sits at index 2.
    QCOMPARE(m_view->model().channelStops.at(2), redToBlue());
    QCOMPARE(m_view->model().channelSatInfluence.at(2), 40);
    QCOMPARE(m_view->model().colorStrength, 20);
    // This label is found by its text, so the string, colon included, has to match the one on
    // screen exactly.
    const QList<QLabel *> labels = m_view->findChildren<QLabel *>();
    const bool blendLabelShown = std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
        return l->text() == QStringLiteral("混合强度:") && l->isVisible();
    });
    QVERIFY(blendLabelShown);
}

void TestGradientMapView::resetOneVersusAll()
{
    auto *sat = m_view->findChild<QSlider *>("satInfluenceSlider");
    // Gives the global gradient and channels 2 and 4 the same edit, so that a reset reaching too
    // far shows up in one of the other two.
    m_view->gradientBar()->setStops(redToBlue()); // global
    m_view->selectChannel(2);
    m_view->gradientBar()->setStops(redToBlue());
    sat->setValue(35);
    m_view->selectChannel(4);
    m_view->gradientBar()->setStops(redToBlue());
    // The single reset acts on the channel being shown, so channel 2 has to be current again
    // before the click.
    m_view->selectChannel(2);

    QTest::mouseClick(m_view->findChild<QPushButton *>("hueResetButton"), Qt::LeftButton);
    QCOMPARE(m_view->model().channelStops.at(1), GradientEditModel::defaultStops());
    QCOMPARE(m_view->gradientBar()->stops(), GradientEditModel::defaultStops());
    QCOMPARE(m_view->model().channelStops.at(3), redToBlue());
    QCOMPARE(m_view->model().globalStops, redToBlue());
    // A reset replaces stops and leaves the saturation of the channel as it was set.
    QCOMPARE(sat->value(), 35);
    QVERIFY(UndoManager::instance().canUndo(QStringLiteral("gradient")));

    m_view->selectChannel(4);
    QTest::mouseClick(m_view->findChild<QPushButton *>("hueResetAllButton"), Qt::LeftButton);
    // Resetting everything does not switch the page, and the bar must show the new stops of the
    // channel that stays open.
    QCOMPARE(m_view->model().currentChannel, 4);
    QCOMPARE(m_view->model().globalStops, GradientEditModel::defaultStops());
    for (const Stops &stops : m_view->model().channelStops)
        QCOMPARE(stops, GradientEditModel::defaultStops());
    QCOMPARE(m_view->gradientBar()->stops(), GradientEditModel::defaultStops());
    // Channel 2 keeps its 35 even after the reset of all channels.
    QCOMPARE(m_view->model().channelSatInfluence.at(1), 35);
}

void TestGradientMapView::nearestChannel_data()
{
    // The rows agree with hue centres 45 degrees apart, starting with red at 0. So 22.5 is a tie
    // between 0 and 45, 23 is nearer to 45, 200 is 20 away from 180 but 25 from 225, and 340 is 20
    // away from 360 but 25 from 315.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("channel");
    QTest::newRow("grey counts as red") << QColor(128, 128, 128) << 1;
    // fromHsvF takes the hue as a fraction of a full turn, which allows the half degree that
    // whole-number hues cannot express.
    QTest::newRow("22.5 ties to the lower, red") << QColor::fromHsvF(22.5 / 360, 1, 1) << 1;
    QTest::newRow("23 is orange") << QColor::fromHsvF(23.0 / 360, 1, 1) << 2;
    QTest::newRow("200 is cyan") << QColor::fromHsvF(200.0 / 360, 1, 1) << 5;
    QTest::newRow("340 wraps to red") << QColor::fromHsvF(340.0 / 360, 1, 1) << 1;
    QTest::newRow("315 is magenta") << QColor::fromHsvF(315.0 / 360, 1, 1) << 8;
}

void TestGradientMapView::nearestChannel()
{
    QFETCH(QColor, color);
    QFETCH(int, channel);
    QCOMPARE(GradientEditModel::nearestHueChannel(color), channel);
    // The eyedropper switches the page exactly as a click on that channel does.
    m_view->selectChannel(channel == 3 ? 4 : 3);
    // The channel selected just before differs from the expected one, so the check cannot pass by
    // the page simply staying where it was.
    m_view->editor()->selectChannelForColor(color);
    QCOMPARE(m_view->model().currentChannel, channel);
    QVERIFY(m_view->findChild<QPushButton *>(QStringLiteral("gradientChannelButton%1").arg(channel))
                ->isChecked());
}

void TestGradientMapView::undoRoundTrip()
{
    UndoManager &undo = UndoManager::instance();
    const QString id = QStringLiteral("gradient");
    auto *blend = m_view->findChild<QSlider *>("blendStrengthSlider");
    auto *sat = m_view->findChild<QSlider *>("satInfluenceSlider");
    auto *hue = m_view->findChild<QCheckBox *>("hueModeCheck");

    // Channel 6 is chosen so that the restored values belong to a hue channel, while the changes
    // after the push are made on the global one.
    m_view->selectChannel(6);
    m_view->gradientBar()->setStops(redToBlue());
    blend->setValue(55);
    sat->setValue(25);
    hue->setChecked(true);
    // Saves channel 6 with its values. The setters used further down must not leave a newer step
    // of their own, or the single undo would land on channel 0.
    undo.pushState(id);
    // An invalid QVariant stands for no available step, so the next check fails if pushState()
    // recorded nothing.
    const QVariant saved = undo.canUndo(id) ? QVariant(true) : QVariant();
    QVERIFY(saved.isValid());

    m_view->selectChannel(0);
    m_view->gradientBar()->setStops(GradientEditModel::defaultStops());
    blend->setValue(5);
    sat->setValue(90);
    hue->setChecked(false);

    // One undo has to bring back the page, the stops, both sliders and the check box together, in
    // the widgets and in the model alike.
    undo.undo(id);
    QCOMPARE(m_view->model().currentChannel, 6);
    QVERIFY(m_view->findChild<QPushButton *>("gradientChannelButton6")->isChecked());
    QCOMPARE(m_view->gradientBar()->stops(), redToBlue());
    QCOMPARE(blend->value(), 55);
    QCOMPARE(sat->value(), 25);
    QVERIFY(hue->isChecked());
    // The slider value went to the blend of the hue channels, and the saturation to index 5, which
    // is channel 6.
    QCOMPARE(m_view->model().channelBlend, 55);
    QCOMPARE(m_view->model().channelSatInfluence.at(5), 25);

    // The values on channel 0 were not pushed by the test; redo can restore them because undo
    // keeps the state it leaves.
    undo.redo(id);
    QCOMPARE(m_view->model().currentChannel, 0);
    QCOMPARE(blend->value(), 5);
    QCOMPARE(sat->value(), 90);
    QVERIFY(!hue->isChecked());
    // On channel 0 the same slider value, 5, has to end up in colorStrength.
    QCOMPARE(m_view->model().colorStrength, 5);
}

void TestGradientMapView::undoStateKeepsAFittingMask()
{
    // Works on a bare model and hand-made masks, without the view, to pin down what a saved state
    // contains.
    GradientEditModel model;
    model.currentChannel = 3;
    model.channelStops[2] = redToBlue();
    QList<cv::Mat> masks;
    // Nine masks, one for the global gradient and one for each of the eight hue channels. Every
    // pass makes a new Mat, because copies of a cv::Mat share their pixels and the write below
    // would then show in all nine.
    for (int i = 0; i < 9; ++i)
        masks.append(cv::Mat(4, 6, CV_8UC1, cv::Scalar(255)));
    // OpenCV addresses pixels by row and then column, so this is the last pixel of the third row.
    // The odd value 7 proves that pixels are carried over rather than a fresh mask being made.
    masks[3].at<uchar>(2, 5) = 7;
    // 60 and 30 are the blend and saturation as shown on the sliders. With channel 3 current they
    // come back as channelBlend and as the saturation at index 2.
    const QVariantMap state = GradientUndoState::capture(model, 60, 30, true, masks);
    // Just the current channel's mask is stored. Masks are indexed by the channel number itself,
    // unlike the stops, where channel 3 is index 2.
    QCOMPARE(state.value("maskCh").toInt(), 3);
    // One byte per pixel without padding: 4 rows of 6 make 24.
    QCOMPARE(state.value("mask").toByteArray().size(), 24);
    QCOMPARE(GradientUndoState::unflattenStops(state.value("g").toList()),
             GradientEditModel::defaultStops());

    GradientEditModel restored;
    // The masks in use are passed along so that the stored one can be held against their size.
    GradientUndoState::Restored r = GradientUndoState::restore(state, &restored, masks);
    QCOMPARE(restored.currentChannel, 3);
    QCOMPARE(restored.channelStops.at(2), redToBlue());
    QCOMPARE(restored.channelBlend, 60);
    QCOMPARE(restored.channelSatInfluence.at(2), 30);
    QVERIFY(r.hueMode);
    QCOMPARE(r.maskChannel, 3);
    QCOMPARE(r.mask.at<uchar>(2, 5), uchar(7));

    // Masks of another photo's size: the stored one no longer fits and is dropped.
    QList<cv::Mat> otherSize;
    for (int i = 0; i < 9; ++i)
        otherSize.append(cv::Mat(5, 5, CV_8UC1, cv::Scalar(255)));
    // A 5 x 5 mask needs 25 bytes where the state holds 24. The channel -1 tells the caller that
    // there is no mask to put back.
    r = GradientUndoState::restore(state, &restored, otherSize);
    QCOMPARE(r.maskChannel, -1);
    // No masks at all: none in the state either.
    QVERIFY(!GradientUndoState::capture(model, 0, 0, false, {}).contains("mask"));
}

void TestGradientMapView::barDragIsOneUndoStep()
{
    GradientBar *bar = m_view->gradientBar();
    const QString id = QStringLiteral("gradient");
    const Stops before = bar->stops();
    // The middle is far from the stops at the ends, so the click adds a stop instead of grabbing
    // one.
    const int x = bar->width() / 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, 10));
    QCOMPARE(bar->stops().size(), 3);
    // The model follows the bar straight away, without waiting for a render.
    QCOMPARE(m_view->model().globalStops.size(), 3);
    // Press and release together have to make one step: a single undo removes the added stop from
    // both the bar and the model.
    UndoManager::instance().undo(id);
    QCOMPARE(bar->stops(), before);
    QCOMPARE(m_view->model().globalStops, before);
}

void TestGradientMapView::pasteHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("loads");
    // The picture is encoded in memory, and the buffer has to be open for writing before save()
    // can use it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo(30, 20).save(&buffer, "PNG");
    QTest::newRow("data: image loads")
        << QStringLiteral("<meta charset='utf-8'><img width=30 src=\"data:image/png;base64,%1\">")
               .arg(QString::fromLatin1(png.toBase64()))
        << true;
    QTest::newRow("web address is not fetched")
        << "<img src=\"http://127.0.0.1:9/never.png\">" << false;
    // The text holds no closing bracket at all, so the scan for the end of the tag runs through
    // more than three million characters and must still end with the ordinary message.
    QString huge(3 * 1024 * 1024, QLatin1Char('a'));
    huge.prepend(QStringLiteral("<img "));
    QTest::newRow("megabytes without a closing bracket") << huge << false;
}

void TestGradientMapView::pasteHtml()
{
    QFETCH(QString, html);
    QFETCH(bool, loads);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setHtml(html);
    QApplication::clipboard()->setMimeData(mime);
    // Sends the platform's own paste shortcut to the view, so the key handling is tested along
    // with the reading of the HTML.
    QTest::keySequence(m_view.get(), QKeySequence::Paste);
    if (loads) {
        // The pasted picture gets a file of its own in the current directory, which is why the
        // source has a path even though no file was opened.
        QVERIFY(m_view->imageSource()->path().endsWith(QLatin1String(".png")));
        QCOMPARE(m_view->imageSource()->original().size(), QSize(30, 20));
    } else {
        QVERIFY(m_view->imageSource()->path().isEmpty());
        QCOMPARE(lastMessage(*m_messages), QStringLiteral("剪贴板中没有图片"));
        // Finding no picture is reported as information, while a file that cannot be read is a
        // warning.
        QCOMPARE(m_messages->last().at(0).value<ErrorHandler::Severity>(), ErrorHandler::Info);
    }
}

void TestGradientMapView::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not an image") << QByteArray("this is not a picture");
    // At four bytes a pixel the claimed size would take 1.6 GB, though the file itself holds no
    // pixel data. It has to be refused like any unreadable file.
    QTest::newRow("20000 x 20000 header, no pixels") << hugePngHeader();
}

void TestGradientMapView::badFiles()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(QStringLiteral("bad.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes; otherwise the load could read an empty file.
    file.close();
    m_view->loadImage(path);
    // The message names the file without its directory.
    QCOMPARE(lastMessage(*m_messages), QStringLiteral("无法加载图片: bad.png"));
    QCOMPARE(m_messages->last().at(0).value<ErrorHandler::Severity>(), ErrorHandler::Warning);
    // A failed load leaves the view in its empty state, with no path and the drop hint still
    // showing.
    QVERIFY(m_view->imageSource()->path().isEmpty());
    QVERIFY(m_view->findChild<QLabel *>("gradientDropHint")->isVisible());
}

void TestGradientMapView::tinyImageRenders()
{
    // A single pixel is the smallest photo there is and brings out divisions by width - 1 and
    // sizes that round to zero.
    const QString path = writePhoto(QStringLiteral("tiny.png"), 1, 1);
    m_view->loadImage(path);
    QVERIFY(waitForResult());
    QCOMPARE(m_view->mappedImage().size(), QSize(1, 1));
    QVERIFY(!m_view->compareView()->displayedImage().isNull());
    // An angle delta of 120 is one notch of a usual wheel. Zooming into one pixel must still leave
    // a picture to show.
    QWheelEvent wheel(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->compareView()->previewLabel(), &wheel);
    QVERIFY(!m_view->compareView()->displayedImage().isNull());
}

void TestGradientMapView::dropRules()
{
    const QString photoPath = writePhoto(QStringLiteral("dropped.png"), 40, 30);
    // Calls the drop handling directly with a list of files, so no drag and drop events have to be
    // simulated.
    auto drop = [this](const QList<QUrl> &urls) {
        return m_view->imageSource()->dropFiles(urls);
    };
    // The text file is not created, and the expected message speaks of the format, not of a
    // missing file.
    drop({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("notes.txt")))});
    QCOMPARE(lastMessage(*m_messages), QStringLiteral("拖入的文件不是支持的图片格式"));
    QVERIFY(m_view->imageSource()->path().isEmpty());
    // An unsupported file in front does not spoil the drop: the photo behind it is taken and the
    // call returns true.
    QVERIFY(drop({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("notes.txt"))),
                  QUrl::fromLocalFile(photoPath)}));
    QCOMPARE(m_view->imageSource()->path(), photoPath);
}

void TestGradientMapView::wheelZoomAndPan()
{
    // Wide enough that the zoomed picture is wider than the preview.
    m_view->loadImage(writePhoto(QStringLiteral("zoom.png"), 600, 100));
    QLabel *preview = m_view->compareView()->previewLabel();
    const QPointF centre(preview->width() / 2.0, preview->height() / 2.0);
    // Sends a wheel turn of the given angle at a point in the label's own coordinates; the event
    // also needs the same point in screen coordinates.
    auto wheel = [&](int delta, const QPointF &at) {
        QWheelEvent event(at, preview->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview, &event);
    };
    // Zooming out stops at 1.0, where the whole picture fits and there is nothing to pan.
    wheel(-120, centre);
    QCOMPARE(m_view->compareView()->zoom(), 1.0);
    QCOMPARE(m_view->compareView()->pan(), QPointF());
    // One notch multiplies the zoom by 1.15. The pointer is off centre, so the zoom is also
    // exercised away from the middle.
    wheel(120, centre + QPointF(40, 0));
    QVERIFY(qFuzzyCompare(m_view->compareView()->zoom(), 1.15));
    // Four notches in one event make the picture wider than the preview, which leaves room for the
    // 30 pixel drag that follows.
    wheel(480, centre);
    const QPointF panBefore = m_view->compareView()->pan();
    QTest::mousePress(preview, Qt::LeftButton, {}, centre.toPoint());
    QTest::mouseMove(preview, (centre + QPointF(-30, 0)).toPoint());
    QTest::mouseRelease(preview, Qt::LeftButton, {}, (centre + QPointF(-30, 0)).toPoint());
    // The picture follows the mouse pixel for pixel: 30 to the left lowers the pan by 30, give or
    // take less than one for rounding.
    QVERIFY(qAbs(m_view->compareView()->pan().x() - (panBefore.x() - 30)) < 1.0);
    // Dragging far keeps the view inside the picture.
    QTest::mousePress(preview, Qt::LeftButton, {}, centre.toPoint());
    QTest::mouseMove(preview, (centre + QPointF(2000, 0)).toPoint());
    QTest::mouseRelease(preview, Qt::LeftButton, {}, (centre + QPointF(2000, 0)).toPoint());
    QCOMPARE(m_view->compareView()->displayedImage().width(), preview->contentsRect().width());
    // The drag to the right was far longer than the picture is wide, so the pan must have stopped
    // with the picture's left edge at the left edge of the preview.
    const QPointF leftEdge
        = m_view->compareView()->imagePointAt(QPointF(0, preview->height() / 2.0));
    QVERIFY(leftEdge.x() < 1.0);
    // A hundred notches back go well past the lower limit; zoom 1.0 must also put the pan back to
    // zero.
    wheel(-12000, centre);
    QCOMPARE(m_view->compareView()->zoom(), 1.0);
    QCOMPARE(m_view->compareView()->pan(), QPointF());
}

void TestGradientMapView::hoverReadOut()
{
    m_view->loadImage(writePhoto(QStringLiteral("hover.png"), 120, 80));
    QVERIFY(waitForResult());
    auto *original = m_view->findChild<ColorBar *>("originalColorBar");
    auto *mapped = m_view->findChild<ColorBar *>("gradientColorBar");
    // Hovering over the second bar needs its colours, and they arrive after the render.
    QTRY_COMPARE(mapped->colors().size(), 5);
    auto *preview = m_view->findChild<GradientColorPreview *>("gradientColorPreview");

    // Two pixels from the left edge lies in the first colour field.
    QTest::mouseMove(original, QPoint(2, 20));
    QCOMPARE(m_view->paletteStrips()->hoveredColor(), 0);
    QCOMPARE(preview->color()->hex, original->colors().at(0).hex);
    QTest::mouseMove(mapped, QPoint(mapped->width() - 2, 20));
    // Both bars share one numbering: 0 to 4 are the original's colours and 5 to 9 the result's, so
    // the last field on the right is 5 + 4 = 9.
    QCOMPARE(m_view->paletteStrips()->hoveredColor(), 5 + 4);
    QCOMPARE(preview->color()->hex, mapped->colors().at(4).hex);

    // The modifier picks the format that is copied: Ctrl gives the hex text, Shift the rgb() form.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    QCOMPARE(QApplication::clipboard()->text(), mapped->colors().at(4).hex);
    QTest::mouseClick(preview, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    const ColorInfo c = mapped->colors().at(4);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b));

    // The leave event is sent by hand. After it no colour counts as hovered, and the read-out must
    // be empty instead of keeping the last one.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(mapped, &leave);
    QCOMPARE(m_view->paletteStrips()->hoveredColor(), -1);
    QVERIFY(!preview->color().has_value());

    QSignalSpy selected(m_view.get(), &GradientMapView::extractedColorSelected);
    QTest::mouseClick(mapped, Qt::LeftButton, {}, QPoint(2, 20));
    QCOMPARE(selected.count(), 1);
    // The signal counts within the clicked bar: the first colour of the result is 0 here, where
    // hoveredColor() would call it 5.
    QCOMPARE(selected.at(0).at(0).toInt(), 0);
}

void TestGradientMapView::readOutColours_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // Pure white and black fix the two text colours; the two grey rows sit on either side of the
    // point where the choice flips.
    QTest::newRow("white gets dark text") << QColor(255, 255, 255) << QColor(32, 35, 59);
    QTest::newRow("black gets light text") << QColor(0, 0, 0) << QColor(202, 224, 255);
    // The higher contrast wins: light 3.38:1 against dark 3.39:1 on grey 118, 3.43 : 3.33 on 117.
    QTest::newRow("117 grey: light") << QColor(117, 117, 117) << QColor(202, 224, 255);
    QTest::newRow("118 grey: dark") << QColor(118, 118, 118) << QColor(32, 35, 59);
}

void TestGradientMapView::readOutColours()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(GradientColorPreview::textColorFor(background), text);
    // 18, 52 and 86 are 0x12, 0x34 and 0x56, and the share 0.1234 is shown as a percentage with
    // one decimal.
    QCOMPARE(GradientColorPreview::valueText(ColorInfo::fromRgb(18, 52, 86, 0.1234)),
             QStringLiteral("#123456 | RGB(18,52,86) | 12.3%"));
}

void TestGradientMapView::keyboard()
{
    // Counts the changes of mode, so a second signal for one key press would be noticed.
    QSignalSpy mode(m_view->maskTool(), &GradientMaskTool::maskModeChanged);
    QTest::keyPress(m_view.get(), Qt::Key_Alt);
    QVERIFY(m_view->maskTool()->isMaskMode());
    QTest::keyRelease(m_view.get(), Qt::Key_Alt);
    QVERIFY(!m_view->maskTool()->isMaskMode());
    // One signal for entering and one for leaving.
    QCOMPARE(mode.count(), 2);

    QCOMPARE(m_view->maskTool()->brushSize(), 130);
    QTest::keyClick(m_view.get(), Qt::Key_BracketRight);
    QCOMPARE(m_view->maskTool()->brushSize(), 143);
    QTest::keyClick(m_view.get(), Qt::Key_BracketLeft);
    // Stepping up and down are not inverses: up adds 13 to 130, but down takes 14 from 143 and
    // gives 129, not 130.
    QCOMPARE(m_view->maskTool()->brushSize(), 129);

    // The results fit a step of a tenth of the size, cut to a whole number and at least 1: 19 + 1
    // = 20 and 20 + 2 = 22. The size stays within 1 and 750, so 745 + 74 = 819 ends at 750.
    QCOMPARE(MaskStroke::steppedSize(1, -1), 1);
    QCOMPARE(MaskStroke::steppedSize(19, 1), 20);
    QCOMPARE(MaskStroke::steppedSize(20, 1), 22);
    QCOMPARE(MaskStroke::steppedSize(745, 1), 750);
    QCOMPARE(MaskStroke::steppedSize(750, 1), 750);

    // An earlier test may have left a picture on the clipboard, and pasting that would load it
    // instead of giving the message.
    QApplication::clipboard()->clear();
    QTest::keySequence(m_view.get(), QKeySequence::Paste);
    QCOMPARE(lastMessage(*m_messages), QStringLiteral("剪贴板中没有图片"));
}

void TestGradientMapView::deleteKeepsSettings()
{
    m_view->loadImage(writePhoto(QStringLiteral("delete.png"), 60, 40));
    // Edited after loading so that the later check can tell whether deleting the photo also threw
    // the gradient away.
    m_view->gradientBar()->setStops(redToBlue());
    QVERIFY(waitForResult());
    QTest::mouseClick(m_view->findChild<QPushButton *>("gradientDeleteButton"), Qt::LeftButton);
    QVERIFY(m_view->imageSource()->path().isEmpty());
    QVERIFY(m_view->mappedImage().isNull());
    QVERIFY(m_view->findChild<QLabel *>("gradientDropHint")->isVisible());
    QVERIFY(!m_view->compareView()->previewLabel()->isVisible());
    QVERIFY(m_view->findChild<ColorBar *>("originalColorBar")->colors().isEmpty());
    QVERIFY(m_view->findChild<ColorBar *>("gradientColorBar")->colors().isEmpty());
    QCOMPARE(m_view->model().globalStops, redToBlue());
    // The renders let go of the photo's buffers.
    const auto released = [] {
        for (const bool isFullRes : {true, false}) {
            // Renders use these caches outside this test's control, so each one is read under its
            // own mutex. The lock ends with the loop pass, so the two are not held together.
            QMutexLocker lock(&GradientRenderCache::mutexForKind(isFullRes));
            const GradientRenderCache &cache = GradientRenderCache::forKind(isFullRes);
            if (!cache.imagePath.isEmpty() || !cache.working.empty() || !cache.grey.empty())
                return false;
        }
        return true;
    };
    // A render that is still running may hold the buffers for a while after the click, so the
    // check is repeated until they are gone.
    QTRY_VERIFY(released());
    // A render still in flight for the deleted photo changes nothing.
    m_view->onPreviewReady(photo(60, 40), true);
    // The late picture has the right size and is marked as full resolution, so it can be turned
    // away just for the reason that no photo is loaded any more.
    QVERIFY(m_view->mappedImage().isNull());
}

void TestGradientMapView::moduleForwardsStops()
{
    // The module brings its own view; the one from init() plays no part here.
    ColorToolModule module;
    module.resize(900, 1000);
    module.show();
    QVERIFY(QTest::qWaitForWindowExposed(&module));
    GradientBar *bar = module.gradientMapView()->gradientBar();
    QSignalSpy stops(&module, &ColorToolModule::stopColorSelected);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 10));
    QCOMPARE(stops.count(), 1);
    // The new stop lands between the two end stops, so its index is 1, and that is the index
    // handed back to setStopColor() below.
    QCOMPARE(stops.at(0).at(0).toInt(), 1);
    module.setStopColor(1, QColor(10, 200, 30));
    QCOMPARE(module.gradientMapView()->model().globalStops.at(1).color, QColor(10, 200, 30));
}

void TestGradientMapView::exportButtons_data()
{
    QTest::addColumn<bool>("original");
    QTest::newRow("mapped") << false;
    QTest::newRow("original") << true;
}

void TestGradientMapView::exportButtons()
{
    QFETCH(bool, original);
    // The view is passed as parent and deletes the exporter with itself, so there is no delete
    // here.
    auto *exporter = new ScriptedExporter(m_view.get());
    m_view->fileActions()->setExporter(exporter);
    QPushButton *button = original
        ? m_view->findChild<QPushButton *>("gradientExportOriginalButton")
        : m_view->findChild<QPushButton *>("gradientExportButton");

    // Without a photo the button is off: a click starts nothing and says nothing.
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(exporter->shown.isEmpty());

    m_view->loadImage(writePhoto(QStringLiteral("export.png"), 60, 40));
    QVERIFY(waitForResult());
    exporter->answer = m_dir.filePath(QStringLiteral("out.png"));
    // The spies have to exist before the click, or the first change to busy would be missed.
    QSignalSpy busy(exporter, &GradientExporter::busyChanged);
    QSignalSpy finished(exporter, &GradientExporter::exportFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    // The export goes on after the click has returned. Both buttons are off meanwhile, whichever
    // one started it, so that no second export can begin.
    QVERIFY(!m_view->findChild<QPushButton *>("gradientExportButton")->isEnabled());
    QVERIFY(!m_view->findChild<QPushButton *>("gradientExportOriginalButton")->isEnabled());
    // Runs the event loop for up to a minute, until the exporter reports its end.
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().at(1).value<GradientExporter::Outcome>(),
             GradientExporter::Succeeded);
    QVERIFY(QFileInfo::exists(exporter->answer));
    QVERIFY(m_view->findChild<QPushButton *>("gradientExportButton")->isEnabled());
    // Busy changes twice, on at the start and off at the end.
    QCOMPARE(busy.size(), 2);
}

void TestGradientMapView::profileRoundTripIsOneUndoStep()
{
    UndoManager &undo = UndoManager::instance();
    const QString id = QStringLiteral("gradient");
    auto *hue = m_view->findChild<QCheckBox *>("hueModeCheck");
    auto *lum = m_view->findChild<QSlider *>("lumStrengthSlider");

    // The profile has to carry hue channel stops as well as global settings, so channel 3 is
    // edited before the page goes back to 0.
    m_view->selectChannel(3);
    m_view->gradientBar()->setStops(redToBlue());
    m_view->selectChannel(0);
    lum->setValue(40);
    hue->setChecked(true);
    const QString path = m_dir.filePath(QStringLiteral("profile.json"));
    QVERIFY(m_view->fileActions()->exportProfileTo(path));
    const GradientEditModel saved = m_view->model();

    // Moves everything away from the saved values; without this an import that did nothing would
    // pass.
    m_view->editor()->resetAllChannels();
    lum->setValue(0);
    hue->setChecked(false);
    QCOMPARE(m_view->model().channelStops.at(2), GradientEditModel::defaultStops());

    QVERIFY(m_view->fileActions()->importProfileFrom(path));
    QCOMPARE(m_view->model().channelStops.at(2), redToBlue());
    QCOMPARE(m_view->model().globalStops, saved.globalStops);
    QCOMPARE(m_view->model().lumStrength, 40);
    // The slider is checked next to the model, since an import that fills just the model would
    // leave old values on screen.
    QCOMPARE(lum->value(), 40);
    QVERIFY(hue->isChecked());

    // A single undo takes back the stops and the hue mode together, down to the state after the
    // reset.
    undo.undo(id);
    QCOMPARE(m_view->model().channelStops.at(2), GradientEditModel::defaultStops());
    QVERIFY(!hue->isChecked());
}

void TestGradientMapView::brokenProfileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("not json") << QByteArray("{\"global\": [") << true;
    // This one is valid JSON but has text where a number belongs, so parsing alone does not catch
    // it.
    QTest::newRow("bad value") << QByteArray(R"({"global":{"stops":[{"r":"x"}]}})") << true;
    QTest::newRow("missing") << QByteArray() << false;
}

void TestGradientMapView::brokenProfileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    const QString path = m_dir.filePath(QStringLiteral("broken.json"));
    // The rows share one directory, and the file of the row before would make the missing file
    // exist.
    QFile::remove(path);
    if (exists) {
        // The file object ends with this block, which closes it and writes the content out before
        // the import reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_view->selectChannel(2);
    m_view->gradientBar()->setStops(redToBlue());
    const GradientEditModel before = m_view->model();
    // Remembered so that a refused import can be shown to leave the undo history as it found it.
    const bool couldUndo = UndoManager::instance().canUndo(QStringLiteral("gradient"));
    m_messages->clear();

    QVERIFY(!m_view->fileActions()->importProfileFrom(path));
    QCOMPARE(m_view->model().channelStops, before.channelStops);
    QCOMPARE(m_view->model().globalStops, before.globalStops);
    QCOMPARE(m_view->gradientBar()->stops(), redToBlue());
    QCOMPARE(UndoManager::instance().canUndo(QStringLiteral("gradient")), couldUndo);
    // One failure gives one message, even if several things are wrong with the file.
    QCOMPARE(m_messages->size(), 1);
    QCOMPARE(m_messages->first().at(0).value<ErrorHandler::Severity>(), ErrorHandler::Warning);
    QVERIFY(!m_messages->first().at(1).toString().isEmpty());
}

void TestGradientMapView::maskStrokeIsOneUndoStep()
{
    // The global mask weighs the gradient's colour, so give it full strength.
    m_view->gradientBar()->setStops(redToBlue());
    m_view->findChild<QSlider *>("blendStrengthSlider")->setValue(100);
    m_view->loadImage(writePhoto(QStringLiteral("mask.png"), 600, 400));
    QVERIFY(waitForResult());
    QCOMPARE(m_view->editor()->masks().size(), 9);
    QLabel *label = m_view->compareView()->previewLabel();
    const QPoint centre = label->contentsRect().center();
    // The click is given in label coordinates and the mask is indexed in image pixels, so the
    // position has to be converted.
    const QPoint at = m_view->compareView()->imagePointAt(centre).toPoint();
    const QPoint far(2, 2);
    QVERIFY(QLineF(at, far).length() > 200); // well outside a 130 px brush
    const QColor before = m_view->mappedImage().pixelColor(at);
    const QColor farBefore = m_view->mappedImage().pixelColor(far);

    QTest::keyPress(m_view.get(), Qt::Key_Alt);
    QVERIFY(m_view->maskTool()->isMaskMode());
    // Taken after mask mode is on, so the comparison below sees the change made by the stroke and
    // not the tint appearing.
    const QImage overlay = m_view->compareView()->displayedImage();
    m_results->clear();
    QTest::mousePress(label, Qt::RightButton, {}, centre);
    QTest::mouseRelease(label, Qt::RightButton, {}, centre);
    // The right button erases: the mask falls from 255 to 0 under the brush and stays full far
    // from it. The row, y, comes first.
    QCOMPARE(m_view->editor()->masks().at(0).at<uchar>(at.y(), at.x()), uchar(0));
    QCOMPARE(m_view->editor()->masks().at(0).at<uchar>(far.y(), far.x()), uchar(255));
    QVERIFY(m_view->compareView()->displayedImage()
            != overlay); // the red tint left the erased place

    // The render takes the erased mask: the gradient no longer colours that place.
    QVERIFY(waitForResult());
    QVERIFY(m_view->mappedImage().pixelColor(at) != before);
    // Where the mask is still full the new render has to give exactly the same colour.
    QCOMPARE(m_view->mappedImage().pixelColor(far), farBefore);

    UndoManager::instance().undo(QStringLiteral("gradient"));
    // Undo brings back the mask pixels as well as the gradient settings.
    QCOMPARE(m_view->editor()->masks().at(0).at<uchar>(at.y(), at.x()), uchar(255));
    // Drops the render of the erased mask, so the wait below is for the one started by the undo.
    m_results->clear();
    QVERIFY(waitForResult());
    QCOMPARE(m_view->mappedImage().pixelColor(at), before);
    QTest::keyRelease(m_view.get(), Qt::Key_Alt);
    QVERIFY(!m_view->maskTool()->isMaskMode());
}

void TestGradientMapView::brushCursorFollowsSizeAndHardness()
{
    m_view->loadImage(writePhoto(QStringLiteral("cursor.png"), 120, 80));
    QVERIFY(waitForResult());
    BrushCursor *cursor = m_view->maskTool()->brushCursor();
    QLabel *label = m_view->compareView()->previewLabel();
    QVERIFY(!cursor->isVisible());

    QTest::keyPress(m_view.get(), Qt::Key_Alt);
    // The cursor comes and goes with mask mode.
    QVERIFY(cursor->isVisible());
    QTest::keyClick(m_view.get(), Qt::Key_BracketRight);
    QCOMPARE(cursor->brushSize(), 143);

    // Middle drag: half the horizontal travel is added to the hardness.
    const QPointF start(100, 60);
    // The events are built by hand so that the move carries the held middle button; the release
    // then lists no button as held.
    QMouseEvent press(QEvent::MouseButtonPress, start, label->mapToGlobal(start), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    const QPointF end(140, 60);
    QMouseEvent move(QEvent::MouseMove, end, label->mapToGlobal(end), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, label->mapToGlobal(end), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
    // The drag goes 40 pixels to the right, from 100 to 140, and half of that, 20, raises the
    // hardness from 50 to 70. A purely horizontal drag leaves the size alone.
    QCOMPARE(cursor->hardness(), 70);
    QCOMPARE(cursor->brushSize(), 143);
    // The visible tools show what the keys and the middle drag set, and set it back.
    auto *size = m_view->findChild<QSlider *>("maskSizeSlider");
    auto *hardness = m_view->findChild<QSlider *>("maskHardnessSlider");
    QCOMPARE(size->value(), 143);
    QCOMPARE(hardness->value(), 70);
    size->setValue(300);
    hardness->setValue(20);
    QCOMPARE(m_view->maskTool()->brushSize(), 300);
    QCOMPARE(cursor->brushSize(), 300);
    QCOMPARE(cursor->hardness(), 20);

    QTest::keyRelease(m_view.get(), Qt::Key_Alt);
    QVERIFY(!cursor->isVisible());
}

void TestGradientMapView::exportPanelSetsColourCount()
{
    QVERIFY(m_view->findChild<GradientExportPanel *>() == m_view->fileActions()->exportPanel());
    m_view->loadImage(writePhoto(QStringLiteral("count.png"), 120, 80));
    QVERIFY(waitForResult());
    QComboBox *combo = m_view->fileActions()->exportPanel()->colorCountCombo();
    // Looks for the entry by its data value 8, not by its text or position.
    combo->setCurrentIndex(combo->findData(8));
    QCOMPARE(m_view->paletteStrips()->colorCount(), 8);
    QCOMPARE(m_view->findChild<ColorBar *>("originalColorBar")->colors().size(), 8);
}

void TestGradientMapView::maskDragErasesAlongThePathOfItsChannel()
{
    m_view->loadImage(writePhoto(QStringLiteral("drag.png"), 1200, 800));
    QVERIFY(waitForResult());
    m_view->selectChannel(3);
    QTest::keyPress(m_view.get(), Qt::Key_Alt);
    QLabel *label = m_view->compareView()->previewLabel();
    const QRect area = label->contentsRect();
    // The path runs level through the middle, from a fifth to four fifths of the preview's width.
    const QPointF from(area.left() + area.width() * 0.2, area.center().y());
    const QPointF to(area.left() + area.width() * 0.8, area.center().y());
    auto send = [label](QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
        QMouseEvent event(type, at, label->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    // One move covers the whole distance, so the pixels in between can be erased just by drawing a
    // line from the last point, not by a dab at each event.
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);

    // Masks are indexed by channel number, so 3 is the current channel and 0 the global one.
    const cv::Mat &mask = m_view->editor()->masks().at(3);
    const QPoint a = m_view->compareView()->imagePointAt(from).toPoint();
    const QPoint b = m_view->compareView()->imagePointAt(to).toPoint();
    const QPoint mid = (a + b) / 2;
    QCOMPARE(mask.at<uchar>(mid.y(), mid.x()), uchar(0)); // between the two events
    QCOMPARE(mask.at<uchar>(b.y(), b.x()), uchar(0));
    QCOMPARE(mask.at<uchar>(5, mid.x()), uchar(255)); // far above the path
    // The comparison marks each pixel that is not 255, so a count of 0 means the complete mask is
    // untouched.
    QCOMPARE(cv::countNonZero(m_view->editor()->masks().at(0) != 255),
             0); // other channels untouched
    QCOMPARE(cv::countNonZero(m_view->editor()->masks().at(4) != 255), 0);
}

void TestGradientMapView::channelSwitchEndsTheStopSelection_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("cleared");
    QTest::newRow("channel button") << QStringLiteral("button") << 1;
    QTest::newRow("eyedropper colour") << QStringLiteral("eyedropper") << 1;
    QTest::newRow("undo back to another channel") << QStringLiteral("undo") << 1;
    QTest::newRow("same channel again") << QStringLiteral("same") << 0;
}

void TestGradientMapView::channelSwitchEndsTheStopSelection()
{
    QFETCH(QString, action);
    QFETCH(int, cleared);
    if (action == QLatin1String("undo")) {
        // Puts a state on channel 5 into the history and then goes to channel 0, so that undo has
        // another channel to return to.
        m_view->selectChannel(5);
        UndoManager::instance().pushState(QStringLiteral("gradient"));
        m_view->selectChannel(0);
    }
    GradientBar *bar = m_view->gradientBar();
    QSignalSpy selected(m_view.get(), &GradientMapView::stopColorSelected);
    QSignalSpy clearedSpy(m_view.get(), &GradientMapView::stopSelectionCleared);
    // Adds a stop and selects it, which is the selection that the action below has to end.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 10));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(bar->selectedStop(), 1);
    const int channelBefore = m_view->model().currentChannel;

    if (action == QLatin1String("button"))
        QTest::mouseClick(m_view->findChild<QPushButton *>("gradientChannelButton4"),
                          Qt::LeftButton);
    else if (action == QLatin1String("eyedropper"))
        m_view->editor()->selectChannelForColor(QColor(0, 0, 255));
    else if (action == QLatin1String("undo")) {
        // The first step takes back the added stop, the second returns to channel 5.
        UndoManager::instance().undo(QStringLiteral("gradient"));
        UndoManager::instance().undo(QStringLiteral("gradient"));
    } else
        m_view->selectChannel(0);

    // The signal comes once if the channel changed and not at all if it stayed. The undo row makes
    // two undos and still has to give one signal in total.
    QCOMPARE(clearedSpy.count(), cleared);
    QCOMPARE(m_view->model().currentChannel != channelBefore, cleared == 1);
    if (cleared) {
        // Nothing of the new channel is selected: Delete has nothing to act on.
        QCOMPARE(bar->selectedStop(), -1);
        // removeSelectedStop() must report false and leave the new channel's stops as they are.
        const Stops shown = bar->stops();
        QVERIFY(!bar->removeSelectedStop());
        QCOMPARE(bar->stops(), shown);
    }
    QCOMPARE(selected.count(), 1); // no stop of the new channel is announced in its place
}

void TestGradientMapView::maskToolsPaintWithoutAlt_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("button");
    // Both numbers are plain ints; the test turns this one back into a Qt::MouseButton.
    QTest::addColumn<int>("maskValue");
    QTest::newRow("eraser: left button erases")
        << QStringLiteral("maskEraserButton") << int(Qt::LeftButton) << 0;
    QTest::newRow("brush: right button erases")
        << QStringLiteral("maskBrushButton") << int(Qt::RightButton) << 0;
    QTest::newRow("brush: left button paints")
        << QStringLiteral("maskBrushButton") << int(Qt::LeftButton) << 255;
    // The 255 of this row is not looked at, because without a tool the pixel has to keep the value
    // it was given beforehand.
    QTest::newRow("no tool: a click paints nothing") << QString() << int(Qt::RightButton) << 255;
}

void TestGradientMapView::maskToolsPaintWithoutAlt()
{
    QFETCH(QString, tool);
    QFETCH(int, button);
    QFETCH(int, maskValue);
    m_view->loadImage(writePhoto(QStringLiteral("tools.png"), 300, 200));
    QVERIFY(waitForResult());
    QLabel *label = m_view->compareView()->previewLabel();
    const QPoint centre = label->contentsRect().center();
    const QPoint at = m_view->compareView()->imagePointAt(centre).toPoint();
    // Start from a mask with a hole where the click lands, so painting shows as well.
    m_view->editor()->masks()[0].setTo(255);
    // 100 lies between erased and full, so the three outcomes stay apart: 0 for erasing, 255 for
    // painting, 100 for nothing done.
    m_view->editor()->masks()[0].at<uchar>(at.y(), at.x()) = 100;

    if (!tool.isEmpty())
        QTest::mouseClick(m_view->findChild<QPushButton *>(tool), Qt::LeftButton);
    QCOMPARE(m_view->maskTool()->isMaskMode(), !tool.isEmpty());
    // Alt still works on top, and letting go of it keeps the picked tool.
    QTest::keyPress(m_view.get(), Qt::Key_Alt);
    QTest::keyRelease(m_view.get(), Qt::Key_Alt);
    QCOMPARE(m_view->maskTool()->isMaskMode(), !tool.isEmpty());

    // Alt is up by now, so mask mode comes from the picked tool alone.
    QTest::mousePress(label, Qt::MouseButton(button), {}, centre);
    QTest::mouseRelease(label, Qt::MouseButton(button), {}, centre);
    const uchar expected = tool.isEmpty() ? 100 : uchar(maskValue);
    QCOMPARE(m_view->editor()->masks().at(0).at<uchar>(at.y(), at.x()), expected);
    if (!tool.isEmpty()) {
        // A second click puts the tool down.
        QTest::mouseClick(m_view->findChild<QPushButton *>(tool), Qt::LeftButton);
        QVERIFY(!m_view->maskTool()->isMaskMode());
    }
}

void TestGradientMapView::strengthHintShowsOnce()
{
    auto *hint = m_view->findChild<QLabel *>("colorStrengthHint");
    auto *strength = m_view->findChild<QSlider *>("blendStrengthSlider");
    // The hint is about a global gradient that cannot be seen because its colour strength is 0.
    // With the default gradient there is nothing to point out.
    QVERIFY(!hint->isVisible());
    m_view->selectChannel(2); // hue channels blend at 100% from the start
    m_view->gradientBar()->setStops(redToBlue());
    QVERIFY(!hint->isVisible());
    m_view->selectChannel(0);
    QVERIFY(!hint->isVisible());

    // Now channel 0 has edited stops while its strength is still 0, which brings the hint up.
    m_view->gradientBar()->setStops(redToBlue());
    QVERIFY(hint->isVisible());
    // Leaving for a hue channel hides the hint, and coming back shows it again while the strength
    // is still 0.
    m_view->selectChannel(3);
    QVERIFY(!hint->isVisible());
    m_view->selectChannel(0);
    QVERIFY(hint->isVisible());
    // Raising the strength does what the hint asks for, so it goes away.
    strength->setValue(10);
    QVERIFY(!hint->isVisible());
    // Strength 0 with the default gradient is the starting situation again, and the hint has to
    // stay hidden.
    strength->setValue(0);
    m_view->gradientBar()->setStops(GradientEditModel::defaultStops());
    QVERIFY(!hint->isVisible());
}

void TestGradientMapView::imageActionsNeedAPhoto()
{
    // Three buttons and the mask tool bar as a whole, which have to switch on and off together
    // with the photo.
    const QList<QWidget *> actions
        = {m_view->findChild<QPushButton *>("gradientExportButton"),
           m_view->findChild<QPushButton *>("gradientExportOriginalButton"),
           m_view->findChild<QPushButton *>("gradientDeleteButton"), m_view->maskTool()->toolBar()};
    // Reads the widgets anew at each call, so the same helper serves before loading, after loading
    // and after deleting.
    auto enabled = [&] {
        QList<bool> states;
        for (QWidget *w : actions)
            states.append(w->isEnabled());
        return states;
    };
    QCOMPARE(enabled(), QList<bool>(4, false));
    m_view->loadImage(writePhoto(QStringLiteral("actions.png"), 60, 40));
    // They are on as soon as the photo is loaded, without waiting for the first render.
    QCOMPARE(enabled(), QList<bool>(4, true));
    QTest::mouseClick(m_view->findChild<QPushButton *>("maskBrushButton"), Qt::LeftButton);
    QVERIFY(m_view->maskTool()->isMaskMode());
    QTest::mouseClick(m_view->findChild<QPushButton *>("gradientDeleteButton"), Qt::LeftButton);
    QCOMPARE(enabled(), QList<bool>(4, false));
    QVERIFY(!m_view->maskTool()->isMaskMode()); // the picked tool went with the photo
}

// Creates the QApplication that the widgets need and runs the test class. The include after it
// brings in the moc code, needed here because a class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestGradientMapView)
#include "tst_gradientmapview.moc"
