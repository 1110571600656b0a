/*
 * Drives a template colour page and its preview widget through their public calls, clicks and
 * signals, then checks three views of one state: the page's colour list, the labels and swatches
 * in its rows, and the CSS variables inside the live web document. Every test gets its own page,
 * while the undo history, the theme and the installed translators are process-wide, so tests have
 * to put those back. Anything read from the web document needs a shown page, a finished load and a
 * script round trip through the event loop, in that order. Tests that only look at rows or role
 * data skip the web view.
 */
#include "core/ErrorHandler.h"
#include "core/ThemeManager.h"
#include "core/TranslationManager.h"
#include "core/UndoManager.h"
#include "templates/ColorLayerBlock.h"
#include "templates/DesignTemplateModule.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplatePreview.h"
#include "templates/TemplateViewPlugin.h"
#include "templates/TemplateWebView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

// Upper bound in milliseconds for each single wait. The waits end as soon as their condition
// holds, so a large value costs time only when something fails.
constexpr int LoadTimeout = 60000; // a web engine start on a busy machine takes seconds

// Role and colour, set in order.
using Edits = QList<QPair<int, QColor>>;

// Tells whether the design's HTML file lies in the templates directory found from the executable's
// folder. Tests that read layer rows ask this first, and either skip or fail when the file is
// absent.
bool hasBody(const QString &id)
{
    const QString dir = TemplateEngine::templatesDirectory(QCoreApplication::applicationDirPath());
    return QFileInfo::exists(dir + QLatin1Char('/') + id + QStringLiteral(".html"));
}

// Runs `script` in the page and waits for its result.
std::optional<QVariant> evaluate(TemplateWebView *view, const QString &script)
{
    // Shared with the callback instead of captured by reference: an answer that arrives after the
    // deadline then writes to memory that is still alive, not to a stack frame that has gone.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    QDeadlineTimer deadline(LoadTimeout);
    while (!result->has_value() && !deadline.hasExpired())
        QTest::qWait(10);
    return *result;
}

// Reads one colour as the page currently computes it. CSS variables count from 1 and roles from 0,
// so role 6 is read with number 7.
QString cssVariable(TemplatePreview *preview, int number)
{
    const auto value
        = evaluate(preview->view(),
                   QStringLiteral("getComputedStyle(document.getElementById('tpl-wrap'))"
                                  ".getPropertyValue('--c%1').trim()")
                       .arg(number));
    // A readable marker instead of an empty string, so a failed comparison shows whether the page
    // was silent or the variable had no value.
    return value ? value->toString() : QStringLiteral("<no answer>");
}

// Collects the layer names in the order of the child widgets. Every label in the scroll area is
// taken except those whose object name marks them as HEX text, contrast or fallback note, so a new
// kind of row label needs its own exclusion here.
QStringList rowLabels(DesignTemplateModule *page)
{
    QStringList labels;
    const QWidget *container = page->findChild<QScrollArea *>()->widget();
    for (const QLabel *label : container->findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(QLatin1String("hexLabel_"))
            && !label->objectName().startsWith(QLatin1String("contrast"))
            && !label->objectName().startsWith(QLatin1String("fallbackNote_")))
            labels.append(label->text());
    }
    return labels;
}

// One swatch for each row on display, which can be fewer than the fifteen roles. Use layerIndex()
// to get the role; the position in this list is not the role.
QList<ColorLayerBlock *> swatches(DesignTemplateModule *page)
{
    return page->findChild<QScrollArea *>()->widget()->findChildren<ColorLayerBlock *>();
}

// Null when the role has no row at present, for instance because the chosen layer count leaves it
// out.
QLabel *hexLabel(DesignTemplateModule *page, int role)
{
    return page->findChild<QScrollArea *>()->widget()->findChild<QLabel *>(
        QStringLiteral("hexLabel_%1").arg(role));
}

// Header rows carry an empty id, so they never match a real one. An unknown id gives -1, and
// passing that to setCurrentRow would clear the selection.
int rowOf(QListWidget *list, const QString &id)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == id)
            return row;
    }
    return -1;
}

// Found by class name: this test does not link the web engine, the plugin brings it.
QList<QWidget *> webViews(const QWidget *parent)
{
    QList<QWidget *> views;
    for (QWidget *child : parent->findChildren<QWidget *>()) {
        // inherits() compares names along the meta-object chain, so subclasses of the view are
        // found too and no web engine header is needed.
        if (child->inherits("QWebEngineView"))
            views.append(child);
    }
    return views;
}

// What a text layer's row shows: "9.89:1 AA 通过"; empty when the row has no contrast.
QString rowContrast(DesignTemplateModule *page, int role)
{
    const QWidget *container = page->findChild<QScrollArea *>()->widget();
    const auto *ratio
        = container->findChild<QLabel *>(QStringLiteral("contrastRatio_%1").arg(role));
    const auto *badge
        = container->findChild<QLabel *>(QStringLiteral("contrastBadge_%1").arg(role));
    // Both labels must exist. A layer that carries no text has neither, and its result is an empty
    // string.
    if (!ratio || !badge)
        return QString();
    return ratio->text() + QLatin1Char(' ') + badge->text();
}

// Null for a layer without a note label. A label that exists may still be hidden, so callers check
// both.
QLabel *fallbackNote(DesignTemplateModule *page, int role)
{
    return page->findChild<QScrollArea *>()->widget()->findChild<QLabel *>(
        QStringLiteral("fallbackNote_%1").arg(role));
}

QList<QColor> hexColors(const QStringList &names)
{
    QList<QColor> colors;
    for (const QString &name : names)
        colors.append(QColor::fromString(name));
    return colors;
}

// The first colour is the darkest of the five, which the palette tests rely on when they expect it
// as the base of a dark design.
const QStringList kFive = {"#264653", "#2A9D8F", "#E9C46A", "#F4A261", "#E76F51"};

