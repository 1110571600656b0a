#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"

#include <QColor>
#include <QList>

// The gradient page's editing state: the global gradient with its strengths, the eight hue
// channels with their own gradients and saturation influence, and how all nine interpolate.
// Percentages are whole numbers, as the sliders show them. Page channel 0 is the global gradient,
// 1-8 the hue channels.
class GradientEditModel
{
public:
    static constexpr int HueChannelCount = 8;
    static constexpr int ChannelCount = 9;

    struct ChannelInfo
    {
        const char *name; // untranslated; the page translates it
        QColor color; // its button
    };
    // Table of the nine page channels; index out of range gives the global entry.
    static const ChannelInfo &channelInfo(int channel);

    static QList<ColorStop> defaultStops();

    static bool isHueChannel(int channel) { return channel >= 1 && channel <= HueChannelCount; }

    // Hue channel (1-8) whose centre (0, 45, ... 315 degrees) is nearest to the colour's hue,
    // circularly; ties go to the lower channel, and grey counts as hue 0.
    static int nearestHueChannel(const QColor &color);

    // Stops of a page channel; empty for a channel out of range.
    QList<ColorStop> stops(int channel) const;
    void setStops(int channel, const QList<ColorStop> &stops);

    // What the blend slider shows for a channel: the shared channel blend for hue channels, the
    // colour strength for the global gradient. The saturation slider: that channel's influence.
    int blendValue(int channel) const;
    int saturationValue(int channel) const;
    void setBlendValue(int channel, int value);
    void setSaturationValue(int channel, int value);

    // Takes back what the editor shows for a channel being left. The luminosity value only
    // belongs to the global gradient.
    void storeEditor(int channel, const QList<ColorStop> &barStops, int blend, int saturation,
                     int luminosity);

    // Black to white for one channel, or for the global gradient and all hue channels; the
    // strengths stay.
    void resetStops(int channel);
    void resetAllStops();

    QList<ColorStop> globalStops = defaultStops();
    QList<QList<ColorStop>> channelStops = QList<QList<ColorStop>>(HueChannelCount, defaultStops());
    QList<int> channelSatInfluence = QList<int>(HueChannelCount, 100);
    int channelBlend = 100;
    int satInfluence = 100;
    int colorStrength = 0;
    int lumStrength = 0;
    int currentChannel = 0;
    GradientInterpolation interpolation = GradientInterpolation::Rgb;
};
