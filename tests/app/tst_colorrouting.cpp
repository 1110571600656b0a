/*
 * Checks where a colour edited in the main window's panel ends up, and how the undo histories
 * record it. A test selects an element, usually by emitting the signal its page would send, then
 * emits the picker's colorChanged and reads the colour store, the gradient bar or the template.
 * Every test gets a new MainWindow and a three-colour palette stored under a made-up path.
 * UndoManager and ColorDataStore are singletons that outlive the window, so they are emptied
 * between tests. Time comes from m_now through a replaced clock, which lets tests decide without
 * waiting whether edits fall into one undo step.
 */
#include "app/ColorRouter.h"
#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/UndoBurst.h"
#include "core/ColorDataStore.h"
#include "core/UndoManager.h"
#include "gradient/ColorToolModule.h"
#include "gradient/GradientBar.h"
#include "gradient/GradientBarModel.h"
#include "gradient/GradientEditController.h"
#include "gradient/GradientMapView.h"
#include "photo/ImageCard.h"
#include "photo/PhotoColorModule.h"
#include "templates/DesignTemplateModule.h"
#include "templates/TemplateViewPlugin.h"
#include "tools/ColorPicker.h"
#include "tools/ColorWheelDraft.h"
#include "tools/PersistentColorPanel.h"
#include "tools/SavedPaletteRow.h"
#include "tools/SavedPalettesPanel.h"
#include "tools/ShadeScaleRow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One edit of a simulated drag: the palette block it goes to, and its time on the test's clock.
// The time is absolute, not the pause since the edit before.
struct Edit
{
    int index;
    qint64 atMs;
};

namespace {

// Builds store entries with upper-case hex, the form the tests compare with. The last value is the
// same for each entry and sums to 1, so three colours get 1/3 each.
QList<ColorInfo> palette(std::initializer_list<QColor> colors)
{
    QList<ColorInfo> list;
    for (const QColor &c : colors)
        list.append(ColorInfo {c.name().toUpper(), c.red(), c.green(), c.blue(),
                               1.0 / double(colors.size())});
    return list;
}

int undoSteps(const QString &id)
{
    // Counts the steps by undoing them all, then redoes them to leave the history as it was.
    UndoManager &undo = UndoManager::instance();
    int steps = 0;
    while (undo.canUndo(id)) {
        undo.undo(id);
        ++steps;
    }
    // As many redos as there were undos, so entries that were already undone before the call stay
    // undone. Undo and redo run the pages' own functions, so what they show changes on the way and
    // comes back.
    for (int i = 0; i < steps; ++i)
        undo.redo(id);
    return steps;
}

} // namespace

// Lets a data column and QFETCH carry the list. The macro specialises a template of Qt's global
// namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(QList<Edit>)

class TestColorRouting : public QObject
{
    Q_OBJECT
public:
    // Qt Test calls a static initMain() before it creates the application object, the last chance
    // for set-up that has to come first.
    static void initMain() { TemplateViewPlugin::prepareOffscreenProcess(); }

private slots:
    // Settings kept from an earlier run could otherwise change how the windows built in init()
    // start.
    void initTestCase() { QSettings().clear(); }

    void init()
    {
        m_now = 0;
        m_window = std::make_unique<MainWindow>();
        // The function reads m_now at each call, so a test moves time by assigning to it. It has
        // to be in place before the first edit.
        m_window->colorRouter()->undoBurst().setClock([this] { return m_now; });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Building and showing the window must not count as an edit. The tests compare absolute
        // step counts, so each history has to start empty.
        for (const char *id : {"photo", "wheel", "gradient", "template"})
            QVERIFY2(!UndoManager::instance().canUndo(QLatin1String(id)), id);
        ColorDataStore::instance().setColors(m_path, palette({Qt::red, Qt::green, Qt::blue}));
        // Filling the store directly is no edit by the user, so it must not leave a step behind
        // either.
        QVERIFY(!UndoManager::instance().canUndo(QStringLiteral("photo")));
    }

    // The window's pages registered their histories with functions bound to themselves.
    void cleanup()
    {
        m_window.reset();
        // The next window registers its histories anew, and steps or colours left here would upset
        // the checks in init().
        UndoManager::instance().clear();
        ColorDataStore::instance().clear();
    }

