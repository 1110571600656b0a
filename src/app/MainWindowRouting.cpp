// The main window's wiring between the pages and the colour panel: which selections reach the
// panel, where panel edits go back to, how they group into undo steps, and the keys that act
// on the current page.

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

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

// The panel's context string and index link the two directions of traffic. A selection on a page
// goes through selectIntoPanel, which stores its colour, context and index in the panel; a panel
// edit reads them back in onPanelColorChanged and writes to the layer, stop or photo colour they
// name. An empty context with index -1 leaves the panel without a target. Each change of context
// here is followed by closeUndoBurst, so edits of a new target start their own undo step. The
// colour tools and template pages are built late, so their pointers can still be null and their
// signals are connected separately from connectPages.
void MainWindow::connectColorToolPage()
{
    connect(m_colorToolModule, &ColorToolModule::stopColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::GradientStopContext, index, color);
            });
    connect(m_colorToolModule, &ColorToolModule::extractedColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::GradientExtractedContext, index, color);
            });
    // Another channel shown or the stop removed: later edits stay in the panel.
    connect(m_colorToolModule, &ColorToolModule::stopSelectionCleared, this, [this] {
        // The stop selection can also be cleared while the panel edits a photo colour or a layer;
        // that target must stay.
        if (m_colorPanel->context() != PanelRouting::GradientStopContext)
            return;
        m_colorPanel->setContext(QString(), -1);
        closeUndoBurst();
    });
}

void MainWindow::connectTemplatePage()
{
    connect(m_designTemplateModule, &DesignTemplateModule::layerColorSelected, this,
            [this](int index, const QColor &color) {
                selectIntoPanel(PanelRouting::TemplateLayerContext, index, color);
            });
}

void MainWindow::connectPages()
{
    // Every routed panel edit restarts this single-shot timer, so it fires only once edits have
    // paused for IntervalMs, and the next edit then opens a new undo step.
    m_undoBurstTimer = new QTimer(this);
    m_undoBurstTimer->setSingleShot(true);
    m_undoBurstTimer->setInterval(UndoBurst::IntervalMs);

    connect(m_navigator, &ModuleNavigator::moduleChanged, this, &MainWindow::onPageChanged);
    connect(m_undoBurstTimer, &QTimer::timeout, this, &MainWindow::closeUndoBurst);
    connect(m_photoModule, &PhotoColorModule::colorBlockSelected, this,
            &MainWindow::onColorBlockSelected);
    connect(m_colorPanel, &PersistentColorPanel::colorChanged, this,
            &MainWindow::onPanelColorChanged);
    connect(&ColorDataStore::instance(), &ColorDataStore::colorsChanged, this,
            &MainWindow::onDataStoreColorsChanged);
    connect(m_colorPanel, &PersistentColorPanel::resetRequested, this,
            &MainWindow::onResetRequested);
    connect(m_colorPanel, &PersistentColorPanel::resetAllRequested, this,
            &MainWindow::onResetAllRequested);
    connect(m_photoModule, &PhotoColorModule::savePalettesRequested, this,
            &MainWindow::onSavePalettesRequested);
    connect(m_colorPanel, &PersistentColorPanel::savePalettesRequested, this,
            &MainWindow::onSavePalettesRequested);
    // A saved palette becomes the gradient map of the colour tools page, shown at once.
    connect(m_colorPanel->wheel(), &ColorWheelDraft::gradientColorsRequested, this,
            [this](const QList<QColor> &colors) {
                // The accessor is used instead of the member because it builds the page if it has
                // not been shown yet.
                colorToolModule()->applyPaletteAsStops(colors);
                m_navigator->selectModule(1);
            });
    connect(m_photoModule, &PhotoColorModule::applyToTemplateRequested, this,
            &MainWindow::applyToTemplate);
    connect(m_colorPanel, &PersistentColorPanel::applyToTemplateRequested, this,
            &MainWindow::applyToTemplate);

    // A photo deleted while the panel edits one of its colours leaves the panel without a
    // target: later edits stay in the panel instead of changing a palette nobody sees.
    connect(m_photoModule, &PhotoColorModule::imagesChanged, this, [this] {
        const QString context = m_colorPanel->context();
        if (!PersistentColorPanel::isPhotoContext(context))
            return;
        // A photo's context is its image path, so a matching entry means the edited palette is
        // still there and the panel keeps its target.
        for (const PhotoColorModule::ImageEntry &entry : m_photoModule->entries())
            if (entry.path == context)
                return;
        m_colorPanel->setContext(QString(), -1);
        closeUndoBurst();
    });

    // An undo or redo of the photo colours replaces every palette at once; redraw every card
    // so that the page shows what the store holds, and the panel the colour it is editing.
    connect(&ColorDataStore::instance(), &ColorDataStore::allDataChanged, this, [this] {
        for (const PhotoColorModule::ImageEntry &entry : m_photoModule->entries())
            m_photoModule->refreshCard(entry.path);
        showStoreColorInPanel();
    });
}

