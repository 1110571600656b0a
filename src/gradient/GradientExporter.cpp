/*
 * Exports the mapped or the original image without blocking the page. A request asks for a file,
 * then start() runs prepare() on a worker, which either saves the image directly or produces
 * pixels and colours. Back on the exporter's thread, onPrepared() ends a finished or failed job,
 * or stores the colours and starts write() on a worker, where the engine composes the file. Both
 * routes end in finish(), which clears the busy flag, reports and signals. One export runs at a
 * time, because the engine finds its input under a fixed key for each source.
 */
#include "gradient/GradientExporter.h"

#include "core/AtomicFileWriter.h"
#include "core/ColorDataStore.h"
#include "core/SettingsManager.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"
#include "photo/ImageFileFilters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <opencv2/imgproc.hpp>

#include <exception>
#include <memory>

// The names under which an export lends its pixels to the image cache and its colours to the
// colour store.
const QString GradientExporter::MappedExportKey = QStringLiteral("__gradient_map_export__");
const QString GradientExporter::OriginalExportKey
    = QStringLiteral("__gradient_map_original_export__");
const QString GradientExporter::NameLabel = QStringLiteral("M2");

namespace {

// The image in the format its file's suffix names; a failed write keeps what was there.
bool saveImage(const QImage &image, const QString &file)
{
    // Lower case to match Qt's format names: "Photo.JPG" gives "jpg". A file without a suffix, or
    // with one Qt cannot write, is refused before anything is encoded.
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (image.isNull() || format.isEmpty()
        || !QImageWriter::supportedImageFormats().contains(format))
        return false;
    // Encoded in memory first, so a failing encoder never touches the file on disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, format).write(image))
        return false;
    return AtomicFileWriter::write(file, bytes);
}

// The bar modes take precedence over "imageOnly", as in the engine.
bool savesImageDirectly(const ExportOptions &options)
{
    return options.imageOnly && !options.colorBarOnly;
}

QString keyOf(GradientExporter::Source source)
{
    return source == GradientExporter::Mapped ? GradientExporter::MappedExportKey
                                              : GradientExporter::OriginalExportKey;
}

} // namespace