    void burstRule_data()
    {
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<int>("steps");
        // The pauses are 300, 700, 790 and 710 ms. The whole drag lasts 2500 ms and is still one
        // step, so the limit applies to the pause since the last edit and not to the time since
        // the first.
        QTest::newRow("drag with pauses under 800 ms")
            << QList<Edit> {{0, 0}, {0, 300}, {0, 1000}, {0, 1790}, {0, 2500}} << 1;
        // The limit itself already separates: 799 ms would join the two edits, 800 ms does not.
        QTest::newRow("pause of exactly 800 ms") << QList<Edit> {{0, 0}, {0, 800}} << 2;
        QTest::newRow("two edits 1 s apart") << QList<Edit> {{0, 0}, {0, 1000}} << 2;
        QTest::newRow("two blocks within 800 ms") << QList<Edit> {{0, 0}, {1, 100}} << 2;
        // An edit joins only the step directly before it. The third comes 100 ms after the second
        // but goes to another block, so it starts a step although block 0 was edited 200 ms
        // earlier.
        QTest::newRow("back to the first block") << QList<Edit> {{0, 0}, {1, 100}, {0, 200}} << 3;
    }

    void burstRule()
    {
        QFETCH(QList<Edit>, edits);
        QFETCH(int, steps);
        const QList<ColorInfo> before = ColorDataStore::instance().colors(m_path);
        // The shade grows with each edit (10, 30, 50 and so on), so no edit repeats the colour
        // before it.
        int shade = 10;
        for (const Edit &edit : edits) {
            m_now = edit.atMs;
            // Selecting only on a change of block leaves a drag on one block as an unbroken run of
            // edits, as in real use.
            selectBlockOnce(edit.index);
            userEdit(QColor(shade, 20, 30));
            shade += 20;
        }
        QCOMPARE(undoSteps(QStringLiteral("photo")), steps);
        QVERIFY(ColorDataStore::instance().colors(m_path) != before);

        // Undoing exactly the expected number of steps has to restore the whole palette, so a step
        // that kept the wrong starting colours shows up here.
        for (int i = 0; i < steps; ++i)
            UndoManager::instance().undo(QStringLiteral("photo"));
        QCOMPARE(ColorDataStore::instance().colors(m_path), before);
    }

    void dragIsOneStepThatRestoresTheColour()
    {
        selectBlock(1);
        for (int i = 0; i < 40; ++i) {
            // Steps of 150 ms stay well within the 800 ms pause, while the whole drag runs to 5850
            // ms.
            m_now = i * 150;
            userEdit(QColor(i * 5, 100, 200));
        }
        // The last edit has i = 39, so red is 195 (C3), beside the fixed 100 (64) and 200 (C8).
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(1).hex, QStringLiteral("#C364C8"));
        QCOMPARE(undoSteps(QStringLiteral("photo")), 1);

