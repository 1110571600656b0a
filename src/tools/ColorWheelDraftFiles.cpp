/*
 * Builds palettes from the current nodes or from a saved entry and moves them to a file, back into
 * the saved list, or out to the gradient and template through signals. An export asks for a name
 * and format, checks that the format accepts the palette, then writes. An import reads and
 * prepares a file, then adds the result through addSavedPalettes. The saved list lives in
 * m_palette, and the methods here that change it call rebuildSavedList afterwards so that the list
 * on screen follows.
 */
#include "tools/ColorWheelDraft.h"

#include "core/ErrorHandler.h"
#include "tools/PaletteTransfer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>

// Palettes in and out of files: the current palette and the saved ones to every palette format,
// palette files into the saved list, and the saved list's own file and library actions.

Palette ColorWheelDraft::currentPalette() const
{
    // fromNodes wants an explicit order; counting up from 0 keeps the nodes as stored, so three
    // nodes give {0, 1, 2}.
    QList<int> nodeOrder;
    for (int i = 0; i < m_palette.nodeCount(); ++i)
        nodeOrder.append(i);
    return PaletteTransfer::fromNodes(QStringLiteral("Color Palette"),
                                      m_ruleSelector->currentText(), m_palette.nodes(), nodeOrder);
}

Palette ColorWheelDraft::savedPalette(int n) const
{
    const QList<SavedPalette> &saved = m_palette.savedPalettes();
    // An index outside the list yields an empty Palette instead of reaching at(), and the callers
    // test for emptiness, so a stale index does nothing.
    if (n < 0 || n >= saved.size())
        return {};
    return PaletteTransfer::fromSaved(saved.at(n).name, saved.at(n));
}

void ColorWheelDraft::exportSavedPalette(int n)
{
    const Palette palette = savedPalette(n);
    if (!palette.entries.isEmpty())
        exportPalette(palette);
}

void ColorWheelDraft::applySavedToTemplate(int n)
{
    const QList<QColor> colors = savedPalette(n).colors();
    if (!colors.isEmpty())
        emit templateColorsRequested(colors);
}

void ColorWheelDraft::exportPalette(const Palette &palette)
{
    // Holds Json until the dialog returns a name; a cancelled dialog leaves it untouched and ends
    // the export.
    PaletteFormats::Format format = PaletteFormats::Format::Json;
    const QString fileName = askExportFileName(&format);
    if (fileName.isEmpty())
        return;
    // Asked before the file is opened for writing, so a palette the format refuses leaves an
    // existing file of that name as it was.
    if (const QString refused = PaletteFormats::encodeError({palette}, format);
        !refused.isEmpty()) {
        showWarning(tr("导出失败"), refused);
        return;
    }
    if (PaletteFormats::writeFile(fileName, PaletteFormats::encode(palette, format)))
        showInformation(tr("导出成功"), tr("配色方案已导出"));
    else
        showWarning(tr("导出失败"), tr("无法写入文件"));
}

void ColorWheelDraft::onImportClicked()
{
    const QString fileName = askImportFileName();
    if (fileName.isEmpty())
        return;
    const PaletteTransfer::Import import
        = PaletteTransfer::prepareImport(PaletteFormats::readFile(fileName));
    // A file that could not be prepared stops here, before the saved list is touched.
    if (!import.error.isEmpty()) {
        showWarning(tr("导入失败"), import.error);
        return;
    }
    // The report is built from the number really added, and it is shown even when that number is
    // 0.
    const int added = addSavedPalettes(import.palettes, import.names);
    const PaletteTransfer::Report report = PaletteTransfer::importReport(added, import.notes);
    showInformation(tr("导入色组"), report.text, report.details);
}

void ColorWheelDraft::saveCurrentPalette()
{
    // A full library makes room by dropping its oldest palette; that much can be undone.
    const bool full = savedPaletteCount() >= HarmonyPalette::MaxSavedPalettes;
    // The name has to be read before saving, because saving drops that entry. A full list is not
    // empty, so first() has something to return.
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
    // The palettes are added to a copy first, so a count of 0 leaves m_palette and the list on
    // screen as they were. The copy also shows whether entries were dropped: with a limit of 20,
    // say, 18 saved plus 5 added is 23 against a final size of 20, so three had to go.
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
    // A refused rename returns false and spares the rebuild.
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
    // The index is checked first because at() must not be given one outside the list.
    if (m_palette.library().isValidIndex(n))
        emit gradientColorsRequested(PaletteLibrary::shownColors(m_palette.savedPalettes().at(n)));
}

void ColorWheelDraft::openLibrary(const QString &path)
{
    // Replaces the file object of an earlier library. The loaded palettes take over the list even
    // when a message came with them, and the message is reported last, once the list is up to
    // date.
    m_libraryFile = std::make_unique<PaletteLibraryFile>(path);
    const PaletteLibraryFile::Load loaded = m_libraryFile->open();
    m_palette.setSavedPalettes(loaded.palettes);
    rebuildSavedList();
    if (!loaded.message.isEmpty())
        ErrorHandler::instance().report(ErrorHandler::Error, loaded.message);
}

void ColorWheelDraft::onExportClicked()
{
    exportPalette(currentPalette());
}

void ColorWheelDraft::showWarning(const QString &title, const QString &text)
{
    QMessageBox::warning(this, title, text);
}

void ColorWheelDraft::showInformation(const QString &title, const QString &text,
                                      const QString &details)
{
    // Details decide the route: with them the call blocks in a modal box until it is dismissed,
    // without them title goes unused and the text is flattened to one line, so "a\n\nb" becomes "a
    // · b".
    if (!details.isEmpty()) {
        // A long list of notes is worth a look: it scrolls behind the box's details button.
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box.setDetailedText(details);
        box.exec();
        return;
    }
    // A routine success interrupts nothing: it is said in the status bar.
    ErrorHandler::instance().report(
        ErrorHandler::Info,
        text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" · ")));
}

QString ColorWheelDraft::askExportFileName(PaletteFormats::Format *format)
{
    // The filter list is indexed by the numeric value of Format below, so its order has to match
    // the enum.
    const QStringList filters = PaletteFormats::exportFilters();
    // Works both ways: it preselects the JSON filter and comes back holding the filter the user
    // picked.
    QString selected = filters.at(int(PaletteFormats::Format::Json));
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("导出色组"), QString(), filters.join(QStringLiteral(";;")), &selected);
    if (fileName.isEmpty())
        return {};
    *format = PaletteFormats::chosenFormat(
        fileName, PaletteFormats::formatForFilter(selected).value_or(PaletteFormats::Format::Json));
    // The suffix follows the format settled just above from the typed name and the picked filter,
    // so name and content agree.
    return PaletteFormats::withSuffix(fileName, *format);
}

QString ColorWheelDraft::askImportFileName()
{
    // A cancelled dialog gives an empty string, which onImportClicked takes as the sign to stop.
    return QFileDialog::getOpenFileName(this, tr("导入色组"), QString(),
                                        PaletteFormats::importFilter());
}
