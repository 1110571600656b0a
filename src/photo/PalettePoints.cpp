/*
 * Finds, for each colour of a palette, a pixel of the photo that represents it, and reads the
 * colour at a given point. locate() cuts out the region, shrinks it, labels each visible pixel
 * with its nearest colour in Lab, picks the most interior pixel of each label and maps it back to
 * full-size coordinates. sampleAt() averages a square of pixels, and pixelAt() is the same with a
 * square of one. Nothing is kept between calls.
 */
#include "photo/PalettePoints.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The search runs on at most this many pixels along the longer side: enough to tell a colour's
// inside from its edges, cheap on a 24 MP photo.
constexpr int SearchSide = 480;
// Side of the square of neighbours counted around each pixel, at the search size.
constexpr int NeighbourhoodSide = 7;

// An alpha of 1 already counts as visible. The channel check comes first because reading a
// 3-channel image as Vec4b would hit the wrong bytes.
bool visibleAt(const cv::Mat &image, int x, int y)
{
    return image.channels() != 4 || image.at<cv::Vec4b>(y, x)[3] > 0;
}

cv::Vec3b bgrAt(const cv::Mat &image, int x, int y)
{
    if (image.channels() == 4) {
        const cv::Vec4b &p = image.at<cv::Vec4b>(y, x);
        return {p[0], p[1], p[2]};
    }
    return image.at<cv::Vec3b>(y, x);
}

cv::Vec3f labOf(const cv::Vec3b &bgr)
{
    // The float conversion expects channels from 0 to 1, so 255 becomes 1.0. locate() scales the
    // whole image the same way, which puts both sides of a distance on one scale.
    const cv::Mat pixel(1, 1, CV_32FC3, cv::Scalar(bgr[0] / 255.0, bgr[1] / 255.0, bgr[2] / 255.0));
    cv::Mat lab;
    cv::cvtColor(pixel, lab, cv::COLOR_BGR2Lab);
    return lab.at<cv::Vec3f>(0, 0);
}

// The root is left out: the results are only compared with each other, and squaring keeps their
// order.
float distanceSquared(const cv::Vec3f &a, const cv::Vec3f &b)
{
    const cv::Vec3f d = a - b;
    return d.dot(d);
}

} // namespace

