#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"

#include <QList>

// One hue channel's part of a gradient profile.
struct ChannelProfile
{
    QList<ColorStop> stops;
    int satInfluence = 100; // percent

    friend bool operator==(const ChannelProfile &a, const ChannelProfile &b)
    {
        return a.stops == b.stops && a.satInfluence == b.satInfluence;
    }
};

// The gradient page's editing settings that a profile file carries. Masks, the channel blend
// (one value shared by all hue channels), the image and the export options are not part of it:
// an import leaves them as they were, so with a hue channel selected the blend slider keeps
// showing the channel blend the render uses.
struct GradientProfile
{
    static constexpr int ChannelCount = 8;

    bool hueMode = false;
    bool preserveHue = false;
    QList<ColorStop> globalStops;
    int satInfluence = 100; // percent, global
    int colorStrength = 0; // percent
    int lumStrength = 0; // percent
    // Page channels 1-8 in order. Taken from the page: all eight. Read from a file: as many as
    // the file holds (at most eight).
    QList<ChannelProfile> channels;
    // Applies to the global gradient and every hue channel alike.
    GradientInterpolation interpolation = GradientInterpolation::Rgb;

    // The page's settings after an import: everything the imported profile carries replaces
    // current's, and hue channels beyond the imported file's list keep current's settings.
    static GradientProfile merged(const GradientProfile &current, const GradientProfile &imported);

    friend bool operator==(const GradientProfile &a, const GradientProfile &b)
    {
        return a.hueMode == b.hueMode && a.preserveHue == b.preserveHue
            && a.globalStops == b.globalStops && a.satInfluence == b.satInfluence
            && a.colorStrength == b.colorStrength && a.lumStrength == b.lumStrength
            && a.channels == b.channels && a.interpolation == b.interpolation;
    }
};
