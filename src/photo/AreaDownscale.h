#pragma once

#include <opencv2/core.hpp>

// Area-averaging reduction of an 8-bit image. Its output is byte for byte what
// cv::resize(src, dst, size, 0, 0, cv::INTER_AREA) gives, so palettes computed from it do not
// change; it differs only in speed. OpenCV's general (non-integer) area path keeps its running
// sums in memory, one dependent store per source sample, and splits so few stripes that a
// large photo reduces on one core. Here each destination pixel sums its source cell in
// registers, in the same order and with the same float operations, and the rows are spread
// over the worker threads.
namespace AreaDownscale {

// src reduced to size; cases this does not cover (other depths or channel counts, enlarging
// in either direction, integer ratios, which OpenCV reduces by a different exact method) go
// to cv::resize itself.
cv::Mat reduce(const cv::Mat &src, const cv::Size &size);

} // namespace AreaDownscale
