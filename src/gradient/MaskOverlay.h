#pragma once

#include <QImage>
#include <QRect>

#include <opencv2/core.hpp>

// The picture shown while masks are edited: the image in grey with the mask of the current
// channel as a red tint (full mask = strongest tint). Pure functions on values, callable from
// any thread.
class MaskOverlay
{
public:
    // Overlay colour of one pixel for grey value g and mask value m.
    static QRgb pixel(int grey, int mask);

    // The whole overlay as a 24-bit RGB image the size of grey (an 8-bit greyscale image) and
    // mask (8-bit single channel); null when they do not match.
    static QImage render(const QImage &grey, const cv::Mat &mask);
    // Only region of the overlay (clipped to the image), as an image of the region's size; for
    // a zoomed display that shows part of the picture.
    static QImage renderRegion(const QImage &grey, const cv::Mat &mask, const QRect &region);
    // Recomputes rect (image pixels, clipped) of an overlay made by render, in place. Returns
    // false and changes nothing when the three do not fit together. The overlay should not be
    // shared with another QImage, or the first write copies all of it.
    static bool update(QImage &overlay, const QImage &grey, const cv::Mat &mask, const QRect &rect);

private:
    // Below this many pixels the work is not worth handing to other threads.
    static constexpr qint64 ParallelPixels = 1 << 20;

    static bool fits(const QImage &grey, const cv::Mat &mask);
    static void fill(QImage &target, const QPoint &targetAt, const QImage &grey,
                     const cv::Mat &mask, const QRect &rect);
};
