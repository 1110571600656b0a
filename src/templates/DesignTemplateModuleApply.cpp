// The template page's "Apply to template" and "Shuffle": a palette put on every layer of the
// design by the layers' roles, one undo step each.
#include "templates/DesignTemplateModule.h"

#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "templates/ColorLayerBlock.h"
#include "templates/PaletteAssignment.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplatePreview.h"
#include "templates/TemplateTexts.h"

#include <QPushButton>

// The text follows the HSL lightness of the fallback colour, which runs from 0 to 255: white has
// 255 and gets the white note, black has 0 and gets the black one.
QString DesignTemplateModule::fallbackNoteText(const QColor &color)
{
    return color.lightness() > 127 ? tr("色组中没有颜色达到 AA，改用白色")
                                   : tr("色组中没有颜色达到 AA，改用黑色");
}

// Static and free of page state, so the page and the command line get the same input for the same
// arguments.
PaletteAssignmentInput DesignTemplateModule::assignmentInputFor(const QString &id, int layerCount,
                                                                const QList<QColor> &roleColors,
                                                                const QList<QColor> &palette)
{
    const TemplateEngine &engine = TemplateEngine::instance();
    PaletteAssignmentInput input;
    input.layerCount = layerCount;
    input.roleColors = roleColors;
    input.usedRoles = engine.usedRoleIndices(id);
    input.textBackgrounds = engine.textBackgrounds(id);
    // The design's own base decides its side, not what a palette has made of it since.
    const TemplateInfo *info = engine.findTemplate(id);
    // An unknown id or a design without roles counts as not dark; the checks must come before
    // roles.first(), which needs a non-empty list.
    input.darkBase = info && !info->roles.isEmpty()
        && isDarkBase(TemplateEngine::parseColor(info->roles.first().defaultColor));
    input.palette = palette;
    return input;
}

PaletteAssignmentInput DesignTemplateModule::assignmentInput() const
{
    return assignmentInputFor(m_currentId, m_layerCount, m_roleColors, m_appliedPalette);
}

bool DesignTemplateModule::applyPalette(const QList<QColor> &colors)
{
    // Invalid colours are dropped while order and duplicates stay. If nothing is left, the method
    // returns before touching m_appliedPalette, so an earlier palette remains usable.
    QList<QColor> palette;
    for (const QColor &color : colors)
        if (color.isValid())
            palette.append(color);
    if (palette.isEmpty()) {
        ErrorHandler::instance().report(ErrorHandler::Warning,
                                        tr("这个色组没有颜色，无法应用到模板"));
        return false;
    }
    // Must be stored before applyAssignment, which reads the palette back through
    // assignmentInput().
    m_appliedPalette = palette;
    applyAssignment(0);
    return true;
}

void DesignTemplateModule::onApplyClicked()
{
    // Goes back to assignment 0, even after several shuffles.
    if (!m_appliedPalette.isEmpty())
        applyAssignment(0);
}

void DesignTemplateModule::onShuffleClicked()
{
    // The index may run one past the end here; applyAssignment wraps it.
    if (!m_appliedPalette.isEmpty())
        applyAssignment(m_assignmentIndex + 1);
}

void DesignTemplateModule::applyAssignment(int index)
{
    if (m_currentId.isEmpty())
        return;
    const PaletteAssignmentInput input = assignmentInput();
    const int count = paletteAssignmentCount(input);
    if (count <= 0)
        return;
    // Comes after the early returns, so a call that changes nothing adds no undo step, and before
    // the first field is changed.
    UndoManager::instance().pushState(QString::fromLatin1(UndoHistory));
    // Wraps around: with 3 assignments, a shuffle from index 2 asks for 3, and 3 % 3 gives 0
    // again. The count check above also keeps this from dividing by zero.
    m_assignmentIndex = index % count;
    const PaletteAssignment assignment = assignPalette(input, m_assignmentIndex);
    m_roleColors = assignment.roleColors;
    m_fallbackLayers = assignment.fallbackLayers;
    rebuildLayers();
    // Runs after rebuildLayers so that the marking is applied to the swatches now in the list;
    // m_selectedLayer itself does not change.
    for (ColorLayerBlock *swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->layerIndex() == m_selectedLayer);
    // A document still loading would drop the recolouring; one built with the new colours
    // shows them whenever it is ready.
    if (m_preview->isLoaded())
        m_preview->applyCss(foldedCss());
    else
        refreshPreview();
    m_preview->setPaletteQuietly(m_roleColors, TemplateTexts::display(m_roleNames));
    updateApplyButtons();
}

void DesignTemplateModule::forgetAssignment()
{
    // m_appliedPalette is kept, so Apply stays available while a design is chosen, and the next
    // shuffle asks for index 1.
    m_assignmentIndex = 0;
    m_fallbackLayers.clear();
    updateApplyButtons();
}

void DesignTemplateModule::updateApplyButtons()
{
    const bool applied = !m_appliedPalette.isEmpty() && !m_currentId.isEmpty();
    m_applyButton->setEnabled(applied);
    m_applyButton->setToolTip(applied ? tr("把最近应用的色组配到当前设计的每个图层")
                                      : tr("在色组、色轮、照片卡片或色阶上选择“应用到模板”"));
    // The assignments are counted only when there is both a palette and a design. A count of 1
    // leaves Shuffle disabled, since the next index would wrap to the same assignment.
    const bool more = applied && paletteAssignmentCount(assignmentInput()) > 1;
    m_shuffleButton->setEnabled(more);
    // The "no other assignment" text is shown only when a palette is applied and has a single
    // assignment; without a palette or design the button keeps its ordinary tip.
    m_shuffleButton->setToolTip(more || !applied ? tr("试下一种配法")
                                                 : tr("这个色组没有别的合适配法"));
}
