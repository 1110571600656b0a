/*
 * Drives both exports for the page without knowing its widgets: questions go through
 * PhotoPageDialogs, results through ErrorHandler, and the busy state out through exportingChanged.
 * An image export sets m_exporting, starts the engine and returns; the engine's signals later
 * clear the flag and report. A palette export finishes within exportPalettes() and does not touch
 * the flag. Both share one remembered folder, so the place chosen for one is proposed for the
 * other.
 */
#include "photo/PhotoExportController.h"

#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "photo/PhotoColorModule.h" // the texts are the page's, in its catalogue context
#include "photo/PhotoPageDialogs.h"
#include "photo/PhotoPaletteExport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the last export, while it still exists.
QString lastExportFolder()
{
    const QString lastDir = SettingsManager::instance().lastExportDir();
    // Checked at each export, as the folder can vanish between two of them; an empty result lets
    // the dialogs open without a start folder.
    return !lastDir.isEmpty() && QFileInfo(lastDir).isDir() ? lastDir : QString();
}

void report(ErrorHandler::Severity severity, const QString &message)
{
    ErrorHandler::instance().report(severity, message);
}

} // namespace

// The dialogs are held by reference and not owned, so they must outlive this object. The engine is
// its child and is deleted with it.
PhotoExportController::PhotoExportController(PhotoPageDialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_engine(new ExportEngine(this))
{
    connect(m_engine, &ExportEngine::exportProgress, this,
            &PhotoExportController::onExportProgress);
    connect(m_engine, &ExportEngine::exportComplete, this,
            &PhotoExportController::onExportComplete);
    // The file path is dropped, as the report names no file. Passing this as context ends the
    // connection when the controller is destroyed.
    connect(m_engine, &ExportEngine::imageExported, this,
            [this](const QString &, bool success) { onImageExported(success); });
}

void PhotoExportController::setExporting(bool exporting)
{
    // Stored before the signal goes out, so a slot that asks isExporting() already gets the new
    // value.
    m_exporting = exporting;
    emit exportingChanged(exporting);
}

void PhotoExportController::exportImages(int photoCount, const QStringList &selected,
                                         const ExportOptions &options)
{
    // A second batch into the same folder would pick the same names and overwrite the first.
    if (m_exporting)
        return;
    // photoCount serves only to choose the message: 0 photos asks for an upload, while 3 photos
    // with none selected asks for a selection.
    if (photoCount == 0) {
        m_dialogs.showMessage(PhotoColorModule::tr("导出"), PhotoColorModule::tr("请先上传图片"));
        return;
    }
    if (selected.isEmpty()) {
        m_dialogs.showMessage(PhotoColorModule::tr("导出"),
                              PhotoColorModule::tr("请先选择要导出的图片"));
        return;
    }
    // One photo gets a file name of the user's choice; two or more get a folder.
    if (selected.size() == 1)
        exportSingle(selected.first(), options, lastExportFolder());
    else
        exportMany(selected, options, lastExportFolder());
}

void PhotoExportController::exportSingle(const QString &path, const ExportOptions &options,
                                         const QString &folder)
{
    const QString name = ExportEngine::generateFileName(QStringLiteral("M1"), folder);
    const QString proposal = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    const QString file = m_dialogs.askSaveFile(proposal);
    // Cancelling returns before the folder is remembered and the busy state set, so nothing has to
    // be undone.
    if (file.isEmpty())
        return;
    SettingsManager::instance().setLastExportDir(QFileInfo(file).absolutePath());
    // Has to precede the engine call: set afterwards, it could overwrite the reset made by an
    // early finishing signal and block later exports.
    setExporting(true);
    // Encoding a large photo takes seconds: the page stays responsive meanwhile.
    m_engine->exportImageInBackground(ExportEngine::storedItems({path}, options).constFirst(),
                                      options, file);
}

void PhotoExportController::onImageExported(bool success)
{
    // Done for success and failure alike, or a failed export would leave exportImages() returning
    // early from then on.
    setExporting(false);
    if (success)
        report(ErrorHandler::Info, PhotoColorModule::tr("导出成功"));
    else
        report(ErrorHandler::Error, PhotoColorModule::tr("导出失败"));
}

void PhotoExportController::exportMany(const QStringList &paths, const ExportOptions &options,
                                       const QString &folder)
{
    const QString target = m_dialogs.askExportDirectory(folder);
    if (target.isEmpty())
        return;
    // The chosen folder itself is stored, whereas exportSingle() stores the folder of the chosen
    // file.
    SettingsManager::instance().setLastExportDir(target);
    setExporting(true);
    report(ErrorHandler::Info, PhotoColorModule::tr("开始导出 %1 张图片...").arg(paths.size()));
    // The palettes as they are now; the batch reads nothing the page may change meanwhile.
    m_engine->exportBatch(ExportEngine::storedItems(paths, options), options, target);
}

void PhotoExportController::onExportProgress(int current, int total)
{
    report(ErrorHandler::Info, PhotoColorModule::tr("导出进度: %1/%2").arg(current).arg(total));
}

void PhotoExportController::onExportComplete(int successCount)
{
    // Ends the batch begun in exportMany(). Of 5 photos with 4 written, the message gives 4 and
    // the state is cleared just the same.
    setExporting(false);
    report(ErrorHandler::Info, PhotoColorModule::tr("导出完成，成功 %1 张").arg(successCount));
}

QStringList PhotoExportController::paletteFilters()
{
    return PaletteFormats::exportFilters();
}

QString PhotoExportController::paletteDialogTitle(int photoCount)
{
    // The count is named only from two photos on; 0 and 1 get the plain title.
    return photoCount > 1
        ? PhotoColorModule::tr("导出色组：%1 张照片存入一个文件，每张一组").arg(photoCount)
        : PhotoColorModule::tr("导出色组");
}

void PhotoExportController::exportPalettes(const QStringList &selected)
{
    if (selected.isEmpty()) {
        report(ErrorHandler::Info, PhotoColorModule::tr("请先选择要导出的图片"));
        return;
    }
    const QString folder = lastExportFolder();
    // A single photo "trip/sea.jpg" proposes the name "sea"; a larger selection has no name of its
    // own and becomes "palettes".
    const QString name = selected.size() == 1 ? QFileInfo(selected.first()).completeBaseName()
                                              : QStringLiteral("palettes");
    const QStringList filters = paletteFilters();
    // In and out value: the dialog starts on this filter and writes back the one in use when the
    // user confirmed.
    QString chosenFilter = filters.first();
    const QString proposal = PaletteFormats::withSuffix(name, PaletteFormats::Format::Ase);
    const QString answer = m_dialogs.askPaletteFile(
        folder.isEmpty() ? proposal : QDir(folder).filePath(proposal), filters, &chosenFilter);
    if (answer.isEmpty())
        return;
    // The suffix typed chooses the format; without one the filter does, and names the file.
    const PaletteFormats::Format format = PaletteFormats::chosenFormat(
        answer,
        PaletteFormats::formatForFilter(chosenFilter).value_or(PaletteFormats::Format::Ase));
    // The name can differ from the answer once the format is settled, so the folder, the export
    // and the message use this one.
    const QString file = PaletteFormats::withSuffix(answer, format);
    SettingsManager::instance().setLastExportDir(QFileInfo(file).absolutePath());

    // Runs to completion here, so the result can be reported at once without the busy state the
    // image exports need.
    const PhotoPaletteExport::Result result
        = PhotoPaletteExport::exportTogether(selected, format, file);
    const QString fileName = QFileInfo(file).fileName();
    if (result.ok())
        report(ErrorHandler::Info, PhotoColorModule::tr("已导出 %1").arg(fileName));
    else if (!result.written.isEmpty())
        report(ErrorHandler::Warning,
               PhotoColorModule::tr("已导出 %1，其余未导出: %2").arg(fileName, result.error));
    else
        report(ErrorHandler::Error, PhotoColorModule::tr("色组导出失败: %1").arg(result.error));
}
