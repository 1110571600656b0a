/*
 * Checks the catalogue of designs and what is built from their HTML bodies: the roles a body uses,
 * its declared contrast pairs, the finished document, the folding of fifteen roles into fewer
 * layers, colour and ratio parsing, layer labels, the recolouring script and the filter that lets
 * only data URLs through. Tests of shipped content use the shared TemplateEngine::instance(),
 * while tests of broken or special bodies fill a temporary directory first and then construct an
 * engine of their own on it. Roles are 0-based in the code and 1-based in the catalogue, the CSS
 * variables and most test texts, so the helpers shift by one.
 */
#include "core/ColorScience.h"
#include "core/TranslationManager.h"
#include "templates/DataOnlyRequests.h"
#include "templates/LayerContrast.h"
#include "templates/LayerRow.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplatePreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>

namespace {

// "1-3,5" -> {0, 1, 2, 4}: role numbers as the catalogue lists them, as 0-based indices.
QSet<int> roleSet(const QString &ranges)
{
    // An empty text gives an empty set, and a range whose end lies before its start adds nothing.
    QSet<int> set;
    for (const QString &part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        // A part without a dash splits into a single item, so first and last are the same number:
        // "5" runs the loop once and adds index 4.
        const int first = ends.first().toInt();
        const int last = ends.last().toInt();
        for (int n = first; n <= last; ++n)
            set.insert(n - 1);
    }
    return set;
}

QString sortedText(const QSet<int> &set)
{
    // A QSet has no dependable order, so the numbers are sorted before they are joined. Ranges are
    // not restored: {0, 1, 2, 4} becomes "1,2,3,5", which is why expected values pass through
    // roleSet() and this function too.
    QList<int> list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    QStringList texts;
    for (int n : list)
        texts.append(QString::number(n + 1));
    return texts.join(QLatin1Char(','));
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Opening for writing truncates the file, so a test can replace a body that writeBodies() put
    // there. The content is flushed when the QFile goes out of scope. A failed open ends this
    // helper but not the calling test.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A plain body for every design, so that only the files a test breaks are missing.
void writeBodies(const QString &dir)
{
    // The shared engine is asked only for the ids. Each plain body refers to --c1 and nothing
    // else, so its set of used roles is {0}.
    for (const TemplateInfo &info : TemplateEngine::instance().templates())
        writeFile(dir + QLatin1Char('/') + info.id + QStringLiteral(".html"),
                  "<div style='width:100%;height:100%;background:var(--c1)'></div>");
}

QStringList roleTexts()
{
    // Each text names its own 0-based index, so after a mapping it is visible which role a value
    // came from.
    QStringList texts;
    for (int i = 0; i < TemplateEngine::RoleCount; ++i)
        texts.append(QStringLiteral("L%1").arg(i));
    return texts;
}

// The "--cN: value;" declarations of a built document, in role order.
QStringList documentVariables(const QString &html)
{
    // The colon and space after the number keep uses such as var(--c1) in a body from matching;
    // only declarations do.
    static const QRegularExpression declaration(QStringLiteral("--c(\\d+): ([^;]+);"));
    QStringList values(TemplateEngine::RoleCount);
    for (auto it = declaration.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // The number is used as an index without a check, so a declaration has to lie between --c1
        // and --c15. A variable that is not declared leaves an empty string in its place, and a
        // repeated one keeps its last value.
        values[match.captured(1).toInt() - 1] = match.captured(2);
    }
    return values;
}

QStringList catalogueNames(const QString &id)
{
    // An unknown id gives an empty list.
    QStringList names;
    if (const TemplateInfo *info = TemplateEngine::instance().findTemplate(id)) {
        for (const TemplateRole &role : info->roles)
            names.append(role.name);
    }
    return names;
}

} // namespace

// Covers the engine together with the free functions for rows and contrasts. Several slots share a
// name with the function they test, so inside the class those functions are called with leading
// colons.
class TestTemplateEngine : public QObject
{
    Q_OBJECT
private slots:
    // The layer names below are the catalogue's English ones, with the English suffixes.
    void initTestCase()
    {
        // Qt Test runs initTestCase() before the other slots. Without the catalogue the label
        // checks would compare against untranslated text, so a failed load stops the run here.
        QVERIFY(m_english.load(TranslationManager::cataloguePath(QStringLiteral("en"))));
        // The application keeps a pointer to the translator and does not own it, so it has to be a
        // member that outlives this slot.
        QCoreApplication::installTranslator(&m_english);
    }

