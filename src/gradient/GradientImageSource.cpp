/*
 * Holds the page's current photo: its path, an RGB and a greyscale image at full size, and a
 * reduced copy for colour extraction. The file dialog, clipboard and drop entry points each come
 * down to one file path given to load, which replaces all four together or leaves them alone.
 * photoChanging is emitted while the old photo is still in place, then loaded or cleared once the
 * new state is complete.
 */
#include "gradient/GradientImageSource.h"

#include "core/ErrorHandler.h"
#include "gradient/GradientImageInput.h"
#include "gradient/LargeImageRelease.h"
#include "photo/AreaDownscale.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"
#include "photo/ImageFileFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>

#include <utility>

GradientImageSource::GradientImageSource(QObject *parent)
    : QObject(parent)
{ }

void GradientImageSource::choose(QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("GradientMapView", "选择图片"), QString(),
        ImageFileFilters::open("GradientMapView"));
    // A cancelled dialog gives an empty path, which this check rejects too.
    if (GradientImageInput::isSupportedImageFile(path))
        load(path);
}

void GradientImageSource::pasteFromClipboard()
{
    pasteMimeData(QApplication::clipboard()->mimeData());
}

void GradientImageSource::pasteMimeData(const QMimeData *mime)
{
    const QString path = GradientImageInput::pastedImagePath(mime);
    if (path.isEmpty()) {
        ErrorHandler::instance().report(
            ErrorHandler::Info, QCoreApplication::translate("GradientMapView", "剪贴板中没有图片"));
        return;
    }
    load(path);
}

bool GradientImageSource::dropFiles(const QList<QUrl> &urls)
{
    // Only the suffix is checked here, so load can still fail on a file that does not decode.
    const QString path = GradientImageInput::firstSupportedLocalFile(urls);
    if (path.isEmpty()) {
        ErrorHandler::instance().report(
            ErrorHandler::Warning,
            QCoreApplication::translate("GradientMapView", "拖入的文件不是支持的图片格式"));
        return false;
    }
    return load(path);
}

bool GradientImageSource::load(const QString &path)
{
    if (path.isEmpty())
        return false;
    const cv::Mat bgr = ImageCache::instance().loadForProcessing(path);
    QImage original;
    QImage grey;
    cv::Mat small;
    if (!bgr.empty()) {
        try {
            // Convert straight into the images' own buffers: no second full-size copy.
            original = QImage(bgr.cols, bgr.rows, QImage::Format_RGB888);
            grey = QImage(bgr.cols, bgr.rows, QImage::Format_Grayscale8);
            // QImage signals a failed allocation by being null rather than by throwing; the throw
            // sends it down the same path as an OpenCV error.
            if (original.isNull() || grey.isNull())
                throw cv::Exception(cv::Error::StsNoMem, "image too large", "", "", 0);
            // The stride has to be passed because QImage pads rows to 4 bytes: 5 RGB pixels take
            // 15 bytes but the row occupies 16.
            cv::Mat rgbView(bgr.rows, bgr.cols, CV_8UC3, original.bits(),
                            size_t(original.bytesPerLine()));
            cv::cvtColor(bgr, rgbView, cv::COLOR_BGR2RGB);
            cv::Mat greyView(bgr.rows, bgr.cols, CV_8UC1, grey.bits(), size_t(grey.bytesPerLine()));
            cv::cvtColor(bgr, greyView, cv::COLOR_BGR2GRAY);
            // The extractor works at this size anyway; keep it for a change of colour count.
            const cv::Size working = ColorExtractor::workingSize(bgr.size());
            if (working != bgr.size())
                small = AreaDownscale::reduce(bgr, working);
            else
                small = bgr.clone();
        } catch (const cv::Exception &) {
            // A null original is the one failure mark tested below, for a file that did not decode
            // as well as for an error during conversion.
            original = QImage();
        }
    }
    if (original.isNull()) {
        ErrorHandler::instance().report(
            ErrorHandler::Warning,
            QCoreApplication::translate("GradientMapView", "无法加载图片: %1")
                .arg(QFileInfo(path).fileName()));
        return false;
    }
    // Everything that can fail is done by now, and the members still describe the old photo for
    // directly connected slots.
    emit photoChanging();
    m_path = path;
    releaseLargeImage(std::exchange(m_original, original));
    releaseLargeImage(std::exchange(m_grey, grey));
    m_small = small;
    emit loaded();
    return true;
}

void GradientImageSource::clear()
{
    // The path doubles as the sign that a photo is loaded; without one, no signal is sent.
    if (m_path.isEmpty())
        return;
    emit photoChanging();
    // Needs m_path, so it has to run before the path is cleared.
    ImageCache::instance().removeImage(m_path);
    m_path.clear();
    releaseLargeImage(std::exchange(m_original, QImage()));
    releaseLargeImage(std::exchange(m_grey, QImage()));
    m_small = cv::Mat();
    emit cleared();
}
