/*
 * Keeps the saved palettes in m_palette and passes palettes on to their users: files through
 * m_fileActions, the gradient and template through signals. File work is delegated, so this code
 * only supplies the palette to export and a callback that receives imported ones. The methods that
 * change the saved list rebuild the list on screen afterwards. setFileActions has to come before
 * the first export or import, since m_fileActions is used there without a null check.
 */
#include "tools/ColorWheelDraft.h"

#include "core/ErrorHandler.h"
#include "tools/PaletteTransfer.h"

#include <QComboBox>

// The saved palette library: saving, adding, renaming and moving palettes, the file it is kept
// in, and handing a palette to a file, the gradient map or the design template.

Palette ColorWheelDraft::currentPalette() const
{
    // Stored order, spelled out as indices: four nodes give {0, 1, 2, 3}.
    QList<int> nodeOrder;
    for (int i = 0; i < m_palette.nodeCount(); ++i)
        nodeOrder.append(i);
    return PaletteTransfer::fromNodes(QStringLiteral("Color Palette"),
                                      m_ruleSelector->currentText(), m_palette.nodes(), nodeOrder);
}

Palette ColorWheelDraft::savedPalette(int n) const
{
    const QList<SavedPalette> &saved = m_palette.savedPalettes();
    // Turns a bad index into an empty Palette, which exportSavedPalette and applySavedToTemplate
    // both treat as nothing to do.
    if (n < 0 || n >= saved.size())
        return {};
    return PaletteTransfer::fromSaved(saved.at(n).name, saved.at(n));
}

void ColorWheelDraft::exportSavedPalette(int n)
{
    const Palette palette = savedPalette(n);
    if (!palette.entries.isEmpty())
        m_fileActions->exportPalette(palette);
}

void ColorWheelDraft::applySavedToTemplate(int n)
{
    const QList<QColor> colors = savedPalette(n).colors();
    if (!colors.isEmpty())
        emit templateColorsRequested(colors);
}

void ColorWheelDraft::setFileActions(std::unique_ptr<PaletteFileActions> actions)
{
    // Takes ownership; the actions held before are destroyed here.
    m_fileActions = std::move(actions);
}

void ColorWheelDraft::onImportClicked()
{
    // The callback returns how many palettes were really added, so the importer can report it. It
    // captures this, so it may run only while the widget lives.
    m_fileActions->importPalettes(
        [this](const QList<QList<QColor>> &palettes, const QStringList &names) {
            return addSavedPalettes(palettes, names);
        });
}

void ColorWheelDraft::saveCurrentPalette()
{
    // A full library makes room by dropping its oldest palette; that much can be undone.
    const bool full = savedPaletteCount() >= HarmonyPalette::MaxSavedPalettes;
    // Copied before the save below, which removes the entry it names.
    const QString oldest = full ? m_palette.savedPalettes().first().name : QString();
    if (full)
        m_palette.recordSnapshot();
    m_palette.saveCurrentPalette();
    rebuildSavedList();
    if (full)
        ErrorHandler::instance().report(
            ErrorHandler::Info, tr("色组库已满，最早的“%1”已被替换；按 Ctrl+Z 撤销").arg(oldest));
}

int ColorWheelDraft::addSavedPalettes(const QList<QList<QColor>> &palettes,
                                      const QStringList &names)
{
    // Trying the addition on a copy gives the count and the final size while m_palette still holds
    // the old list. If the old size plus the count exceeds the final size, entries were dropped: 9
    // + 3 against 10 means two.
    HarmonyPalette added = m_palette;
    const int count = added.addSavedPalettes(palettes, names);
    if (count == 0)
        return 0;
    // Palettes that made room for these can be brought back.
    if (savedPaletteCount() + count > added.savedPalettes().size())
        m_palette.recordSnapshot();
    m_palette = added;
    rebuildSavedList();
    return count;
}

void ColorWheelDraft::renameSavedPalette(int n, const QString &name)
{
    // The list on screen is rebuilt only if the rename was accepted.
    if (m_palette.renameSavedPalette(n, name))
        rebuildSavedList();
}

void ColorWheelDraft::moveSavedPalette(int from, int to)
{
    if (m_palette.moveSavedPalette(from, to))
        rebuildSavedList();
}

void ColorWheelDraft::applySavedToGradient(int n)
{
    if (m_palette.library().isValidIndex(n))
        emit gradientColorsRequested(PaletteLibrary::shownColors(m_palette.savedPalettes().at(n)));
}

void ColorWheelDraft::openLibrary(const QString &path)
{
    m_libraryFile = std::make_unique<PaletteLibraryFile>(path);
    const PaletteLibraryFile::Load loaded = m_libraryFile->open();
    // The list is replaced by what was loaded, whether or not a message came along.
    m_palette.setSavedPalettes(loaded.palettes);
    rebuildSavedList();
    if (!loaded.message.isEmpty())
        ErrorHandler::instance().report(ErrorHandler::Error, loaded.message);
}

void ColorWheelDraft::onExportClicked()
{
    m_fileActions->exportPalette(currentPalette());
}
