/*
 * Takes the page's photos out as images and their palettes out as one file. onExportClicked()
 * checks the page and its selection, then hands one photo to exportSingle() and several to
 * exportMany(); both ask for a target, remember its folder, call setExporting(true) and start the
 * engine. onImageExported() or onExportComplete() ends that state, and until then
 * onExportClicked() returns at once. The palette export runs from question to report inside
 * onExportPaletteClicked() and leaves m_exporting alone. An empty answer from a dialog ends either
 * export before anything is remembered or written.
 */
#include "photo/PhotoColorModule.h"

#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "photo/ExportOptionsPanel.h"
#include "photo/ImageCard.h"
#include "photo/ImageFileFilters.h"
#include "photo/PhotoPaletteExport.h"
#include "tools/StableWidthButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

// --- Export ------------------------------------------------------------------------------------

void PhotoColorModule::onExportModeChanged(const QVariant &mode)
{
    Q_UNUSED(mode)
    m_exportOptionsPanel->applyExportMode();
}

ExportOptions PhotoColorModule::exportOptions() const
{
    // Starts from the panel's choices and adds what only the page knows: the colour count and the
    // state of each card.
    ExportOptions options = m_panelOptions;
    // Cards out of view, or not yet extracted at this count, are extracted the same way.
    options.colorCount = m_colorCount;
    for (const ImageCard *card : m_cards) {
        // Two independent facts per card: a photo can have a current palette without a region, or
        // a region without a current palette. Both are keyed by image path, not by card.
        if (card->hasCurrentPalette())
            options.currentPalettes.insert(card->imagePath());
        if (card->region().isValid())
            options.regions.insert(card->imagePath(), card->region());
    }
    return options;
}

QString PhotoColorModule::askSaveFile(const QString &proposal)
{
    return QFileDialog::getSaveFileName(this, tr("导出图片"), proposal,
                                        ImageFileFilters::save("PhotoColorModule"));
}

QString PhotoColorModule::askExportDirectory(const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(this, tr("选择导出目录"), startFolder,
                                             QFileDialog::ShowDirsOnly);
}

void PhotoColorModule::showMessage(const QString &title, const QString &text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

void PhotoColorModule::setExporting(bool exporting)
{
    // The flag must change before updateButtons() runs, which reads it to enable or disable the
    // export button.
    m_exporting = exporting;
    m_exportButton->setText(exporting ? tr("导出中...") : tr("导出"));
    updateButtons();
}

void PhotoColorModule::updateButtons()
{
    // Buttons that could do nothing are shown disabled.
    const bool any = !m_entries.isEmpty();
    // With one photo, none selected and no export running, select all, clear and export are
    // enabled while delete and palette export are not. Image export stays clickable without a
    // selection, and onExportClicked() answers that click with a message.
    m_selectAllButton->setEnabled(any);
    m_clearButton->setEnabled(any);
    m_exportButton->setEnabled(any && !m_exporting);
    m_deleteButton->setEnabled(m_selection.anySelected());
    m_exportPaletteButton->setEnabled(m_selection.anySelected());
}

void PhotoColorModule::onExportClicked()
{
    // A second batch into the same folder would pick the same names and overwrite the first.
    if (m_exporting)
        return;
    // An empty page is tested before an empty selection, since it has no selection either and
    // would otherwise get the wrong message.
    if (m_entries.isEmpty()) {
        showMessage(tr("导出"), tr("请先上传图片"));
        return;
    }
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) {
        showMessage(tr("导出"), tr("请先选择要导出的图片"));
        return;
    }
    const ExportOptions options = exportOptions();
    const QString lastDir = SettingsManager::instance().lastExportDir();
    // The && binds before the ?:, so an unset folder and one that has since been removed both give
    // an empty string. The dialogs then open without a start folder.
    const QString folder = !lastDir.isEmpty() && QFileInfo(lastDir).isDir() ? lastDir : QString();
    if (paths.size() == 1)
        exportSingle(paths.first(), options, folder);
    else
        exportMany(paths, options, folder);
}

void PhotoColorModule::exportSingle(const QString &path, const ExportOptions &options,
                                    const QString &folder)
{
    const QString name = ExportEngine::generateFileName(QStringLiteral("M1"), folder);
    // With the folder "D:/out" and the name "x.png" the dialog is offered "D:/out/x.png"; without
    // a folder, just "x.png".
    const QString proposal = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    const QString file = askSaveFile(proposal);
    if (file.isEmpty())
        return;
    // Remembered as soon as the user has chosen, so the folder is kept even when the export fails
    // later.
    SettingsManager::instance().setLastExportDir(QFileInfo(file).absolutePath());
    // Set before the engine starts, so that its finishing signal can only come after the flag it
    // clears.
    setExporting(true);
    // Encoding a large photo takes seconds: the page stays responsive meanwhile.
    m_exportEngine->exportImageInBackground(ExportEngine::storedItems({path}, options).constFirst(),
                                            options, file);
}

