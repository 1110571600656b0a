/*
 * Tests how a design template filled with colours becomes an exported file: CSS properties, a
 * standalone HTML page or a PNG. Suffixes, sizes, property names and the generated text are
 * checked directly on DesignExport. The HTML is then drawn by a DesignRenderer, and at the end the
 * template page runs the whole path from the file dialog to the designExported signal. Pictures
 * arrive asynchronously, so those tests run the event loop until a signal comes. The web view's
 * process settings have to be made in initMain(), before the application object exists.
 */
#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "templates/DesignExport.h"
#include "templates/DesignRenderer.h"
#include "templates/DesignTemplateModule.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplateViewPlugin.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives one colour per role, in role order, which is the form css() and html() take. The id must
// name an existing template, since the result of findTemplate() is dereferenced directly.
QList<QColor> defaultColors(const QString &id)
{
    QList<QColor> colors;
    for (const TemplateRole &role : TemplateEngine::instance().findTemplate(id)->roles)
        colors.append(TemplateEngine::parseColor(role.defaultColor));
    return colors;
}

// The colour most pixels have.
QRgb commonest(const QImage &image)
{
    QHash<QRgb, int> counts;
    // Looking at every second pixel in both directions costs a quarter of the work and is enough
    // to find a dominant colour. The alpha bits are forced to 255, so pixels that differ only in
    // transparency are counted together.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            ++counts[image.pixel(x, y) | 0xFF000000];
    }
    QRgb best = 0;
    // Starts below any real count, so the first entry is taken. An image without pixels gives 0,
    // and on a tie the entry met first stays, in the hash's unspecified order.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

// Holds the two arguments of DesignRenderer::finished; error is empty on success.
struct Rendered
{
    QImage image;
    QString error;
};

// Turns the asynchronous renderer into a blocking call. The spy is connected before render() so
// that no answer is missed, and the local renderer stays alive until wait() has returned.
Rendered render(const QString &html, QSize cssSize, int scale)
{
    DesignRenderer renderer;
    QSignalSpy done(&renderer, &DesignRenderer::finished);
    renderer.render(html, cssSize, scale);
    // Waits ten seconds longer than the renderer's own limit, so that a timeout is normally
    // reported by the renderer itself and this text is left for a signal that never comes.
    if (!done.wait(DesignRenderer::TimeoutMs + 10000))
        return {QImage(), QStringLiteral("no answer")};
    return {done.at(0).at(0).value<QImage>(), done.at(0).at(1).toString()};
}

// The template page with its save dialog answered.
class AnsweredPage : public DesignTemplateModule
{
public:
    QString answer;
    // Index into the filters the page offers, and it must lie within that list. In the rows below,
    // 0 and 1 give a PNG at 1x and 2x, and 3 gives HTML.
    int filter = 0;

    void clickExport() { onExportDesignClicked(); }

protected:
    // Replaces the dialog, so no modal window blocks the test. The filter text has to be written
    // back as well, because the page takes the file kind and the scale from it when the typed name
    // does not settle them.
    QString askDesignFile(const QString &, const QStringList &filters,
                          QString *selectedFilter) override
    {
        *selectedFilter = filters.at(filter);
        return answer;
    }
};

} // namespace

class TestDesignExport : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls a static initMain() before it creates the application object. A setup in
    // initTestCase() would run after that.
    static void initMain() { TemplateViewPlugin::prepareOffscreenProcess(); }

