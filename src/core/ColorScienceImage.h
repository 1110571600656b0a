#pragma once

#include "core/ColorScience.h"

#include <opencv2/core.hpp>

// The colour-vision simulation of whole images. Apart from ColorScience.h so that the colour
// maths needs no OpenCV headers.
namespace ColorScience {

// simulate for every pixel of an 8-bit BGR or BGRA image (alpha untouched), in place, on
// OpenCV's worker threads; pixel for pixel what simulate gives. Any other type is left alone
// and returns false.
bool simulateImage(cv::Mat &image, Vision vision, double severity = 1.0);

} // namespace ColorScience