void PhotoColorModule::onImageExported(const QString &file, bool success)
{
    Q_UNUSED(file)
    setExporting(false);
    if (success)
        ErrorHandler::instance().report(ErrorHandler::Info, tr("导出成功"));
    else
        ErrorHandler::instance().report(ErrorHandler::Error, tr("导出失败"));
}

void PhotoColorModule::exportMany(const QStringList &paths, const ExportOptions &options,
                                  const QString &folder)
{
    // Only a folder is asked for here; the engine gets the target and the list of items, not file
    // names from the page.
    const QString target = askExportDirectory(folder);
    if (target.isEmpty())
        return;
    SettingsManager::instance().setLastExportDir(target);
    setExporting(true);
    ErrorHandler::instance().report(ErrorHandler::Info,
                                    tr("开始导出 %1 张图片...").arg(paths.size()));
    // The palettes as they are now; the batch reads nothing the page may change meanwhile.
    m_exportEngine->exportBatch(ExportEngine::storedItems(paths, options), options, target);
}

void PhotoColorModule::onExportProgress(int current, int total)
{
    ErrorHandler::instance().report(ErrorHandler::Info,
                                    tr("导出进度: %1/%2").arg(current).arg(total));
}

void PhotoColorModule::onExportComplete(int successCount)
{
    // The batch is over whatever the count says: zero successes also free the export button.
    setExporting(false);
    ErrorHandler::instance().report(ErrorHandler::Info,
                                    tr("导出完成，成功 %1 张").arg(successCount));
}

// --- Palette files -----------------------------------------------------------------------------

QStringList PhotoColorModule::paletteFilters()
{
    return PaletteFormats::exportFilters();
}

QString PhotoColorModule::askPaletteFile(const QString &proposal, const QStringList &filters,
                                         QString *selectedFilter)
{
    // The title counts the selection afresh, while the filters are joined with ";;", the separator
    // Qt's file dialog expects. selectedFilter works both ways: it preselects a filter and returns
    // the one the user left active.
    return QFileDialog::getSaveFileName(this, paletteDialogTitle(int(selectedPaths().size())),
                                        proposal, filters.join(QStringLiteral(";;")),
                                        selectedFilter);
}

QString PhotoColorModule::paletteDialogTitle(int photoCount)
{
    return photoCount > 1 ? tr("导出色组：%1 张照片存入一个文件，每张一组").arg(photoCount)
                          : tr("导出色组");
}

void PhotoColorModule::onExportPaletteClicked()
{
    // Takes the selection once, before the dialog, so the name proposed and the palettes written
    // belong to the same photos.
    const QStringList paths = selectedPaths();
    if (paths.isEmpty()) {
        ErrorHandler::instance().report(ErrorHandler::Info, tr("请先选择要导出的图片"));
        return;
    }
    const QString lastDir = SettingsManager::instance().lastExportDir();
    const QString folder = !lastDir.isEmpty() && QFileInfo(lastDir).isDir() ? lastDir : QString();
    // One photo lends its own name: "/a/beach.final.jpg" gives "beach.final", as only the last
    // suffix is cut. Several photos share the name "palettes".
    const QString name = paths.size() == 1 ? QFileInfo(paths.first()).completeBaseName()
                                           : QStringLiteral("palettes");
    const QStringList filters = paletteFilters();
    // Must hold one of the filters before the dialog opens, as the dialog reads it as the initial
    // choice.
    QString selected = filters.first();
    const QString proposal = PaletteFormats::withSuffix(name, PaletteFormats::Format::Ase);
    const QString answer = askPaletteFile(
        folder.isEmpty() ? proposal : QDir(folder).filePath(proposal), filters, &selected);
    if (answer.isEmpty())
        return;
    // The suffix typed chooses the format; without one the filter does, and names the file.
    const PaletteFormats::Format format = PaletteFormats::chosenFormat(
        answer, PaletteFormats::formatForFilter(selected).value_or(PaletteFormats::Format::Ase));
    // From here on only this name counts, not the raw answer: it is the one written, remembered
    // and reported.
    const QString file = PaletteFormats::withSuffix(answer, format);
    SettingsManager::instance().setLastExportDir(QFileInfo(file).absolutePath());

    // Three outcomes follow: complete, partly written with the reason for the rest, or nothing
    // written. ok() has to be tested first, because a complete export may list written entries
    // too.
    const PhotoPaletteExport::Result result
        = PhotoPaletteExport::exportTogether(paths, format, file);
    if (result.ok())
        ErrorHandler::instance().report(ErrorHandler::Info,
                                        tr("已导出 %1").arg(QFileInfo(file).fileName()));
    else if (!result.written.isEmpty())
        ErrorHandler::instance().report(
            ErrorHandler::Warning,
            tr("已导出 %1，其余未导出: %2").arg(QFileInfo(file).fileName(), result.error));
    else
        ErrorHandler::instance().report(ErrorHandler::Error,
                                        tr("色组导出失败: %1").arg(result.error));
}