void MainWindow::registerPhotoUndo()
{
    // The id must stay equal to the first entry in undoOrder, or the undo keys on the photo page
    // would not find this history. One callback takes a snapshot, the other puts it back.
    UndoManager::instance().registerUndo(
        QStringLiteral("photo"), [this] { return m_photoModule->undoState(); },
        [this](const QVariant &state) { m_photoModule->restoreUndoState(state); });
}

void MainWindow::createPhotoShortcuts()
{
    // Wraps an action so that it runs only on page 0. The shortcuts belong to the whole window and
    // fire on the other pages too. The action is captured by copy because the shortcut fires long
    // after this function has returned.
    const auto onPhotoPage = [this](auto action) {
        return [this, action] {
            if (currentPage() == 0)
                action();
        };
    };
    auto *selectAll = new QShortcut(QKeySequence::SelectAll, this);
    selectAll->setContext(Qt::WindowShortcut);
    connect(selectAll, &QShortcut::activated, this,
            onPhotoPage([this] { m_photoModule->toggleSelectAll(); }));

    auto *remove = new QShortcut(QKeySequence::Delete, this);
    remove->setContext(Qt::WindowShortcut);
    connect(remove, &QShortcut::activated, this,
            onPhotoPage([this] { m_photoModule->deleteSelected(); }));

    auto *exportKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    exportKey->setContext(Qt::WindowShortcut);
    connect(exportKey, &QShortcut::activated, this, onPhotoPage([this] {
                // The button is looked up by object name, so renaming it disconnects the key.
                // Going through click() means a disabled button also disables the shortcut.
                if (auto *button
                    = m_photoModule->findChild<QPushButton *>(QStringLiteral("exportButton")))
                    button->click();
            }));

    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    // Not wrapped in onPhotoPage: undoByPage itself picks the history that fits the current page.
    connect(undo, &QShortcut::activated, this, &MainWindow::undoByPage);

    // Ctrl+Y redoes too, on platforms whose Redo keys do not already include it.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redoKeys.contains(ctrlY))
        redoKeys.append(ctrlY);
    auto *redo = new QShortcut(this);
    redo->setKeys(redoKeys);
    redo->setContext(Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, this, &MainWindow::redoByPage);
}

// Lists the histories to try, the page's own before the wheel's, which is reachable from every
// page. The array follows the page indexes: page 1 gives "gradient" then "wheel", while -1 or 3
// gives "wheel" alone.
QStringList MainWindow::undoOrder(int page)
{
    static const QString pageIds[]
        = {QStringLiteral("photo"), QStringLiteral("gradient"), QStringLiteral("template")};
    const QString wheel = QStringLiteral("wheel");
    if (page >= 0 && page < int(std::size(pageIds)))
        return {pageIds[page], wheel};
    return {wheel};
}

