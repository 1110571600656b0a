#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>

#include <opencv2/core.hpp>

// Where each colour of a photo's palette lies in the photo, and what colour a point of the photo
// has. Images are 8-bit BGR, or BGRA whose fully transparent pixels are no part of the picture.
namespace PalettePoints {

// For each colour, a pixel of image inside region (the whole image when region is not valid)
// that stands for it: among the pixels nearest that colour, the one with the most neighbours
// nearest it too, so that it lies well inside the colour's area rather than on an edge, and of
// those the one closest to the colour. (-1, -1) for a colour no visible pixel is nearest to,
// and for every colour when nothing in region is visible.
QList<QPoint> locate(const cv::Mat &image, const QList<QColor> &colors, const QRect &region = {});

// The mean colour of the visible pixels in the size × size square centred on point (cut at the
// image's edges); invalid when none of them is visible or point is outside the image.
QColor sampleAt(const cv::Mat &image, const QPoint &point, int size);

// The colour of one pixel, invalid outside the image or where it is fully transparent.
QColor pixelAt(const cv::Mat &image, const QPoint &point);

} // namespace PalettePoints