        pressUndo();
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(1).hex, QStringLiteral("#00FF00"));
        // The panel follows the colour it is editing back.
        QCOMPARE(m_window->colorPanel()->color(), QColor(Qt::green));
    }

    void selectionAndResetsTakeNoStep()
    {
        selectBlock(2);
        // Nothing has been edited yet, so both resets find the original colours in place and must
        // not record an empty step.
        emit m_window->colorPanel()->resetRequested();
        emit m_window->colorPanel()->resetAllRequested();
        selectBlock(0);
        QCOMPARE(undoSteps(QStringLiteral("photo")), 0);

        userEdit(QColor(1, 2, 3));
        // Five seconds end the burst. If the reset recorded a step, it could not hide in that of
        // the edit, and the count below would be 2.
        m_now += 5000;
        emit m_window->colorPanel()->resetRequested();
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(0).hex, QStringLiteral("#FF0000"));
        QCOMPARE(m_window->colorPanel()->color(), QColor(Qt::red));
        QCOMPARE(undoSteps(QStringLiteral("photo")), 1);
    }

    void resetButtonsActOnPhotoColoursOnly()
    {
        PersistentColorPanel *panel = m_window->colorPanel();
        auto *reset = panel->findChild<QPushButton *>(QStringLiteral("panelResetButton"));
        auto *resetAll = panel->findChild<QPushButton *>(QStringLiteral("panelResetAllButton"));
        QVERIFY(reset && resetAll);
        // Nothing is selected in a new window, so there is no photo colour to reset.
        QVERIFY(!reset->isEnabled() && !resetAll->isEnabled());

        selectBlock(2);
        userEdit(QColor(10, 10, 10));
        selectBlock(1);
        userEdit(QColor(20, 20, 20));
        QVERIFY(reset->isEnabled() && resetAll->isEnabled());
        // Block 1 is the one selected last. Block 2 has to keep its edit until the second button
        // is pressed.
        reset->click();
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(1).hex, QStringLiteral("#00FF00"));
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(2).hex, QStringLiteral("#0A0A0A"));
        resetAll->click();
        QCOMPARE(ColorDataStore::instance().colors(m_path).at(2).hex, QStringLiteral("#0000FF"));

        // These contexts name elements that are not photo colours, so setting one has to disable
        // both buttons again.
        for (const char *context : {"templatelayer", "gradientstop", "gradientextracted"}) {
            panel->setContext(QLatin1String(context), 0);
            QVERIFY2(!reset->isEnabled() && !resetAll->isEnabled(), context);
        }
    }

    void templateLayerEditsGoBackWithOneUndoStep()
    {
        DesignTemplateModule *page = m_window->designTemplateModule();
        const QColor before = page->roleColors().at(4);
        emit page->layerColorSelected(4, before);
        QCOMPARE(m_window->colorPanel()->context(), QStringLiteral("templatelayer"));
        QCOMPARE(m_window->colorPanel()->contextIndex(), 4);
        for (int i = 0; i < 5; ++i) {
            m_now = i * 200;
            // Red runs from 40 to 44 at intervals of 200 ms, so the five edits are one burst and
            // the last colour is the one that stays.
            userEdit(QColor(40 + i, 50, 60));
        }
        QCOMPARE(page->roleColors().at(4), QColor(44, 50, 60));
        QCOMPARE(undoSteps(QStringLiteral("template")), 1);
        QVERIFY(!UndoManager::instance().canUndo(QStringLiteral("photo")));

        // Ctrl+Z goes to the history of the page that is shown, so the templates page has to come
        // up before the key is pressed.
        m_window->moduleStack()->setCurrentIndex(2);
        pressUndo();
        QCOMPARE(page->roleColors().at(4), before);
        QCOMPARE(m_window->colorPanel()->color(), before);
    }

    void applyToTemplate_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("photo card") << "photo";
        QTest::newRow("shade scale") << "scale";
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("saved palette") << "saved";
    }

    // A palette from any source shows the template page with the palette on its design, as
    // one step of the page's history.
    void applyToTemplate()
    {
        QFETCH(QString, source);
        PersistentColorPanel *panel = m_window->colorPanel();
        ColorWheelDraft *wheel = panel->wheel();
        const QList<QColor> before = m_window->designTemplateModule()->roleColors();
        QCOMPARE(m_window->currentPage(), 0);
        QList<QColor> expected;
        if (source == QLatin1String("photo")) {
            expected
                = {QColor(0x22, 0x33, 0x44), QColor(0xEE, 0xDD, 0xCC), QColor(0xCC, 0x33, 0x22)};
            emit m_window->photoModule()->applyToTemplateRequested(expected);
        } else if (source == QLatin1String("scale")) {
            // The base is set first because the expected colours are read from the row itself, and
            // the button sends what the row holds then.
            panel->scaleRow()->setBase(QColor(0x33, 0x66, 0xCC));
            expected = panel->scaleRow()->colors();
            panel->scaleRow()->applyButton()->click();
        } else if (source == QLatin1String("wheel")) {
            expected = wheel->shownColors();
            wheel->applyToTemplateAction()->trigger();
        } else {
            QVERIFY(wheel->addSavedPalettes(
                        {{QColor(0x10, 0x20, 0x30), QColor(0xF0, 0xE0, 0xD0), QColor(Qt::red)}})
                    > 0);
            // The palette just added is taken from the last row. The request carries the index
            // that row reports, not its position in the list.
            SavedPaletteRow *row = wheel->savedRows().last();
            expected = wheel->savedPalette(row->paletteIndex()).colors();
            emit row->applyToTemplateRequested(row->paletteIndex());
        }
        // Guards the comparison below: two empty lists would be equal and prove nothing.
        QVERIFY(expected.size() >= 2);
        DesignTemplateModule *page = m_window->designTemplateModule();
        QCOMPARE(m_window->currentPage(), 2);
        QCOMPARE(page->appliedPalette(), expected);
        QVERIFY(page->roleColors() != before);
        QCOMPARE(undoSteps(QStringLiteral("template")), 1);
        // No page switch is needed before the key, as applying the palette has already brought up
        // the templates page.
        pressUndo();
        QCOMPARE(page->roleColors(), before);
    }

    void gradientStopEditsGoBackWithOneUndoStep()
    {
        GradientBar *bar = m_window->colorToolModule()->gradientMapView()->gradientBar();
        const QColor before = bar->stops().at(1).color;
        emit m_window->colorToolModule()->stopColorSelected(1, before);
        QCOMPARE(m_window->colorPanel()->context(), QStringLiteral("gradientstop"));
        for (int i = 0; i < 4; ++i) {
            m_now = i * 300;
            // Green runs through 0, 10, 20 and 30, which leaves (200, 30, 30) after four edits 300
            // ms apart.
            userEdit(QColor(200, 10 * i, 30));
        }
        QCOMPARE(bar->stops().at(1).color, QColor(200, 30, 30));
        QCOMPARE(undoSteps(QStringLiteral("gradient")), 1);

        m_window->moduleStack()->setCurrentIndex(1);
        pressUndo();
        QCOMPARE(bar->stops().at(1).color, before);
        QCOMPARE(m_window->colorPanel()->color(), before);
    }

    // A library palette asked for as the gradient map, from the photo page, becomes the shown
    // channel's stops on the colour tools page, which comes up; one undo step takes them back.
    void libraryPaletteBecomesTheGradientMap()
    {
        ColorWheelDraft *wheel = m_window->colorPanel()->wheel();
        wheel->addSavedPalettes({{QColor("#FF0000"), QColor("#00FF00"), QColor("#0000FF")}},
                                {"Primaries"});
        QCOMPARE(m_window->currentPage(), 0);
        emit wheel->savedPanel()->gradientRequested(0);
        QCOMPARE(m_window->currentPage(), 1);
        GradientBar *bar = m_window->colorToolModule()->gradientMapView()->gradientBar();
        const QList<ColorStop> stops = bar->stops();
        QCOMPARE(stops.size(), 3);
        QCOMPARE(stops.at(0).color, QColor("#FF0000"));
        // The middle one of three colours has to sit halfway along the bar.
        QCOMPARE(stops.at(1).position, 0.5);
        QCOMPARE(stops.at(1).color, QColor("#00FF00"));
        QCOMPARE(stops.at(2).color, QColor("#0000FF"));
        QCOMPARE(undoSteps(QStringLiteral("gradient")), 1);
        pressUndo();
        QCOMPARE(bar->stops(), GradientBarModel::defaultStops());
    }

    // The panel's stop target ends with the channel it belongs to, or with the stop itself: a
    // later edit changes only the panel, not the stop of that index in what is shown now.
    void gradientStopTargetEndsWithItsChannelOrStop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("another channel clicked") << QStringLiteral("channel");
        QTest::newRow("eyedropper picks another channel") << QStringLiteral("eyedropper");
        QTest::newRow("stop deleted") << QStringLiteral("delete");
    }

    void gradientStopTargetEndsWithItsChannelOrStop()
    {
        QFETCH(QString, action);
        m_window->navigator()->selectModule(1);
        GradientMapView *view = m_window->colorToolModule()->gradientMapView();
        GradientBar *bar = view->gradientBar();
        // A real click at half the bar's width is meant to hit the middle stop. The two checks
        // that follow confirm that the panel now targets stop 1.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 10));
        QCOMPARE(m_window->colorPanel()->context(), QStringLiteral("gradientstop"));
        QCOMPARE(m_window->colorPanel()->contextIndex(), 1);

        if (action == QLatin1String("channel"))
            QTest::mouseClick(view->findChild<QPushButton *>("gradientChannelButton3"),
                              Qt::LeftButton);
        else if (action == QLatin1String("eyedropper"))
            view->editor()->selectChannelForColor(QColor(0, 0, 255));
        else
            QVERIFY(bar->removeSelectedStop());
        // An empty context means that the panel edits its own colour and no element.
        QVERIFY(m_window->colorPanel()->context().isEmpty());

        // Taken after the action, because deleting a stop changes the list and the history by
        // itself. Only what the later edit does is to be measured.
        const QList<ColorStop> shown = bar->stops();
        const QList<ColorStop> global = view->model().globalStops;
        const int steps = undoSteps(QStringLiteral("gradient"));
        // Past the burst limit, so an edit that still reached a stop would add a step of its own
        // instead of joining the last one and leaving the count unchanged.
        m_now += 5000;
        userEdit(QColor(1, 2, 3));
        QCOMPARE(m_window->colorPanel()->color(), QColor(1, 2, 3));
        QCOMPARE(bar->stops(), shown);
        // Once another channel is shown, the bar no longer tells whether stop 1 of the global list
        // was changed, so that list is compared as well.
        QCOMPARE(view->model().globalStops, global);
        QCOMPARE(undoSteps(QStringLiteral("gradient")), steps);
    }

    void leavingTheTemplatePageClearsItsSelection()
    {
        DesignTemplateModule *page = m_window->designTemplateModule();
        m_window->navigator()->selectModule(2);
        page->onColorLayerClicked(0);
        QCOMPARE(page->selectedLayer(), 0);
        // Selecting the page that is already shown is not leaving it, so the layer stays selected.
        // Only the switch to page 0 brings -1, which stands for no selection.
        m_window->navigator()->selectModule(2);
        QCOMPARE(page->selectedLayer(), 0);
        m_window->navigator()->selectModule(0);
        QCOMPARE(page->selectedLayer(), -1);
    }

    // Each context is selected on its own page; then the user switches page and edits.
    void pageSwitchDecidesWhereEditsGo_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("page");
        const struct
        {
            const char *name;
            const char *context;
        } contexts[] = {{"photo colour", "<photo>"},
                        {"gradient stop", "gradientstop"},
                        {"gradient extracted colour", "gradientextracted"},
                        {"template layer", "templatelayer"}};
        const char *pages[] = {"photos", "colour tools", "templates"};
        // Four contexts on three pages give twelve rows, with tags such as "gradient stop, then
        // photos".
        for (const auto &context : contexts)
            for (int page = 0; page < 3; ++page)
                QTest::addRow("%s, then %s", context.name, pages[page])
                    << QString::fromLatin1(context.context) << page;
    }

    void pageSwitchDecidesWhereEditsGo()
    {
        QFETCH(QString, context);
        QFETCH(int, page);
        if (context == QLatin1String("<photo>"))
            context = m_path;
        GradientBar *bar = m_window->colorToolModule()->gradientMapView()->gradientBar();
        DesignTemplateModule *templates = m_window->designTemplateModule();
        // Both gradient contexts belong to page 1, the fall-through case.
        const int ownPage = context == m_path           ? 0
            : context == QLatin1String("templatelayer") ? 2
                                                        : 1;
        // The order matches the page numbers, so histories.at(page) below is the history of the
        // page shown.
        const QStringList histories = {"photo", "gradient", "template"};
        // Joins the colours of the store, the gradient bar and the template into one list, so a
        // single comparison notices an edit that went to the wrong one of the three.
        const auto elementColours = [&] {
            QList<QColor> all;
            for (const ColorInfo &c : ColorDataStore::instance().colors(m_path))
                all.append(c.color());
            for (const ColorStop &stop : bar->stops())
                all.append(stop.color);
            return all + templates->roleColors();
        };

        // The page comes first and the selection second, because a change of page ends a
        // selection.
        m_window->navigator()->selectModule(ownPage);
        const QColor picked(1, 2, 3);
        if (context == m_path)
            selectBlock(1);
        else if (context == QLatin1String("gradientstop"))
            emit m_window->colorToolModule()->stopColorSelected(1, picked);
        else if (context == QLatin1String("gradientextracted"))
            emit m_window->colorToolModule()->extractedColorSelected(1, picked);
        else
            templates->onColorLayerClicked(1);
        QCOMPARE(m_window->colorPanel()->context(), context);
        const QList<QColor> before = elementColours();

        m_window->navigator()->selectModule(page);
        userEdit(QColor(7, 8, 9));
        QCOMPARE(m_window->colorPanel()->color(), QColor(7, 8, 9));
        // Three of the twelve rows reach an element: photo on page 0, stop on page 1, layer on
        // page 2. An extracted colour belongs to no element that an edit could change, so it fails
        // even on its own page.
        const bool reaches = page == ownPage && context != QLatin1String("gradientextracted");
        QCOMPARE(elementColours() != before, reaches);
        // An edit that arrives must leave its step with the page shown, and one that does not must
        // leave no step in these histories.
        for (const QString &id : histories)
            QCOMPARE(UndoManager::instance().canUndo(id), reaches && id == histories.at(page));
        if (reaches) {
            pressUndo(); // the visible page's Ctrl+Z takes the edit back
            QCOMPARE(elementColours(), before);
            return;
        }
        // Nothing selected shows on the pages either, and going back to the element's own page
        // does not bring the context back: it takes a new selection.
        QCOMPARE(templates->selectedLayer(), -1);
        for (ImageCard *card : m_window->photoModule()->cards())
            QCOMPARE(card->selectedBlock(), -1);
        // The edit after this runs on the element's own page, where a context that came back by
        // itself would change the element again.
        m_window->navigator()->selectModule(ownPage);
        userEdit(QColor(9, 8, 7));
        QCOMPARE(elementColours(), before);
        for (const QString &id : histories)
            QVERIFY2(!UndoManager::instance().canUndo(id), qPrintable(id));
    }

    void editsWithoutATargetChangeNothing_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("index");
        QTest::newRow("gradient-extracted colour") << QStringLiteral("gradientextracted") << 0;
        QTest::newRow("empty context") << QString() << 0;
        QTest::newRow("negative index") << QStringLiteral("<photo>") << -1;
        QTest::newRow("path the store does not hold") << QStringLiteral("/nowhere.png") << 0;
        // The fixture's palette has indices 0 to 2, so 3 is the first one past its end.
        QTest::newRow("index beyond the palette") << QStringLiteral("<photo>") << 3;
    }

    void editsWithoutATargetChangeNothing()
    {
        QFETCH(QString, context);
        QFETCH(int, index);
        if (context == QLatin1String("<photo>"))
            context = m_path; // known only once the row's fixture exists
        const QList<ColorInfo> before = ColorDataStore::instance().colors(m_path);
        // Set on the panel directly, since the pages' own signals come with an element and would
        // not lead to some of these pairs.
        m_window->colorPanel()->setContext(context, index);
        userEdit(QColor(9, 9, 9));
        // The panel still takes the colour; it just has nowhere to pass it on.
        QCOMPARE(m_window->colorPanel()->color(), QColor(9, 9, 9));
        QCOMPARE(ColorDataStore::instance().colors(m_path), before);
        for (const char *id : {"photo", "wheel", "gradient", "template"})
            QVERIFY2(!UndoManager::instance().canUndo(QLatin1String(id)), id);
    }

    void deletedPhotoLeavesThePanelInert()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("one.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(file));
        PhotoColorModule *page = m_window->photoModule();
        QCOMPARE(page->addFiles({file}), 1);
        // Stored by hand, so the test does not have to wait for colours to be extracted from the
        // image.
        ColorDataStore::instance().setColors(file, palette({Qt::darkCyan, Qt::white}));
        emit page->colorBlockSelected(file, 1, Qt::white);
        // The photo added here is the page's one entry, so selecting all and deleting removes just
        // the file the panel points to.
        page->toggleSelectAll();
        page->deleteSelected();
        QCOMPARE(page->entries().size(), 0);

        // The panel was last given the deleted file and block 1. The edit must not record a step
        // for a photo that is gone.
        userEdit(QColor(200, 0, 0));
        QVERIFY(!UndoManager::instance().canUndo(QStringLiteral("photo")));
    }

    void undoTriesThePageBeforeTheWheel_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("photo page") << 0 << QStringList {"photo", "wheel"};
        QTest::newRow("colour tools page") << 1 << QStringList {"gradient", "wheel"};
        QTest::newRow("templates page") << 2 << QStringList {"template", "wheel"};
        QTest::newRow("no page") << -1 << QStringList {"wheel"};
    }

    void undoTriesThePageBeforeTheWheel()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        // Called without an instance, so the order follows from the page number alone. With -1
        // there is no page history to try first.
        QCOMPARE(ColorRouter::undoOrder(page), order);
    }

    void undoKeyFallsBackToTheWheel()
    {
        UndoManager &undo = UndoManager::instance();
        selectBlock(0);
        userEdit(QColor(5, 5, 5));
        // A step pushed by hand is enough here, because the test asks which history the key takes
        // from and not what the wheel looks like.
        undo.pushState(QStringLiteral("wheel"));

        pressUndo(); // the photo history comes first
        QVERIFY(!undo.canUndo(QStringLiteral("photo")));
        QVERIFY(undo.canUndo(QStringLiteral("wheel")));
        pressUndo(); // and only when it is empty, the wheel
        QVERIFY(!undo.canUndo(QStringLiteral("wheel")));

        QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        // A single Ctrl+Y brings back the photo step and leaves the wheel's undone, so redo tries
        // the page first as well.
        QVERIFY(undo.canUndo(QStringLiteral("photo")));
        QVERIFY(!undo.canUndo(QStringLiteral("wheel")));
    }

    void clearAllIsOneStepThatBringsTheCardsBack()
    {
        QTemporaryDir dir;
        QStringList files;
        for (const QColor &colour :
             {QColor(Qt::darkRed), QColor(Qt::darkGreen), QColor(Qt::blue)}) {
            files.append(dir.filePath(colour.name().mid(1) + QStringLiteral(".png")));
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(colour);
            QVERIFY(image.save(files.last()));
        }
        // Added in an order that is not the files' names', so that order is seen to be kept.
        std::swap(files[0], files[2]);
        PhotoColorModule *page = m_window->photoModule();
        // Set before the files are added, so that the entries carry a count of 4, which is checked
        // again after the undo.
        page->onColorCountChanged(4);
        QCOMPARE(page->addFiles(files), 3);
        const auto cardsShown = [page] {
            QStringList paths;
            for (ImageCard *card : page->cards())
                paths.append(card->imagePath());
            return paths;
        };
        for (ImageCard *card : page->cards()) {
            // Extraction finishes later, through the event loop. QTRY_VERIFY keeps that loop
            // running while it waits for the palette.
            card->startExtraction();
            QTRY_VERIFY(card->hasCurrentPalette());
        }
        emit page->colorBlockSelected(files.at(1), 0, Qt::darkGreen);
        userEdit(QColor(0x0A, 0x06, 0x05));
        const QList<ColorInfo> edited = ColorDataStore::instance().colors(files.at(1));
        QCOMPARE(edited.at(0).hex, QStringLiteral("#0A0605"));
        // Ends the burst of the edit above, so that clearing cannot be taken for a part of it.
        m_now += 5000;
        const int stepsBefore = undoSteps(QStringLiteral("photo"));

        page->findChild<QPushButton *>(QStringLiteral("clearButton"))->click();
        QCOMPARE(page->cards().size(), 0);
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 PhotoColorModule::tr("已清除 %1 张照片 — Ctrl+Z 撤销").arg(3));
        // The comparison above puts the same translated text on both sides and would still pass if
        // a translation had lost its %1. The digit is therefore looked for separately.
        QVERIFY(m_window->statusBar()->currentMessage().contains(QLatin1Char('3')));
        QCOMPARE(undoSteps(QStringLiteral("photo")), stepsBefore + 1);

        pressUndo();
        QCOMPARE(cardsShown(), files);
        for (const PhotoColorModule::ImageEntry &entry : page->entries())
            QCOMPARE(entry.colorCount, 4);
        for (ImageCard *card : page->cards()) {
            // The cards are started afresh after the undo. The comparison that follows demands the
            // edited palette, so the extraction must not replace it with colours read from the
            // image.
            card->startExtraction();
            QTRY_VERIFY(card->hasCurrentPalette());
        }
        QCOMPARE(page->cards().at(1)->colors(), edited);
        QCOMPARE(ColorDataStore::instance().colors(files.at(1)), edited);
        // Undoing the clear uses up its own step and leaves those before it, among them the colour
        // edit.
        QCOMPARE(undoSteps(QStringLiteral("photo")), stepsBefore);

        // Redo clears again; undoing that too brings back the same.
        QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(page->cards().size(), 0);
        pressUndo();
        QCOMPARE(cardsShown(), files);

        // An undo of a colour edit leaves the cards as they are.
        pressUndo();
        QCOMPARE(cardsShown(), files);
        // The next step back is the edit of block 0. The image is filled with one colour, so its
        // first colour before the edit was that dark green.
        QCOMPARE(ColorDataStore::instance().colors(files.at(1)).at(0).hex,
                 QColor(Qt::darkGreen).name().toUpper());
    }

    void photoKeysActOnlyOnThePhotoPage()
    {
        QTemporaryDir dir;
        QStringList files;
        for (const char *name : {"a.png", "b.png"}) {
            files.append(dir.filePath(QLatin1String(name)));
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::darkRed);
            QVERIFY(image.save(files.last()));
        }
        PhotoColorModule *page = m_window->photoModule();
        QCOMPARE(page->addFiles(files), 2);
        // Shortcuts go to the active window, so the keys below would do nothing without this.
        activate();

        m_window->moduleStack()->setCurrentIndex(1);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page->selectedPaths().size(), 0);
        m_window->moduleStack()->setCurrentIndex(2);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page->selectedPaths().size(), 0);

        m_window->moduleStack()->setCurrentIndex(0);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(page->selectedPaths().size(), 2);

        m_window->moduleStack()->setCurrentIndex(1);
        // Both photos were selected on page 0 just before. That they survive shows the key being
        // ignored here, and the same key on page 0 then deletes them without a new selection.
        QTest::keyClick(m_window.get(), Qt::Key_Delete);
        QCOMPARE(page->entries().size(), 2);
        m_window->moduleStack()->setCurrentIndex(0);
        QTest::keyClick(m_window.get(), Qt::Key_Delete);
        QCOMPARE(page->entries().size(), 0);
    }