GradientExporter::GradientExporter(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{
    // Registered by their qualified names so that signals carrying these enums can be queued.
    qRegisterMetaType<GradientExporter::Source>("GradientExporter::Source");
    qRegisterMetaType<GradientExporter::Outcome>("GradientExporter::Outcome");
    connect(&m_prepareWatcher, &QFutureWatcher<JobResult>::finished, this,
            &GradientExporter::onPrepared);
    connect(&m_writeWatcher, &QFutureWatcher<JobResult>::finished, this,
            &GradientExporter::onWritten);
}

GradientExporter::~GradientExporter()
{
    // Disconnected before waiting, so that a finished first stage cannot start a second one during
    // destruction. The waits are needed because the write worker uses this object and its engine.
    m_prepareWatcher.disconnect(this);
    m_writeWatcher.disconnect(this);
    m_prepareWatcher.waitForFinished();
    m_writeWatcher.waitForFinished();
}

void GradientExporter::exportMapped(const QImage &mapped, const ExportOptions &options,
                                    int colorCount)
{
    if (mapped.isNull()) {
        showMessage(QCoreApplication::translate("GradientMapView", "导出"),
                    message(Mapped, NoImage).text);
        return;
    }
    // No path is passed: for a mapped image, prepare() works from the pixels alone.
    run(Mapped, mapped, QString(), options, colorCount);
}

void GradientExporter::exportOriginal(const QString &imagePath, const QImage &original,
                                      const ExportOptions &options, int colorCount)
{
    // The path decides whether there is an original. The image passed in is used when only the
    // image is saved; otherwise prepare() loads the pixels by path.
    if (imagePath.isEmpty()) {
        showMessage(QCoreApplication::translate("GradientMapView", "导出"),
                    message(Original, NoImage).text);
        return;
    }
    run(Original, original, imagePath, options, colorCount);
}

void GradientExporter::run(Source source, const QImage &image, const QString &imagePath,
                           const ExportOptions &options, int colorCount)
{
    // The key is shared by every export of a kind; a second one would pull it from under the first.
    if (m_busy)
        return;
    const QString file = askSaveFile(dialogTitle(source), suggestedPath());
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // Remembered as soon as a file is chosen, whether or not the export then succeeds.
    SettingsManager::instance().setLastExportDir(QFileInfo(file).absolutePath());
    start(source, image, imagePath, options, colorCount, file);
}

bool GradientExporter::start(Source source, const QImage &image, const QString &imagePath,
                             const ExportOptions &options, int colorCount, const QString &file)
{
    // Checked again although run() has done so: the file dialog runs an event loop, in which
    // another export may have begun. True means that the job was started, not that it succeeded.
    if (m_busy)
        return false;
    setBusy(true);
    Job job;
    job.source = source;
    job.image = image;
    job.imagePath = imagePath;
    job.options = options;
    // The colours are extracted here and put in the store; the engine must not extract again.
    job.options.colorCount = 0;
    job.colorCount = colorCount;
    job.file = file;
    // The worker gets its own copy of the job. The result travels as a shared pointer because the
    // watcher's result() returns a copy; copying the pointer is cheap and still lets onPrepared()
    // move the job out.
    m_prepareWatcher.setFuture(QtConcurrent::run(
        QThreadPool::globalInstance(), [job] { return std::make_shared<Job>(prepare(job)); }));
    return true;
}

// Runs on a worker and touches nothing but its own job and the image cache. How it went is told by
// the outcome, which onPrepared() reads.
GradientExporter::Job GradientExporter::prepare(Job job)
{
    const bool nothing = job.source == Mapped ? job.image.isNull() : job.imagePath.isEmpty();
    if (nothing) {
        job.outcome = NoImage;
        return job;
    }
    // This route writes the file here and needs no colours, so the job is complete after this
    // stage.
    if (savesImageDirectly(job.options)) {
        job.outcome = saveImage(job.image, job.file) ? Succeeded : WriteFailed;
        return job;
    }
    try {
        if (job.source == Mapped) {
            const QImage rgb = job.image.convertToFormat(QImage::Format_RGB888);
            // Wraps the pixels of rgb without copying them. The row length is passed because
            // QImage pads rows to 4 bytes: 5 pixels take 15 bytes but 16 in memory. cvtColor()
            // writes to a buffer of its own, so job.bgr stays valid after rgb is gone.
            const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3,
                                  const_cast<uchar *>(rgb.constBits()), size_t(rgb.bytesPerLine()));
            cv::cvtColor(wrapped, job.bgr, cv::COLOR_RGB2BGR);
        } else {
            job.bgr = ImageCache::instance().loadForProcessing(job.imagePath);
            if (job.bgr.empty()) {
                job.outcome = SourceUnavailable;
                return job;
            }
        }
        job.image = QImage(); // not needed past this point
        job.colors = ColorExtractor::extractColors(job.bgr, job.colorCount);
    } catch (const std::exception &e) {
        qWarning("Gradient export could not prepare the image: %s", e.what());
        // Drops what an interrupted extraction may have left, so that an exception ends as
        // NoColors below.
        job.colors.clear();
    }
    job.outcome = job.colors.isEmpty() ? NoColors : Succeeded;
    return job;
}

void GradientExporter::onPrepared()
{
    // Moved out, so the future does not keep the decoded image alive until the next export.
    Job job = std::move(*m_prepareWatcher.result());
    // A direct save has already written its file, so it ends here just as a failure does.
    if (job.outcome != Succeeded || savesImageDirectly(job.options)) {
        finish(job.source, job.outcome);
        return;
    }
    // The store is written on this thread only; workers read it.
    ColorDataStore::instance().setColors(keyOf(job.source), job.colors);
    // Started after the colours are stored, since the engine looks for them there. The lambda is
    // mutable so that the job, with its pixels, can be moved into write() instead of copied.
    m_writeWatcher.setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [this, job = std::move(job)]() mutable {
            return std::make_shared<Job>(write(std::move(job)));
        }));
}

// Runs on a worker. The pixels are put in the cache under the key for the length of the engine
// call, and the engine is given that key instead of an image.
GradientExporter::Job GradientExporter::write(Job job) const
{
    const QString key = keyOf(job.source);
    bool ok = false;
    try {
        ImageCache::instance().storeProcessingImage(key, job.bgr);
        // The job has no more use for the pixels, so it gives up its hold on them before the
        // engine runs.
        job.bgr.release();
        ok = m_engine.exportImage(key, job.options, job.file);
    } catch (const std::exception &e) {
        qWarning("Gradient export failed: %s", e.what());
    }
    // Reached after success, a false result and a caught exception alike, so the image does not
    // stay in the cache under the shared key.
    ImageCache::instance().removeImage(key);
    job.outcome = ok ? Succeeded : EngineFailed;
    return job;
}

