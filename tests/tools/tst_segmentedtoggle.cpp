/*
 * Checks SegmentedToggle from two sides: its static helpers are given plain numbers, and live
 * toggles get options, mouse clicks and value changes while a spy counts valueChanged. Most
 * expected positions come from one geometry, a 200 by 36 toggle with two options, which leaves 96
 * px per segment inside a 4 px inset. The first option added becomes current without a signal, so
 * a test that wants a change has to aim at the other one. A change is reported at once, while the
 * thumb follows as the event loop runs.
 */
#include "tools/SegmentedToggle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

namespace {

// The opaque square leaves a 4 px transparent border in the 16 px icon, so a sample from the
// icon's centre is sure to hit painted pixels.
QIcon squareIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(4, 4, 8, 8), Qt::black);
    return QIcon(pixmap);
}

} // namespace

class tst_SegmentedToggle : public QObject
{
    Q_OBJECT

private slots:
    void pressSelectsOptionUnderPointer_data();
    void pressSelectsOptionUnderPointer();
    void firstOptionSelectedWithoutSignal();
    void clickOnCurrentOrUnknownIdChangesNothing();
    void setCurrentValueAnimatesAndEmits();
    void thumbStaysInsideInsetWhileOvershooting_data();
    void thumbStaysInsideInsetWhileOvershooting();
    void sizeHintFollowsWidestOption();
    void setOptionTextChangesHint();
    void iconIsTintedToTextColour();
};

void tst_SegmentedToggle::pressSelectsOptionUnderPointer_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected"); // -1: nothing happens

    // 200 px wide, two options: segments of 96 px starting at x = 4.
    QTest::newRow("left inset still first") << 1 << 0;
    QTest::newRow("first start") << 4 << 0;
    QTest::newRow("first end") << 99 << 0;
    QTest::newRow("second start") << 100 << 1;
    QTest::newRow("second end") << 195 << 1;
    QTest::newRow("right inset") << 196 << -1;
    QTest::newRow("far right") << 199 << -1;
}

void tst_SegmentedToggle::pressSelectsOptionUnderPointer()
{
    QFETCH(int, x);
    QFETCH(int, expected);

    // The same x is tried on the static calculation first and then as a real click, so a failure
    // shows which of the two is off.
    QCOMPARE(SegmentedToggle::optionAt(x, 200, 2), expected);

    SegmentedToggle toggle;
    toggle.resize(200, 36);
    toggle.addOption(QStringLiteral("withImage"), QStringLiteral("带图"));
    toggle.addOption(QStringLiteral("colorBarOnly"), QStringLiteral("仅色条"));
    // Start on the other option when the press should land on the first one.
    if (expected == 0)
        toggle.setCurrentValue(QStringLiteral("colorBarOnly"));
    // The spy is made after the starting option is set, so only the click's own signal is counted.
    QSignalSpy spy(&toggle, &SegmentedToggle::valueChanged);
    const int before = toggle.currentIndex();

    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(x, 18));

    if (expected < 0) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(toggle.currentIndex(), before);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(toggle.currentIndex(), expected);
        // The signal carries the option's id, not its index.
        QCOMPARE(spy.at(0).at(0), toggle.currentValue());
    }
}

void tst_SegmentedToggle::firstOptionSelectedWithoutSignal()
{
    SegmentedToggle toggle;
    // Without options there is no selection: the value is an invalid QVariant and the index is -1.
    QVERIFY(!toggle.currentValue().isValid());
    QCOMPARE(toggle.currentIndex(), -1);
    QSignalSpy spy(&toggle, &SegmentedToggle::valueChanged);
    toggle.addOption(1, QStringLiteral("one"));
    toggle.addOption(2, QStringLiteral("two"));
    QCOMPARE(toggle.currentValue(), QVariant(1));
    QCOMPARE(toggle.sliderPos(), 0.0);
    QCOMPARE(spy.count(), 0);

    // Presses with other buttons are not selections.
    toggle.resize(200, 36);
    // x = 150 lies in the second segment, so a left click here would have selected option 2.
    QTest::mouseClick(&toggle, Qt::RightButton, {}, QPoint(150, 18));
    QCOMPARE(toggle.currentValue(), QVariant(1));
    QCOMPARE(spy.count(), 0);
}

