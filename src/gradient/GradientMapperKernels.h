#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientHueChannels.h"

#include <QList>

#include <opencv2/core.hpp>

#include <array>

// The gradient engine's per-pixel work: each function fills a range of rows, so that callers
// split an image over the library's parallel loop. Inputs are 8-bit BGR (or grey) matrices that
// the caller has checked; nothing here allocates an image or throws on ordinary input.
namespace GradientKernels {

// Everything the fused per-pixel pass of a render needs, prepared once per render.
struct PipelineSetup
{
    const cv::Mat *image = nullptr; // working image M
    const cv::Mat *grey = nullptr;
    const cv::Mat *hsv = nullptr;

    bool selective = false;
    SelectiveSetup sel;

    bool hueMode = false;

    bool mixWithSource = false;
    bool preserveHue = false;
    bool scaleByStrength = false;
    float strength = 1.0f;

    bool global = false;
    bool lum = false;
    bool color = false;
    float lumStrength = 0.0f;
    float colorStrength = 0.0f;
    std::array<cv::Vec3b, 256> gradient {}; // G by grey level of I
    std::array<float, 256> gradientLum {}; // Lum(G)
    std::array<float, 256> weight {}; // F before the mask
    const cv::Mat *globalMask = nullptr;
};

// The whole render chain into an RGB buffer of the working image's size, split over the
// library's parallel loop.
void renderImage(const PipelineSetup &p, uchar *outBase, qsizetype outStride);

// The gradient table by grey level; with a weight table (by 8-bit HSV saturation) the
// saturation-weighted mix with the luminosity-keeping variant. cn is 1, 3 or 4.
void gradientMapRows(const cv::Mat &src, const cv::Vec3b *table, const float *weight, cv::Mat &out,
                     const cv::Range &rows);

// Luminosity of source, colour of mapped.
void hueModeRows(const cv::Mat &source, const cv::Mat &mapped, cv::Mat &out, const cv::Range &rows);

enum class BlendKind { Luminosity, Color };
void blendRows(const cv::Mat &base, const cv::Mat &blend, double strength, BlendKind kind,
               cv::Mat &out, const cv::Range &rows);

} // namespace GradientKernels
