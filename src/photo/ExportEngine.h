#pragma once

#include "core/ColorInfo.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <opencv2/core.hpp>

#include <atomic>
#include <functional>
#include <memory>

// What an export writes and how its colour bar looks.
struct ExportOptions
{
    bool withImage = true; // image with the bar attached
    bool colorBarOnly = false; // the bar alone
    bool imageOnly = false; // the image alone
    bool showHex = true; // each colour's hex text on its block
    int barPosition = 1; // 0 top, 1 bottom, 2 left, 3 right
    int barThickness = 40; // across the blocks, pixels
    int barLength = -1; // along the blocks for a bar without image; 0 or less means 600
    // The page's colour count. With a count, a palette that is missing, or stored but neither
    // current nor edited by the user, is extracted afresh at this count; 0 takes the stored
    // palette as it is and lets an image without one fail.
    int colorCount = 0;
    // Images whose stored palette is the one their card shows at colorCount.
    QSet<QString> currentPalettes;
    // The part of an image (in its pixels) its palette is extracted from, where not the whole.
    QHash<QString, QRect> regions;
};

Q_DECLARE_METATYPE(ExportOptions)

// One image of an export and the palette drawn for it, taken when the export starts. An empty
// palette is extracted from the image at the options' colour count.
struct ExportItem
{
    QString path;
    QList<ColorInfo> colors;
};

// Where an export reads an image's pixels: an 8-bit BGR matrix, empty when it cannot be read.
// Called on worker threads.
using ImageLoader = std::function<cv::Mat(const QString &path)>;

// Writes images with their palette drawn as a colour bar: colours handed in with each image (or
// extracted on the spot when the options allow it), pixels from the image loader (the image
// cache unless another is set). One image synchronously or in the background, or a batch in
// the background.
class ExportEngine : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int DefaultBarLength = 600;

    explicit ExportEngine(QObject *parent = nullptr);
    // Running batches stop after the image in hand, without being waited for: a slow decode must
    // not hold up closing the page. What they report from then on goes nowhere.
    ~ExportEngine() override;

    // The palettes the colour data store holds for paths now. With a colour count, one that is
    // neither current (options.currentPalettes) nor edited by the user is left empty, so the
    // export extracts it afresh. Call it on the GUI thread.
    static QList<ExportItem> storedItems(const QStringList &paths, const ExportOptions &options);

    // Where the pixels come from; a null loader restores the image cache.
    void setImageLoader(ImageLoader loader);

    // True when the file was written. The palette is the store's, as storedItems gives it.
    bool exportImage(const QString &imagePath, const ExportOptions &options,
                     const QString &outputFile) const;
    // Returns at once; imageExported arrives as a queued signal when the file is written or
    // the export failed.
    void exportImageInBackground(const ExportItem &item, const ExportOptions &options,
                                 const QString &outputFile);
    // Returns at once; progress and completion arrive as queued signals.
    void exportBatch(const QList<ExportItem> &items, const ExportOptions &options,
                     const QString &outputFolder);
    // The same with the palettes the store holds when it starts.
    void exportBatch(const QStringList &paths, const ExportOptions &options,
                     const QString &outputFolder);
    // Running batches leave the image out: it is no longer on the page. Call it on the thread
    // that starts the batches.
    void withdraw(const QString &imagePath);
    // Blocks until every batch started by this engine has finished.
    void waitForBatches();
    // Lets running batches finish the image in hand, skip the rest, and waits for them. Closing
    // the program mid-batch must neither hang on a long batch nor leave a half-written file.
    void stopBatches();

    // "TNZ_<label>_<yyyyMMddHH>_<nn>.png", numbered after the PNG names of this hour already in
    // folder (empty folder: the working directory).
    static QString generateFileName(const QString &label, const QString &folder);
    static QString generateFileName(const QString &label, const QString &folder,
                                    const QDateTime &now);
    // Where the naming rule gets the time; a null clock restores the system clock.
    static void setClock(Clock clock);

    static QImage renderColorBar(const QList<ColorInfo> &colors, int length, int thickness,
                                 bool horizontal, bool showHex);
    static QImage composeWithBar(const QImage &image, const QImage &bar, int position);

    // Largest point size from base down to 6 at which text fits room - 8 pixels of the bar
    // image; base itself when it fits; 0 when nothing fits or room is below 9.
    static int hexFontPointSize(const QString &text, int room, const QImage &canvas);

signals:
    void exportProgress(int current, int total);
    void exportComplete(int successCount);
    // A batch wrote the image at index of its items to outputFile; before its progress.
    void batchFileWritten(int index, const QString &outputFile);
    void imageExported(const QString &outputFile, bool success);

private:
    static QDateTime now();
    // The picture exportImage writes, null when there is nothing to write or when stopping is
    // set by the time the image is decoded.
    static QImage renderExport(const ExportItem &item, const ExportOptions &options,
                               const ImageLoader &loader,
                               const std::atomic_bool *stopping = nullptr);
    // Forgets finished background work, and registers one more for withdrawals.
    struct Withdrawn;
    std::shared_ptr<Withdrawn> startTracking();

    // What running batches share with the engine; it outlives the engine while they run.
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    ImageLoader m_loader;
    QList<QFuture<void>> m_batches;
    // Per running batch, the images withdrawn while it runs.
    struct Withdrawn
    {
        QMutex mutex;
        QSet<QString> paths;
        bool contains(const QString &path);
    };
    QList<std::shared_ptr<Withdrawn>> m_withdrawn;
};