    void catalogueIsComplete()
    {
        const QList<TemplateInfo> templates = TemplateEngine::instance().templates();
        QStringList ids;
        for (const TemplateInfo &info : templates)
            ids.append(info.id);
        // The comparison covers the order as well as the ids, so moving a design within the
        // catalogue fails here.
        QCOMPARE(ids,
                 QStringList({"web1", "web2", "web3", "poster1", "poster2", "poster3", "square1",
                              "square2", "landscape1", "landscape2", "portrait1", "portrait2",
                              "app1", "app2", "app3"}));
        for (const TemplateInfo &info : templates) {
            QCOMPARE(info.roles.size(), TemplateEngine::RoleCount);
            for (int i = 0; i < info.roles.size(); ++i) {
                const TemplateRole &role = info.roles.at(i);
                // The number in a name has to match the role's position, because the rest of the
                // code finds roles by index.
                QVERIFY2(role.name.startsWith(QStringLiteral("%1. ").arg(i + 1)),
                         qPrintable(info.id + ": " + role.name));
                // A typo in a default would silently turn it grey.
                const QColor parsed = TemplateEngine::parseColor(role.defaultColor);
                // Grey is what parseColor() returns for text it cannot read, so a grey result is
                // accepted only where the default really is written as #808080.
                QVERIFY2(parsed != QColor(128, 128, 128) || role.defaultColor == "#808080",
                         qPrintable(info.id + ": " + role.defaultColor));
            }
        }
        // One design is checked in detail as a sample. Index 14 is the role with catalogue number
        // 15.
        const TemplateInfo *app1 = TemplateEngine::instance().findTemplate("app1");
        QVERIFY(app1);
        QCOMPARE(app1->name, QStringLiteral("Crypto Wallet - Dark Neon"));
        QCOMPARE(app1->category, QStringLiteral("Mobile App Templates"));
        QCOMPARE(app1->aspect, QStringLiteral("9:19.5"));
        QCOMPARE(app1->roles.at(14).name, QStringLiteral("15. Black Shadow"));
        QCOMPARE(app1->roles.at(14).defaultColor, QStringLiteral("rgba(0,0,0,0.5)"));
        QVERIFY(!TemplateEngine::instance().findTemplate("web4"));
    }

    // The roles each shipped body references are exactly the ones its design lists.
    void usedRoleIndicesOfBodies_data()
    {
        // The roles are written as ranges of catalogue numbers. For web2, "1-3,5-11,15" says that
        // the body uses neither 4 nor 12 to 14.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("roles");
        QTest::newRow("web1") << "web1"
                              << "1-11,13-15";
        QTest::newRow("web2") << "web2"
                              << "1-3,5-11,15";
        QTest::newRow("web3") << "web3"
                              << "1-7,9-11,13,15";
        QTest::newRow("poster1") << "poster1"
                                 << "1-4,6-11,14,15";
        QTest::newRow("poster2") << "poster2"
                                 << "1,4-9,13";
        QTest::newRow("poster3") << "poster3"
                                 << "1-3,5,7-11,14,15";
        QTest::newRow("square1") << "square1"
                                 << "1,2,6-14";
        QTest::newRow("square2") << "square2"
                                 << "1-3,5-11,13-15";
        QTest::newRow("landscape1") << "landscape1"
                                    << "1,3-9,13-15";
        QTest::newRow("landscape2") << "landscape2"
                                    << "1-3,5-11,15";
        QTest::newRow("portrait1") << "portrait1"
                                   << "1,5-9,11,15";
        QTest::newRow("portrait2") << "portrait2"
                                   << "1,4-11,13-15";
        QTest::newRow("app1") << "app1"
                              << "1,2,4-13,15";
        QTest::newRow("app2") << "app2"
                              << "1,2,4-15";
        QTest::newRow("app3") << "app3"
                              << "1-15";
    }

    void usedRoleIndicesOfBodies()
    {
        QFETCH(QString, id);
        QFETCH(QString, roles);
        // Shipped bodies are looked up relative to the test program. A body that has not been
        // copied there skips the row instead of failing it.
        const QString dir
            = TemplateEngine::templatesDirectory(QCoreApplication::applicationDirPath());
        if (!QFileInfo::exists(dir + QLatin1Char('/') + id + QStringLiteral(".html")))
            QSKIP("the body file is not in the build's resources yet");
        const QString body = TemplateEngine::instance().templateBody(id);
        // Checked first, because the replacement body uses no roles and would otherwise show up as
        // a confusing difference in the role list.
        QVERIFY(body != TemplateEngine::notFoundBody());
        // Compared as sorted text and not as sets, so a failure prints the role numbers in
        // readable form.
        QCOMPARE(sortedText(TemplateEngine::instance().usedRoleIndices(id)),
                 sortedText(roleSet(roles)));
        QVERIFY2(body.contains(QLatin1String("var(--c1)")), "the root takes its background");
    }

