/*
 * Turns the gradient page's editable state into a map of plain variants and back again. capture
 * writes stops, sliders and modes under short keys and adds the current channel's mask as packed
 * bytes; restore reads the same keys, writes the model directly and hands the rest back in
 * Restored. Both sides have to agree on the keys and on the three-value layout of a stop. Keys
 * that are absent fall back to the defaults of their variant conversions, except where restore
 * checks for them.
 */
#include "gradient/GradientUndoState.h"

#include "gradient/GradientEditModel.h"

#include <QByteArray>

#include <cstring>

namespace GradientUndoState {

QVariantList flattenStops(const QList<ColorStop> &stops)
{
    QVariantList flat;
    flat.reserve(stops.size() * 3);
    for (const ColorStop &stop : stops) {
        flat.append(stop.position);
        flat.append(uint(stop.color.rgba()));
        flat.append(stop.endpoint);
    }
    return flat;
}

QList<ColorStop> unflattenStops(const QVariantList &flat)
{
    QList<ColorStop> stops;
    // Needs all three values of a stop: a list of 7 gives stops at 0 and 3, and ends at 6 because
    // 8 is not below 7.
    for (qsizetype i = 0; i + 2 < flat.size(); i += 3) {
        stops.append(ColorStop {flat.at(i).toDouble(),
                                QColor::fromRgba(QRgb(flat.at(i + 1).toUInt())),
                                flat.at(i + 2).toBool()});
    }
    return stops;
}

QVariantMap capture(const GradientEditModel &model, int blendSlider, int saturationSlider,
                    bool hueMode, const QList<cv::Mat> &masks, MaskBytesCache *cache)
{
    QVariantMap state;
    state.insert(QStringLiteral("g"), flattenStops(model.globalStops));
    QVariantList channels;
    // The QVariant wrapper keeps each channel as one nested element; appending the bare list would
    // join its values to the outer list and lose the channel borders.
    for (const QList<ColorStop> &stops : model.channelStops)
        channels.append(QVariant(flattenStops(stops)));
    state.insert(QStringLiteral("ch"), channels);
    state.insert(QStringLiteral("ac"), model.currentChannel);
    state.insert(QStringLiteral("bl"), blendSlider);
    state.insert(QStringLiteral("sa"), saturationSlider);
    state.insert(QStringLiteral("hm"), hueMode);
    state.insert(QStringLiteral("ok"), model.interpolation == GradientInterpolation::OkLab);

    const int channel = model.currentChannel;
    // A channel without an entry in masks yields an empty matrix, and the state then carries no
    // mask keys.
    const cv::Mat mask = masks.value(channel);
    if (!mask.empty() && mask.type() == CV_8UC1) {
        // Compares buffer identity, not content. The cache holds a reference to the mask, so its
        // address cannot be reused by another one meanwhile.
        const bool cached = cache && cache->mask.u == mask.u && cache->mask.data == mask.data
            && cache->mask.size == mask.size && cache->mask.step == mask.step;
        QByteArray bytes = cached ? cache->bytes : QByteArray();
        if (!cached) {
            // Copied row by row since a matrix may have padding between rows; the stored bytes
            // have none, which restore relies on.
            bytes = QByteArray(qsizetype(mask.cols) * mask.rows, Qt::Uninitialized);
            for (int y = 0; y < mask.rows; ++y)
                std::memcpy(bytes.data() + qsizetype(y) * mask.cols, mask.ptr(y), mask.cols);
            if (cache) {
                cache->mask = mask;
                cache->bytes = bytes;
            }
        }
        state.insert(QStringLiteral("mask"), bytes);
        state.insert(QStringLiteral("maskCh"), channel);
        state.insert(QStringLiteral("maskW"), mask.cols);
        state.insert(QStringLiteral("maskH"), mask.rows);
    }
    return state;
}

Restored restore(const QVariantMap &state, GradientEditModel *model, const QList<cv::Mat> &masks)
{
    Restored r;
    model->globalStops = unflattenStops(state.value(QStringLiteral("g")).toList());
    const QVariantList channels = state.value(QStringLiteral("ch")).toList();
    // Surplus channels are ignored, and channels the state lacks keep the stops the model has now.
    for (int i = 0; i < channels.size() && i < GradientEditModel::HueChannelCount; ++i)
        model->channelStops[i] = unflattenStops(channels.at(i).toList());
    const int channel = state.value(QStringLiteral("ac")).toInt();
    if (channel >= 0 && channel < GradientEditModel::ChannelCount)
        model->currentChannel = channel;
    r.blend = state.value(QStringLiteral("bl")).toInt();
    r.saturation = state.value(QStringLiteral("sa")).toInt();
    r.hueMode = state.value(QStringLiteral("hm")).toBool();
    model->interpolation = state.value(QStringLiteral("ok")).toBool() ? GradientInterpolation::OkLab
                                                                      : GradientInterpolation::Rgb;
    // Has to follow the channel assignment above, because the values are stored for the channel
    // that is current now. If the stored channel was out of range, that is the one the model
    // already had.
    model->setBlendValue(model->currentChannel, r.blend);
    model->setSaturationValue(model->currentChannel, r.saturation);

    if (state.contains(QStringLiteral("mask"))) {
        const QByteArray bytes = state.value(QStringLiteral("mask")).toByteArray();
        const int maskChannel = state.value(QStringLiteral("maskCh"), -1).toInt();
        const int w = state.value(QStringLiteral("maskW")).toInt();
        const int h = state.value(QStringLiteral("maskH")).toInt();
        const cv::Mat current = masks.value(maskChannel);
        // The byte count must match exactly before the copy: a 4 x 3 mask needs 12 bytes. A
        // missing channel reads as -1, finds no current mask and is refused here too.
        if (w > 0 && h > 0 && bytes.size() == qsizetype(w) * h && !current.empty()
            && current.cols == w && current.rows == h) {
            // A newly created matrix has no row padding, so one copy fills it, and the masks
            // passed in stay untouched.
            cv::Mat mask(h, w, CV_8UC1);
            std::memcpy(mask.data, bytes.constData(), size_t(bytes.size()));
            r.mask = mask;
            r.maskChannel = maskChannel;
        }
    }
    return r;
}

} // namespace GradientUndoState