private:
    // A QVERIFY in a helper returns from the helper only. The test is marked as failed, but its
    // remaining lines still run.
    void activate()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Sends what a click on a block would, with the colour the store holds now, so a block edited
    // earlier is selected with its edited colour. The index has to lie within the palette, as at()
    // does not accept another.
    void selectBlock(int index)
    {
        const QList<ColorInfo> colors = ColorDataStore::instance().colors(m_path);
        const ColorInfo &c = colors.at(index);
        emit m_window->photoModule()->colorBlockSelected(m_path, index, QColor(c.r, c.g, c.b));
        m_selected = index;
    }

    // A click on a block that is already selected in the panel does not re-select it: the
    // user keeps dragging in the picker.
    void selectBlockOnce(int index)
    {
        // m_selected keeps its value from one test to the next while the window does not, so the
        // panel's context is asked too. A new panel does not hold m_path yet, and the block gets
        // selected.
        if (m_selected != index || m_window->colorPanel()->context() != m_path)
            selectBlock(index);
    }

    // Emits the picker's own signal, so the edit takes the same way as a drag by the user, and
    // both the panel's colour and the selected element can follow it.
    void userEdit(const QColor &color)
    {
        emit m_window->colorPanel()->picker()->colorChanged(color);
    }

    // Sends a real key press instead of calling UndoManager, so the shortcut and its choice of
    // history are tested along with the undo.
    void pressUndo()
    {
        activate();
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    }

    std::unique_ptr<MainWindow> m_window;
    // Serves as a key in the colour store. No image is written there, so tests that need a real
    // file make their own in a temporary folder.
    const QString m_path = QStringLiteral("/routing/photo.png");
    // Milliseconds on the replaced clock; init() sets it back to 0.
    qint64 m_now = 0;
    // The index last passed to selectBlock(), or -1 before the first call.
    int m_selected = -1;
};

QTEST_MAIN(TestColorRouting)
#include "tst_colorrouting.moc"