    // Every text role and background a design declares for its contrast check is one its body
    // uses, and every design declares some.
    void contrastPairsNameUsedRoles_data()
    {
        // One row per design, so a failure names the design it belongs to.
        QTest::addColumn<QString>("id");
        for (const TemplateInfo &info : TemplateEngine::instance().templates())
            QTest::newRow(qPrintable(info.id)) << info.id;
    }

    void contrastPairsNameUsedRoles()
    {
        QFETCH(QString, id);
        const TemplateEngine &engine = TemplateEngine::instance();
        // The replacement body has no pairs and no roles, so an unreadable file has to be noticed
        // before the checks below.
        QVERIFY(engine.templateBody(id) != TemplateEngine::notFoundBody());
        const QMap<int, QList<int>> pairs = engine.textBackgrounds(id);
        QVERIFY(!pairs.isEmpty());
        const QSet<int> used = engine.usedRoleIndices(id);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            // The engine accepts pairs for roles that a body does not use, so a pair left behind
            // after a body was edited would go unnoticed without this check.
            QVERIFY2(used.contains(it.key()), qPrintable(QString::number(it.key() + 1)));
            QVERIFY(!it.value().isEmpty());
            for (const int background : it.value())
                QVERIFY2(
                    used.contains(background) && background != it.key(),
                    qPrintable(QStringLiteral("%1 on %2").arg(it.key() + 1).arg(background + 1)));
        }
        // The block is the page's, not the browser's.
        QVERIFY(!engine.templateBody(id).contains(QLatin1String("contrast-pairs")));
        // Once the block is taken out, the markup itself has to be the first thing in the body.
        QVERIFY(engine.templateBody(id).trimmed().startsWith(QLatin1String("<div")));
    }

