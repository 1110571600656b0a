/*
 * Builds the before / after picture by scaling only the visible part of each image and painting
 * the parts side by side. compose works out the canvas and the visible region, takes the
 * original's part from a one-entry cache and scales the result's part afresh through scaledRegion.
 * Both choose between the full picture and its reduced copy with source, and all scaling ends in
 * scaled, which uses area averaging where it can and Qt's scaler otherwise.
 */
#include "gradient/GradientComparison.h"

#include "gradient/GradientViewGeometry.h"
#include "photo/AreaDownscale.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A smooth downscale by area averaging: what a smooth QImage::scaled shows, at a fraction of
// its cost, which matters because it runs on the GUI thread for every preview shown.
QImage areaScaled(const QImage &image, const QSize &size)
{
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    const int type = grey ? CV_8UC1 : CV_8UC3;
    try {
        const QImage in = image.convertToFormat(format);
        // The matrix borrows the QImage's pixels, so the image must outlive it. The row stride is
        // passed because QImage pads rows to 4 bytes: 5 RGB pixels take 15 bytes but occupy 16.
        const cv::Mat source(in.height(), in.width(), type, const_cast<uchar *>(in.bits()),
                             size_t(in.bytesPerLine()));
        QImage out(size, format);
        if (out.isNull())
            return {};
        // Copying into a matrix that already has the right size and type writes straight into
        // out's pixels; a mismatch would make copyTo allocate elsewhere and leave out unfilled.
        cv::Mat target(size.height(), size.width(), type, out.bits(), size_t(out.bytesPerLine()));
        AreaDownscale::reduce(source, target.size()).copyTo(target);
        return out;
    } catch (const cv::Exception &) {
        // A null image tells scaled to fall back to Qt's scaler.
        return {};
    }
}

} // namespace

QImage GradientComparison::scaled(const QImage &image, const QSize &size,
                                  Qt::TransformationMode mode)
{
    if (image.isNull() || size.isEmpty() || size == image.size())
        return image;
    // Images with alpha are kept out because the conversion to RGB888 would lose their
    // transparency. Enlarging in either direction also goes to Qt.
    const bool opaque = !image.hasAlphaChannel();
    if (mode == Qt::SmoothTransformation && opaque && size.width() <= image.width()
        && size.height() <= image.height()) {
        const QImage area = areaScaled(image, size);
        if (!area.isNull())
            return area;
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, mode);
}

QImage GradientComparison::makeProxy(const QImage &image)
{
    const int longest = std::max(image.width(), image.height());
    if (image.isNull() || longest <= ProxySide)
        return {};
    const double scale = double(ProxySide) / longest;
    // A 6000 x 4000 picture becomes 2560 x 1707. A 10000 x 1 strip would round to height 0, and
    // scaled returns the full image for an empty size, hence the minimum of 1.
    const QSize size(std::max(1, int(std::lround(image.width() * scale))),
                     std::max(1, int(std::lround(image.height() * scale))));
    return scaled(image, size, Qt::SmoothTransformation);
}

const QImage &GradientComparison::source(const QImage &full, const QImage &proxy,
                                         const QSize &canvas)
{
    // A 2560 x 1707 copy serves a 2000 x 1333 canvas, but a 4000-pixel-wide one needs the full
    // picture. The result is a reference to one of the arguments, so they must outlive its use.
    if (!proxy.isNull() && canvas.width() <= proxy.width() && canvas.height() <= proxy.height())
        return proxy;
    return full;
}

void GradientComparison::setOriginal(const QImage &original)
{
    m_original = original;
    m_originalProxy = makeProxy(original);
    // The cache is matched by canvas, region and mode, not by picture, so the previous photo would
    // otherwise be reused.
    m_cached = QImage();
}

void GradientComparison::clear()
{
    setOriginal(QImage());
}