void GradientExporter::onWritten()
{
    // Moved out for the same reason as in onPrepared().
    const Job job = std::move(*m_writeWatcher.result());
    finish(job.source, job.outcome);
}

void GradientExporter::finish(Source source, Outcome outcome)
{
    // Cleared before the signal, so that a slot on exportFinished() can start the next export.
    setBusy(false);
    const Message m = message(source, outcome);
    ErrorHandler::instance().report(m.severity, m.text);
    emit exportFinished(source, outcome);
}

void GradientExporter::waitForFinished()
{
    // Each stage hands over to the next through the event loop; run it until the job reports.
    while (m_busy) {
        // Waiting alone would not do: when the first worker is done, m_busy is still set and
        // onPrepared() has yet to be delivered. processEvents() delivers it, the second stage
        // starts, and the next round waits for that. A watcher with nothing to do returns at once.
        // User input is held back so that clicks are not handled in the middle of the wait.
        m_prepareWatcher.waitForFinished();
        m_writeWatcher.waitForFinished();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void GradientExporter::setBusy(bool busy)
{
    // busyChanged() is emitted for real changes only.
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

GradientExporter::Message GradientExporter::message(Source source, Outcome outcome)
{
    const bool mapped = source == Mapped;
    // Without a default branch the compiler can warn when a new outcome has no text; the return
    // after the switch covers values outside the enum.
    switch (outcome) {
    case NoImage:
        return {ErrorHandler::Info, QCoreApplication::translate("GradientMapView", "请先上传图片")};
    case Succeeded:
        return {ErrorHandler::Info,
                mapped ? QCoreApplication::translate("GradientMapView", "导出成功")
                       : QCoreApplication::translate("GradientMapView", "原图导出成功")};
    case WriteFailed:
        return {ErrorHandler::Error,
                mapped ? QCoreApplication::translate("GradientMapView", "导出失败，无法写入文件")
                       : QCoreApplication::translate("GradientMapView", "原图导出失败")};
    case SourceUnavailable:
        return {ErrorHandler::Error,
                mapped ? QCoreApplication::translate("GradientMapView", "导出失败")
                       : QCoreApplication::translate("GradientMapView", "无法加载原图")};
    case NoColors:
        return {ErrorHandler::Error,
                mapped ? QCoreApplication::translate("GradientMapView", "无法提取颜色数据")
                       : QCoreApplication::translate("GradientMapView", "无法提取原图颜色")};
    case EngineFailed:
        return {ErrorHandler::Error,
                mapped ? QCoreApplication::translate("GradientMapView", "导出失败")
                       : QCoreApplication::translate("GradientMapView", "原图导出失败")};
    }
    return {ErrorHandler::Error,
            mapped ? QCoreApplication::translate("GradientMapView", "导出失败")
                   : QCoreApplication::translate("GradientMapView", "原图导出失败")};
}

QString GradientExporter::dialogTitle(Source source)
{
    return source == Mapped ? QCoreApplication::translate("GradientMapView", "导出渐变映射图片")
                            : QCoreApplication::translate("GradientMapView", "导出原图");
}

QString GradientExporter::startFolder()
{
    const QString last = SettingsManager::instance().lastExportDir();
    // The remembered folder may have been removed since; an empty result then means that there is
    // no folder to propose.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

QString GradientExporter::suggestedPath()
{
    const QString folder = startFolder();
    // The folder is handed to the generator as well as the label. Without a folder the bare name
    // is proposed and the dialog picks the place.
    const QString name = ExportEngine::generateFileName(NameLabel, folder);
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString GradientExporter::askSaveFile(const QString &title, const QString &proposal)
{
    return QFileDialog::getSaveFileName(m_dialogParent, title, proposal,
                                        ImageFileFilters::save("GradientMapView"));
}

void GradientExporter::showMessage(const QString &title, const QString &text)
{
    // Modal, so it returns once the user has closed it. It serves requests refused before a job
    // starts; finished jobs report through ErrorHandler.
    QMessageBox::information(m_dialogParent, title, text, QMessageBox::Ok);
}