    void contrastPairsReading_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("pairs"); // "text:background,background;..." as role numbers
        QTest::addColumn<QStringList>("warnings");
        // The block is put in front of the body, and its id is what marks it as the contrast
        // pairs.
        const QByteArray open = "<script type=\"application/json\" id=\"contrast-pairs\">";
        // The line break belongs to the block: the test expects the body back without it.
        const QByteArray close = "</script>\n";
        QTest::newRow("declared") << open + R"({"c7": ["c1", "c5"], "c11": ["c10"]})" + close
                                  << "7:1,5;11:10" << QStringList {};
        QTest::newRow("none declared") << QByteArray() << "" << QStringList {};
        // The JSON breaks off inside the list. The whole block is then dropped with one warning,
        // and the design has no pairs.
        QTest::newRow("malformed")
            << open + R"({"c7": ["c1")" + close << "" << QStringList {"cannot be read"};
        QTest::newRow("not an object") << open + R"(["c7", "c1"])" + close << ""
                                       << QStringList {"cannot be read: not an object"};
        // Wrong entries are dropped one by one and the good ones stay. Of the four backgrounds for
        // c7, c0 is out of range, c7 is the text itself and 3 is not a string, which leaves c2 and
        // so "7:2".
        QTest::newRow("unknown roles left out")
            << open + R"({"c16": ["c1"], "c7": ["c0", "c2", "c7", 3], "x": []})" + close << "7:2"
            << QStringList {"c16 is not a text role", "c0 cannot be a background",
                            "c7 cannot be a background", "3 cannot be a background",
                            "x is not a text role"};
    }

    void contrastPairsReading()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, pairs);
        QFETCH(QStringList, warnings);
        QTemporaryDir dir;
        writeBodies(dir.path());
        // This body uses neither c2, c10 nor c11, yet rows expect pairs with them. Reading the
        // block does not compare it with the roles in use.
        const QByteArray body = "<div style='background:var(--c1)'>"
                                "<p style='color:var(--c7);background:var(--c5)'>x</p></div>";
        writeFile(dir.filePath("web1.html"), block + body);
        // The expected messages are registered before the engine is constructed. Qt Test also
        // fails the test when a registered message does not appear. The text is escaped because it
        // is matched as a regular expression.
        for (const QString &warning : std::as_const(warnings))
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("web1: .*" + QRegularExpression::escape(warning)));
        const TemplateEngine engine(dir.path());
        QStringList read;
        const QMap<int, QList<int>> found = engine.textBackgrounds("web1");
        // QMap iterates in key order, so the rebuilt text does not depend on the order of the
        // entries in the JSON.
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            QStringList backgrounds;
            for (const int background : it.value())
                backgrounds.append(QString::number(background + 1));
            read.append(QStringLiteral("%1:%2").arg(it.key() + 1).arg(backgrounds.join(',')));
        }
        QCOMPARE(read.join(';'), pairs);
        // Holds for malformed blocks too: whatever the block contains, none of it reaches the
        // page.
        QCOMPARE(engine.templateBody("web1"), QString::fromUtf8(body));
    }

    void layerContrasts_data()
    {
        // Five or fifteen layers decide which roles are folded together before the contrasts are
        // measured.
        QTest::addColumn<int>("layerCount");
        QTest::addColumn<QColor>("container");
        QTest::addColumn<QStringList>("layers"); // "role worst text/background", 1-based
        // White base, black container and primary text, #767676 secondary text; primary text
        // sits on the base, secondary on base and container.
        QTest::newRow("fifteen layers")
            << 15 << QColor(Qt::black) << QStringList {"7 21.00:1 7/1", "8 4.54:1 8/1"};
        // With five layers the secondary text takes the primary's colour: black on black.
        QTest::newRow("five layers fold the texts")
            << 5 << QColor(Qt::black) << QStringList {"7 1.00:1 8/5"};
        // Black at alpha 128 over the white base shows #7F7F7F.
        QTest::newRow("translucent container")
            << 15 << QColor(0, 0, 0, 128) << QStringList {"7 21.00:1 7/1", "8 1.13:1 8/5"};
    }

    void layerContrasts()
    {
        QFETCH(int, layerCount);
        QFETCH(QColor, container);
        QFETCH(QStringList, layers);
        // The grey filler belongs to roles that no pair mentions, so it does not affect the
        // results. #767676 reaches about 4.54:1 on white and about 4.62:1 on black, which is why
        // the first row names the base, and not the container, as its worst background.
        QList<QColor> colors(TemplateEngine::RoleCount, QColor(Qt::gray));
        colors[0] = Qt::white;
        colors[4] = container;
        colors[6] = Qt::black;
        colors[7] = QColor(0x76, 0x76, 0x76);
        // Each text holds the row's role, its worst ratio and the pair that caused it. The role
        // and the text can differ: with five layers row 7 reports text 8, because both texts share
        // a colour and only text 8 sits on the black container.
        QStringList shown;
        for (const LayerContrast &layer :
             ::layerContrasts(layerCount, colors, {{6, {0}}, {7, {0, 4}}}))
            shown.append(QStringLiteral("%1 %2 %3/%4")
                             .arg(layer.role + 1)
                             .arg(ColorScience::ratioText(layer.worst))
                             .arg(layer.text + 1)
                             .arg(layer.background + 1));
        // The number of entries counts as well. Two texts folded into one layer have to give one
        // entry, not two.
        QCOMPARE(shown, layers);
    }

    void usedRoleIndicesReadsOnlyWellFormedVariables()
    {
        QTemporaryDir dir;
        writeBodies(dir.path());
        // Covers the limits of the pattern: numbers 0 and 16 are out of range, a space or a letter
        // inside the parentheses spoils the reference, and a bare --c5 is not one. The last
        // var(--c12) stands in plain text and still counts.
        writeFile(dir.filePath("web1.html"),
                  "<div style='background:var(--c1)'>"
                  "<span style='color:var(--c3);border-color:var(--c15)'></span>"
                  "var(--c0) var(--c16) var(--c 2) var(--cx) var(--c4 ) --c5 var(--c12)</div>");
        const TemplateEngine engine(dir.path());
        QCOMPARE(sortedText(engine.usedRoleIndices("web1")), QStringLiteral("1,3,12,15"));
        // An unknown id gives an empty set, not an error.
        QVERIFY(engine.usedRoleIndices("nosuch").isEmpty());
    }

    // A body that cannot be read shows as "Template not found", once warned about.
    void unreadableBodiesFallBack()
    {
        QTemporaryDir dir;
        writeBodies(dir.path());
        // Three ways to have no body follow: a missing file, a directory in its place, and a file
        // with nothing but white space.
        QVERIFY(QFile::remove(dir.filePath("web1.html")));
        QVERIFY(QFile::remove(dir.filePath("web2.html")));
        QVERIFY(QDir(dir.path()).mkdir("web2.html")); // exists but cannot be read as a file
        writeFile(dir.filePath("web3.html"), " \n");
        // Each call covers one occurrence of its message, and a message that does not come fails
        // the test. All three are registered before the engine is constructed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("web1\\.html could not be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("web2\\.html could not be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("web3\\.html is empty"));
        const TemplateEngine engine(dir.path());
        for (const QString id : {"web1", "web2", "web3"}) {
            QCOMPARE(engine.templateBody(id), TemplateEngine::notFoundBody());
            QVERIFY(engine.usedRoleIndices(id).isEmpty());
            // The design is still in the catalogue, so a full document is built around the
            // replacement body.
            const QString html = engine.buildHtml(id, 15, {}, true);
            QVERIFY(html.contains("<div id=\"tpl-wrap\">" + TemplateEngine::notFoundBody()));
        }
        // A broken neighbour must not affect the other designs; this is the plain body from
        // writeBodies(), which uses --c1 only.
        QCOMPARE(engine.usedRoleIndices("poster1"), QSet<int>({0}));
    }

    void unknownIds()
    {
        const TemplateEngine &engine = TemplateEngine::instance();
        // An id that is not in the catalogue gives no document at all, unlike a known design with
        // an unreadable body. templateBody() does not make this distinction and returns the
        // replacement for both.
        QCOMPARE(engine.buildHtml("nosuch", 15, {Qt::red}, true), QString());
        QCOMPARE(engine.buildHtml(QString(), 5, {}, false), QString());
        QCOMPARE(engine.templateBody("nosuch"), TemplateEngine::notFoundBody());
        QVERIFY(TemplateEngine::notFoundBody().contains(">Template not found</div>"));
    }

    void buildHtmlFillsTheDocument_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("zoom");
        // Ratios are expected with four decimals and the zoom with two. Both lines of the script
        // are in one string, so their order and the line break are checked as well.
        QTest::newRow("web, dark") << "web2" << true << "#111111"
                                   << "RATIO_W = 16.0000;\nvar RATIO_H = 9.0000;"
                                   << "0.80";
        QTest::newRow("landscape, light") << "landscape1" << false << "#ffffff"
                                          << "RATIO_W = 4.0000;\nvar RATIO_H = 3.0000;"
                                          << "1.00";
        QTest::newRow("poster") << "poster3" << true << "#111111"
                                << "RATIO_W = 1.0000;\nvar RATIO_H = 1.4000;"
                                << "1.30";
        QTest::newRow("mobile app") << "app1" << false << "#ffffff"
                                    << "RATIO_W = 9.0000;\nvar RATIO_H = 19.5000;"
                                    << "1.30";
    }

    void buildHtmlFillsTheDocument()
    {
        QFETCH(QString, id);
        QFETCH(bool, dark);
        QFETCH(QString, background);
        QFETCH(QString, ratio);
        QFETCH(QString, zoom);
        const TemplateEngine &engine = TemplateEngine::instance();
        const QString html = engine.buildHtml(id, 15, {}, dark);
        QVERIFY(html.contains("background: " + background + ";"));
        QVERIFY(html.contains(ratio));
        QVERIFY(html.contains("zoom: " + zoom + ";"));
        QVERIFY(html.contains("<div id=\"tpl-wrap\">" + engine.templateBody(id) + "</div>"));

        // Without colours every variable is the role's default text, unchanged.
        const TemplateInfo *info = engine.findTemplate(id);
        // The defaults have to arrive exactly as the catalogue writes them. Sending them through
        // parseColor() and colorToCss() would turn "#0F766E" into "#0f766e" and fail the
        // comparison.
        QStringList defaults;
        for (const TemplateRole &role : info->roles)
            defaults.append(role.defaultColor);
        // Fifteen layers map each role to itself, so the list can be compared without folding.
        QCOMPARE(documentVariables(html), defaults);
    }

    void buildHtmlTakesColoursThenDefaults()
    {
        // Only two colours are passed for fifteen roles. The given ones are written by
        // colorToCss(), and the roles after them keep their default text.
        const QString html = TemplateEngine::instance().buildHtml(
            "web1", 15, {QColor(1, 2, 3), QColor(10, 20, 30, 128)}, true);
        const QStringList vars = documentVariables(html);
        QCOMPARE(vars.at(0), QStringLiteral("#010203"));
        QCOMPARE(vars.at(1), QStringLiteral("rgba(10,20,30,0.50)"));
        QCOMPARE(vars.at(2), QStringLiteral("#0F766E")); // the default, as written
        QCOMPARE(vars.at(14), QStringLiteral("rgba(0,0,0,0.8)"));
    }

    void buildHtmlFoldsLayers()
    {
        const TemplateEngine &engine = TemplateEngine::instance();
        // No colours are passed, so this shows that folding also applies to the default texts.
        QStringList vars = documentVariables(engine.buildHtml("web1", 5, {}, true));
        // These are catalogue numbers. With five layers all of them follow role 1 and take its
        // default.
        for (int role : {1, 2, 3, 4, 11, 12})
            QCOMPARE(vars.at(role - 1), QStringLiteral("#020617"));
        // The shadow follows the border, role 6, and so loses its own translucent default.
        QCOMPARE(vars.at(14), QStringLiteral("#334155"));

        // Starts from a full list of parsed defaults, so that one changed colour can be followed
        // through the folding.
        QList<QColor> colors;
        for (const TemplateRole &role : engine.findTemplate("web1")->roles)
            colors.append(TemplateEngine::parseColor(role.defaultColor));
        colors[8] = QColor(0xAB, 0xCD, 0xEF);
        vars = documentVariables(engine.buildHtml("web1", 10, colors, true));
        QCOMPARE(vars.at(8), QStringLiteral("#abcdef"));
        // With ten layers role 13 follows role 9, so changing index 8 has to show up at index 12
        // too.
        QCOMPARE(vars.at(12), QStringLiteral("#abcdef"));
    }

    // Markers that occur inside a body (URL-encoded SVG) survive the substitution.
    void buildHtmlLeavesPercentSequencesInBodies()
    {
        QTemporaryDir dir;
        // QString::arg() takes a percent sign followed by a number as a placeholder, so %20, %3C
        // and the plain %1 and %6 could all be replaced if the body were in the text while later
        // values are still being filled in.
        const QByteArray body = "<div style=\"background:url('data:image/svg+xml,%3Csvg%20"
                                "width=%2210%22%3E%3C/svg%3E')\">%1 %6 100%</div>";
        writeBodies(dir.path());
        writeFile(dir.filePath("poster1.html"), body);
        const TemplateEngine engine(dir.path());
        const QString html = engine.buildHtml("poster1", 15, {}, true);
        QVERIFY(html.contains(QString::fromUtf8(body)));
        // The document's own placeholders still have to be filled, here with the zoom of a poster.
        QVERIFY(html.contains("zoom: 1.30;"));
    }

    void layerMapping_data()
    {
        // The position in the list is the role and the value is the role that controls it, both
        // 0-based.
        QTest::addColumn<int>("layers");
        QTest::addColumn<QList<int>>("sources");
        // Five different values remain: 0, 4, 5, 6 and 9. Button text and decorative roles at 10
        // and 11 follow the base, and the last entry follows the border.
        QTest::newRow("five") << 5 << QList<int> {0, 0, 0, 0, 4, 5, 6, 6, 9, 9, 0, 0, 9, 9, 5};
        // The first ten roles keep their own colour, and the last five follow 0, 4, 8, 9 and 5.
        QTest::newRow("ten") << 10 << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 4, 8, 9, 5};
        QTest::newRow("fifteen") << 15
                                 << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        // Five and ten are the counts that fold here; a count such as 7 falls through to no
        // folding and is not rejected.
        QTest::newRow("other count keeps all")
            << 7 << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    }

    void layerMapping()
    {
        QFETCH(int, layers);
        QFETCH(QList<int>, sources);
        const QStringList input = roleTexts();
        QStringList expected;
        for (int source : sources)
            expected.append(input.at(source));
        // The list form and the single lookup below have to agree, since rows and documents use
        // one or the other.
        QCOMPARE(TemplateEngine::applyLayerMapping(input, layers), expected);
        for (int role = 0; role < TemplateEngine::RoleCount; ++role)
            QCOMPARE(TemplateEngine::controllingRole(layers, role), sources.at(role));
    }

    void layerMappingLeavesShortListsAlone()
    {
        // One entry short of a full set. The mapping needs all fifteen positions, so a shorter
        // list comes back unchanged, and so does an empty one.
        const QStringList shortList = roleTexts().mid(0, 14);
        QCOMPARE(TemplateEngine::applyLayerMapping(shortList, 5), shortList);
        QCOMPARE(TemplateEngine::applyLayerMapping({}, 10), QStringList());
    }

    void parseColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("hex upper") << "#1E293B" << QColor(0x1E, 0x29, 0x3B);
        QTest::newRow("hex lower") << "#fee440" << QColor(0xFE, 0xE4, 0x40);
        // Alpha is scaled to 0-255: 0.8 * 255 = 204.
        QTest::newRow("rgba") << "rgba(0,0,0,0.8)" << QColor(0, 0, 0, 204);
        // 0.15 * 255 = 38.25, which gives 38. The next row shows that the fraction is cut off and
        // not rounded: 0.1 * 255 = 25.5 gives 25.
        QTest::newRow("rgba fraction truncates")
            << "rgba(20,184,166,0.15)" << QColor(20, 184, 166, 38);
        QTest::newRow("rgba with spaces")
            << " rgba(255, 255, 255, 0.1) " << QColor(255, 255, 255, 25);
        // An alpha above 1 is limited to opaque, while a colour channel out of range makes the
        // whole text invalid, as the row with 300 shows.
        QTest::newRow("rgba alpha above one clamps") << "rgba(1,2,3,1.5)" << QColor(1, 2, 3, 255);
        QTest::newRow("transparent") << "transparent" << QColor(0, 0, 0, 0);
        QTest::newRow("transparent any case") << "Transparent" << QColor(0, 0, 0, 0);
        QTest::newRow("rgba three parts is grey") << "rgba(1,2,3)" << QColor(128, 128, 128);
        QTest::newRow("rgba out of range is grey") << "rgba(300,0,0,0.5)" << QColor(128, 128, 128);
        QTest::newRow("rgba not numbers is grey") << "rgba(a,b,c,d)" << QColor(128, 128, 128);
        // The function name is matched with its case, unlike the word "transparent" above.
        QTest::newRow("upper-case RGBA is grey") << "RGBA(1,2,3,0.5)" << QColor(128, 128, 128);
        QTest::newRow("nonsense is grey") << "sunset" << QColor(128, 128, 128);
        QTest::newRow("empty is grey") << "" << QColor(128, 128, 128);
    }

    void parseColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = TemplateEngine::parseColor(text);
        // Compares the 8-bit channels with alpha. Comparing the QColor objects would also take in
        // their colour spec and finer internal values.
        QCOMPARE(color.rgba(), expected.rgba());
    }

    void colorToCss_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("css");
        // Full opacity gives lower-case hex; any lower alpha gives the rgba form with two
        // decimals, so 128 / 255 becomes 0.50.
        QTest::newRow("opaque") << QColor(0x1E, 0x29, 0x3B) << "#1e293b";
        QTest::newRow("alpha 128") << QColor(10, 20, 30, 128) << "rgba(10,20,30,0.50)";
        QTest::newRow("alpha 204") << QColor(0, 0, 0, 204) << "rgba(0,0,0,0.80)";
        // 254 / 255 is about 0.996 and prints as 1.00. The form is chosen by the alpha value
        // itself, not by the rounded text.
        QTest::newRow("alpha 254 is not opaque") << QColor(1, 2, 3, 254) << "rgba(1,2,3,1.00)";
        QTest::newRow("transparent") << QColor(0, 0, 0, 0) << "rgba(0,0,0,0.00)";
    }

    void colorToCss()
    {
        QFETCH(QColor, color);
        QFETCH(QString, css);
        QCOMPARE(TemplateEngine::colorToCss(color), css);
    }

    void aspectRatio_data()
    {
        // Whatever cannot be read as two positive, finite numbers falls back to 16:9, so callers
        // get a ratio they can divide by.
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QSizeF>("ratio");
        QTest::newRow("16:9") << "16:9" << QSizeF(16, 9);
        QTest::newRow("9:19.5") << "9:19.5" << QSizeF(9, 19.5);
        QTest::newRow("1:1.4") << "1:1.4" << QSizeF(1, 1.4);
        QTest::newRow("spaces trimmed") << " 3 : 4 " << QSizeF(3, 4);
        QTest::newRow("empty") << "" << QSizeF(16, 9);
        QTest::newRow("one part") << "4" << QSizeF(16, 9);
        QTest::newRow("three parts") << "1:2:3" << QSizeF(16, 9);
        QTest::newRow("zero height") << "1:0" << QSizeF(16, 9);
        QTest::newRow("negative") << "-1:2" << QSizeF(16, 9);
        QTest::newRow("not numbers") << "a:b" << QSizeF(16, 9);
        // Qt's number parsing accepts "inf", so a test for a positive value alone would let an
        // infinite width through.
        QTest::newRow("infinite") << "inf:1" << QSizeF(16, 9);
    }

    void aspectRatio()
    {
        QFETCH(QString, aspect);
        QFETCH(QSizeF, ratio);
        QCOMPARE(TemplateEngine::aspectRatio(aspect), ratio);
    }

    // The layer rows follow the roles a body uses, whatever the body is.
    void layerRows_data()
    {
        // The used column replaces the body's real roles, so the rows do not depend on the shipped
        // files; only the names come from the catalogue.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("layers");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("web1, five layers")
            << "web1" << 5 << "1-11,13-15"
            << QStringList {"1. Base Background (Base)", "2. Container Bg (Container)",
                            "3. Outline/Border (Border)", "4. Primary Text (Text)",
                            "5. Primary Button (Action)"};
        QTest::newRow("poster2, fifteen layers")
            << "poster2" << 15 << "1,4-9,13"
            << QStringList {"1. Off White", "2. Dark Gray", "3. Pure White", "4. Black Border",
                            "5. Main Text", "6. Sub Text",  "7. Vermilion",  "8. Red Shape"};
        // Folding the used roles 1, 4-9 and 13 leaves the controlling roles 1, 5, 6, 7 and 10.
        // Role 10 itself is not in use, but 9 and 13 follow it, so its row stays and carries its
        // catalogue name.
        QTest::newRow("poster2, five layers: role 13 keeps the action row")
            << "poster2" << 5 << "1,4-9,13"
            << QStringList {"1. Off White (Base)", "2. Pure White (Container)",
                            "3. Black Border (Border)", "4. Main Text (Text)",
                            "5. Black Btn (Action)"};
        // Roles 11 and 15 follow 1 and 6 and add no rows. The labels are numbered anew, so after
        // role 4 is dropped role 5 appears as "4.".
        QTest::newRow("web2, ten layers: no rows past ten, unused role 4 dropped")
            << "web2" << 10 << "1-3,5-11,15"
            << QStringList {"1. Paper White (Base)",   "2. Off White (Light Bg)",
                            "3. Warm Sand (Sand)",     "4. Pure White (Container)",
                            "5. Soft Border (Border)", "6. Ink Black (H1)",
                            "7. Charcoal (P)",         "8. Caramel (Accent)",
                            "9. Solid Black (Pri Btn)"};
        QTest::newRow("nothing used") << "web1" << 15 << "" << QStringList {};
    }

    void layerRows()
    {
        QFETCH(QString, id);
        QFETCH(int, layers);
        QFETCH(QString, used);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const LayerRow &row : ::layerRows(layers, roleSet(used), catalogueNames(id))) {
            shown.append(row.label);
            // The source has to be a role that this row really controls, otherwise the row would
            // point at a colour it does not change.
            QCOMPARE(TemplateEngine::controllingRole(layers, row.source), row.role);
        }
        QCOMPARE(shown, labels);
    }

    void layerDisplayName_data()
    {
        // The role column is 0-based, so a role of 6 without a name becomes "Layer 7".
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("expected");
        // The list repeats one name fifteen times, so the result does not depend on which position
        // is read.
        QTest::newRow("two-digit number removed")
            << QStringList(15, "12. Deco") << 15 << 11 << "Deco";
        QTest::newRow("no name gives Layer N") << QStringList {} << 15 << 6 << "Layer 7";
        // The suffix for the folded layers is added to the substitute name as well, not just to
        // names from the catalogue.
        QTest::newRow("no name, five layers") << QStringList {} << 5 << 9 << "Layer 10 (Action)";
        QTest::newRow("short text kept") << QStringList(15, "1.") << 15 << 0 << "1.";
        // A prefix counts as a number only with one or two digits before the dot, which is enough
        // for fifteen roles.
        QTest::newRow("dot too far kept") << QStringList(15, "123. X") << 15 << 0 << "123. X";
        QTest::newRow("no leading digit kept") << QStringList(15, "A. X") << 15 << 0 << "A. X";
    }

    void layerDisplayName()
    {
        QFETCH(QStringList, names);
        QFETCH(int, layers);
        QFETCH(int, role);
        QFETCH(QString, expected);
        QCOMPARE(::layerDisplayName(layers, role, names), expected);
    }

    void recolorScript()
    {
        // The list is made one entry too long on purpose: the script must stop at --c15 and ignore
        // the rest.
        QStringList css = roleTexts();
        css << "extra";
        const QString script = TemplatePreview::recolorScript(css);
        QVERIFY(script.startsWith(
            "(function(){var w=document.getElementById('tpl-wrap');if(!w)return;"));
        QVERIFY(script.endsWith("})();"));
        // Index 14 becomes variable 15, the same shift by one as in the built document.
        QVERIFY(script.contains("w.style.setProperty('--c15','L14');"));
        QVERIFY(!script.contains("--c16"));
        QVERIFY(!script.contains("extra"));
        // Without colours the script is still complete and does nothing, so it can be run as it
        // is.
        QCOMPARE(TemplatePreview::recolorScript({}),
                 QStringLiteral("(function(){var w=document.getElementById('tpl-wrap');"
                                "if(!w)return;})();"));
        // A quote cannot end the script string early.
        QVERIFY(
            TemplatePreview::recolorScript({"red');alert('x"}).contains("'red\\');alert(\\'x'"));
    }

    void onlyDataUrlsAreAllowed_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("data") << QUrl("data:text/html;charset=UTF-8,%3Cp%3E") << true;
        // URL schemes do not depend on case, and QUrl turns them into lower case, so this has to
        // be allowed like the row above.
        QTest::newRow("data image") << QUrl("DATA:image/png;base64,AAAA") << true;
        QTest::newRow("http") << QUrl("http://example.com/font.woff2") << false;
        QTest::newRow("https") << QUrl("https://example.com/") << false;
        QTest::newRow("file") << QUrl("file:///etc/passwd") << false;
        QTest::newRow("qrc") << QUrl("qrc:/i18n/app_en.qm") << false;
        QTest::newRow("ws") << QUrl("ws://127.0.0.1:1/") << false;
        // An empty URL has no scheme and is refused.
        QTest::newRow("empty") << QUrl() << false;
    }

    void onlyDataUrlsAreAllowed()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, allowed);
        QCOMPARE(DataOnlyRequests::isAllowed(url), allowed);
    }

private:
    // Installed in initTestCase() and kept for the whole run, because the application refers to it
    // without owning it.
    QTranslator m_english;
};

// Creates the application object that the translator and the lookup of the program's directory
// depend on.
QTEST_MAIN(TestTemplateEngine)
#include "tst_templateengine.moc"
