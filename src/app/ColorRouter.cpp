/*
 * Carries colours between the pages and the one panel they share, and groups the panel's edits
 * into undo steps. A selection on a page gives the panel a colour, a context and an index; a later
 * edit in the panel is resolved from that context and index through PanelRouting and written to a
 * template layer, a gradient stop or a photo's palette. An empty context with index -1 leaves the
 * panel without a target. Edits that follow each other closely share one undo step, and a new
 * selection, an undo or a redo ends the group.
 */
#include "app/ColorRouter.h"

#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "app/PanelRouting.h"
#include "core/ColorAdjuster.h"
#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "gradient/ColorToolModule.h"
#include "gradient/GradientBar.h"
#include "gradient/GradientMapView.h"
#include "photo/PhotoColorModule.h"
#include "templates/DesignTemplateModule.h"
#include "tools/ColorWheelDraft.h"
#include "tools/HarmonyPalette.h"
#include "tools/PersistentColorPanel.h"

#include <QCoreApplication>
#include <QTimer>

ColorRouter::ColorRouter(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    // connectPhotoPage() uses the window's navigator, photo page and colour panel at once, so the
    // window must have created all three before it creates the router.
    m_undoBurstTimer = new QTimer(this);
    m_undoBurstTimer->setSingleShot(true);
    // Each panel edit restarts this single-shot timer, so the burst closes once IntervalMs has
    // passed without an edit, however long the whole drag lasts.
    m_undoBurstTimer->setInterval(UndoBurst::IntervalMs);
    connect(m_undoBurstTimer, &QTimer::timeout, this, &ColorRouter::closeUndoBurst);
    connectPhotoPage();
    registerPhotoUndo();
}

void ColorRouter::connectColorToolPage(ColorToolModule *page)
{
    connect(page, &ColorToolModule::stopColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::GradientStopContext, index, color);
            });
    connect(page, &ColorToolModule::extractedColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::GradientExtractedContext, index, color);
            });
    // Another channel shown or the stop removed: later edits stay in the panel.
    connect(page, &ColorToolModule::stopSelectionCleared, this, [this] {
        // The panel may have moved on to a photo or a template layer since the stop was selected;
        // clearing its context then would cut off an edit that has nothing to do with the
        // gradient.
        if (m_window->colorPanel()->context() != PanelRouting::GradientStopContext)
            return;
        m_window->colorPanel()->setContext(QString(), -1);
        closeUndoBurst();
    });
}

void ColorRouter::connectTemplatePage(DesignTemplateModule *page)
{
    connect(page, &DesignTemplateModule::layerColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::TemplateLayerContext, index, color);
            });
}

void ColorRouter::connectPhotoPage()
{
    // These connections need only objects that exist from the start. The pages built later are
    // wired by connectColorToolPage() and connectTemplatePage().
    connect(m_window->navigator(), &ModuleNavigator::moduleChanged, this,
            &ColorRouter::onPageChanged);
    connect(m_window->photoModule(), &PhotoColorModule::colorBlockSelected, this,
            &ColorRouter::onColorBlockSelected);
    connect(m_window->colorPanel(), &PersistentColorPanel::colorChanged, this,
            &ColorRouter::onPanelColorChanged);
    connect(&ColorDataStore::instance(), &ColorDataStore::colorsChanged, this,
            &ColorRouter::onDataStoreColorsChanged);
    connect(m_window->colorPanel(), &PersistentColorPanel::resetRequested, this,
            &ColorRouter::onResetRequested);
    connect(m_window->colorPanel(), &PersistentColorPanel::resetAllRequested, this,
            &ColorRouter::onResetAllRequested);
    connect(m_window->photoModule(), &PhotoColorModule::savePalettesRequested, this,
            &ColorRouter::onSavePalettesRequested);
    connect(m_window->colorPanel(), &PersistentColorPanel::savePalettesRequested, this,
            &ColorRouter::onSavePalettesRequested);
    // A saved palette becomes the gradient map of the colour tools page, shown at once.
    connect(m_window->colorPanel()->wheel(), &ColorWheelDraft::gradientColorsRequested, this,
            &ColorRouter::applyAsGradientMap);
    connect(m_window->photoModule(), &PhotoColorModule::applyToTemplateRequested, this,
            &ColorRouter::applyToTemplate);
    connect(m_window->colorPanel(), &PersistentColorPanel::applyToTemplateRequested, this,
            &ColorRouter::applyToTemplate);

    // A photo deleted while the panel edits one of its colours leaves the panel without a
    // target: later edits stay in the panel instead of changing a palette nobody sees.
    connect(m_window->photoModule(), &PhotoColorModule::imagesChanged, this, [this] {
        // For a photo the context is the image path itself, which is why it can be compared with
        // the entries' paths below.
        const QString context = m_window->colorPanel()->context();
        if (!PersistentColorPanel::isPhotoContext(context))
            return;
        for (const PhotoColorModule::ImageEntry &entry : m_window->photoModule()->entries())
            if (entry.path == context)
                return;
        m_window->colorPanel()->setContext(QString(), -1);
        closeUndoBurst();
    });

    // An undo or redo of the photo colours replaces every palette at once; redraw every card
    // so that the page shows what the store holds, and the panel the colour it is editing.
    connect(&ColorDataStore::instance(), &ColorDataStore::allDataChanged, this, [this] {
        for (const PhotoColorModule::ImageEntry &entry : m_window->photoModule()->entries())
            m_window->photoModule()->refreshCard(entry.path);
        showStoreColorInPanel();
    });
}