void MainWindow::undoByPage()
{
    // Closed first, so that an edit made right after the undo is recorded as a new step and not
    // joined to the burst before it.
    closeUndoBurst();
    UndoManager &undo = UndoManager::instance();
    // Only one step is undone per key press. The wheel's turn comes only when the page's own
    // history has nothing left to undo.
    for (const QString &id : undoOrder(currentPage())) {
        if (undo.canUndo(id)) {
            undo.undo(id);
            showStoreColorInPanel();
            return;
        }
    }
}

void MainWindow::redoByPage()
{
    closeUndoBurst();
    UndoManager &undo = UndoManager::instance();
    // Redo walks the same order but asks canRedo, so the history it picks can differ from the one
    // an undo would pick at that moment.
    for (const QString &id : undoOrder(currentPage())) {
        if (undo.canRedo(id)) {
            undo.redo(id);
            showStoreColorInPanel();
            return;
        }
    }
}

void MainWindow::closeUndoBurst()
{
    // The timer may keep running. That is harmless to the next burst, because onPanelColorChanged
    // restarts it before counting the edit, so an old timeout cannot cut a new burst short.
    m_undoBurst.close();
}

void MainWindow::selectIntoPanel(const QString &context, int index, const QColor &color)
{
    // Choosing a layer or a stop drops the highlighted photo block, so that the photo page does
    // not show a selection the panel no longer edits. For a photo context the selection is the one
    // just made and is kept.
    if (!PersistentColorPanel::isPhotoContext(context))
        m_photoModule->clearBlockSelection();
    m_colorPanel->setColor(color);
    m_colorPanel->setContext(context, index);
    closeUndoBurst();
}

void MainWindow::onColorBlockSelected(const QString &imagePath, int index, const QColor &color)
{
    // The image path itself becomes the context, which is why later code can pass the context
    // straight to ColorDataStore and ColorAdjuster.
    selectIntoPanel(imagePath, index, color);
}

void MainWindow::onPanelColorChanged(const QColor &color)
{
    const QString context = m_colorPanel->context();
    // Only photo contexts have a palette in the store, so only they pass its size, for example 5
    // for a photo with five colours; the others pass 0.
    const PanelRouting::Edit edit
        = PanelRouting::editFor(context, m_colorPanel->contextIndex(),
                                PersistentColorPanel::isPhotoContext(context)
                                    ? int(ColorDataStore::instance().colors(context).size())
                                    : 0);
    if (edit.history.isEmpty())
        return; // the colour stays in the panel; no element to change, no step to record

    m_undoBurstTimer->start();
    // The state is pushed before the switch below changes the element, so undo returns to the
    // colour from before the burst. A drag that sends many changes to one element pushes once.
    if (m_undoBurst.edit(context, edit.index))
        UndoManager::instance().pushState(edit.history);
    switch (edit.target) {
    // No null check is needed on the page: this context is set from the page's own
    // layerColorSelected signal, so the page exists by then.
    case PanelRouting::Target::TemplateLayer:
        m_designTemplateModule->setLayerColor(edit.index, color);
        break;
    case PanelRouting::Target::GradientStop:
        m_colorToolModule->setStopColor(edit.index, color);
        break;
    case PanelRouting::Target::PhotoColor:
        ColorAdjuster::instance().setColor(context, edit.index, color);
        break;
    // Neither target has an element to write to, so the new colour stays in the panel.
    case PanelRouting::Target::GradientExtracted:
    case PanelRouting::Target::None:
        break;
    }
}

void MainWindow::onPageChanged(int page)
{
    // What the other pages show as selected is no longer what the panel edits.
    if (page != PanelRouting::TemplatePage && m_designTemplateModule)
        m_designTemplateModule->clearLayerSelection();
    // Clicking the button of the page already shown also leads here; the page tests keep that
    // page's own selection intact.
    if (page != PanelRouting::PhotoPage)
        m_photoModule->clearBlockSelection();
    // The panel keeps its colour, but edits stay in it until the visible page gives it one.
    if (!m_colorPanel->context().isEmpty()
        && !PanelRouting::keepsContextOn(m_colorPanel->context(), page)) {
        m_colorPanel->setContext(QString(), -1);
        closeUndoBurst();
    }
}

