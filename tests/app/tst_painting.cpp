/*
 * Paints title bar and navigation buttons into images off screen and checks chosen pixels for icon
 * or background. Each button is drawn in pure red on pure blue, so the red channel of a pixel
 * tells how much icon covers it. The title bar test takes its sample points from a data table,
 * while the navigation tests also check the generated SVG text and count caption pixels. Nothing
 * is shown in a window or compared with stored pictures.
 */
#include "app/NavButton.h"
#include "app/TitleBarButton.h"

#include <QApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>

namespace {

// The two colours must stay at opposite ends of the red channel, 255 and 0, because inkAt reads
// nothing else.
const QColor IconColor(255, 0, 0);
const QColor ButtonColor(0, 0, 255);

// Renders a button with a flat background so that only the icon differs from it.
QImage render(QWidget &button)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, IconColor);
    palette.setColor(QPalette::Button, ButtonColor);
    palette.setColor(QPalette::Window, ButtonColor);
    button.setPalette(palette);
    // The style sheet repeats ButtonColor as text, so the two have to change together.
    button.setStyleSheet(QStringLiteral("QPushButton { background: #0000ff; border: none; }"));
    QImage image(button.size(), QImage::Format_ARGB32);
    // Pixels the button leaves unpainted then count as background rather than as random memory.
    image.fill(ButtonColor);
    button.render(&image);
    return image;
}

// The pixel whose area contains p; antialiased edges count as ink from half coverage on.
int inkAt(const QImage &image, QPointF p)
{
    return image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y()))).red();
}

bool isIcon(const QImage &image, QPointF p)
{
    return inkAt(image, p) >= 128;
}

// Values from 64 to 127 are neither icon nor blank, so a faintly covered pixel fails whichever
// check is made on it.
bool isBlank(const QImage &image, QPointF p)
{
    return inkAt(image, p) < 64;
}

} // namespace

class TestPainting : public QObject
{
    Q_OBJECT
private slots:
    // Points relative to the centre of a 46 x 36 button that must be icon or background.
    void titleBarIcons_data()
    {
        QTest::addColumn<int>("iconType");
        QTest::addColumn<QList<QPointF>>("inked");
        QTest::addColumn<QList<QPointF>>("blank");
        QTest::newRow("sun") << int(TitleBarButton::Sun)
                             << QList<QPointF> {{0, 0}, {3, 0}, {8, 0}, {0, -8}, {5.5, 5.5}}
                             << QList<QPointF> {{5.5, 0}, {10.5, 0}, {0, 10.5}, {7, 3}};
        QTest::newRow("moon") << int(TitleBarButton::Moon)
                              << QList<QPointF> {{-5, 0}, {-3, 4}, {0, 6}}
                              << QList<QPointF> {{4, -3}, {2, -2}, {8, 0}};
        QTest::newRow("minimize") << int(TitleBarButton::Minimize)
                                  << QList<QPointF> {{-4, 0}, {0, 0}, {4, 0}}
                                  << QList<QPointF> {{0, -2}, {0, 2}, {6, 0}};
        QTest::newRow("maximize") << int(TitleBarButton::Maximize)
                                  << QList<QPointF> {{-4.5, 0}, {4.5, 0}, {0, -4.5}, {0, 4.5}}
                                  << QList<QPointF> {{0, 0}, {2, 2}, {6, 0}};
        QTest::newRow("restore") << int(TitleBarButton::Restore)
                                 << QList<QPointF> {{-5, 2}, {3, 5}, {6, -5.5}, {-1, -5.5}}
                                 << QList<QPointF> {{-1, 2}, {0, -1}, {4, -3}, {-1.5, 0}};
        QTest::newRow("close") << int(TitleBarButton::Close)
                               << QList<QPointF> {{0, 0}, {3, 3}, {-3, 3}, {3, -3}}
                               << QList<QPointF> {{4, 0}, {0, 4}, {6, 6}};
        // With no inked points the first loop of the test has nothing to check, and only the blank
        // points count.
        QTest::newRow("unknown draws nothing")
            << 9 << QList<QPointF> {} << QList<QPointF> {{0, 0}, {3, 3}, {-4.5, 0}};
    }

    void titleBarIcons()
    {
        QFETCH(int, iconType);
        QFETCH(QList<QPointF>, inked);
        QFETCH(QList<QPointF>, blank);
        TitleBarButton button(iconType);
        button.resize(46, 36);
        const QImage image = render(button);
        // Half of 46 x 36, so it must follow the size above. The sun's point 5.5, 5.5 becomes
        // 28.5, 23.5 and is read from pixel 28, 23.
        const QPointF centre(23, 18);
        for (const QPointF &p : inked)
            QVERIFY2(isIcon(image, centre + p),
                     qPrintable(QString("expected ink at %1,%2").arg(p.x()).arg(p.y())));
        for (const QPointF &p : blank)
            QVERIFY2(isBlank(image, centre + p),
                     qPrintable(QString("expected no ink at %1,%2").arg(p.x()).arg(p.y())));
    }

    void navIconDocuments()
    {
        for (int i = 0; i < 3; ++i) {
            // The mixed-case colour is expected back in lower case, the form QColor::name() gives.
            const QByteArray svg = NavButton::iconSvg(i, QColor("#AbCdEf"));
            QVERIFY(!svg.contains("currentColor"));
            QVERIFY(svg.contains("#abcdef"));
            QVERIFY(QSvgRenderer(svg).isValid());
        }
        // 3 and -1 lie just outside the valid indexes 0 to 2.
        QVERIFY(NavButton::iconSvg(3, Qt::red).isEmpty());
        QVERIFY(NavButton::iconSvg(-1, Qt::red).isEmpty());
    }

    void navButtonDrawsIconAndCaptionInTextColour()
    {
        NavButton button(2, QStringLiteral("Template"));
        button.resize(90, 76);
        const QImage image = render(button);
        // layout icon: its top edge runs along y = 16 + 3 inside the 24 px box at x 33..57
        QVERIFY(isIcon(image, QPointF(45, 19)));
        // Rows 44 to 63 lie below the icon box, which ends at y = 40, so icon pixels can't be
        // counted as caption.
        int captionInk = 0;
        for (int y = 44; y < 64; ++y)
            for (int x = 0; x < 90; ++x)
                captionInk += isIcon(image, QPointF(x, y));
        QVERIFY(captionInk > 20);

        // An index without an icon and an empty caption must leave the whole button blank.
        NavButton unknown(7, QString());
        unknown.resize(90, 76);
        const QImage blank = render(unknown);
        for (int y = 0; y < 76; ++y)
            for (int x = 0; x < 90; ++x)
                QVERIFY(isBlank(blank, QPointF(x, y)));
    }
};

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