void tst_SegmentedToggle::clickOnCurrentOrUnknownIdChangesNothing()
{
    SegmentedToggle toggle;
    toggle.resize(200, 36);
    toggle.addOption(QStringLiteral("a"), QStringLiteral("A"));
    toggle.addOption(QStringLiteral("b"), QStringLiteral("B"));
    QSignalSpy spy(&toggle, &SegmentedToggle::valueChanged);

    // x = 50 lies in the first segment, which is already current. An id that no option has must
    // likewise leave the value and the signal count alone.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(50, 18));
    toggle.setCurrentValue(QStringLiteral("a"));
    toggle.setCurrentValue(QStringLiteral("missing"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(toggle.currentValue(), QVariant(QStringLiteral("a")));

    // An empty toggle ignores presses altogether.
    SegmentedToggle empty;
    empty.resize(200, 36);
    QSignalSpy emptySpy(&empty, &SegmentedToggle::valueChanged);
    QTest::mouseClick(&empty, Qt::LeftButton, {}, QPoint(50, 18));
    QCOMPARE(emptySpy.count(), 0);
}

void tst_SegmentedToggle::setCurrentValueAnimatesAndEmits()
{
    SegmentedToggle toggle;
    toggle.resize(200, 36);
    toggle.addOption(QStringLiteral("a"), QStringLiteral("A"));
    toggle.addOption(QStringLiteral("b"), QStringLiteral("B"));
    QSignalSpy spy(&toggle, &SegmentedToggle::valueChanged);

    toggle.setCurrentValue(QStringLiteral("b"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), QVariant(QStringLiteral("b")));
    QCOMPARE(toggle.currentIndex(), 1);
    // The thumb moves there over time rather than jumping.
    QVERIFY(toggle.sliderPos() < 1.0);
    QTRY_COMPARE(toggle.sliderPos(), 1.0);
}

void tst_SegmentedToggle::thumbStaysInsideInsetWhileOvershooting_data()
{
    QTest::addColumn<double>("sliderPos");
    QTest::addColumn<double>("expectedX");

    // 200 x 36, two options: seg 96, thumb x runs from 4 to 100.
    QTest::newRow("start") << 0.0 << 4.0;
    // x is 4 + sliderPos * 96, so 0.5 gives 52. At 1.15 that would be 114.4 and is held at 100; at
    // -0.12 it would be -7.52 and is held at 4.
    QTest::newRow("middle") << 0.5 << 52.0;
    QTest::newRow("end") << 1.0 << 100.0;
    QTest::newRow("overshoot right") << 1.15 << 100.0;
    QTest::newRow("overshoot left") << -0.12 << 4.0;
}

void tst_SegmentedToggle::thumbStaysInsideInsetWhileOvershooting()
{
    QFETCH(double, sliderPos);
    QFETCH(double, expectedX);
    const QRectF thumb = SegmentedToggle::thumbRect(sliderPos, QSize(200, 36), 2);
    QCOMPARE(thumb.x(), expectedX);
    QCOMPARE(thumb.width(), 96.0);
    QCOMPARE(thumb.y(), 4.0);
    // The inset applies at the top and bottom too: 36 - 2 * 4 = 28. Overshooting must not change
    // the thumb's size either.
    QCOMPARE(thumb.height(), 28.0);
}

void tst_SegmentedToggle::sizeHintFollowsWidestOption()
{
    SegmentedToggle toggle;
    QCOMPARE(toggle.sizeHint(), QSize(280, 44));

    toggle.addOption(QStringLiteral("withImage"), QStringLiteral("带图"), squareIcon());
    toggle.addOption(QStringLiteral("colorBarOnly"), QStringLiteral("仅色条"), squareIcon());
    // The expected widths only hold if this matches the font the toggle measures its labels with:
    // its own family, bold, at 10 points.
    QFont bold = toggle.font();
    bold.setWeight(QFont::Bold);
    bold.setPointSize(10);
    const QFontMetrics metrics(bold);
    const int widest = std::max(metrics.horizontalAdvance(QStringLiteral("带图")),
                                metrics.horizontalAdvance(QStringLiteral("仅色条")));
    // Both segments get the width of the widest label plus 60, and the insets add 8. A widest
    // label of 50 px would give (50 + 60) * 2 + 8 = 228; without icons the extra is 40, giving
    // 188.
    QCOMPARE(toggle.sizeHint(), QSize((widest + 60) * 2 + 8, 44));

    // Text-only options need no icon room.
    SegmentedToggle plain;
    plain.addOption(1, QStringLiteral("Left"));
    plain.addOption(2, QStringLiteral("Right side"));
    QCOMPARE(plain.sizeHint().width(),
             (metrics.horizontalAdvance(QStringLiteral("Right side")) + 40) * 2 + 8);
}

void tst_SegmentedToggle::setOptionTextChangesHint()
{
    SegmentedToggle toggle;
    toggle.addOption(QStringLiteral("a"), QStringLiteral("A"));
    toggle.addOption(QStringLiteral("b"), QStringLiteral("B"));
    const int before = toggle.sizeHint().width();
    toggle.setOptionText(QStringLiteral("b"), QStringLiteral("A much longer label"));
    // optionText takes an index, while setOptionText takes an id; option b has index 1.
    QCOMPARE(toggle.optionText(1), QStringLiteral("A much longer label"));
    QVERIFY(toggle.sizeHint().width() > before);
    // An unknown id is ignored, so the first option's text stays as it was.
    toggle.setOptionText(QStringLiteral("zzz"), QStringLiteral("ignored"));
    QCOMPARE(toggle.optionText(0), QStringLiteral("A"));
}

void tst_SegmentedToggle::iconIsTintedToTextColour()
{
    // Two icon-only options, the first current: each black icon comes out in its label colour,
    // on the thumb and on the track, in both themes.
    SegmentedToggle toggle;
    toggle.resize(200, 36);
    toggle.addOption(1, QString(), squareIcon());
    toggle.addOption(2, QString(), squareIcon());
    // This fixes the thumb under the first cell, so the first icon is sampled on the thumb and the
    // second on the bare track.
    toggle.setSliderPos(0.0);
    for (const bool dark : {false, true}) {
        toggle.setDarkMode(dark);
        QCOMPARE(toggle.isDarkMode(), dark);
        const SegmentedToggle::Colors colors = SegmentedToggle::colors(dark);
        const QImage shot = toggle.grab().toImage();
        // Cells are 96 wide from x = 4; with empty text the icon starts at 4 + (96 - 20) / 2 =
        // 42, y at 4 + (28 - 16) / 2 = 10; the painted square is its middle 8 x 8.
        QCOMPARE(QColor(shot.pixel(42 + 8, 10 + 8)), colors.current);
        // The second cell starts at 4 + 96 = 100 and its icon 38 further on, so the sampled point
        // is (146, 18), the icon's centre.
        QCOMPARE(QColor(shot.pixel(100 + 38 + 8, 10 + 8)), colors.idle);
        // If the two colours were equal, the comparisons above could not tell a current label from
        // an idle one.
        QVERIFY(colors.current != colors.idle);
    }
}

QTEST_MAIN(tst_SegmentedToggle)
#include "tst_segmentedtoggle.moc"