QImage GradientComparison::scaledRegion(const QImage &image, const QSize &canvas,
                                        const QRect &region, Qt::TransformationMode mode)
{
    if (image.isNull() || canvas.isEmpty() || region.isEmpty())
        return {};
    if (region == QRect(QPoint(0, 0), canvas))
        return scaled(image, canvas, mode);
    // Source pixels covering the region, one extra on each side for the filter; scale them to
    // their size on the canvas and cut the region out of that.
    const double gx = double(canvas.width()) / image.width();
    const double gy = double(canvas.height()) / image.height();
    // With a 1000-pixel-wide image on a 4000-pixel canvas, gx is 4. A region from 1001 to 1400
    // gives x0 = 250 - 1 = 249 and x1 = 351 + 1 = 352: 103 source pixels, scaled to 412. The
    // region then starts 1001 - 996 = 5 pixels into that piece. QRect::right() is the last pixel
    // inside, hence the + 1.
    const int x0 = std::max(0, int(std::floor(region.left() / gx)) - 1);
    const int y0 = std::max(0, int(std::floor(region.top() / gy)) - 1);
    const int x1 = std::min(image.width(), int(std::ceil((region.right() + 1) / gx)) + 1);
    const int y1 = std::min(image.height(), int(std::ceil((region.bottom() + 1) / gy)) + 1);
    const QImage crop = image.copy(x0, y0, x1 - x0, y1 - y0);
    const QSize cropCanvas(std::max(1, int(std::lround((x1 - x0) * gx))),
                           std::max(1, int(std::lround((y1 - y0) * gy))));
    const QImage cropScaled = scaled(crop, cropCanvas, mode);
    const QPoint offset(int(std::lround(region.left() - x0 * gx)),
                        int(std::lround(region.top() - y0 * gy)));
    QImage out(region.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), cropScaled, QRect(offset, region.size()));
    return out;
}

QImage GradientComparison::scaledOriginal(const QSize &canvas, const QRect &region,
                                          Qt::TransformationMode mode)
{
    if (m_cached.isNull() || m_cachedCanvas != canvas || m_cachedRegion != region
        || m_cachedMode != mode) {
        m_cached = scaledRegion(source(m_original, m_originalProxy, canvas), canvas, region, mode);
        m_cachedCanvas = canvas;
        m_cachedRegion = region;
        m_cachedMode = mode;
    }
    return m_cached;
}

QImage GradientComparison::compose(const QImage &right, const QImage &rightProxy,
                                   const QSize &label, double zoom, QPointF *pan, int compareValue,
                                   Qt::TransformationMode mode)
{
    using namespace GradientViewGeometry;
    const QSize canvas = canvasSize(m_original.size(), label, zoom);
    if (m_original.isNull() || canvas.isEmpty())
        return {};
    const Viewport view = viewport(canvas, label, zoom, pan ? *pan : QPointF());
    // The caller's pan is corrected only while zoomed; otherwise it keeps its value.
    if (pan && isZoomed(zoom))
        *pan = view.pan;

    const QRect shown = view.source;
    const int split = compareSplitX(compareValue, canvas.width());
    QImage out(shown.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const QRect left = shown.intersected(QRect(0, 0, split, canvas.height()));
    if (!left.isEmpty()) {
        // The whole visible region is requested, not just the left part, so moving the slider
        // keeps the cache entry valid.
        const QImage part = scaledOriginal(canvas, shown, mode);
        painter.drawImage(left.topLeft() - shown.topLeft(), part,
                          left.translated(-shown.topLeft()));
    }
    // Positions are canvas pixels, shifted by shown's corner when painted. With shown covering x
    // 300 to 699 and the split at 500, the right part lands at x 200 and the line covers 199 and
    // 200.
    const QRect rightPart
        = shown.intersected(QRect(split, 0, canvas.width() - split, canvas.height()));
    if (!rightPart.isEmpty() && !right.isNull()) {
        const QImage part
            = scaledRegion(source(right, rightProxy, canvas), canvas, rightPart, mode);
        painter.drawImage(rightPart.topLeft() - shown.topLeft(), part);
    }
    if (showsCompareLine(split, canvas.width())) {
        const QRect line(split - 1 - shown.left(), 0, 2, shown.height());
        painter.fillRect(line, QColor(255, 255, 255, 200));
    }
    return out;
}
