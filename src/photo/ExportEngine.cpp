#include "photo/ExportEngine.h"

#include "core/ColorDataStore.h"
#include "core/LibraryGate.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"
#include "photo/DecodeBudget.h"
#include "photo/ExportFiles.h"
#include "photo/ImageAlpha.h"
#include "photo/ImageCache.h"
#include "photo/ImageEncoding.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

using namespace ExportFiles;

namespace {

QMutex clockMutex;
ExportEngine::Clock &clockFunction()
{
    static ExportEngine::Clock clock;
    return clock;
}

QFont baseHexFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

// The image as the file's bytes in format (at the quality chosen for it); empty on failure.
QByteArray encodeImage(const QImage &source, const QByteArray &format)
{
    if (source.isNull() || format.isEmpty())
        return {};
    QImage image = source;
    if (image.hasAlphaChannel() && (format == "jpg" || format == "jpeg")) {
        // A format without transparency shows the image as on the white export canvas, not
        // with the black that its transparent pixels would turn into.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    writer.setQuality(ImageEncoding::writerQuality(format));
    if (!writer.write(image))
        return {};
    return bytes;
}

// Images of a batch prepared at once: each one decoded, composed and encoded in memory.
int batchWindow()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// Bars and composed canvases are white-filled and opaque throughout: written without their
// alpha channel, a 12 MP PNG encodes about a quarter faster and comes out smaller.
QImage opaque(const QImage &canvas)
{
    return canvas.isNull() ? canvas : canvas.convertToFormat(QImage::Format_RGB32);
}

// What preparing item takes at its peak: the decoded pixels, their copy as an image and the
// composed canvas; nothing large for a bar drawn from colours already known.
qint64 memoryFor(const ExportItem &item, const ExportOptions &options)
{
    const bool barOnly = options.colorBarOnly || (!options.imageOnly && !options.withImage);
    if (barOnly && !item.colors.isEmpty())
        return 0;
    return DecodeBudget::imageBytes(item.path) * (barOnly ? 1 : 3);
}

QImage barAlone(const QList<ColorInfo> &colors, const ExportOptions &options)
{
    const int length = options.barLength > 0 ? options.barLength : ExportEngine::DefaultBarLength;
    const bool horizontal = options.barPosition == 0 || options.barPosition == 1;
    return opaque(ExportEngine::renderColorBar(colors, length, options.barThickness, horizontal,
                                               options.showHex));
}

} // namespace

struct ExportEngine::Shared
{
    std::atomic_bool stopping {false};
    // Helpers that prepare a batch's further images beside the batch's own thread. Qt threads,
    // because preparing paints text.
    QThreadPool preparePool;
    QMutex mutex; // guards owner
    ExportEngine *owner = nullptr; // null once the engine is gone