QList<QPoint> PalettePoints::locate(const cv::Mat &image, const QList<QColor> &colors,
                                    const QRect &region)
{
    // The result stays parallel to colors: a colour without a pixel keeps (-1, -1) instead of
    // being dropped.
    QList<QPoint> points(colors.size(), QPoint(-1, -1));
    if (image.empty() || colors.isEmpty() || image.depth() != CV_8U
        || (image.channels() != 3 && image.channels() != 4))
        return points;
    const QRect whole(0, 0, image.cols, image.rows);
    // A valid region wholly outside the image gives an empty area, not the whole image.
    const QRect area = region.isValid() ? region.intersected(whole) : whole;
    if (area.isEmpty())
        return points;

    // Nearest-neighbour reduction keeps real pixels (no blend across an edge), and with them
    // their transparency.
    const cv::Mat part = image(cv::Rect(area.x(), area.y(), area.width(), area.height()));
    // Capped at 1 so that a small part is not enlarged. A part of 1920 × 1280 gives 0.25 and a
    // search size of 480 × 320.
    const double scale = std::min(1.0, double(SearchSide) / std::max(part.cols, part.rows));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(part, small, cv::Size(), scale, scale, cv::INTER_NEAREST);
    else
        small = part;
    const int width = small.cols, height = small.rows;

    cv::Mat bgr;
    if (small.channels() == 4)
        cv::cvtColor(small, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = small;
    cv::Mat lab;
    bgr.convertTo(lab, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);

    std::vector<cv::Vec3f> centres;
    centres.reserve(size_t(colors.size()));
    for (const QColor &color : colors)
        centres.push_back(
            labOf(cv::Vec3b(uchar(color.blue()), uchar(color.green()), uchar(color.red()))));

    // Each visible pixel belongs to the colour it is nearest; -1 for transparent ones.
    cv::Mat labels(height, width, CV_32S, cv::Scalar(-1));
    cv::Mat distances(height, width, CV_32F, cv::Scalar(0));
    for (int y = 0; y < height; ++y) {
        const cv::Vec3f *row = lab.ptr<cv::Vec3f>(y);
        int *label = labels.ptr<int>(y);
        float *distance = distances.ptr<float>(y);
        for (int x = 0; x < width; ++x) {
            if (!visibleAt(small, x, y))
                continue;
            float best = std::numeric_limits<float>::max();
            for (size_t c = 0; c < centres.size(); ++c) {
                const float d = distanceSquared(row[x], centres[c]);
                // The strict comparison leaves a tie with the earlier colour, so a second copy of
                // a colour in the list gets no pixels and ends at (-1, -1).
                if (d < best) {
                    best = d;
                    label[x] = int(c);
                }
            }
            distance[x] = best;
        }
    }

    for (int c = 0; c < int(centres.size()); ++c) {
        cv::Mat mine;
        cv::compare(labels, c, mine, cv::CMP_EQ);
        if (cv::countNonZero(mine) == 0)
            continue;
        // Outside the image counts as a neighbour of another colour: an edge of the photo is
        // an edge too.
        cv::Mat neighbours;
        // compare() wrote 255 for a match; divided down to 1, the unnormalised sum is a plain
        // count, at most 7 × 7 = 49. In a corner of the image no more than 4 × 4 = 16 can match.
        cv::boxFilter(mine / 255, neighbours, CV_32S,
                      cv::Size(NeighbourhoodSide, NeighbourhoodSide), cv::Point(-1, -1), false,
                      cv::BORDER_CONSTANT);
        // Among equals (a flat area), the pixel farthest from the area's edge: its middle.
        cv::Mat padded, depth;
        // The ring of zeros gives distanceTransform() something to measure from even when one
        // colour fills the whole search image. It is cut off again below so that coordinates match
        // the other matrices.
        cv::copyMakeBorder(mine, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::distanceTransform(padded, depth, cv::DIST_L2, cv::DIST_MASK_5);
        depth = depth(cv::Rect(1, 1, width, height));
        int bestCount = -1;
        float bestDepth = -1;
        float bestDistance = std::numeric_limits<float>::max();
        QPoint best;
        for (int y = 0; y < height; ++y) {
            const uchar *own = mine.ptr<uchar>(y);
            const int *count = neighbours.ptr<int>(y);
            const float *inside = depth.ptr<float>(y);
            const float *distance = distances.ptr<float>(y);
            for (int x = 0; x < width; ++x) {
                if (!own[x])
                    continue;
                // Neighbour count decides first, then depth, then closeness to the colour.
                // bestCount starts at -1, so the first pixel of the colour is taken whatever its
                // values.
                const bool better = count[x] != bestCount ? count[x] > bestCount
                    : inside[x] != bestDepth              ? inside[x] > bestDepth
                                                          : distance[x] < bestDistance;
                if (better) {
                    bestCount = count[x];
                    bestDepth = inside[x];
                    bestDistance = distance[x];
                    best = QPoint(x, y);
                }
            }
        }
        // The full-size pixel the search pixel was taken from.
        const int fullX
            = scale < 1.0 ? std::min(part.cols - 1, int(std::floor(best.x() / scale))) : best.x();
        const int fullY
            = scale < 1.0 ? std::min(part.rows - 1, int(std::floor(best.y() / scale))) : best.y();
        // At scale 0.25 the search pixel (100, 50) becomes (400, 200) in the part; adding the
        // area's corner turns that into image coordinates.
        points[c] = QPoint(area.x() + fullX, area.y() + fullY);
        // Rounding may land beside the pixel that was sampled, so transparency is checked again at
        // full size.
        if (!visibleAt(image, points[c].x(), points[c].y()))
            points[c] = QPoint(-1, -1);
    }
    return points;
}

QColor PalettePoints::sampleAt(const cv::Mat &image, const QPoint &point, int size)
{
    if (image.empty() || point.x() < 0 || point.y() < 0 || point.x() >= image.cols
        || point.y() >= image.rows)
        return {};
    // A size of 5 gives 2 pixels on each side of the point; 0 and 1 both give the point alone.
    const int half = std::max(0, size) / 2;
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = std::max(0, point.y() - half); y <= std::min(image.rows - 1, point.y() + half);
         ++y) {
        for (int x = std::max(0, point.x() - half); x <= std::min(image.cols - 1, point.x() + half);
             ++x) {
            if (!visibleAt(image, x, y))
                continue;
            const cv::Vec3b p = bgrAt(image, x, y);
            // Pixels are stored blue first, while the sums are kept red first for QColor.
            sum[0] += p[2];
            sum[1] += p[1];
            sum[2] += p[0];
            ++count;
        }
    }
    if (count == 0)
        return {};
    // Adding half the count rounds to nearest: a total of 5 over 2 pixels gives (5 + 1) / 2 = 3.
    const auto mean = [count](long total) {
        return int((total + count / 2) / count);
    };
    return QColor(mean(sum[0]), mean(sum[1]), mean(sum[2]));
}

QColor PalettePoints::pixelAt(const cv::Mat &image, const QPoint &point)
{
    return sampleAt(image, point, 1);
}
