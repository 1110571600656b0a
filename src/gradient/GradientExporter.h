#pragma once

#include "core/ColorInfo.h"
#include "core/ErrorHandler.h"
#include "photo/ExportEngine.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <opencv2/core.hpp>

#include <memory>

class QWidget;

// The gradient page's two export commands, "导出" (the mapped result) and "原图导出" (the
// loaded original): the save dialog, then decoding, colour extraction and encoding on the
// global thread pool, so the page stays responsive while a large image is written. Outcomes
// are reported through the error handler and exportFinished. One export at a time.
class GradientExporter : public QObject
{
    Q_OBJECT
public:
    enum Source { Mapped, Original };
    Q_ENUM(Source)
    enum Outcome {
        NoImage, // nothing to export yet
        Succeeded,
        WriteFailed, // "imageOnly": the file could not be written
        SourceUnavailable, // the original could not be loaded again
        NoColors, // extraction found no colours
        EngineFailed, // the export engine wrote nothing
    };
    Q_ENUM(Outcome)

    struct Message
    {
        ErrorHandler::Severity severity = ErrorHandler::Info;
        QString text;
    };

    // Keys under which the image and its colours wait for the engine; never file paths.
    static const QString MappedExportKey; // "__gradient_map_export__"
    static const QString OriginalExportKey; // "__gradient_map_original_export__"
    static const QString NameLabel; // "M2"

    // dialogParent is the page the dialogs belong to.
    explicit GradientExporter(QWidget *dialogParent, QObject *parent = nullptr);
    // Waits for a running export, so the cache key is removed and no file is left half done.
    ~GradientExporter() override;

    // "导出": mapped is the last image a render delivered (null before the first one).
    void exportMapped(const QImage &mapped, const ExportOptions &options, int colorCount);
    // "原图导出": imagePath is the loaded image (empty when none), original its display image,
    // which "imageOnly" writes as it is.
    void exportOriginal(const QString &imagePath, const QImage &original,
                        const ExportOptions &options, int colorCount);

    // The export after the dialog. False when another export is still running (nothing
    // happens then); otherwise exportFinished follows, always through the event loop.
    bool start(Source source, const QImage &image, const QString &imagePath,
               const ExportOptions &options, int colorCount, const QString &file);
    bool isBusy() const { return m_busy; }
    // Blocks until the running export, if any, has finished and reported.
    void waitForFinished();

    ExportEngine *engine() { return &m_engine; }

    static Message message(Source source, Outcome outcome);
    static QString dialogTitle(Source source);
    // The last export folder when it still exists, else empty.
    static QString startFolder();
    // The start folder joined with the engine's next "M2" name, or the bare name.
    static QString suggestedPath();

signals:
    void busyChanged(bool busy);
    void exportFinished(GradientExporter::Source source, GradientExporter::Outcome outcome);

protected:
    // The dialogs; tests answer them without a user.
    virtual QString askSaveFile(const QString &title, const QString &proposal);
    virtual void showMessage(const QString &title, const QString &text);

private:
    struct Job
    {
        Source source = Mapped;
        QImage image;
        QString imagePath;
        ExportOptions options;
        int colorCount = 5;
        QString file;
        Outcome outcome = Succeeded;
        cv::Mat bgr;
        QList<ColorInfo> colors;
    };

    using JobResult = std::shared_ptr<Job>;

    void run(Source source, const QImage &image, const QString &imagePath,
             const ExportOptions &options, int colorCount);
    static Job prepare(Job job);
    Job write(Job job) const;
    void onPrepared();
    void onWritten();
    void finish(Source source, Outcome outcome);
    void setBusy(bool busy);

    QPointer<QWidget> m_dialogParent;
    ExportEngine m_engine;
    QFutureWatcher<JobResult> m_prepareWatcher;
    QFutureWatcher<JobResult> m_writeWatcher;
    bool m_busy = false;
};
