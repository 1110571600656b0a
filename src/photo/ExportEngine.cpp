#include "photo/ExportEngine.h"

#include "core/ColorDataStore.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"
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
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <opencv2/core.hpp>

#include <algorithm>
#include <exception>
#include <vector>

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

// The writer's format for a file name, empty when the suffix names none.
QByteArray formatOf(const QString &file)
{
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return {};
    return format;
}

// The image as the file's bytes in format; empty on failure.
QByteArray encodeImage(const QImage &image, const QByteArray &format)
{
    if (image.isNull() || format.isEmpty())
        return {};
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

// Writes through a temporary file, so a failed or partial write never replaces what was there.
bool saveBytes(const QByteArray &bytes, const QString &file)
{
    if (bytes.isEmpty())
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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

QImage barAlone(const QList<ColorInfo> &colors, const ExportOptions &options)
{
    const int length = options.barLength > 0 ? options.barLength : ExportEngine::DefaultBarLength;
    const bool horizontal = options.barPosition == 0 || options.barPosition == 1;
    return opaque(ExportEngine::renderColorBar(colors, length, options.barThickness, horizontal,
                                               options.showHex));
}

} // namespace

ExportEngine::ExportEngine(QObject *parent)
    : QObject(parent)
{
    m_preparePool.setMaxThreadCount(std::max(1, batchWindow() - 1));
    qRegisterMetaType<ExportOptions>("ExportOptions");
    registerColorInfoMetaTypes();
}

ExportEngine::~ExportEngine()
{
    stopBatches();
}

void ExportEngine::stopBatches()
{
    m_stopping = true;
    waitForBatches();
    m_stopping = false;
}

void ExportEngine::waitForBatches()
{
    for (QFuture<void> &batch : m_batches)
        batch.waitForFinished();
    m_batches.clear();
}

bool ExportEngine::exportImage(const QString &imagePath, const ExportOptions &options,
                               const QString &outputFile) const
{
    const QByteArray format = formatOf(outputFile);
    if (format.isEmpty())
        return false; // rejected before any decoding
    return saveBytes(encodeImage(renderExport(imagePath, options), format), outputFile);
}

QImage ExportEngine::renderExport(const QString &imagePath, const ExportOptions &options)
{
    QList<ColorInfo> colors = ColorDataStore::instance().colors(imagePath);
    if (colors.isEmpty() && options.colorCount <= 0)
        return {};
    const bool barOnly = options.colorBarOnly || (!options.imageOnly && !options.withImage);

    cv::Mat mat;
    if (!barOnly || colors.isEmpty()) {
        try {
            mat = ImageCache::instance().loadForProcessing(imagePath);
        } catch (const std::exception &e) {
            qWarning("Export could not decode %s: %s", qPrintable(imagePath), e.what());
            return {};
        }
        if (mat.empty() || mat.type() != CV_8UC3)
            return {};
    }
    if (colors.isEmpty()) {
        // The same extraction a card runs, so the bar matches the card once it shows its colours.
        colors = ColorExtractor::extractColors(mat, options.colorCount);
        if (colors.isEmpty())
            return {};
    }

    if (barOnly)
        return barAlone(colors, options);

    const QImage image
        = QImage(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_BGR888).copy();
    mat.release(); // the copy is all that is needed from here on
    if (image.isNull() || options.imageOnly)
        return image;

    const bool horizontal = options.barPosition == 0 || options.barPosition == 1;
    const int length = horizontal ? image.width() : image.height();
    const QImage bar
        = renderColorBar(colors, length, options.barThickness, horizontal, options.showHex);
    if (bar.isNull())
        return {};
    return opaque(composeWithBar(image, bar, options.barPosition));
}

void ExportEngine::exportBatch(const QStringList &paths, const ExportOptions &options,
                               const QString &outputFolder)
{
    m_batches.erase(std::remove_if(m_batches.begin(), m_batches.end(),
                                   [](const QFuture<void> &f) { return f.isFinished(); }),
                    m_batches.end());
    m_batches.append(
        QtConcurrent::run(QThreadPool::globalInstance(), [this, paths, options, outputFolder] {
            QDir().mkpath(outputFolder);
            const QDir folder(outputFolder);
            const int total = int(paths.size());
            const QByteArray format("png"); // generated names always end in .png
            int successes = 0;
            // Encoding dominates (seconds for a 12 MP PNG) and runs on one core per image, so a
            // few images are prepared side by side. Names are still generated, files written and
            // progress reported one image at a time, in the order given.
            const int window = batchWindow();
            for (int first = 0; first < total; first += window) {
                if (m_stopping)
                    return;
                const int count = std::min(window, total - first);
                std::vector<QByteArray> encoded(count);
                const auto prepare = [&](int k) {
                    if (m_stopping)
                        return;
                    try {
                        encoded[k]
                            = encodeImage(renderExport(paths.at(first + k), options), format);
                    } catch (const std::exception &e) {
                        qWarning("Export of %s failed: %s", qPrintable(paths.at(first + k)),
                                 e.what());
                    }
                };
                QList<QFuture<void>> helpers;
                for (int k = 1; k < count; ++k)
                    helpers.append(QtConcurrent::run(&m_preparePool, prepare, k));
                prepare(0);
                for (QFuture<void> &helper : helpers)
                    helper.waitForFinished();
                for (int k = 0; k < count; ++k) {
                    if (m_stopping)
                        return;
                    const int i = first + k;
                    if (!encoded[k].isEmpty()) {
                        const QString file
                            = folder.filePath(generateFileName(QStringLiteral("M1"), outputFolder));
                        if (saveBytes(encoded[k], file))
                            ++successes;
                    }
                    encoded[k] = QByteArray();
                    QMetaObject::invokeMethod(
                        this, [this, i, total] { emit exportProgress(i + 1, total); },
                        Qt::QueuedConnection);
                }
            }
            QMetaObject::invokeMethod(
                this, [this, successes] { emit exportComplete(successes); }, Qt::QueuedConnection);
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
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toLongLong());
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
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return canvas;
    canvas.fill(Qt::white);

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