// Matches the exact visible text, so it depends on the language in use: "少" finds the button only
// while no translator is installed, "Few" only with the English one. The first match in child
// order wins.
QAbstractButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestDesignTemplateModule : public QObject
{
    Q_OBJECT
public:
    // Qt Test calls initMain before it constructs the QApplication. The process preparation
    // therefore takes effect before any GUI or web engine object exists.
    static void initMain() { TemplateViewPlugin::prepareOffscreenProcess(); }

private slots:
    // Runs before every test function and again before every data row, so no row sees colours,
    // layer counts or selections left by the one before it. A failed check here keeps the test
    // body from running with a null list.
    void init()
    {
        m_page = std::make_unique<DesignTemplateModule>();
        m_page->resize(1000, 700);
        m_list = m_page->findChild<QListWidget *>(QStringLiteral("TemplateList"));
        QVERIFY(m_list);
    }

    void cleanup()
    {
        m_page.reset();
        // Tests that assert canUndo("template") is false after their own steps also need this:
        // they count from an empty history.
        UndoManager::instance().clear(); // nothing bound to the destroyed widget stays behind
    }

    // Chromium starts when the page is first seen, not when it is built.
    void webViewIsCreatedOnFirstShow()
    {
        QVERIFY(!m_page->preview()->view());
        QVERIFY(webViews(m_page.get()).isEmpty());
        // The background colour is known before any web view exists, and it follows the current
        // theme.
        QCOMPARE(m_page->preview()->pageBackground(),
                 ThemeManager::instance().isDarkMode() ? QColor(17, 17, 17) : QColor(Qt::white));
        // Edits before the first show reach the document that will be shown.
        m_page->setLayerColor(0, QColor(0x12, 0x34, 0x56));
        showAndWaitLoaded();
        TemplateWebView *view = m_page->preview()->view();
        QVERIFY(view);
        // Exactly one engine widget sits below the page, and it is the one the view object hands
        // out.
        QCOMPARE(webViews(m_page.get()), QList<QWidget *> {view->widget()});
        QCOMPARE(view->widget()->contextMenuPolicy(), Qt::NoContextMenu);
        // The colour was set while no view existed, so it can only have come in with the document
        // itself and not through a recolouring script.
        QCOMPARE(cssVariable(m_page->preview(), 1), QStringLiteral("#123456"));
        // Hiding and showing again must keep the same view object. A second one would mean another
        // engine start and another load.
        m_page->hide();
        m_page->show();
        QCOMPARE(m_page->preview()->view(), view);
    }

    void templateListIsGrouped()
    {
        // Six header rows plus fifteen designs, 21 rows in all. Row 0 is a header, rows 1 to 3 are
        // its designs, row 4 is the next header and row 5 is poster1.
        QCOMPARE(m_list->count(), 6 + 15);
        QStringList headers;
        for (int row = 0; row < m_list->count(); ++row) {
            QListWidgetItem *item = m_list->item(row);
            // An empty id is what marks a header. Headers are bold and not selectable, while
            // designs are told apart by an indent of two spaces that belongs to the item text.
            if (item->data(Qt::UserRole).toString().isEmpty()) {
                headers.append(item->text());
                QVERIFY(!(item->flags() & Qt::ItemIsSelectable));
                QVERIFY(item->font().bold());
            } else {
                QVERIFY(item->text().startsWith(QLatin1String("  ")));
            }
        }
        // In the source language.
        QCOMPARE(headers,
                 QStringList({"网页模板", "海报模板", "方形广告 (1:1)", "横版广告 (4:3)",
                              "竖版广告 (3:4)", "移动应用模板"}));
        QCOMPARE(m_list->item(1)->text(), QStringLiteral("  SaaS 平台 - 企业仪表盘"));
        QCOMPARE(m_list->item(5)->data(Qt::UserRole).toString(), QStringLiteral("poster1"));

        // Starts on the first design with fifteen layers; header rows change nothing.
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("web1"));
        QCOMPARE(m_list->currentRow(), 1);
        QCOMPARE(m_page->layerCount(), 15);
        // Row 4 is a header, and -1 and 99 lie outside the 21 rows. All three must leave the
        // current design as it was.
        m_page->onTemplateClicked(4);
        m_page->onTemplateClicked(-1);
        m_page->onTemplateClicked(99);
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("web1"));
        m_list->setCurrentRow(rowOf(m_list, "app2"));
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("app2"));
        // roleNames() gives the untranslated English names, here at index 6 for the name numbered
        // 7. The translated names appear only in the rows.
        QCOMPARE(m_page->roleNames().at(6), QStringLiteral("7. Dark Slate (Main Text)"));
        QCOMPARE(m_page->roleColors().at(14), QColor(100, 116, 139, 38));
    }

    void layerRows_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("layers");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("hexTexts");
        QTest::newRow("web1, five layers")
            << "web1" << 5
            << QStringList {"1. 基础背景 (底色)", "2. 容器背景 (容器)", "3. 轮廓/边框 (边框)",
                            "4. 主要文字 (文字)", "5. 主按钮 (操作)"}
            << QStringList {"#020617", "#1E293B", "#334155", "#F8FAFC", "#2563EB"};
        // Names that already end in their role are not told it twice.
        QTest::newRow("web2, five layers, roles in the names")
            << "web2" << 5
            << QStringList {"1. 纸白 (底色)", "2. 纯白 (容器)", "3. 柔和边框 (边框)",
                            "4. 墨黑 (一级标题) (文字)", "5. 纯黑 (主按钮) (操作)"}
            << QStringList {"#FDFBF7", "#FFFFFF", "#E5E5E5", "#2C2A29", "#1A1A1A"};
        // Fifteen layers do not mean fifteen rows: this design lists eight. Two of them share
        // #E63946 and still keep separate rows.
        QTest::newRow("poster2, fifteen layers")
            << "poster2" << 15 << QStringList {"1. 米白",   "2. 深灰",   "3. 纯白", "4. 黑色边框",
                                               "5. 主文字", "6. 副文字", "7. 朱红", "8. 红色图形"}
            << QStringList {"#F4F4F2", "#CCCCCC", "#FFFFFF", "#000000",
                            "#111111", "#444444", "#E63946", "#E63946"};
    }

    void layerRows()
    {
        QFETCH(QString, id);
        QFETCH(int, layers);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, hexTexts);
        if (!hasBody(id))
            QSKIP("the body file is not in the build's resources yet");
        m_list->setCurrentRow(rowOf(m_list, id));
        // The list selection comes first, then the layer count. The rows checked below are the
        // result of both.
        buttonWithText(m_page.get(), layers == 5 ? "少" : "多")->click();
        QCOMPARE(m_page->layerCount(), layers);
        QCOMPARE(rowLabels(m_page.get()), labels);
        QStringList shownHex;
        // Rows are matched to roles through the swatch's layerIndex(). With five layers on web1
        // the second row is the container, which is role 4 with default #1E293B, and not role 1.
        for (ColorLayerBlock *swatch : swatches(m_page.get())) {
            QLabel *label = hexLabel(m_page.get(), swatch->layerIndex());
            QVERIFY(label);
            shownHex.append(label->text());
            QCOMPARE(swatch->color(), m_page->roleColors().at(swatch->layerIndex()));
            QVERIFY(!swatch->isSelected());
        }
        QCOMPARE(shownHex, hexTexts);
    }

    void translucentRolesShowTheirAlpha()
    {
        m_list->setCurrentRow(rowOf(m_list, "landscape1"));
        // Compared through rgba(), so that alpha 0 counts as well. As an opaque comparison this
        // would be plain black.
        QCOMPARE(m_page->roleColors().at(11).rgba(), QColor(0, 0, 0, 0).rgba());
        if (!hasBody("landscape1"))
            QSKIP("the body file is not in the build's resources yet");
        // Before any edit the row shows the alpha with two decimals, because #000000 alone would
        // hide that the layer is translucent.
        QCOMPARE(hexLabel(m_page.get(), 14)->text(), QStringLiteral("RGBA(0,0,0,0.90)"));
        // An edit through the panel shows the six-digit form even for a translucent role.
        m_page->setLayerColor(14, QColor(10, 20, 30, 100));
        QCOMPARE(hexLabel(m_page.get(), 14)->text(), QStringLiteral("#0A141E"));
    }

    // The preview is recoloured by script, without reloading the document.
    void setLayerColorRecolorsInPlace_data()
    {
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QList<int>>("variables");
        QTest::addColumn<QString>("css");
        QTest::newRow("fifteen layers, text")
            << 15 << 6 << QColor(0x12, 0x34, 0x56) << QList<int> {7} << "#123456";
        // Role 9 is variable 10. With ten layers it also feeds variable 14, which is index 13 in
        // the zero-based role list, so one edit has to show up in two places.
        QTest::newRow("ten layers, primary button also drives role 14")
            << 10 << 9 << QColor(0xAB, 0x00, 0x10) << QList<int> {10, 14} << "#ab0010";
        // Alpha 128 of 255 is about 0.502, which the page reports as 0.5. The border is role 5,
        // hence variable 6, and variable 15 takes the same value in this mode.
        QTest::newRow("five layers, border drives the shadow")
            << 5 << 5 << QColor(1, 2, 3, 128) << QList<int> {6, 15}
            << "rgba(1,2,3,0.5)"; // as the page reads the text back
    }

    void setLayerColorRecolorsInPlace()
    {
        QFETCH(int, layers);
        QFETCH(int, role);
        QFETCH(QColor, color);
        QFETCH(QList<int>, variables);
        QFETCH(QString, css);
        // The count is set before the first show, so the first document already has the right
        // grouping and the edit below is the only change after loading.
        m_page->onLayerCountChanged(layers);
        showAndWaitLoaded();
        TemplatePreview *preview = m_page->preview();
        // Leaves a mark on the window object. A reload would start with a fresh window and lose
        // it, so finding it later proves that the document was kept.
        QVERIFY(evaluate(preview->view(), "window.sameDocument = true;"));

        m_page->setLayerColor(role, color);
        QCOMPARE(m_page->roleColors().at(role), color);
        for (int variable : variables)
            QTRY_COMPARE_WITH_TIMEOUT(cssVariable(preview, variable), css, LoadTimeout);
        QCOMPARE(evaluate(preview->view(), "window.sameDocument === true")->toBool(), true);
        QVERIFY(preview->isLoaded());

        if (!hasBody("web1"))
            QSKIP("the body file is not in the build's resources yet");
        // The row shows six digits without alpha. For QColor(1, 2, 3, 128) the label is "#010203",
        // although the page itself received the translucent value.
        QCOMPARE(hexLabel(m_page.get(), role)->text(), color.name(QColor::HexRgb).toUpper());
        for (ColorLayerBlock *swatch : swatches(m_page.get())) {
            if (swatch->layerIndex() == role)
                QCOMPARE(swatch->color(), color);
        }
    }

    void colourUpdateWhileLoadingIsDropped()
    {
        showAndWaitLoaded();
        TemplatePreview *preview = m_page->preview();
        // Created after the first load, so that only loads started from here on are counted.
        QSignalSpy loaded(preview, &TemplatePreview::documentLoaded);
        m_page->onResetClicked(); // gives the preview a new document
        QVERIFY(!preview->isLoaded());
        // The new document was built with the default colours before this edit, and no script
        // reaches a page that is still loading. Red is therefore kept in the page's roles but is
        // absent from the preview.
        m_page->setLayerColor(6, QColor(Qt::red));
        QTRY_VERIFY_WITH_TIMEOUT(preview->isLoaded(), LoadTimeout);
        // Read once, without retrying: a retry would also pass if the value were wrong at first
        // and right later. The default text colour of web1 is #f8fafc.
        QCOMPARE(cssVariable(preview, 7), QStringLiteral("#f8fafc"));
        // Once loaded, updates apply again.
        m_page->setLayerColor(6, QColor(Qt::blue));
        QTRY_COMPARE_WITH_TIMEOUT(cssVariable(preview, 7), QStringLiteral("#0000ff"), LoadTimeout);
        // One load for the reset and none for the two colour edits.
        QCOMPARE(loaded.count(), 1);
    }

    void swatchClickSelectsAndEmits()
    {
        if (!hasBody("web1"))
            QSKIP("the body file is not in the build's resources yet");
        m_page->show();
        QSignalSpy selected(m_page.get(), &DesignTemplateModule::layerColorSelected);
        ColorLayerBlock *target = nullptr;
        for (ColorLayerBlock *swatch : swatches(m_page.get())) {
            // Role 4 is the container in web1. Its default #1E293B is the colour the signal has to
            // carry.
            if (swatch->layerIndex() == 4)
                target = swatch;
        }
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toInt(), 4);
        QCOMPARE(selected.first().at(1).value<QColor>(), QColor(0x1E, 0x29, 0x3B));
        QCOMPARE(m_page->selectedLayer(), 4);
        // Selection is exclusive: the clicked swatch is marked and every other one is not.
        for (ColorLayerBlock *swatch : swatches(m_page.get()))
            QCOMPARE(swatch->isSelected(), swatch == target);

        // Valid roles run from 0 to 14. 15 and -1 lie just outside and must emit nothing.
        m_page->onColorLayerClicked(15);
        m_page->onColorLayerClicked(-1);
        QCOMPARE(selected.count(), 1);

        // Clearing resets the index to -1 and removes the mark from all swatches.
        m_page->clearLayerSelection();
        QCOMPARE(m_page->selectedLayer(), -1);
        for (ColorLayerBlock *swatch : swatches(m_page.get()))
            QVERIFY(!swatch->isSelected());
    }

    // A press anywhere on a layer's row selects it: the swatch, the name or the HEX text.
    void rowClickSelects_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("swatch") << "swatch";
        QTest::newRow("name") << "name";
        QTest::newRow("hex text") << "hex";
        QTest::newRow("space right of the texts") << "row";
    }

    void rowClickSelects()
    {
        QFETCH(QString, part);
        if (!hasBody("web1"))
            QSKIP("the body file is not in the build's resources yet");
        m_page->show();
        // Widget geometry is final only once the window has been laid out and exposed. The click
        // position below is computed from that geometry.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QSignalSpy selected(m_page.get(), &DesignTemplateModule::layerColorSelected);
        auto *row = m_page->findChild<QWidget *>(QStringLiteral("layerRow_4"));
        QVERIFY(row);
        QWidget *target = row;
        // Three pixels from the right edge at half height, to the right of the labels. This point
        // is used only when the row itself is the target; the other targets are hit at their
        // centre.
        QPoint at = QPoint(row->width() - 3, row->height() / 2);
        if (part == QLatin1String("swatch"))
            target = row->findChild<ColorLayerBlock *>();
        else if (part == QLatin1String("hex"))
            target = hexLabel(m_page.get(), 4);
        else if (part == QLatin1String("name"))
            for (QLabel *label : row->findChildren<QLabel *>())
                if (!label->objectName().startsWith(QLatin1String("hexLabel_")))
                    target = label;
        QVERIFY(target);
        if (target != row)
            at = target->rect().center();
        // The right button goes first, so a count of 0 shows that it selects nothing. The same
        // spot is then pressed with the left button and must select exactly once.
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QCOMPARE(selected.count(), 0);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(0).toInt(), 4);
        QCOMPARE(m_page->selectedLayer(), 4);
    }

    void layerCountKeepsColoursAndResetKeepsCount()
    {
        const QColor edited(0x55, 0x66, 0x77);
        // Edited before the layer count changes, to show that regrouping does not fall back to the
        // design's defaults.
        m_page->setLayerColor(4, edited);
        QAbstractButton *few = buttonWithText(m_page.get(), "少");
        QVERIFY(few && few->isCheckable());
        few->click();
        QCOMPARE(m_page->layerCount(), 5);
        // The count buttons exclude each other, so checking one releases the other.
        QVERIFY(few->isChecked() && !buttonWithText(m_page.get(), "多")->isChecked());
        QCOMPARE(m_page->roleColors().at(4), edited);
        // The page works with counts such as 5, 10 and 15. An unsupported 7 is ignored and the
        // earlier 5 stays.
        m_page->onLayerCountChanged(7);
        QCOMPARE(m_page->layerCount(), 5);

        m_page->findChild<QPushButton *>("ResetPaletteBtn")->click();
        QCOMPARE(m_page->roleColors().at(4), QColor(0x1E, 0x29, 0x3B));
        // Reset also restores the alpha of the shadow, 204 of 255, and not just the colour part.
        // The layer count is not part of what it resets.
        QCOMPARE(m_page->roleColors().at(14), QColor(0, 0, 0, 204));
        QCOMPARE(m_page->layerCount(), 5);
    }

    void contrastFollowsColours_data()
    {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("rows"); // primary text, secondary text, button text
        // The ratios are cut to two decimals, not rounded. The primary text #F8FAFC on the border
        // #334155 gives about 9.896, shown as 9.89, so a value just below a limit never looks as
        // if it had reached it.
        const QStringList defaults {"9.89:1 AA 通过", "5.70:1 AA 通过", "5.16:1 AA 通过"};
        // With an empty edit list the undo step contains no change, so undoing it has to give the
        // same rows again.
        QTest::newRow("defaults") << Edits {} << "所有文字图层均达到 AA" << defaults;
        QTest::newRow("text in its container's colour")
            << Edits {{6, QColor(0x1E, 0x29, 0x3B)}} << "1 个文字图层未达到 AA"
            << QStringList {"1.00:1 AA 未通过", "5.70:1 AA 通过", "5.16:1 AA 通过"};
        // A background edit re-measures every text layer drawn on it.
        QTest::newRow("light container")
            << Edits {{4, QColor(0xF8, 0xFA, 0xFC)}} << "3 个文字图层未达到 AA"
            << QStringList {"1.00:1 AA 未通过", "2.45:1 AA 未通过", "5.16:1 AA 通过"};
        QTest::newRow("fixed again")
            << Edits {{6, QColor(0x1E, 0x29, 0x3B)}, {6, QColor(Qt::white)}}
            << "所有文字图层均达到 AA"
            << QStringList {"10.35:1 AA 通过", "5.70:1 AA 通过", "5.16:1 AA 通过"};
    }

    // Each text layer shows its worst ratio and the summary counts the failing ones, after
    // every colour change and after undoing it.
    void contrastFollowsColours()
    {
        QFETCH(Edits, edits);
        QFETCH(QString, summary);
        QFETCH(QStringList, rows);
        QVERIFY(hasBody("web1"));
        // Evaluated anew on each call, so the same expression serves before the edits, after them
        // and after the undo.
        const auto shown = [this] {
            return QStringList {rowContrast(m_page.get(), 6), rowContrast(m_page.get(), 7),
                                rowContrast(m_page.get(), 10)};
        };
        const QStringList before = shown();
        const QString summaryBefore = m_page->contrastSummary()->text();
        QVERIFY(rowContrast(m_page.get(), 0).isEmpty()); // the base carries no text

        UndoManager &undo = UndoManager::instance();
        // One snapshot before all the edits. setLayerColor adds no undo step of its own, which is
        // why a single undo below takes back both edits of the last data row.
        undo.pushState("template");
        for (const auto &[role, color] : edits)
            m_page->setLayerColor(role, color);
        QCOMPARE(m_page->contrastSummary()->text(), summary);
        // isHidden() asks for an explicit hide. isVisible() would be false here in any case,
        // because the page is never shown in this test.
        QVERIFY(!m_page->contrastSummary()->isHidden());
        QCOMPARE(shown(), rows);

        undo.undo("template");
        QCOMPARE(shown(), before);
        QCOMPARE(m_page->contrastSummary()->text(), summaryBefore);
        QCOMPARE(summaryBefore, QStringLiteral("所有文字图层均达到 AA"));
    }

    void contrastSummaryPlurals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("summary");
        QTest::newRow("English none") << "en" << 0 << "All text layers pass AA";
        QTest::newRow("English one") << "en" << 1 << "1 text layer fails AA";
        QTest::newRow("English three") << "en" << 3 << "3 text layers fail AA";
        QTest::newRow("Japanese none") << "ja" << 0 << "全文字レイヤーが AA 合格";
        QTest::newRow("Japanese two") << "ja" << 2 << "2 個の文字レイヤーが AA 不合格";
        QTest::newRow("Chinese one") << "" << 1 << "1 个文字图层未达到 AA";
    }

    void contrastSummaryPlurals()
    {
        QFETCH(QString, locale);
        QFETCH(int, failing);
        QFETCH(QString, summary);
        // For the empty locale the translator stays unloaded and uninstalled, and the source text
        // is returned.
        QTranslator translator;
        if (!locale.isEmpty()) {
            QVERIFY(translator.load(TranslationManager::cataloguePath(locale)));
            QApplication::installTranslator(&translator);
        }
        // The translation is looked up during this call, so the text is fetched while the
        // translator is installed and compared after it has been removed.
        const QString text = DesignTemplateModule::contrastSummaryText(failing);
        QApplication::removeTranslator(&translator);
        QCOMPARE(text, summary);
    }

    void undoRestoresColours()
    {
        UndoManager &undo = UndoManager::instance();
        const QVariantMap before = m_page->undoState().toMap();
        QCOMPARE(before.value("templateId").toString(), QStringLiteral("web1"));
        QCOMPARE(before.value("layerCount").toInt(), 15);
        // Colours are stored as text with the alpha first: cc is 204, the opacity of the shadow. A
        // form without alpha would make the shadow opaque after an undo.
        QCOMPARE(before.value("colors").toStringList().at(14), QStringLiteral("#cc000000"));

        // The snapshot has to be taken before the edit, since undo returns to the pushed state.
        undo.pushState("template");
        m_page->setLayerColor(6, QColor(Qt::red));
        undo.undo("template");
        QCOMPARE(m_page->roleColors().at(6), QColor(0xF8, 0xFA, 0xFC));
        undo.redo("template");
        QCOMPARE(m_page->roleColors().at(6), QColor(Qt::red));
        if (hasBody("web1"))
            QCOMPARE(hexLabel(m_page.get(), 6)->text(), QStringLiteral("#FF0000"));
    }

    // Undoing an edit made on another design brings that design back with its colours,
    // instead of painting them onto the design shown now.
    void undoAcrossDesignsRestoresTheDesign()
    {
        UndoManager &undo = UndoManager::instance();
        // Green is set before the snapshot and red after it. Undo has to bring back green, which
        // is neither the default nor the last edit.
        m_page->setLayerColor(0, QColor(Qt::green));
        undo.pushState("template");
        m_page->setLayerColor(0, QColor(Qt::red));
        // Choosing another design adds no undo step. Otherwise the undo below would return to web1
        // in red and not to the snapshot in green.
        m_list->setCurrentRow(rowOf(m_list, "poster2"));
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("poster2"));

        undo.undo("template");
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("web1"));
        // The list selection has to follow as well, or it would point at a design that is no
        // longer on display.
        QCOMPARE(m_list->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("web1"));
        QCOMPARE(m_page->roleColors().at(0), QColor(Qt::green));
        QCOMPARE(m_page->roleNames().at(0), QStringLiteral("1. Base Background"));
        // Undo stored the state it left, so redo leads back to poster2 with its own base colour
        // and not to the red web1.
        undo.redo("template");
        QCOMPARE(m_page->currentTemplateId(), QStringLiteral("poster2"));
        QCOMPARE(m_page->roleColors().at(0), QColor(0xF4, 0xF4, 0xF2));
    }

    void previewFollowsTheTheme()
    {
        showAndWaitLoaded();
        ThemeManager &theme = ThemeManager::instance();
        // The theme at the start depends on the environment, so the expected values are derived
        // from it and the test works from either side.
        const bool wasDark = theme.isDarkMode();
        theme.toggleTheme();
        const QColor expected = wasDark ? QColor(Qt::white) : QColor(17, 17, 17);
        QCOMPARE(m_page->preview()->pageBackground(), expected);
        // Unlike a colour edit, a theme change gives the preview a new document, so it counts as
        // not loaded until that one has finished.
        QVERIFY(!m_page->preview()->isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->preview()->isLoaded(), LoadTimeout);
        const auto body = evaluate(m_page->preview()->view(),
                                   "getComputedStyle(document.body).backgroundColor");
        // Toggled back before the remaining checks. They return from the test when they fail, and
        // the shared theme object would otherwise pass the changed theme on to later tests. The
        // body colour has already been read by then.
        theme.toggleTheme();
        QVERIFY(body);
        QCOMPARE(body->toString(),
                 wasDark ? QStringLiteral("rgb(255, 255, 255)")
                         : QStringLiteral("rgb(17, 17, 17)"));
    }

    void placeholder_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("outside");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        // The area outside the document and the document's body have different colours in both
        // themes, so they are checked separately.
        QTest::newRow("dark") << true << QColor(17, 17, 17) << "rgb(26, 26, 46)"
                              << "rgb(102, 102, 102)";
        QTest::newRow("light") << false << QColor(255, 255, 255) << "rgb(245, 245, 245)"
                               << "rgb(153, 153, 153)";
    }

    void placeholder()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, outside);
        QFETCH(QString, background);
        QFETCH(QString, text);
        TemplatePreview preview;
        preview.resize(400, 300);
        preview.createView();
        preview.show();
        // An empty document text is what brings up the placeholder. It is a real page that has to
        // load before it can be queried.
        preview.setTemplateHtml(QString(), dark);
        QVERIFY(preview.isShowingPlaceholder());
        QCOMPARE(preview.pageBackground(), outside);
        // The widget and the web view must agree on the colour, or a differently coloured edge or
        // flash would show around the document.
        QCOMPARE(preview.view()->pageBackground(), outside);
        QTRY_VERIFY_WITH_TIMEOUT(preview.isLoaded(), LoadTimeout);
        const auto shown = evaluate(preview.view(),
                                    "var s=getComputedStyle(document.body);"
                                    "s.backgroundColor+'|'+s.color+'|'+document.body.innerText");
        QVERIFY(shown);
        QCOMPARE(shown->toString(), background + "|" + text + "|选择一个模板以预览");
    }

    // A template document reaches nothing outside itself.
    void nonDataRequestsAreRefused()
    {
        QTcpServer server;
        // A real listener on a free local port. A request that got through would be seen as a
        // connection here, whereas a made-up address would fail without proving anything.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy connections(&server, &QTcpServer::newConnection);
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        const QString remote = origin + "/photo.png";
        const QString sheet = origin + "/style.css";
        const QString html
            = QStringLiteral("<html><body><div id='tpl-wrap'>"
                             "<img src='%1'>"
                             "<link rel='stylesheet' href='%2'>"
                             "<img src='data:image/svg+xml,%3Csvg xmlns=%22http://www.w3.org/2000/"
                             "svg%22/%3E'></div></body></html>")
                  .arg(remote, sheet);
        TemplatePreview preview;
        preview.resize(400, 300);
        // Connected before the document is set, since requests are refused while it loads.
        QSignalSpy blocked(&preview, &TemplatePreview::requestBlocked);
        preview.createView();
        preview.show();
        preview.setTemplateHtml(html, true);
        // Refused requests must not keep the document from finishing.
        QTRY_VERIFY_WITH_TIMEOUT(preview.isLoaded(), LoadTimeout);
        QStringList urls;
        for (const QList<QVariant> &args : std::as_const(blocked))
            urls.append(args.at(0).toUrl().toString());
        QVERIFY2(urls.contains(remote), qPrintable(urls.join(' ')));
        QVERIFY2(urls.contains(sheet), qPrintable(urls.join(' ')));
        // The inline image is not reported as blocked, so the filter works by scheme and does not
        // refuse everything.
        for (const QString &url : std::as_const(urls))
            QVERIFY(!url.startsWith(QLatin1String("data:")));
        const auto width = evaluate(preview.view(), "document.images[0].naturalWidth");
        QVERIFY(width);
        // The first image is the remote one. A width of 0 means that no picture data arrived.
        QCOMPARE(width->toInt(), 0);
        QCOMPARE(connections.count(), 0);
    }

    void failedLoadLeavesThePreviewInert()
    {
        TemplatePreview preview;
        preview.resize(400, 300);
        preview.createView();
        preview.show();
        QSignalSpy finished(&preview, &TemplatePreview::documentLoaded);
        // Documents above the web engine's 2 MB limit for inline content do not load.
        const QString huge = QStringLiteral("<html><body><div id='tpl-wrap'>%1</div></body></html>")
                                 .arg(QString(3 * 1024 * 1024, QLatin1Char('x')));
        preview.setTemplateHtml(huge, true);
        // The preview reports the end of a load even when it failed, with false as the argument.
        // Waiting for isLoaded() here would run into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), LoadTimeout);
        QCOMPARE(finished.last().at(0).toBool(), false);
        QVERIFY(!preview.isLoaded());

        // The same preview has to recover: a usable document after the failed one loads and
        // accepts colours again.
        const QString good = TemplateEngine::instance().buildHtml("web1", 15, {}, true);
        preview.setTemplateHtml(good, true);
        QTRY_VERIFY_WITH_TIMEOUT(preview.isLoaded(), LoadTimeout);
        // A list shorter than fifteen is accepted; only the first variable is checked here.
        preview.applyColors({QColor(Qt::red)});
        QTRY_COMPARE_WITH_TIMEOUT(cssVariable(&preview, 1), QStringLiteral("#ff0000"), LoadTimeout);
    }

    // Without its web view the preview says so, keeps its documents and runs nothing.
    void unavailableViewLeavesThePreviewInert()
    {
        int attempts = 0;
        // The preview takes a function that creates its web view. This one counts its calls, sets
        // the error text and returns null, which plays through a missing plugin without removing
        // one.
        TemplatePreview preview(nullptr,
                                [&attempts](QWidget *, const TemplateWebView::Handlers &,
                                            QString *error) -> TemplateWebView * {
                                    ++attempts;
                                    *error = QStringLiteral("plugin missing");
                                    return nullptr;
                                });
        preview.resize(400, 300);
        QSignalSpy finished(&preview, &TemplatePreview::documentLoaded);
        // Has to stand before createView(). Qt Test then expects exactly this warning and fails
        // the test if it does not appear.
        QTest::ignoreMessage(QtWarningMsg, "No web view for the template preview: plugin missing");
        preview.createView();
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.isUnavailable());
        QVERIFY(!preview.view());
        auto *message = preview.findChild<QLabel *>(QStringLiteral("TemplatePreviewUnavailable"));
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("模板预览不可用：无法加载网页组件。"));

        const QString html = TemplateEngine::instance().buildHtml("web1", 15, {}, true);
        preview.setTemplateHtml(html, false);
        preview.setPalette({QColor(Qt::red)}, {QStringLiteral("one")});
        preview.applyColors({QColor(Qt::blue)});
        preview.createView(); // a second page show does not try again
        QCOMPARE(attempts, 1);
        QVERIFY(!preview.isLoaded());
        // The document passed in is kept although nothing can show it, so the preview does not
        // regard itself as showing the placeholder.
        QVERIFY(!preview.isShowingPlaceholder());
        QCOMPARE(preview.pageBackground(), QColor(Qt::white));
        // setPalette() stores its colours even without a view. The later applyColors() with blue
        // leaves the stored palette at red.
        QCOMPARE(preview.paletteColors(), QList<QColor> {QColor(Qt::red)});
        QVERIFY(finished.isEmpty());
        QVERIFY(webViews(&preview).isEmpty());
        const QImage shot = preview.grab().toImage();
        // A pixel near the corner, away from the message, shows that the widget paints the light
        // background itself when there is no web view.
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
    }

    // Applying a palette recolours every layer as one step: one undo brings the design's own
    // colours back, one redo the palette's.
    void applyPaletteIsOneUndoStep()
    {
        QVERIFY(hasBody("web1"));
        UndoManager &undo = UndoManager::instance();
        const QList<QColor> defaults = m_page->roleColors();
        // Both buttons need a palette to work with, so they stay disabled until the first one has
        // been applied.
        QVERIFY(!m_page->applyButton()->isEnabled());
        QVERIFY(!m_page->shuffleButton()->isEnabled());

        QVERIFY(m_page->applyPalette(hexColors(kFive)));
        const QList<QColor> applied = m_page->roleColors();
        // The dashboard is light on dark: its base takes the darkest colour, its primary
        // text the one that reads best there; the shadow stays translucent.
        QCOMPARE(applied.at(0), QColor(0x26, 0x46, 0x53));
        QCOMPARE(applied.at(6), QColor(0xE9, 0xC4, 0x6A));
        // A palette supplies hue and brightness only; the layer keeps the alpha of the design.
        QCOMPARE(applied.at(14).alpha(), defaults.at(14).alpha());
        QCOMPARE(hexLabel(m_page.get(), 0)->text(), QStringLiteral("#264653"));
        QCOMPARE(rowContrast(m_page.get(), 6), QStringLiteral("6.03:1 AA 通过"));
        QCOMPARE(m_page->appliedPalette(), hexColors(kFive));
        QVERIFY(m_page->applyButton()->isEnabled());
        QVERIFY(m_page->shuffleButton()->isEnabled());

        undo.undo("template");
        QCOMPARE(m_page->roleColors(), defaults);
        QCOMPARE(hexLabel(m_page.get(), 0)->text(), QStringLiteral("#020617"));
        // applyPalette() pushes its own undo step, unlike setLayerColor(). After a single undo the
        // history is empty, although all fifteen roles had changed.
        QVERIFY(!undo.canUndo("template"));
        undo.redo("template");
        QCOMPARE(m_page->roleColors(), applied);
    }

    // Each Shuffle is one step to a different assignment; they come round to the best again,
    // and Apply goes straight back to it.
    void shuffleStepsThroughAssignments()
    {
        QVERIFY(hasBody("web1"));
        UndoManager &undo = UndoManager::instance();
        const QList<QColor> defaults = m_page->roleColors();
        QVERIFY(m_page->applyPalette(hexColors(kFive)));
        const QList<QColor> best = m_page->roleColors();
        m_page->shuffleButton()->click();
        const QList<QColor> next = m_page->roleColors();
        QVERIFY(next != best);
        // One undo leads from the shuffled assignment to the best one, a second to the design's
        // defaults, so Apply and Shuffle count as one step each.
        undo.undo("template");
        QCOMPARE(m_page->roleColors(), best);
        undo.undo("template");
        QCOMPARE(m_page->roleColors(), defaults);
        QVERIFY(!undo.canUndo("template"));
        undo.redo("template");
        undo.redo("template");
        QCOMPARE(m_page->roleColors(), next);

        // Both known assignments are entered beforehand, because the page stands on the second one
        // when the loop starts.
        QList<QList<QColor>> seen {best, next};
        // The limit of 50 ends the loop if the cycle never returns to the best assignment; the
        // comparison after it then fails.
        for (int clicks = 0; clicks < 50 && m_page->roleColors() != best; ++clicks) {
            m_page->shuffleButton()->click();
            if (m_page->roleColors() != best) {
                QVERIFY(!seen.contains(m_page->roleColors()));
                seen.append(m_page->roleColors());
            }
        }
        QCOMPARE(m_page->roleColors(), best);
        // The cycle has a fixed order, so the first click after the best assignment gives the same
        // second one as before.
        m_page->shuffleButton()->click();
        QCOMPARE(m_page->roleColors(), next);
        m_page->applyButton()->click();
        QCOMPARE(m_page->roleColors(), best);
    }

    // A text layer no palette colour makes legible is black or white and its row says so,
    // until the user chooses its colour; undo brings the note back with the colour.
    void fallbackIsNotedInItsRow()
    {
        QVERIFY(hasBody("web1"));
        UndoManager &undo = UndoManager::instance();
        // Three mid greys of similar brightness: none of them is readable enough on the others, so
        // the text has to leave the palette.
        QVERIFY(m_page->applyPalette(hexColors({"#555555", "#666666", "#6A5A7A"})));
        QVERIFY(m_page->fallbackLayers().contains(6));
        QCOMPARE(m_page->roleColors().at(6), QColor(Qt::white));
        // Its worst background is the border, in the most saturated grey.
        QCOMPARE(rowContrast(m_page.get(), 6), QStringLiteral("6.25:1 AA 通过"));
        QLabel *note = fallbackNote(m_page.get(), 6);
        QVERIFY(note && !note->isHidden());
        QCOMPARE(note->text(), QStringLiteral("色组中没有颜色达到 AA，改用白色"));
        // The base carries no text and therefore has no note label at all, not merely a hidden
        // one.
        QVERIFY(!fallbackNote(m_page.get(), 0));

        undo.pushState("template");
        m_page->setLayerColor(6, QColor(Qt::red));
        QVERIFY(note->isHidden());
        // The list of fallback layers and the visible note have to change together, for a
        // hand-picked colour as well as for an undo.
        QVERIFY(!m_page->fallbackLayers().contains(6));
        undo.undo("template");
        QVERIFY(m_page->fallbackLayers().contains(6));
        // Looked up again, so the check does not depend on the old label having survived the undo.
        note = fallbackNote(m_page.get(), 6);
        QVERIFY(note && !note->isHidden());

        // Another design starts without notes.
        m_list->setCurrentRow(rowOf(m_list, "poster2"));
        QVERIFY(m_page->fallbackLayers().isEmpty());
        QVERIFY(!fallbackNote(m_page.get(), 6));
    }

    void paletteWithoutChoicesOrColours()
    {
        QVERIFY(hasBody("web2"));
        UndoManager &undo = UndoManager::instance();
        m_list->setCurrentRow(rowOf(m_list, "web2"));
        // One light and one dark colour on a light design: only one sensible assignment.
        QVERIFY(m_page->applyPalette(hexColors({"#1D3557", "#F1FAEE"})));
        QCOMPARE(m_page->roleColors().at(0), QColor(0xF1, 0xFA, 0xEE));
        QVERIFY(m_page->applyButton()->isEnabled());
        QVERIFY(!m_page->shuffleButton()->isEnabled());

        QSignalSpy reported(&ErrorHandler::instance(), &ErrorHandler::errorOccurred);
        const QVariant before = m_page->undoState();
        // A palette without a single valid colour is refused: the call returns false, one error is
        // reported and the state stays equal to the one before it.
        QVERIFY(!m_page->applyPalette({QColor()}));
        QCOMPARE(reported.count(), 1);
        QCOMPARE(m_page->undoState(), before);
        // The successful palette needs one undo. That nothing is left afterwards shows that the
        // refused one pushed no step.
        undo.undo("template");
        QVERIFY(!undo.canUndo("template"));
    }

    void languageChangeRetranslates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("reset");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("layer");
        QTest::newRow("English") << "en"
                                 << "Template Colors" << QStringList {"Few", "Mid", "Many"}
                                 << "Reset Colors"
                                 << "Web Templates"
                                 << "SaaS Platform - Enterprise Dashboard"
                                 << "1. Base Background";
        QTest::newRow("Japanese") << "ja"
                                  << "テンプレート配色" << QStringList {"少", "中", "多"}
                                  << "配色リセット"
                                  << "ウェブテンプレート"
                                  << "SaaSプラットフォーム - 企業ダッシュボード"
                                  << "1. ベース背景";
    }

    // With the program's own catalogues, as a language switch installs them.
    void languageChangeRetranslates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QStringList, counts);
        QFETCH(QString, reset);
        QFETCH(QString, header);
        QFETCH(QString, design);
        QFETCH(QString, layer);
        // Takes the first label found in the page, which is its title, so a label placed before it
        // would break this test. value(0) gives null for an empty list instead of asserting.
        const auto titleText = [this] {
            return m_page->findChildren<QLabel *>().value(0)
                ? m_page->findChildren<QLabel *>().first()->text()
                : QString();
        };
        QCOMPARE(titleText(), QStringLiteral("设计模板配色"));
        QTranslator translator;
        QVERIFY(translator.load(TranslationManager::cataloguePath(locale)));
        QApplication::installTranslator(&translator);
        // Installing a translator posts language change events that arrive through the event loop,
        // so the title is polled. Once it has changed, the other texts can be read directly.
        QTRY_COMPARE(titleText(), title);
        for (const QString &text : counts)
            QVERIFY2(buttonWithText(m_page.get(), text), qPrintable(text));
        QCOMPARE(m_page->findChild<QPushButton *>("ResetPaletteBtn")->text(), reset);
        QCOMPARE(m_list->item(0)->text(), header);
        QCOMPARE(m_list->item(1)->text().trimmed(), design);
        // The tooltip carries the name without the two spaces that indent the list text.
        QCOMPARE(m_list->item(1)->toolTip(), design);
        if (hasBody(QStringLiteral("web1")))
            QCOMPARE(rowLabels(m_page.get()).value(0), layer);

        // Removing the translator has to lead back to the source texts, so the page must translate
        // again from its sources and not from the texts it shows.
        QApplication::removeTranslator(&translator);
        QTRY_COMPARE(titleText(), QStringLiteral("设计模板配色"));
        QVERIFY(buttonWithText(m_page.get(), "少"));
        QCOMPARE(m_page->findChild<QPushButton *>("ResetPaletteBtn")->text(),
                 QStringLiteral("重置配色"));
        QCOMPARE(m_list->item(0)->text(), QStringLiteral("网页模板"));
    }

    // Left of a 1280 x 720 window stand the navigator and the colour panel; what is left
    // must still show every control of the page.
    void fitsASmallScreen()
    {
        // Leaves 610 by 654 pixels for the page.
        m_page->resize(1280 - 90 - 580, 720 - 36 - 30);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        const QRect area = m_page->rect();
        QList<QWidget *> controls = {m_list,
                                     m_page->findChild<QScrollArea *>(),
                                     m_page->findChild<QPushButton *>("ResetPaletteBtn"),
                                     m_page->preview(),
                                     m_page->applyButton(),
                                     m_page->shuffleButton()};
        for (const char *text : {"少", "中", "多"})
            controls.append(buttonWithText(m_page.get(), QString::fromUtf8(text)));
        for (QWidget *control : controls) {
            QVERIFY(control && control->isVisible());
            // Control positions are relative to their own parents, so they are mapped into the
            // page before being compared with its area.
            const QRect rect(control->mapTo(m_page.get(), QPoint(0, 0)), control->size());
            QVERIFY2(area.contains(rect), qPrintable(control->objectName()));
            QVERIFY(control->height() >= 20);
            // The control must be at least as wide as the text "Many" in its own font, even though
            // the page is shown in Chinese here.
            QVERIFY(control->width() >= control->fontMetrics().horizontalAdvance("Many"));
        }
    }

private:
    // The order matters: showing creates the view, and only then is there something that can load.
    // A failed check returns from this helper alone and marks the test as failed, while the
    // calling test function continues.
    void showAndWaitLoaded()
    {
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(m_page->preview()->view());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->preview()->isLoaded(), LoadTimeout);
    }

    // The page has no parent widget, so this pointer alone owns it, and cleanup() destroys it
    // after every test.
    std::unique_ptr<DesignTemplateModule> m_page;
    // A child of the page and owned by it, so it is valid only between init() and cleanup().
    QListWidget *m_list = nullptr;
};

QTEST_MAIN(TestDesignTemplateModule)
#include "tst_designtemplatemodule.moc"
