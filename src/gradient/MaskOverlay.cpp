/*
 * Draws a grey image with a red tint where the mask is set, by looking up each (grey, mask) pair
 * in two precomputed tables. render and renderRegion create a new image, while update rewrites
 * part of an existing one. All three check formats and sizes with fits and clip the rectangle
 * before calling fill, which checks nothing itself.
 */
#include "gradient/MaskOverlay.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <array>

namespace {

// Red and green/blue of every (grey, mask) pair: 2 x 64 KB, built once, read by any thread.
struct OverlayTables
{
    std::array<uchar, 256 * 256> red;
    std::array<uchar, 256 * 256> other;

    OverlayTables()
    {
        for (int m = 0; m < 256; ++m) {
            // The tint's weight, from 0 to 0.45; mask 0 leaves the grey value as it is. Grey 100
            // under mask 255 keeps 55, then adds 165 x 0.45 for red and 50 x 0.45 for the others,
            // which truncates to 129 and 77.
            const double u = m / 255.0 * 0.45;
            for (int g = 0; g < 256; ++g) {
                const double keep = (1.0 - u) * g;
                const double r = std::min(255.0, 0.55 * g + 110.0) * u + keep;
                const double gb = 0.5 * g * u + keep;
                red[size_t(m * 256 + g)] = uchar(std::min(255.0, r));
                other[size_t(m * 256 + g)] = uchar(std::min(255.0, gb));
            }
        }
    }
};

const OverlayTables &tables()
{
    // Built on the first call; the language makes this initialisation happen once even when
    // several threads arrive together.
    static const OverlayTables t;
    return t;
}

} // namespace

QRgb MaskOverlay::pixel(int grey, int mask)
{
    // Clamped so that out-of-range arguments still index inside the tables.
    const size_t index = size_t(std::clamp(mask, 0, 255) * 256 + std::clamp(grey, 0, 255));
    return qRgb(tables().red[index], tables().other[index], tables().other[index]);
}

bool MaskOverlay::fits(const QImage &grey, const cv::Mat &mask)
{
    return !grey.isNull() && grey.format() == QImage::Format_Grayscale8 && mask.type() == CV_8UC1
        && mask.cols == grey.width() && mask.rows == grey.height();
}

void MaskOverlay::fill(QImage &target, const QPoint &targetAt, const QImage &grey,
                       const cv::Mat &mask, const QRect &rect)
{
    const OverlayTables &t = tables();
    const auto rows = [&](const cv::Range &range) {
        // Here y is an image row; the target row is shifted so that rect.top() lands on
        // targetAt.y(). Bands cover separate rows, so threads never write the same pixels.
        for (int y = rect.top() + range.start; y < rect.top() + range.end; ++y) {
            const uchar *g = grey.constScanLine(y) + rect.left();
            const uchar *m = mask.ptr<uchar>(y) + rect.left();
            uchar *out = target.scanLine(targetAt.y() + y - rect.top()) + 3 * targetAt.x();
            for (int x = 0; x < rect.width(); ++x) {
                const size_t index = size_t(m[x]) * 256 + g[x];
                const uchar rest = t.other[index];
                out[0] = t.red[index];
                out[1] = rest;
                out[2] = rest;
                out += 3;
            }
        }
    };
    // A stroke's dirty rectangle is done in place; a whole picture (entering mask mode) is
    // split over the library's worker threads.
    if (qint64(rect.width()) * rect.height() < ParallelPixels)
        rows(cv::Range(0, rect.height()));
    else
        cv::parallel_for_(cv::Range(0, rect.height()), rows);
}

QImage MaskOverlay::render(const QImage &grey, const cv::Mat &mask)
{
    return renderRegion(grey, mask, grey.rect());
}

QImage MaskOverlay::renderRegion(const QImage &grey, const cv::Mat &mask, const QRect &region)
{
    if (!fits(grey, mask))
        return {};
    // The result can be smaller than asked: a region 100 wide starting at x = -10 gives an image
    // 90 wide.
    const QRect rect = region.intersected(grey.rect());
    if (rect.isEmpty())
        return {};
    QImage overlay(rect.size(), QImage::Format_RGB888);
    if (overlay.isNull())
        return overlay;
    fill(overlay, QPoint(0, 0), grey, mask, rect);
    return overlay;
}

bool MaskOverlay::update(QImage &overlay, const QImage &grey, const cv::Mat &mask,
                         const QRect &rect)
{
    if (!fits(grey, mask) || overlay.size() != grey.size()
        || overlay.format() != QImage::Format_RGB888)
        return false;
    const QRect clipped = rect.intersected(grey.rect());
    // A rectangle wholly outside the image is no error: nothing is drawn and the result is still
    // true.
    if (!clipped.isEmpty())
        fill(overlay, clipped.topLeft(), grey, mask, clipped);
    return true;
}
