/*
 * Checks how a colour palette is spread over a design's layers: which kind each layer is, which
 * colour it gets, and which other assignments a shuffle offers. The data rows describe a design by
 * layer count, text/background pairs, dark or light base and palette. The helper design() turns
 * that into an input, assignPalette() produces the result, and checkValid() tests the rules that
 * hold for any valid assignment before a test compares exact colours. Catalogue numbers in the
 * rows start at 1, while the roles and layers passed to the code start at 0, so the helpers and
 * tests convert between them.
 */
#include "core/ColorScience.h"
#include "templates/LayerContrast.h"
#include "templates/LayerRow.h"
#include "templates/PaletteAssignment.h"
#include "templates/TemplateEngine.h"

#include <QTest>

namespace {

// "7:1,5;11:10" -> {6: [0, 4], 10: [9]}: text roles and their backgrounds as the catalogue
// numbers them.
QMap<int, QList<int>> pairs(const QString &text)
{
    // An empty text gives an empty map, because empty entries are skipped. An entry must contain a
    // colon, since its second part is read without a check, and a repeated text role replaces the
    // earlier entry.
    QMap<int, QList<int>> map;
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        QList<int> backgrounds;
        for (const QString &background : parts.at(1).split(QLatin1Char(',')))
            backgrounds.append(background.toInt() - 1);
        map.insert(parts.at(0).toInt() - 1, backgrounds);
    }
    return map;
}

// Pairs of a dark dashboard, a light shop and a dark poster whose base is text on its card.
const QString kDarkDashboard = QStringLiteral("7:1,2,5;8:1,2,5,12;9:2,5;11:4,9;13:5");
// Button text (11) is listed on the buttons 10 and 13, so one colour has to read on two accents at
// once. That is what makes fallbacks likely with small palettes.
const QString kLightShop = QStringLiteral("7:1,5;8:1,5;9:1,4,12;11:10,13");
// The entry 1:5 lists the base as a text role on the container, and no entry has 13 as its text.
// The layer kind rows rely on both facts.
const QString kDarkPoster = QStringLiteral("1:5;7:1;8:1;9:1;11:10");

QList<QColor> colors(const QStringList &names)
{
    // The order of the names is kept, and a name that Qt cannot parse becomes an invalid colour in
    // the list instead of being dropped.
    QList<QColor> list;
    for (const QString &name : names)
        list.append(QColor::fromString(name));
    return list;
}

PaletteAssignmentInput design(int layerCount, const QString &pairText, bool dark,
                              const QStringList &palette)
{
    // Marks all roles as used and gives them the same opaque colour, so that differences between
    // test rows come from the pairs, the palette, the base side and the layer count.
    PaletteAssignmentInput input;
    input.layerCount = layerCount;
    for (int role = 0; role < TemplateEngine::RoleCount; ++role) {
        input.usedRoles.insert(role);
        input.roleColors.append(dark ? QColor(20, 20, 30) : QColor(240, 240, 235));
    }
    input.roleColors[14] = QColor(0, 0, 0, 128); // a translucent shadow
    input.textBackgrounds = pairs(pairText);
    input.darkBase = dark;
    input.palette = colors(palette);
    return input;
}

QColor layerColor(const PaletteAssignmentInput &input, const PaletteAssignment &result, int layer)
{
    // Layers that are folded together share the colour of their controlling role, so the lookup
    // goes through that role and not through the layer itself. An index outside the list gives an
    // invalid colour.
    return result.roleColors.value(TemplateEngine::controllingRole(input.layerCount, layer));
}