private slots:
    void formatForPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("png") << "out/design.png" << int(DesignExport::Format::Png);
        QTest::newRow("upper case") << "DESIGN.PNG" << int(DesignExport::Format::Png);
        QTest::newRow("html") << "a.b/design.html" << int(DesignExport::Format::Html);
        QTest::newRow("htm") << "design.htm" << int(DesignExport::Format::Html);
        QTest::newRow("css") << "design.css" << int(DesignExport::Format::Css);
        QTest::newRow("jpeg") << "design.jpg" << -1;
        // The whole name is "png" without a dot, so there is no suffix to go by.
        QTest::newRow("no suffix") << "png" << -1;
        QTest::newRow("suffix of the folder only") << "out.png/design" << -1;
    }

    void formatForPath()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        const std::optional<DesignExport::Format> found = DesignExport::formatForPath(path);
        // An empty optional becomes -1, so one integer column can express both a format and none.
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // Every size keeps the exact ratio, so the picture holds the design and nothing beside it.
    void cssSize_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QSize>("size");
        QTest::newRow("web") << "16:9" << QSize(1280, 720);
        QTest::newRow("landscape") << "4:3" << QSize(960, 720);
        QTest::newRow("square") << "1:1" << QSize(720, 720);
        QTest::newRow("portrait") << "3:4" << QSize(540, 720);
        // 720 / 1.4 is about 514.3, which is no whole width. The ratio equals 5:7, and the largest
        // multiple of 7 up to 720 is 714 = 7 * 102, which gives a width of 5 * 102 = 510.
        QTest::newRow("poster") << "1:1.4" << QSize(510, 714);
        // 9:19.5 equals 6:13. The largest multiple of 13 up to 720 is 715 = 13 * 55, so the width
        // is 6 * 55 = 330.
        QTest::newRow("phone") << "9:19.5" << QSize(330, 715);
        QTest::newRow("malformed is 16:9") << "wide" << QSize(1280, 720);
    }

    void cssSize()
    {
        QFETCH(QString, aspect);
        QFETCH(QSize, size);
        QCOMPARE(DesignExport::cssSize(aspect), size);
    }

    void everyDesignHasAnExactSize()
    {
        for (const TemplateInfo &info : TemplateEngine::instance().templates()) {
            const QSize size = DesignExport::cssSize(info.aspect);
            const QSizeF ratio = TemplateEngine::aspectRatio(info.aspect);
            // Compares the ratios by cross-multiplication, without a division: for 9:19.5, 330 *
            // 19.5 and 715 * 9 are both 6435. The comparison is fuzzy because the ratio parts are
            // floating-point numbers.
            QVERIFY2(qFuzzyCompare(size.width() * ratio.height(), size.height() * ratio.width()),
                     qPrintable(info.id));
        }
    }

    void propertyName_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("numbered") << "1. Base Background"
                                  << "base-background";
        QTest::newRow("slash") << "6. Outline/Border"
                               << "outline-border";
        // The space and the bracket between the words collapse into one hyphen, and the closing
        // bracket leaves none at the end.
        QTest::newRow("brackets") << "1. Paper White (Base)"
                                  << "paper-white-base";
        QTest::newRow("digits kept") << "13. Deco 2"
                                     << "deco-2";
        // With the number dropped, no letter or digit remains, so a fixed word keeps the property
        // name from being empty.
        QTest::newRow("nothing usable") << "4. ???"
                                        << "color";
    }

    void propertyName()
    {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QCOMPARE(DesignExport::propertyName(role), name);
    }

    // With fewer layers the roles that follow another take its property; every role the body
    // uses is in exactly one property, and no name is given twice.
    void propertiesFollowTheLayers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("layers");
        for (const QString &id :
             {QStringLiteral("web1"), QStringLiteral("poster2"), QStringLiteral("app3")}) {
            for (const int layers : {5, 10, 15})
                QTest::addRow("%s, %d", qPrintable(id), layers) << id << layers;
        }
    }

    void propertiesFollowTheLayers()
    {
        QFETCH(QString, id);
        QFETCH(int, layers);
        const TemplateEngine &engine = TemplateEngine::instance();
        QList<QColor> colors;
        // Each role gets its own hue and brightness, so the value of a wrong layer cannot match by
        // chance. Role 14, for example, gets hue 322 and value 240.
        for (int role = 0; role < TemplateEngine::RoleCount; ++role)
            colors.append(QColor::fromHsv(role * 23, 200, 100 + role * 10));
        const QList<DesignExport::Property> properties
            = DesignExport::properties(engine, id, layers, colors);

        QSet<QString> names;
        QList<int> roles;
        for (const DesignExport::Property &property : properties) {
            QVERIFY(!names.contains(property.name));
            names.insert(property.name);
            // The first role fixes the layer the property belongs to, and the loop below requires
            // the other roles to lead to the same one. A property without roles would break
            // first().
            const int layer = TemplateEngine::controllingRole(layers, property.roles.first());
            QCOMPARE(property.value, colors.at(layer).name());
            for (const int role : property.roles) {
                QCOMPARE(TemplateEngine::controllingRole(layers, role), layer);
                roles.append(role);
            }
        }
        // The roles are compared as sorted lists and not as sets: a role placed in two properties
        // would appear twice here and fail the comparison, and a forgotten one would be missing.
        std::sort(roles.begin(), roles.end());
        QList<int> used = engine.usedRoleIndices(id).values();
        std::sort(used.begin(), used.end());
        QCOMPARE(roles, used);
        // Fewer properties than layers are fine: a layer whose roles the body does not use has
        // none.
        QVERIFY(properties.size() <= layers);
    }

    void cssHoldsTheLayers()
    {
        QList<QColor> colors = defaultColors(QStringLiteral("web1"));
        // The last role gets a half-transparent colour: 128 / 255 is about 0.502, expected below
        // as rgba() with 0.50. The opaque colours are expected as #rrggbb.
        colors[14] = QColor(0, 0, 0, 128);
        const QString css
            = DesignExport::css(TemplateEngine::instance(), QStringLiteral("web1"), 15, colors);
        QVERIFY(css.startsWith(QLatin1String("/* ")));
        QVERIFY(css.contains(QLatin1String(":root {\n  --base-background: #020617;\n")));
        QVERIFY(css.contains(QLatin1String("  --primary-text: #f8fafc;\n")));
        QVERIFY(css.contains(QLatin1String("  --deep-shadow: rgba(0,0,0,0.50);\n")));
        QVERIFY(css.endsWith(QLatin1String("}\n")));
        // An unknown template gives empty text, not a :root block without properties.
        QVERIFY(DesignExport::css(TemplateEngine::instance(), QStringLiteral("nope"), 15, colors)
                    .isEmpty());
    }

    // The document stands alone: the properties on :root, every colour of the body taken from
    // them, the body itself, and nothing that would be fetched.
    void htmlStandsAlone()
    {
        const TemplateEngine &engine = TemplateEngine::instance();
        const QList<QColor> colors = defaultColors(QStringLiteral("web2"));
        // With 5 layers there are fewer properties than roles, yet each role the body uses must
        // still be mapped to one of them.
        const QString html = DesignExport::html(engine, QStringLiteral("web2"), 5, colors, false);
        QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
        QVERIFY(html.contains(QLatin1String("<title>")));
        QVERIFY(html.contains(QLatin1String(":root {\n  --paper-white-base: #fdfbf7;\n")));
        for (const int role : engine.usedRoleIndices(QStringLiteral("web2"))) {
            // Role indices start at 0 and the variables at 1, so role 0 is looked up as --c1. The
            // pattern asks for a var() reference; a colour written out in its place would not
            // match.
            const QRegularExpression mapped(
                QStringLiteral("--c%1: var\\(--[a-z0-9-]+\\);").arg(role + 1));
            QVERIFY2(html.contains(mapped), qPrintable(QString::number(role + 1)));
        }
        // The template body must appear unchanged, so its colours come from the variables defined
        // around it.
        QVERIFY(html.contains(engine.templateBody(QStringLiteral("web2"))));
        QVERIFY(!html.contains(QLatin1String("contrast-pairs")));
        // Looks for quoted src and href attributes and for url() in styles. The lookahead leaves
        // out embedded data and fragments within the page: href="#top" passes, while
        // href="style.css" is reported.
        const QRegularExpression fetched(
            QStringLiteral("(src|href)\\s*=\\s*[\"'](?!data:|#)|url\\(\\s*[\"']?(?!data:|#)"));
        QVERIFY2(!html.contains(fetched), qPrintable(fetched.match(html).captured()));
        QVERIFY(DesignExport::html(engine, QStringLiteral("nope"), 15, colors, false).isEmpty());
    }

    // The exported document drawn by the engine: at 2× the picture is twice the design's size,
    // and shows the colours given, not the defaults.
    void renderedPicture_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("scale");
        QTest::newRow("web at 1x") << "web1" << 1;
        QTest::newRow("web at 2x") << "web1" << 2;
        QTest::newRow("phone at 2x") << "app1" << 2;
        QTest::newRow("poster at 3x") << "poster1" << 3;
    }

    void renderedPicture()
    {
        QFETCH(QString, id);
        QFETCH(int, scale);
        const TemplateInfo *info = TemplateEngine::instance().findTemplate(id);
        QList<QColor> colors;
        // With one colour for all roles, the dominant colour is known whatever the layout, and a
        // template default used in its place would show.
        for (int role = 0; role < TemplateEngine::RoleCount; ++role)
            colors.append(QColor(0x33, 0x66, 0x99));
        const QString html = DesignExport::html(TemplateEngine::instance(), id, 15, colors, true);
        const QSize size = DesignExport::cssSize(info->aspect);
        const Rendered result = render(html, size, scale);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        // The size is in CSS pixels and the scale multiplies both sides: a 1280 x 720 design at
        // scale 2 must come back as 2560 x 1440.
        QCOMPARE(result.image.size(), size * scale);
        // Taking the commonest colour leaves room for pixels that differ, such as blended edges.
        QCOMPARE(QColor(commonest(result.image)), QColor(0x33, 0x66, 0x99));
        // Every corner is the design, not the page around it.
        for (const QPoint corner : {QPoint(0, 0), QPoint(result.image.width() - 1, 0),
                                    QPoint(0, result.image.height() - 1),
                                    QPoint(result.image.width() - 1, result.image.height() - 1)})
            QVERIFY(QColor(result.image.pixel(corner)) != QColor(0x11, 0x11, 0x11));
    }

    // The page writes what the dialog chose: the typed suffix wins, the filter names the rest
    // and picks the scale.
    void pageExportsWhatWasChosen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("png at 2x") << "design" << 1 << "design.png";
        QTest::newRow("png at 1x, suffix typed") << "design.png" << 0 << "design.png";
        QTest::newRow("html by filter") << "design" << 3 << "design.html";
        // The suffix typed by the user decides against the filter, so no .png is appended.
        QTest::newRow("css typed under the png filter") << "vars.css" << 2 << "vars.css";
    }

    void pageExportsWhatWasChosen()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QTemporaryDir dir;
        AnsweredPage page;
        page.resize(1000, 700);
        // A changed layer colour shows that the export uses the page's current state; the text
        // formats are searched for it below.
        page.setLayerColor(0, QColor(0x12, 0x34, 0x56));
        page.answer = dir.filePath(typed);
        page.filter = filter;
        QSignalSpy done(&page, &DesignTemplateModule::designExported);
        page.clickExport();
        // An export that finishes inside the click has already filled the spy, and waiting for
        // another signal would then run into the timeout. Otherwise wait() runs the event loop
        // until the answer comes.
        QVERIFY(done.size() == 1 || done.wait(DesignRenderer::TimeoutMs + 10000));
        QCOMPARE(done.at(0).at(0).toString(), dir.filePath(written));
        QCOMPARE(done.at(0).at(1).toString(), QString());
        QVERIFY(!page.isExporting());

        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (written.endsWith(QLatin1String(".png"))) {
            const QImage image = QImage::fromData(bytes, "PNG");
            // In the PNG rows the filter index plus one is the scale: index 1 gives 2560 x 1440.
            QCOMPARE(image.size(), QSize(1280, 720) * (filter + 1));
        } else {
            QVERIFY(bytes.contains("--base-background: #123456;"));
            // Compares two truth values: the HTML file must begin with the doctype, and the CSS
            // file must not.
            QCOMPARE(bytes.startsWith("<!DOCTYPE html>"), written.endsWith(QLatin1String(".html")));
        }
        // The exact list also rules out leftovers, such as a temporary file or a second one under
        // the typed name without its suffix.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {written});
        // The undo manager is a shared instance that outlives the page, so it is emptied while the
        // page still exists.
        UndoManager::instance().clear();
    }

    void pageReportsFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such folder") << "missing/design.css";
        QTest::newRow("no such folder, picture") << "missing/design.png";
        QTest::newRow("unknown kind") << "design.jpg";
    }

    void pageReportsFailures()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        DesignTemplateModule page;
        QSignalSpy done(&page, &DesignTemplateModule::designExported);
        QSignalSpy messages(&ErrorHandler::instance(), &ErrorHandler::errorOccurred);
        // Goes past the dialog and names the target directly, at scale 1.
        page.exportDesign(dir.filePath(name), 1);
        QVERIFY(done.size() == 1 || done.wait(DesignRenderer::TimeoutMs + 10000));
        QVERIFY(!done.at(0).at(1).toString().isEmpty());
        // The failure must reach the application's error handler as well as the signal. The last
        // message is taken, so earlier ones do not disturb the check.
        QCOMPARE(messages.last().at(0).value<ErrorHandler::Severity>(), ErrorHandler::Error);
        // Folders are listed too: a failed export must neither create the missing folder nor leave
        // a partial file.
        QVERIFY(
            QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        UndoManager::instance().clear();
    }

    void noViewIsAnError()
    {
        // The function given to the constructor stands in for the creation of the web view. It
        // returns null and puts the reason into *error, as on a machine without an engine. The
        // cast gives the lambda the pointer return type; a bare nullptr would be deduced as
        // std::nullptr_t.
        DesignRenderer renderer([](QWidget *, const TemplateWebView::Handlers &, QString *error) {
            *error = QStringLiteral("no engine here");
            return static_cast<TemplateWebView *>(nullptr);
        });
        QSignalSpy done(&renderer, &DesignRenderer::finished);
        renderer.render(QStringLiteral("<p>x</p>"), QSize(100, 100), 1);
        QCOMPARE(done.size(), 0); // never from inside the call
        // The error arrives once the event loop runs, so a caller can treat this failure like any
        // other answer from the renderer.
        QVERIFY(done.wait());
        QVERIFY(done.at(0).at(0).value<QImage>().isNull());
        // The reason given by the factory must be contained in the reported error, so it is not
        // lost on the way.
        QVERIFY(done.at(0).at(1).toString().contains(QLatin1String("no engine here")));
    }
};

QTEST_MAIN(TestDesignExport)
#include "tst_designexport.moc"
