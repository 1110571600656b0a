/*
 * Maps page channel numbers to the values behind them: 0 reaches the global members, 1 to 8 reach
 * entry channel - 1 of the hue lists. Getters and setters share this mapping, so callers can treat
 * the nine channels alike. Setters ignore a channel out of range. Nothing here signals a change;
 * that is left to the owner of the model.
 */
#include "gradient/GradientEditModel.h"

#include "gradient/GradientBarModel.h"

#include <QtGlobal>

#include <cmath>

const GradientEditModel::ChannelInfo &GradientEditModel::channelInfo(int channel)
{
    // The order is the page channel number, and rows 1 to 8 must keep the order of the hue centres
    // in nearestHueChannel(). The macro only marks the names for translation.
    static const ChannelInfo table[ChannelCount] = {
        {QT_TRANSLATE_NOOP("GradientMapView", "全局调整"), QColor(180, 180, 180)},
        {QT_TRANSLATE_NOOP("GradientMapView", "红色范围"), QColor(230, 50, 50)},
        {QT_TRANSLATE_NOOP("GradientMapView", "橙色范围"), QColor(230, 160, 35)},
        {QT_TRANSLATE_NOOP("GradientMapView", "黄绿范围"), QColor(150, 210, 35)},
        {QT_TRANSLATE_NOOP("GradientMapView", "绿色范围"), QColor(35, 200, 70)},
        {QT_TRANSLATE_NOOP("GradientMapView", "青色范围"), QColor(35, 200, 200)},
        {QT_TRANSLATE_NOOP("GradientMapView", "蓝色范围"), QColor(50, 80, 220)},
        {QT_TRANSLATE_NOOP("GradientMapView", "紫色范围"), QColor(140, 40, 220)},
        {QT_TRANSLATE_NOOP("GradientMapView", "品红范围"), QColor(220, 45, 160)},
    };
    if (channel < 0 || channel >= ChannelCount)
        return table[0];
    return table[channel];
}

QList<ColorStop> GradientEditModel::defaultStops()
{
    return GradientBarModel::defaultStops();
}

int GradientEditModel::nearestHueChannel(const QColor &color)
{
    const float hue = color.toHsv().hsvHueF(); // -1 for achromatic colours
    const double h = hue < 0 ? 0.0 : double(hue) * 360.0;
    int best = 0;
    double bestDistance = 1e9;
    // Entry k has its centre at 45 * k degrees. Hue 100 is 10 from k = 2 and gives channel 3.
    for (int k = 0; k < HueChannelCount; ++k) {
        const double d = std::abs(h - 45.0 * k);
        // Takes the shorter way round the circle: hue 350 is 350 from centre 0 one way but 10 the
        // other, so it gives channel 1 and not channel 8, which is 35 away.
        const double distance = std::min(d, 360.0 - d);
        if (distance < bestDistance) { // strict: a tie keeps the lower channel
            best = k;
            bestDistance = distance;
        }
    }
    return best + 1;
}

QList<ColorStop> GradientEditModel::stops(int channel) const
{
    if (channel == 0)
        return globalStops;
    if (isHueChannel(channel))
        return channelStops.value(channel - 1);
    return {};
}

void GradientEditModel::setStops(int channel, const QList<ColorStop> &stops)
{
    if (channel == 0)
        globalStops = stops;
    else if (isHueChannel(channel))
        channelStops[channel - 1] = stops;
}

int GradientEditModel::blendValue(int channel) const
{
    // All hue channels return the same number here; a channel out of range reads as the global
    // one.
    return isHueChannel(channel) ? channelBlend : colorStrength;
}

int GradientEditModel::saturationValue(int channel) const
{
    // 100 is also the fallback if the list has no entry for the channel.
    return isHueChannel(channel) ? channelSatInfluence.value(channel - 1, 100) : satInfluence;
}

void GradientEditModel::setBlendValue(int channel, int value)
{
    if (isHueChannel(channel))
        channelBlend = value;
    else if (channel == 0)
        colorStrength = value;
}

void GradientEditModel::setSaturationValue(int channel, int value)
{
    // Indexing needs an entry for every hue channel, so the list must keep the eight it is created
    // with.
    if (isHueChannel(channel))
        channelSatInfluence[channel - 1] = value;
    else if (channel == 0)
        satInfluence = value;
}

void GradientEditModel::storeEditor(int channel, const QList<ColorStop> &barStops, int blend,
                                    int saturation, int luminosity)
{
    // Checked once up front, so an unknown channel stores nothing at all.
    if (channel != 0 && !isHueChannel(channel))
        return;
    setStops(channel, barStops);
    setBlendValue(channel, blend);
    setSaturationValue(channel, saturation);
    if (channel == 0)
        lumStrength = luminosity;
}

void GradientEditModel::resetStops(int channel)
{
    setStops(channel, defaultStops());
}

void GradientEditModel::resetAllStops()
{
    globalStops = defaultStops();
    // By reference, so the lists in the model are replaced and not copies of them.
    for (QList<ColorStop> &stops : channelStops)
        stops = defaultStops();
}