void ColorRouter::registerPhotoUndo()
{
    // The id must stay the same as the first one in undoOrder(), or the Undo key on the photo page
    // would look for a history that nobody registered.
    UndoManager::instance().registerUndo(
        QStringLiteral("photo"), [this] { return m_window->photoModule()->undoState(); },
        [this](const QVariant &state) { m_window->photoModule()->restoreUndoState(state); });
}

// The position in the array is the page number: page 1 gives "gradient" and then "wheel". A number
// outside the array, such as -1, gives "wheel" alone, so the list is not empty for any page.
QStringList ColorRouter::undoOrder(int page)
{
    static const QString pageIds[]
        = {QStringLiteral("photo"), QStringLiteral("gradient"), QStringLiteral("template")};
    const QString wheel = QStringLiteral("wheel");
    if (page >= 0 && page < int(std::size(pageIds)))
        return {pageIds[page], wheel};
    return {wheel};
}

void ColorRouter::undoByPage()
{
    stepByPage(false);
}

void ColorRouter::redoByPage()
{
    stepByPage(true);
}

void ColorRouter::stepByPage(bool redo)
{
    // Closing first makes the next panel edit record a step of its own; otherwise it could join
    // the burst from before the undo and leave nothing to go back to.
    closeUndoBurst();
    UndoManager &undo = UndoManager::instance();
    for (const QString &id : undoOrder(m_window->currentPage())) {
        if (redo ? undo.canRedo(id) : undo.canUndo(id)) {
            if (redo)
                undo.redo(id);
            else
                undo.undo(id);
            // The step may have changed the element that the panel is editing, so the panel reads
            // its colour again. Returning here keeps one key press to one step.
            showStoreColorInPanel();
            return;
        }
    }
}

void ColorRouter::closeUndoBurst()
{
    // The timer may still be running. That does no harm, since the next edit restarts it before it
    // opens a new burst.
    m_undoBurst.close();
}

void ColorRouter::selectIntoPanel(const QString &context, int index, const QColor &color)
{
    // A selection outside the photo page takes the panel away from any colour block, so the
    // block's mark goes. For a photo context the mark belongs to the block just selected and must
    // stay.
    if (!PersistentColorPanel::isPhotoContext(context))
        m_window->photoModule()->clearBlockSelection();
    m_window->colorPanel()->setColor(color);
    m_window->colorPanel()->setContext(context, index);
    // Selecting the same element again also ends the burst, so edits before and after the click
    // undo separately.
    closeUndoBurst();
}

void ColorRouter::onColorBlockSelected(const QString &imagePath, int index, const QColor &color)
{
    selectIntoPanel(imagePath, index, color);
}

void ColorRouter::onPanelColorChanged(const QColor &color)
{
    const QString context = m_window->colorPanel()->context();
    // Only a photo's palette size is looked up here; the other contexts pass 0 as the count.
    const PanelRouting::Edit edit
        = PanelRouting::editFor(context, m_window->colorPanel()->contextIndex(),
                                PersistentColorPanel::isPhotoContext(context)
                                    ? int(ColorDataStore::instance().colors(context).size())
                                    : 0);
    if (edit.history.isEmpty())
        return; // the colour stays in the panel; no element to change, no step to record

    m_undoBurstTimer->start();
    // edit() answers true when this edit begins a new burst. The push must come before the switch
    // below, so that the step is recorded while the element still has its old colour.
    if (m_undoBurst.edit(context, edit.index))
        UndoManager::instance().pushState(edit.history);
    switch (edit.target) {
    case PanelRouting::Target::TemplateLayer:
        m_window->designTemplateModule()->setLayerColor(edit.index, color);
        break;
    case PanelRouting::Target::GradientStop:
        m_window->colorToolModule()->setStopColor(edit.index, color);
        break;
    case PanelRouting::Target::PhotoColor:
        ColorAdjuster::instance().setColor(context, edit.index, color);
        break;
    // An extracted colour is only a source for the panel; nothing on the page is written back.
    case PanelRouting::Target::GradientExtracted:
    case PanelRouting::Target::None:
        break;
    }
}

void ColorRouter::onPageChanged(int page)
{
    // What the other pages show as selected is no longer what the panel edits.
    if (page != PanelRouting::TemplatePage && m_window->isPageBuilt(PanelRouting::TemplatePage))
        m_window->designTemplateModule()->clearLayerSelection();
    // The photo page needs no isPageBuilt() test, unlike the template page above, where the test
    // avoids asking for a page that has not been built.
    if (page != PanelRouting::PhotoPage)
        m_window->photoModule()->clearBlockSelection();
    // The panel keeps its colour, but edits stay in it until the visible page gives it one.
    if (!m_window->colorPanel()->context().isEmpty()
        && !PanelRouting::keepsContextOn(m_window->colorPanel()->context(), page)) {
        m_window->colorPanel()->setContext(QString(), -1);
        closeUndoBurst();
    }
}