    // Runs emitter on the engine's thread, unless the engine is gone by then.
    void post(const std::function<void(ExportEngine *)> &emitter)
    {
        QMutexLocker locker(&mutex);
        if (ExportEngine *target = owner)
            QMetaObject::invokeMethod(
                target, [target, emitter] { emitter(target); }, Qt::QueuedConnection);
    }
};

ExportEngine::ExportEngine(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->preparePool.setMaxThreadCount(std::max(1, batchWindow() - 1));
    m_shared->owner = this;
    setImageLoader(nullptr);
    qRegisterMetaType<ExportOptions>("ExportOptions");
    registerColorInfoMetaTypes();
}

ExportEngine::~ExportEngine()
{
    m_shared->stopping = true;
    QMutexLocker locker(&m_shared->mutex);
    m_shared->owner = nullptr;
}

void ExportEngine::stopBatches()
{
    m_shared->stopping = true;
    waitForBatches();
    m_shared->stopping = false;
}

void ExportEngine::waitForBatches()
{
    for (QFuture<void> &batch : m_batches)
        batch.waitForFinished();
    m_batches.clear();
    m_withdrawn.clear();
}

void ExportEngine::withdraw(const QString &imagePath)
{
    for (const std::shared_ptr<Withdrawn> &batch : std::as_const(m_withdrawn)) {
        QMutexLocker locker(&batch->mutex);
        batch->paths.insert(imagePath);
    }
}

bool ExportEngine::Withdrawn::contains(const QString &path)
{
    QMutexLocker locker(&mutex);
    return paths.contains(path);
}

QList<ExportItem> ExportEngine::storedItems(const QStringList &paths, const ExportOptions &options)
{
    ColorDataStore &store = ColorDataStore::instance();
    QList<ExportItem> items;
    items.reserve(paths.size());
    for (const QString &path : paths) {
        ExportItem item {path, store.colors(path)};
        // A palette of an earlier count that the user has not touched is not what the card
        // shows.
        if (options.colorCount > 0 && !item.colors.isEmpty()
            && !options.currentPalettes.contains(path) && !store.isEdited(path))
            item.colors.clear();
        items.append(item);
    }
    return items;
}

void ExportEngine::setImageLoader(ImageLoader loader)
{
    if (!loader)
        loader = [](const QString &path) {
            return ImageCache::instance().loadForProcessing(path);
        };
    m_loader = std::move(loader);
}

bool ExportEngine::exportImage(const QString &imagePath, const ExportOptions &options,
                               const QString &outputFile) const
{
    const QByteArray format = formatOf(outputFile);
    if (format.isEmpty())
        return false; // rejected before any decoding
    const ExportItem item = storedItems({imagePath}, options).constFirst();
    return saveBytes(encodeImage(renderExport(item, options, m_loader), format), outputFile);
}

std::shared_ptr<ExportEngine::Withdrawn> ExportEngine::startTracking()
{
    for (int i = int(m_batches.size()) - 1; i >= 0; --i) {
        if (m_batches.at(i).isFinished()) {
            m_batches.removeAt(i);
            m_withdrawn.removeAt(i);
        }
    }
    auto withdrawn = std::make_shared<Withdrawn>();
    m_withdrawn.append(withdrawn);
    return withdrawn;
}

void ExportEngine::exportImageInBackground(const ExportItem &item, const ExportOptions &options,
                                           const QString &outputFile)
{
    auto withdrawn = startTracking();
    m_batches.append(QtConcurrent::run(
        ImageCache::backgroundPool(),
        [shared = m_shared, item, options, outputFile, withdrawn, loader = m_loader] {
            bool ok = false;
            const QByteArray format = formatOf(outputFile);
            const DecodeBudget::Ticket memory = DecodeBudget::reserve(memoryFor(item, options));
            try {
                // An unknown suffix is rejected before any decoding.
                const QByteArray bytes = format.isEmpty()
                    ? QByteArray()
                    : encodeImage(renderExport(item, options, loader, &shared->stopping), format);
                // Deleted from the page meanwhile, or the program is closing: not written.
                ok = !shared->stopping && !withdrawn->contains(item.path)
                    && saveBytes(bytes, outputFile);
            } catch (const std::exception &e) {
                qWarning("Export of %s failed: %s", qPrintable(item.path), e.what());
            }
            shared->post([outputFile, ok](ExportEngine *engine) {
                emit engine->imageExported(outputFile, ok);
            });
        }));
}

QImage ExportEngine::renderExport(const ExportItem &item, const ExportOptions &options,
                                  const ImageLoader &loader, const std::atomic_bool *stopping)
{
    QList<ColorInfo> colors = item.colors;
    if (colors.isEmpty() && options.colorCount <= 0)
        return {};
    const bool barOnly = options.colorBarOnly || (!options.imageOnly && !options.withImage);

    cv::Mat mat;
    if (!barOnly || colors.isEmpty()) {
        try {
            mat = loader(item.path);
        } catch (const std::exception &e) {
            qWarning("Export could not decode %s: %s", qPrintable(item.path), e.what());
            return {};
        }
        if (mat.empty() || mat.type() != CV_8UC3)
            return {};
        mat = ImageAlpha::attach(mat, item.path);
    }
    // Painting text needs the GUI application: a batch still running while the program quits
    // paints nothing once the application has begun to go away.
    const LibraryGate::Pass painting;
    if (!painting || (stopping && *stopping))
        return {};
    if (colors.isEmpty()) {
        // The same extraction a card runs, so the bar matches the card once it shows its colours.
        const QRect region
            = options.regions.value(item.path).intersected(QRect(0, 0, mat.cols, mat.rows));
        colors = ColorExtractor::extractColors(
            region.isEmpty()
                ? mat
                : mat(cv::Rect(region.x(), region.y(), region.width(), region.height())),
            options.colorCount);
        if (colors.isEmpty())
            return {};
    }

    if (barOnly)
        return barAlone(colors, options);

    const QImage image = ImageAlpha::toImage(mat);
    mat.release(); // the copy is all that is needed from here on
    if (image.isNull() || options.imageOnly)
        return image;

    const bool horizontal = options.barPosition == 0 || options.barPosition == 1;
    const int length = horizontal ? image.width() : image.height();
    const QImage bar
        = renderColorBar(colors, length, options.barThickness, horizontal, options.showHex);
    if (bar.isNull())
        return {};
    return composeWithBar(image, bar, options.barPosition);
}

void ExportEngine::exportBatch(const QStringList &paths, const ExportOptions &options,
                               const QString &outputFolder)
{
    exportBatch(storedItems(paths, options), options, outputFolder);
}

void ExportEngine::exportBatch(const QList<ExportItem> &items, const ExportOptions &options,
                               const QString &outputFolder)
{
    auto withdrawn = startTracking();
    m_batches.append(QtConcurrent::run(
        ImageCache::backgroundPool(),
        [shared = m_shared, items, options, outputFolder, withdrawn, loader = m_loader] {
            QString createdFolder;
            createFolder(outputFolder, &createdFolder);
            const int total = int(items.size());
            const QByteArray format("png"); // generated names always end in .png
            int successes = 0;
            // Encoding dominates (seconds for a 12 MP PNG) and runs on one core per image, so a
            // few images are prepared side by side. Names are still generated, files written and
            // progress reported one image at a time, in the order given.
            const int window = batchWindow();
            for (int first = 0; first < total; first += window) {
                if (shared->stopping)
                    return;
                const int count = std::min(window, total - first);
                std::vector<QByteArray> encoded(count);
                const auto prepare = [&](int k) {
                    const ExportItem &item = items.at(first + k);
                    if (shared->stopping || withdrawn->contains(item.path))
                        return;
                    const DecodeBudget::Ticket memory
                        = DecodeBudget::reserve(memoryFor(item, options));
                    try {
                        encoded[k] = encodeImage(
                            renderExport(item, options, loader, &shared->stopping), format);
                    } catch (const std::exception &e) {
                        qWarning("Export of %s failed: %s", qPrintable(item.path), e.what());
                    }
                };
                QList<QFuture<void>> helpers;
                for (int k = 1; k < count; ++k)
                    helpers.append(QtConcurrent::run(&shared->preparePool, prepare, k));
                prepare(0);
                for (QFuture<void> &helper : helpers)
                    helper.waitForFinished();
                for (int k = 0; k < count; ++k) {
                    if (shared->stopping)
                        return;
                    const int i = first + k;
                    // Deleted from the page while it was being prepared: not written.
                    const QString file
                        = encoded[k].isEmpty() || withdrawn->contains(items.at(i).path)
                        ? QString()
                        : saveUnderNewName(encoded[k], outputFolder, QStringLiteral("M1"));
                    if (!file.isEmpty()) {
                        ++successes;
                        shared->post([i, file](ExportEngine *engine) {
                            emit engine->batchFileWritten(i, file);
                        });
                    }
                    encoded[k] = QByteArray();
                    shared->post([i, total](ExportEngine *engine) {
                        emit engine->exportProgress(i + 1, total);
                    });
                }
            }
            if (successes == 0)
                removeEmptyFolders(outputFolder, createdFolder);
            shared->post(
                [successes](ExportEngine *engine) { emit engine->exportComplete(successes); });
        }));
}

void ExportEngine::setClock(Clock clock)
{
    QMutexLocker locker(&clockMutex);
    clockFunction() = std::move(clock);
}

QDateTime ExportEngine::now()
{
    QMutexLocker locker(&clockMutex);
    const Clock &clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

QString ExportEngine::generateFileName(const QString &label, const QString &folder)
{
    return generateFileName(label, folder, now());
}

QString ExportEngine::generateFileName(const QString &label, const QString &folder,
                                       const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHH"));
    const QString prefix = QStringLiteral("TNZ_%1_%2").arg(label, stamp);
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("TNZ_%1_%2_(\\d+)\\.png")
            .arg(QRegularExpression::escape(label), QRegularExpression::escape(stamp))));
    qlonglong highest = 0;
    const QStringList names = dir.entryList({prefix + QStringLiteral("_*.png")}, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        bool ok = false;
        const qlonglong number = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
        // A number too long to count with cannot be followed; such a name is passed over.
        if (ok && number < std::numeric_limits<qlonglong>::max())
            highest = std::max(highest, number);
    }
    return QStringLiteral("TNZ_%1_%2_%3.png")
        .arg(label, stamp)
        .arg(highest + 1, 2, 10, QLatin1Char('0'));
}