// What every assignment must hold: each layer takes a palette colour, every text layer reaches
// AA or is a fallback in black or white, and translucent layers stay translucent.
void checkValid(const PaletteAssignmentInput &input, const PaletteAssignment &result)
{
    // A failing QVERIFY returns from this helper only, not from the test that called it. Callers
    // therefore have to ask QTest::currentTestFailed() before they go on.
    QVERIFY(result.isValid());
    QCOMPARE(result.roleColors.size(), TemplateEngine::RoleCount);
    // Only the rows a user would see are checked, one for each controlling role. The names are
    // left empty because the labels are not looked at.
    const QList<LayerRow> rows = layerRows(input.layerCount, input.usedRoles, {});
    for (const LayerRow &row : rows) {
        const QColor color = result.roleColors.at(row.role);
        const bool fallback = result.fallbackLayers.contains(row.role);
        if (fallback) {
            // QColor's comparison includes alpha, so a fallback has to be fully opaque black or
            // white.
            QVERIFY2(color == QColor(Qt::black) || color == QColor(Qt::white),
                     qPrintable(color.name()));
            continue;
        }
        // The comparison uses rgb(), which leaves alpha out. A translucent shadow can therefore
        // match a palette colour although its alpha is still 128.
        bool fromPalette = false;
        for (const QColor &p : input.palette)
            fromPalette = fromPalette || p.rgb() == color.rgb();
        QVERIFY2(fromPalette,
                 qPrintable(QStringLiteral("layer %1 took %2 from outside")
                                .arg(row.role + 1)
                                .arg(color.name())));
    }
    // With fifteen layers this is the shadow with its alpha of 128. With five or ten layers role
    // 15 follows role 6, so the check then compares the opaque border.
    QCOMPARE(result.roleColors.at(TemplateEngine::controllingRole(input.layerCount, 14)).alpha(),
             input.roleColors.at(TemplateEngine::controllingRole(input.layerCount, 14)).alpha());
    for (const LayerContrast &contrast :
         layerContrasts(input.layerCount, result.roleColors, input.textBackgrounds)) {
        // A base that is also listed as text, as in the poster, counts as background. It is
        // skipped here and need not reach AA.
        if (layerKind(input.layerCount, contrast.role, input.textBackgrounds) != LayerKind::Text)
            continue;
        // For fallback layers the black or white test above is the whole requirement; their
        // contrast is not checked here, since one colour may not read on all of their backgrounds.
        if (!result.fallbackLayers.contains(contrast.role))
            QVERIFY2(contrast.passesAA(),
                     qPrintable(QStringLiteral("text layer %1 reaches only %2")
                                    .arg(contrast.role + 1)
                                    .arg(contrast.worst)));
    }
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data. The
// class is declared in a source file, so the generated moc file has to be included at the end.
class tst_PaletteAssignment : public QObject
{
    Q_OBJECT

private slots:
    void layerKinds_data();
    void layerKinds();
    void assign_data();
    void assign();
    void shuffle_data();
    void shuffle();
    void emptyPalette();
};

void tst_PaletteAssignment::layerKinds_data()
{
    // The layer column holds catalogue numbers, and the test subtracts 1 before it calls
    // layerKind().
    QTest::addColumn<int>("layerCount");
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<int>("layer");
    QTest::addColumn<LayerKind>("kind");

    QTest::newRow("base") << 15 << kLightShop << 1 << LayerKind::Background;
    QTest::newRow("container") << 15 << kLightShop << 5 << LayerKind::Background;
    QTest::newRow("primary text") << 15 << kLightShop << 7 << LayerKind::Text;
    QTest::newRow("button text") << 15 << kLightShop << 11 << LayerKind::Text;
    QTest::newRow("primary button") << 15 << kLightShop << 10 << LayerKind::Accent;
    QTest::newRow("accent drawn as text") << 15 << kLightShop << 9 << LayerKind::Text;
    QTest::newRow("accent not drawn as text") << 15 << kDarkPoster << 13 << LayerKind::Accent;
    QTest::newRow("border") << 15 << kLightShop << 6 << LayerKind::Other;
    QTest::newRow("shadow") << 15 << kLightShop << 15 << LayerKind::Other;
    QTest::newRow("base drawn as text stays background")
        << 15 << kDarkPoster << 1 << LayerKind::Background;
    // With five layers role 11 is controlled by role 1, so the pair 11:10 makes the base carry
    // button text. Its kind must not change to text because of that.
    QTest::newRow("five layers: base follows button text, stays background")
        << 5 << kLightShop << 1 << LayerKind::Background;
    // With five layers role 9 is controlled by role 10. The pair 9:2,5 thus turns the action layer
    // into text, although with fifteen layers a button in that place is an accent.
    QTest::newRow("five layers: action layer holds accent text")
        << 5 << kDarkDashboard << 10 << LayerKind::Text;
}

void tst_PaletteAssignment::layerKinds()
{
    QFETCH(int, layerCount);
    QFETCH(QString, pairs);
    QFETCH(int, layer);
    QFETCH(LayerKind, kind);
    // The local variable from QFETCH hides the helper of the same name, hence the leading colons.
    QCOMPARE(layerKind(layerCount, layer - 1, ::pairs(pairs)), kind);
}

void tst_PaletteAssignment::assign_data()
{
    QTest::addColumn<int>("layerCount");
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("palette");
    // The expected colours are compared with QColor::name(), which gives lower-case hex, so they
    // are written in lower case whatever the palette uses.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("text"); // layer 7
    QTest::addColumn<QString>("action"); // layer 10
    QTest::addColumn<QList<int>>("fallbacks"); // catalogue numbers

    const QStringList two = {"#1D3557", "#F1FAEE"};
    // On #264653, #E9C46A reaches about 6.03:1 and #F4A261 about 4.89:1, but #E76F51 only about
    // 3.26:1. With AA at 4.5:1, this is why the five-layer row expects #f4a261 and not #e76f51 as
    // its action colour.
    const QStringList five = {"#264653", "#2A9D8F", "#E9C46A", "#F4A261", "#E76F51"};
    const QStringList twelve = {"#0B132B", "#1C2541", "#3A506B", "#5BC0BE", "#6FFFE9", "#F72585",
                                "#B5179E", "#7209B7", "#FFD166", "#EF476F", "#F8F9FA", "#ADB5BD"};

    QTest::newRow("2 colours, light design") << 15 << kLightShop << false << two << "#f1faee"
                                             << "#f1faee"
                                             << "#1d3557"
                                             << "#1d3557" << QList<int>();
    // The dashboard's button text sits on a dark surface and on the accent text: with two
    // colours the accent text is the light one, so no colour reads on both.
    QTest::newRow("2 colours, dark design") << 15 << kDarkDashboard << true << two << "#1d3557"
                                            << "#1d3557"
                                            << "#f1faee"
                                            << "#f1faee" << QList<int> {11};
    // The button text sits on the two most saturated colours, which no palette colour
    // reads on; the accent text sits on the light base and on an orange secondary button.
    QTest::newRow("5 colours, light design") << 15 << kLightShop << false << five << "#e9c46a"
                                             << "#e9c46a"
                                             << "#264653"
                                             << "#e76f51" << QList<int> {9, 11};
    // Five layers: the action layer holds the accent text, which keeps the most saturated
    // colour that still reads on the dark base.
    QTest::newRow("5 colours, dark design, 5 layers")
        << 5 << kDarkDashboard << true << five << "#264653"
        << "#264653"
        << "#e9c46a"
        << "#f4a261" << QList<int>();
    QTest::newRow("12 colours, dark design") << 15 << kDarkDashboard << true << twelve << "#0b132b"
                                             << "#0b132b"
                                             << "#f8f9fa"
                                             << "#f72585" << QList<int> {11};
    // With ten layers role 11 follows the base and has no row of its own, so button text cannot
    // appear among the fallbacks here.
    QTest::newRow("12 colours, light design, 10 layers")
        << 10 << kLightShop << false << twelve << "#f8f9fa"
        << "#f8f9fa"
        << "#0b132b"
        << "#f72585" << QList<int>();
    // In the other rows the container repeats the base colour. Here the pair 1:5 draws the base on
    // the container, so equal colours would make it vanish.
    QTest::newRow("base drawn on its card: the card contrasts")
        << 15 << kDarkPoster << true << five << "#264653"
        << "#e9c46a"
        << "#e9c46a"
        << "#e76f51" << QList<int> {11};
    // The palette's own colours reach at most about 1.26:1 against each other. Black reaches about
    // 5.92:1 on #888888 and about 4.69:1 on #777777, while white stays below 4.5:1 on both.
    QTest::newRow("AA fallback: mid greys on a light design take black")
        << 15 << kLightShop << false << QStringList {"#777777", "#888888", "#7A7A9A"} << "#888888"
        << "#888888"
        << "#000000"
        << "#7a7a9a" << QList<int> {7, 8, 9, 11};
    // The mirror case: white reaches about 7.46:1 on #555555 and about 5.74:1 on #666666, whereas
    // black gets only about 2.82:1 on the base.
    QTest::newRow("AA fallback: mid greys on a dark design take white")
        << 15 << kDarkDashboard << true << QStringList {"#555555", "#666666", "#6A5A7A"}
        << "#555555"
        << "#555555"
        << "#ffffff"
        << "#6a5a7a" << QList<int> {7, 8, 9, 11, 13};
}

void tst_PaletteAssignment::assign()
{
    QFETCH(int, layerCount);
    QFETCH(QString, pairs);
    QFETCH(bool, dark);
    QFETCH(QStringList, palette);
    QFETCH(QString, base);
    QFETCH(QString, container);
    QFETCH(QString, text);
    QFETCH(QString, action);
    QFETCH(QList<int>, fallbacks);

    const PaletteAssignmentInput input = design(layerCount, pairs, dark, palette);
    const PaletteAssignment result = assignPalette(input);
    checkValid(input, result);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(layerColor(input, result, 0).name(), base);
    QCOMPARE(layerColor(input, result, 4).name(), container);
    QCOMPARE(layerColor(input, result, 6).name(), text);
    QCOMPARE(layerColor(input, result, 9).name(), action);
    // Converted to catalogue numbers for the comparison, which is sensitive to order: the layers
    // have to come out in ascending order.
    QList<int> fellBack;
    for (const int layer : result.fallbackLayers)
        fellBack.append(layer + 1);
    QCOMPARE(fellBack, fallbacks);
}

void tst_PaletteAssignment::shuffle_data()
{
    QTest::addColumn<int>("layerCount");
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("palette");
    // True when the palette should offer more than one assignment, and false when there is nothing
    // to shuffle to.
    QTest::addColumn<bool>("alternatives");

    QTest::newRow("5 colours, light design")
        << 15 << kLightShop << false
        << QStringList {"#264653", "#2A9D8F", "#E9C46A", "#F4A261", "#E76F51"} << true;
    QTest::newRow("12 colours, dark design, 10 layers")
        << 10 << kDarkDashboard << true
        << QStringList {"#0B132B", "#1C2541", "#3A506B", "#5BC0BE", "#6FFFE9", "#F72585",
                        "#B5179E", "#7209B7", "#FFD166", "#EF476F", "#F8F9FA", "#ADB5BD"}
        << true;
    QTest::newRow("3 colours, dark poster")
        << 15 << kDarkPoster << true << QStringList {"#101820", "#FEE715", "#E94B3C"} << true;
    // One light and one dark colour on a light design: nothing else is sensible.
    QTest::newRow("2 colours, light design")
        << 15 << kLightShop << false << QStringList {"#1D3557", "#F1FAEE"} << false;
}

void tst_PaletteAssignment::shuffle()
{
    QFETCH(int, layerCount);
    QFETCH(QString, pairs);
    QFETCH(bool, dark);
    QFETCH(QStringList, palette);
    QFETCH(bool, alternatives);

    const PaletteAssignmentInput input = design(layerCount, pairs, dark, palette);
    const int count = paletteAssignmentCount(input);
    QCOMPARE(count > 1, alternatives);

    // Holds the complete role list of each earlier alternative, so two alternatives count as
    // different as soon as one role differs.
    QList<QList<QColor>> seen;
    for (int index = 0; index < count; ++index) {
        const PaletteAssignment result = assignPalette(input, index);
        checkValid(input, result);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!seen.contains(result.roleColors),
                 qPrintable(QStringLiteral("alternative %1 repeats an earlier one").arg(index)));
        seen.append(result.roleColors);
        // The same index has to give the same colours again, so an assignment can be named by its
        // index alone.
        QCOMPARE(assignPalette(input, index).roleColors, result.roleColors);
    }
    // The base keeps the design's side in every alternative.
    for (const QList<QColor> &roles : std::as_const(seen))
        QCOMPARE(isDarkBase(roles.at(0)), dark);
    // Shuffling on past the last comes back to the best.
    QCOMPARE(assignPalette(input, count).roleColors, assignPalette(input, 0).roleColors);
}

void tst_PaletteAssignment::emptyPalette()
{
    PaletteAssignmentInput input = design(15, kLightShop, false, {});
    QCOMPARE(paletteAssignmentCount(input), 0);
    QVERIFY(!assignPalette(input).isValid());
    // The list is no longer empty but holds one invalid colour, which must not count as a colour
    // to assign.
    input.palette = {QColor()};
    QVERIFY(!assignPalette(input).isValid());
}

// QColor needs no window system, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_PaletteAssignment)
#include "tst_paletteassignment.moc"