void MainWindow::onDataStoreColorsChanged(const QString &imagePath)
{
    // Redraws one card and leaves the panel alone; the undo and reset handlers refresh the panel
    // themselves through showStoreColorInPanel.
    m_photoModule->refreshCard(imagePath);
}

// Finds the panel's element from its context and index and copies that element's present colour
// into the panel. With no target (index -1) nothing happens.
void MainWindow::showStoreColorInPanel()
{
    const QString context = m_colorPanel->context();
    const int index = m_colorPanel->contextIndex();
    if (index < 0)
        return;
    // After an undo or redo the panel shows the colour its element has now.
    if (context == PanelRouting::TemplateLayerContext) {
        if (!m_designTemplateModule)
            return;
        const QList<QColor> roles = m_designTemplateModule->roleColors();
        // An undo can leave fewer elements than before. With index 4 and only four left, the test
        // fails and the panel keeps its colour.
        if (index < roles.size())
            m_colorPanel->setColor(roles.at(index));
        return;
    }
    if (context == PanelRouting::GradientStopContext) {
        if (!m_colorToolModule)
            return;
        const QList<ColorStop> stops = m_colorToolModule->gradientMapView()->gradientBar()->stops();
        if (index < stops.size())
            m_colorPanel->setColor(stops.at(index).color);
        return;
    }
    if (!PersistentColorPanel::isPhotoContext(context))
        return;
    const QList<ColorInfo> colors = ColorDataStore::instance().colors(context);
    if (index >= 0 && index < colors.size())
        m_colorPanel->setColor(QColor(colors.at(index).r, colors.at(index).g, colors.at(index).b));
}

void MainWindow::onResetRequested()
{
    const QString context = m_colorPanel->context();
    const int index = m_colorPanel->contextIndex();
    if (context.isEmpty() || index < 0)
        return;
    // The panel does not follow the reset by itself, so its colour is read again afterwards.
    ColorAdjuster::instance().resetColor(context, index);
    showStoreColorInPanel();
}

void MainWindow::onResetAllRequested()
{
    const QString context = m_colorPanel->context();
    // No index is required, since the reset covers the whole palette; showStoreColorInPanel makes
    // its own index check.
    if (context.isEmpty())
        return;
    ColorAdjuster::instance().resetAllColors(context);
    showStoreColorInPanel();
}

void MainWindow::applyToTemplate(const QList<QColor> &colors)
{
    closeUndoBurst();
    DesignTemplateModule *page = designTemplateModule();
    // The page is selected before the palette is applied, so onPageChanged has already detached a
    // context that does not belong there. A layer context that remains gets its new colour shown
    // below.
    m_navigator->selectModule(PanelRouting::TemplatePage);
    if (page->applyPalette(colors))
        showStoreColorInPanel();
}

void MainWindow::onSavePalettesRequested(const QList<QList<QColor>> &palettes)
{
    ColorWheelDraft *wheel = m_colorPanel->wheel();
    // Must be read before addSavedPalettes, because the number of dropped palettes is worked out
    // from it.
    const int before = wheel->savedPaletteCount();
    const int added = wheel->addSavedPalettes(palettes);
    if (added <= 0) {
        ErrorHandler::instance().report(ErrorHandler::Info, tr("这些色组已在色轮的存档中"));
        return;
    }
    // The wheel keeps a fixed number of palettes and drops the oldest to make room.
    const int replaced = before + added - wheel->savedPaletteCount();
    if (replaced > 0)
        ErrorHandler::instance().report(ErrorHandler::Info,
                                        tr("已存入 %1 个色组；存档已满 %2 个，最早的 %3 个已被替换")
                                            .arg(added)
                                            .arg(HarmonyPalette::MaxSavedPalettes)
                                            .arg(replaced));
    else
        ErrorHandler::instance().report(ErrorHandler::Info,
                                        tr("已存入 %1 个色组到色轮存档").arg(added));
}
