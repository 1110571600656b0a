#pragma once

#include "gradient/ColorStop.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <opencv2/core.hpp>

class GradientEditModel;

// The gradient page's undo snapshot as a QVariantMap: both gradients and their interpolation,
// the current channel, the blend and saturation sliders, hue mode and, when masks exist, the
// current channel's mask.
namespace GradientUndoState {

// Stops as one flat list: position (double), colour as ARGB (uint), endpoint (bool), ...
QVariantList flattenStops(const QList<ColorStop> &stops);
// The reverse; a trailing incomplete triple is dropped.
QList<ColorStop> unflattenStops(const QVariantList &flat);

// The bytes of the mask captured last, held with the mask they were taken from. A mask is not
// written once the page has handed it on (a stroke paints into a fresh copy), so undo steps that
// leave the mask alone share one copy of its bytes: a stop drag on a large photo then takes no
// copy of a full-size mask. Clear it while a stroke paints into the current buffer.
struct MaskBytesCache
{
    cv::Mat mask;
    QByteArray bytes;
};

QVariantMap capture(const GradientEditModel &model, int blendSlider, int saturationSlider,
                    bool hueMode, const QList<cv::Mat> &masks, MaskBytesCache *cache = nullptr);

struct Restored
{
    int blend = 0;
    int saturation = 0;
    bool hueMode = false;
    int maskChannel = -1; // -1: the state holds no mask that fits
    cv::Mat mask;
};

// Puts the stops, the interpolation, the channel and the two slider values (as the restored
// channel's values) back into model and returns what the page shows outside it. A stored mask is
// returned only when it has the size of the masks there are now, so a mask from another photo is
// dropped.
Restored restore(const QVariantMap &state, GradientEditModel *model, const QList<cv::Mat> &masks);

} // namespace GradientUndoState
