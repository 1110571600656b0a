/*
 * Exercises the simulation of colour vision deficiencies, one shared mode that changes what is
 * painted but not the colours that are stored, copied or exported. The tests set the mode on
 * VisionSimulation::instance() and compare the pixels of images and grabbed widgets with
 * ColorScience::simulate(), which is the reference for a single colour. That instance outlives
 * each test, so cleanup() returns it to normal vision, and the widget and cache tests rely on
 * starting from there.
 */
#include "core/ColorDataStore.h"
#include "core/ColorScience.h"
#include "core/VisionSimulation.h"
#include "photo/ColorBar.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCard.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/SwatchWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Makes Vision known to the meta-type system, which carries the values from banner_data() to
// QFETCH in banner().
Q_DECLARE_METATYPE(Vision)

class TestVisionSimulation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this even after a test function has failed part-way, so an active mode does
    // not carry over into the next one.
    void cleanup() { VisionSimulation::instance().set(Vision::Normal); }

    void changedOncePerMode()
    {
        VisionSimulation &simulation = VisionSimulation::instance();
        QSignalSpy changed(&simulation, &VisionSimulation::changed);
        // The second call changes neither mode nor severity, so it must not emit: the count stays
        // at 1.
        simulation.set(Vision::Deutan, 0.6);
        simulation.set(Vision::Deutan, 0.6);
        QCOMPARE(changed.count(), 1);
        QVERIFY(simulation.isActive());
        // Achromatopsia has no degrees: always full.
        simulation.set(Vision::Achroma, 0.3);
        QCOMPARE(simulation.severity(), 1.0);
        QCOMPARE(changed.count(), 2);
        // Normal vision is inactive whatever severity is passed with it, yet leaving an active
        // mode still counts as a change.
        simulation.set(Vision::Normal, 0.3);
        QVERIFY(!simulation.isActive());
        QCOMPARE(changed.count(), 3);
    }

    void banner_data()
    {
        QTest::addColumn<Vision>("vision");
        QTest::addColumn<double>("severity");
        QTest::addColumn<QString>("banner");
        QTest::newRow("normal has none") << Vision::Normal << 1.0 << "";
        // The severity is a fraction, and the banner shows it as a percentage: 0.6 becomes 60 %.
        QTest::newRow("deuteranopia 60") << Vision::Deutan << 0.6 << "正在模拟绿色盲（60 %）";
        QTest::newRow("protanopia 30") << Vision::Protan << 0.3 << "正在模拟红色盲（30 %）";
        QTest::newRow("achromatopsia") << Vision::Achroma << 1.0 << "正在模拟全色盲（100 %）";
    }

    void banner()
    {
        QFETCH(Vision, vision);
        QFETCH(double, severity);
        QFETCH(QString, banner);
        VisionSimulation::instance().set(vision, severity);
        QCOMPARE(VisionSimulation::instance().bannerText(), banner);
    }

    void image()
    {
        QImage source(9, 7, QImage::Format_ARGB32);
        // Colour and alpha differ from pixel to pixel, so a shifted row or column would be
        // noticed. Along x, red runs from 0 to 240, blue from 200 down to 40 and alpha from 50 to
        // 210, all without leaving the 0 to 255 range.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 30, y * 40, 200 - x * 20, 50 + x * 20));
        VisionSimulation::instance().set(Vision::Tritan, 0.6);
        const QImage shown = VisionSimulation::instance().apply(source);
        QCOMPARE(shown.size(), source.size());
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const QRgb in = source.pixel(x, y);
                // QColor(in) ignores the alpha of the pixel, so the reference is computed from
                // plain RGB. The source alpha is put back for the comparison, because the
                // simulation must leave transparency as it was.
                const QColor seen = ColorScience::simulate(QColor(in), Vision::Tritan, 0.6);
                QCOMPARE(shown.pixel(x, y),
                         qRgba(seen.red(), seen.green(), seen.blue(), qAlpha(in)));
            }
        }
    }

    // What the picker preview, a photo card's colour block, a colour bar and a swatch paint
    // follows the simulation, while their values, and what a click copies, stay true.
    void widgetsPaintSimulated()
    {
        const QColor red(230, 40, 30);
        ColorPreviewWidget preview;
        preview.resize(120, 120);
        preview.setColor(red);
        ColorBar bar;
        bar.resize(200, 40);
        bar.setColors({ColorInfo::fromRgb(red.red(), red.green(), red.blue(), 0.5),
                       ColorInfo::fromRgb(20, 60, 220, 0.5)});
        SwatchWidget swatch(0, red, false, false);
        swatch.resize(40, 40);
        ImageCard card;
        card.resize(1000, ImageCard::CardHeight);
        card.setImage(QStringLiteral("/photos/a.jpg"), 5);
        // The extraction result is delivered by hand, under the path given to setImage(), so the
        // test need not wait for a real one.
        card.onExtractionComplete(QStringLiteral("/photos/a.jpg"),
                                  {ColorInfo::fromRgb(red.red(), red.green(), red.blue(), 1.0)});
        // Taken from the card's own layout function, and used both for the colour probe and for
        // the click further down.
        const QPoint onBlock = ImageCard::blockStrip(card.width()).center();

        // Paints the four widgets anew on each call and reads one pixel from each, in the order
        // preview, bar, swatch, card. In the bar, x = 10 lies in the red part, which has a share
        // of 0.5 of the 200 pixel width.
        const auto probe = [&] {
            return QList<QColor> {preview.grab().toImage().pixelColor(60, 20),
                                  bar.grab().toImage().pixelColor(10, 20),
                                  swatch.grab().toImage().pixelColor(5, 5),
                                  card.grab().toImage().pixelColor(onBlock)};
        };
        QCOMPARE(probe(), QList<QColor>({red, red, red, red}));

        VisionSimulation::instance().set(Vision::Deutan, 0.6);
        const QColor seen = ColorScience::simulate(red, Vision::Deutan, 0.6);
        // Guards the next check: if the simulation left this red as it is, widgets that ignore the
        // mode would pass too.
        QVERIFY(seen != red);
        QCOMPARE(probe(), QList<QColor>({seen, seen, seen, seen}));
        QCOMPARE(preview.color(), red);
        // 230, 40 and 30 are E6, 28 and 1E in hexadecimal, so this is the red before simulation.
        QCOMPARE(ColorPreviewWidget::copyText(preview.color(), Qt::ControlModifier), "#E6281E");
        QCOMPARE(bar.colors().first().color(), red);
        QCOMPARE(swatch.color(), red);
        QCOMPARE(card.colors().first().color(), red);

        // Ctrl+click on the card's block copies the true HEX, not the simulated one.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(onBlock),
                          card.mapToGlobal(QPointF(onBlock)), Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        // sendEvent() returns after the event has been handled, so the clipboard can be read at
        // once. The press alone copies; no release is sent.
        QApplication::sendEvent(&card, &press);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#E6281E"));

        VisionSimulation::instance().set(Vision::Normal);
        QCOMPARE(probe(), QList<QColor>({red, red, red, red}));
    }

    // What leaves the program is true colour, whatever the window shows.
    void exportsKeepTrueColours()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString photo = dir.filePath(QStringLiteral("grey.png"));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(QColor(128, 128, 128));
        QVERIFY(picture.save(photo));
        const QColor red(230, 40, 30);
        ColorDataStore::instance().setColors(photo, {ColorInfo::fromRgb(230, 40, 30, 1.0)});

        VisionSimulation::instance().set(Vision::Deutan, 1.0);
        // Shows that this mode does alter the red, so a simulated colour in the exported file
        // would make the last comparison fail.
        QVERIFY(VisionSimulation::instance().apply(red) != red);
        ExportOptions options;
        // Without the HEX text no letters can cover the bar pixel that is sampled below.
        options.showHex = false;
        options.barPosition = 1; // below the photo
        const QString out = dir.filePath(QStringLiteral("export.png"));
        ExportEngine engine;
        QVERIFY(engine.exportImage(photo, options, out));
        const QImage written(out);
        QVERIFY(!written.isNull());
        // Row 10 lies in the grey photo, and the row five pixels above the bottom edge lies in the
        // colour bar.
        QCOMPARE(written.pixelColor(written.width() / 2, 10), QColor(128, 128, 128));
        QCOMPARE(written.pixelColor(written.width() / 2, written.height() - 5), red);
        ColorDataStore::instance().clear();
    }

    // Photos are simulated once per image and mode: a repaint, or switching back to a mode,
    // reuses the simulated copy.
    void imagesCachedPerMode()
    {
        QImage source(16, 8, QImage::Format_RGB32);
        source.fill(QColor(200, 60, 40));
        const QPixmap pixmap = QPixmap::fromImage(source);
        VisionSimulation &simulation = VisionSimulation::instance();
        // With normal vision the pixmap itself comes back: equal cache keys mean shared pixel
        // data, not a copy.
        QCOMPARE(simulation.shown(pixmap).cacheKey(), pixmap.cacheKey());

        simulation.set(Vision::Protan, 1.0);
        const QPixmap protan = simulation.shown(pixmap);
        QCOMPARE(protan.toImage().pixelColor(3, 3),
                 ColorScience::simulate(QColor(200, 60, 40), Vision::Protan, 1.0));
        // A fresh simulation would give a pixmap with a new key, so equal keys prove that the
        // stored copy was used.
        QCOMPARE(simulation.shown(pixmap).cacheKey(), protan.cacheKey());

        simulation.set(Vision::Tritan, 0.3);
        // This step passes a QImage instead of a QPixmap, so reuse is checked for both types.
        const QImage tritan = simulation.shown(source);
        QCOMPARE(tritan.pixelColor(3, 3),
                 ColorScience::simulate(QColor(200, 60, 40), Vision::Tritan, 0.3));
        // Going back after another mode was active shows that the cache keeps more than the latest
        // result.
        simulation.set(Vision::Protan, 1.0);
        QCOMPARE(simulation.shown(pixmap).cacheKey(), protan.cacheKey());
        simulation.set(Vision::Tritan, 0.3);
        QCOMPARE(simulation.shown(source).cacheKey(), tritan.cacheKey());
    }
};

QTEST_MAIN(TestVisionSimulation)
#include "tst_visionsimulation.moc"
