#pragma once

#include <QImage>
#include <QString>

#include <opencv2/core.hpp>

// The transparency of an image file, which the processing matrices of the image cache leave
// out. Logos and cut-outs hide arbitrary colours (often black) under their transparent pixels;
// extraction and export must not take those for part of the picture.
class ImageAlpha
{
public:
    // The file's alpha channel (8 bits, one channel) when it has at least one pixel that is not
    // fully opaque and matches size; empty for opaque files and anything that cannot be read.
    // Looks at the file's header first, so opaque photographs cost no second decode.
    static cv::Mat load(const QString &path, const cv::Size &size);

    // image (8-bit BGR) with the file's alpha added as a fourth channel; image itself when the
    // file is opaque.
    static cv::Mat attach(const cv::Mat &image, const QString &path);

    // A deep copy of an 8-bit BGR or BGRA matrix as an image, its transparency kept.
    static QImage toImage(const cv::Mat &mat);
};
