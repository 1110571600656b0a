/*
 * Reads a file's transparency apart from its colours and joins it to a BGR matrix the caller
 * already has. attach() asks load() for an alpha plane of the matrix's size and hands the matrix
 * back as it came when there is none; toImage() turns either form into a QImage that owns its
 * pixels. An empty result from load() stands for an opaque file as well as an unreadable one.
 */
#include "photo/ImageAlpha.h"

#include "photo/ImageCodecs.h"
#include "photo/ImageProbe.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixelFormat>

#include <opencv2/imgproc.hpp>

#include <exception>

namespace {

// From the header alone: can this file hold transparency at all?
bool mayHaveAlpha(QIODevice *device)
{
    QImageReader reader(device);
    if (!reader.canRead())
        return false;
    const QImage::Format format = reader.imageFormat();
    // Palette images keep their transparency in the colour table, which the header does not tell.
    if (format == QImage::Format_Invalid || format == QImage::Format_Indexed8)
        return true;
    return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

} // namespace

cv::Mat ImageAlpha::load(const QString &path, const cv::Size &size)
{
    if (path.isEmpty())
        return {};
    try {
        // The same checks as the image itself went through: a regular file, of a bounded size.
        QFile file;
        // The header check reads from the file, so it is rewound before readAll().
        if (!ImageProbe::openRegularFile(path, file) || !mayHaveAlpha(&file) || !file.seek(0))
            return {};
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return {};
        QString error;
        const cv::Mat decoded
            = ImageCodecs::instance().decode(bytes, ImageCodecs::Channels::Unchanged, &error);
        if (!error.isEmpty())
            qWarning("Reading the transparency of %s failed: %s", qPrintable(path),
                     qPrintable(error));
        const int channels = decoded.channels();
        // Alpha is the last channel of two (grey and alpha) or four (BGR and alpha).
        if (decoded.empty() || (channels != 2 && channels != 4) || decoded.size() != size)
            return {};
        cv::Mat alpha;
        cv::extractChannel(decoded, alpha, channels - 1);
        // 257 maps the 16-bit range exactly onto 8 bits: 65535 becomes 255, so an opaque pixel
        // still counts as opaque below.
        if (alpha.depth() == CV_16U)
            alpha.convertTo(alpha, CV_8U, 1.0 / 257.0);
        else if (alpha.depth() != CV_8U)
            return {};
        double lowest = 255.0;
        cv::minMaxLoc(alpha, &lowest);
        return lowest < 255.0 ? alpha : cv::Mat();
    } catch (const std::exception &e) {
        qWarning("Reading the transparency of %s failed: %s", qPrintable(path), e.what());
    }
    return {};
}

cv::Mat ImageAlpha::attach(const cv::Mat &image, const QString &path)
{
    if (image.empty() || image.type() != CV_8UC3)
        return image;
    const cv::Mat alpha = load(path, image.size());
    if (alpha.empty())
        return image;
    cv::Mat bgra;
    const cv::Mat planes[] = {image, alpha};
    // Channels are numbered across both sources: 0 to 2 are the image's, 3 is the alpha plane.
    const int fromTo[] = {0, 0, 1, 1, 2, 2, 3, 3};
    bgra.create(image.size(), CV_8UC4);
    cv::mixChannels(planes, 2, &bgra, 1, fromTo, 4);
    return bgra;
}

QImage ImageAlpha::toImage(const cv::Mat &mat)
{
    if (mat.type() == CV_8UC4) {
        cv::Mat rgba;
        cv::cvtColor(mat, rgba, cv::COLOR_BGRA2RGBA);
        // This QImage only borrows the pixels of rgba; the conversion to another format gives the
        // result its own before rgba goes.
        return QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGBA8888)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return QImage(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_BGR888).copy();
}