int ExportEngine::hexFontPointSize(const QString &text, int room, const QImage &canvas)
{
    if (text.isEmpty() || room < 9)
        return 0;
    QFont font = baseHexFont();
    const int base = font.pointSize();
    if (QFontMetrics(font, &canvas).horizontalAdvance(text) <= room - 8)
        return base;
    for (int size = base - 1; size >= 6; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font, &canvas).horizontalAdvance(text) <= room - 8)
            return size;
    }
    return 0;
}

QImage ExportEngine::renderColorBar(const QList<ColorInfo> &colors, int length, int thickness,
                                    bool horizontal, bool showHex)
{
    if (colors.isEmpty() || length <= 0 || thickness <= 0)
        return {};
    QImage canvas(horizontal ? length : thickness, horizontal ? thickness : length,
                  QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = baseHexFont();

    const QList<int> lengths = ColorBlocks::exportLengths(colors, length);
    int pos = 0;
    for (int i = 0; i < lengths.size(); ++i) {
        const int f = lengths.at(i);
        if (f <= 0)
            continue;
        const ColorInfo &color = colors.at(i);
        const QRect block = horizontal ? QRect(pos, 0, f, thickness) : QRect(0, pos, thickness, f);
        painter.fillRect(block, QColor(color.r, color.g, color.b, 255));

        if (showHex) {
            const int room = horizontal ? f : thickness;
            const int pointSize = hexFontPointSize(color.hex, room, canvas);
            if (pointSize > 0) {
                font.setPointSize(pointSize);
                painter.setFont(font);
                const double luma = 0.299 * color.r + 0.587 * color.g + 0.114 * color.b;
                painter.setPen(luma < 128 ? Qt::white : Qt::black);
                painter.drawText(block, Qt::AlignCenter, color.hex);
            }
        }
        pos += f;
    }
    return canvas;
}

QImage ExportEngine::composeWithBar(const QImage &image, const QImage &bar, int position)
{
    if (image.isNull())
        return bar;
    if (bar.isNull())
        return image;
    const bool vertical = position == 0 || position == 1; // bar above or below the image
    const QSize size = vertical
        ? QSize(std::max(image.width(), bar.width()), image.height() + bar.height())
        : QSize(image.width() + bar.width(), std::max(image.height(), bar.height()));
    // An image with transparency keeps it; the bar covers the rest of the canvas. An opaque
    // one is composed without an alpha channel: a huge photo then needs no second full-size
    // copy to drop it before encoding.
    const bool transparent = image.hasAlphaChannel();
    QImage canvas(size, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.fill(transparent ? Qt::transparent : Qt::white);

    QPoint barAt;
    QPoint imageAt;
    switch (position) {
    case 0:
        imageAt = QPoint(0, bar.height());
        break;
    case 1:
        barAt = QPoint(0, image.height());
        break;
    case 2:
        imageAt = QPoint(bar.width(), 0);
        break;
    default:
        barAt = QPoint(image.width(), 0);
        break;
    }
    QPainter painter(&canvas);
    painter.drawImage(imageAt, image);
    painter.drawImage(barAt, bar);
    return canvas;
}