void ColorRouter::onDataStoreColorsChanged(const QString &imagePath)
{
    m_window->photoModule()->refreshCard(imagePath);
}

// Looks up the panel's target by context and index and copies its present colour into the panel.
// If the page is not built, or the element is gone, the panel keeps what it shows: index 4 after
// an undo that leaves four colours (0 to 3) changes nothing.
void ColorRouter::showStoreColorInPanel()
{
    const QString context = m_window->colorPanel()->context();
    const int index = m_window->colorPanel()->contextIndex();
    if (index < 0)
        return;
    // After an undo or redo the panel shows the colour its element has now.
    if (context == PanelRouting::TemplateLayerContext) {
        if (!m_window->isPageBuilt(PanelRouting::TemplatePage))
            return;
        const QList<QColor> roles = m_window->designTemplateModule()->roleColors();
        if (index < roles.size())
            m_window->colorPanel()->setColor(roles.at(index));
        return;
    }
    if (context == PanelRouting::GradientStopContext) {
        if (!m_window->isPageBuilt(PanelRouting::ColorToolsPage))
            return;
        // The stops are read from the gradient bar itself, so the panel matches what the page
        // draws.
        const QList<ColorStop> stops
            = m_window->colorToolModule()->gradientMapView()->gradientBar()->stops();
        if (index < stops.size())
            m_window->colorPanel()->setColor(stops.at(index).color);
        return;
    }
    if (!PersistentColorPanel::isPhotoContext(context))
        return;
    const QList<ColorInfo> colors = ColorDataStore::instance().colors(context);
    if (index >= 0 && index < colors.size())
        m_window->colorPanel()->setColor(
            QColor(colors.at(index).r, colors.at(index).g, colors.at(index).b));
}

void ColorRouter::onResetRequested()
{
    const QString context = m_window->colorPanel()->context();
    const int index = m_window->colorPanel()->contextIndex();
    // Without a context or an index there is no single colour to reset.
    if (context.isEmpty() || index < 0)
        return;
    ColorAdjuster::instance().resetColor(context, index);
    // Reads the colour back after the reset, so the panel follows the stored value.
    showStoreColorInPanel();
}

void ColorRouter::onResetAllRequested()
{
    const QString context = m_window->colorPanel()->context();
    // The index is not tested because the whole palette is reset; showStoreColorInPanel() does its
    // own test before it uses one.
    if (context.isEmpty())
        return;
    ColorAdjuster::instance().resetAllColors(context);
    showStoreColorInPanel();
}

void ColorRouter::applyAsGradientMap(const QList<QColor> &colors)
{
    // The stops are set before the page is selected, so the palette is already in place when the
    // page comes up.
    m_window->colorToolModule()->applyPaletteAsStops(colors);
    m_window->navigator()->selectModule(PanelRouting::ColorToolsPage);
}

void ColorRouter::applyToTemplate(const QList<QColor> &colors)
{
    // An edit after the palette has been applied must not join a burst begun before it, or one
    // undo would cover both.
    closeUndoBurst();
    DesignTemplateModule *page = m_window->designTemplateModule();
    m_window->navigator()->selectModule(PanelRouting::TemplatePage);
    // The layers' colours have changed only if the palette was taken, so the panel is refreshed
    // only then.
    if (page->applyPalette(colors))
        showStoreColorInPanel();
}

void ColorRouter::onSavePalettesRequested(const QList<QList<QColor>> &palettes)
{
    ColorWheelDraft *wheel = m_window->colorPanel()->wheel();
    // Must be read before adding, as the count of dropped palettes is worked out from it below.
    const int before = wheel->savedPaletteCount();
    const int added = wheel->addSavedPalettes(palettes);
    if (added <= 0) {
        // The texts are looked up under the "MainWindow" translation context; another context name
        // here would miss their translations.
        ErrorHandler::instance().report(
            ErrorHandler::Info,
            QCoreApplication::translate("MainWindow", "这些色组已在色轮的存档中"));
        return;
    }
    // The wheel keeps a fixed number of palettes and drops the oldest to make room.
    const int replaced = before + added - wheel->savedPaletteCount();
    if (replaced > 0)
        ErrorHandler::instance().report(
            ErrorHandler::Info,
            QCoreApplication::translate("MainWindow",
                                        "已存入 %1 个色组；存档已满 %2 个，最早的 %3 个已被替换")
                .arg(added)
                .arg(HarmonyPalette::MaxSavedPalettes)
                .arg(replaced));
    else
        ErrorHandler::instance().report(
            ErrorHandler::Info,
            QCoreApplication::translate("MainWindow", "已存入 %1 个色组到色轮存档").arg(added));
}
