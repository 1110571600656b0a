#pragma once

// How a gradient passes between two stops: straight lines in 8-bit sRGB, or in OKLab, where
// complementary colours meet in a grey of matching lightness instead of a dark, muddy one.
enum class GradientInterpolation {
    Rgb,
    OkLab,
};
