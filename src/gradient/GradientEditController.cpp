/*
 * Applies the gradient page's edits to one model and a list of masks, and tells the page through
 * signals what to redraw or render again. Edits that can change what the controls show go through
 * show(), which moves the current channel, refreshes the strength hint and drops a stale stop
 * selection; parametersChanged() then asks for a new render. Undo works on whole snapshots, so
 * pushUndoStep() has to run before the state changes. The plain setters record no step themselves,
 * which leaves it to their caller to push one first.
 */
#include "gradient/GradientEditController.h"

#include "core/UndoManager.h"
#include "gradient/GradientBarModel.h"
#include "gradient/GradientMapper.h"

const QString GradientEditController::UndoId = QStringLiteral("gradient");

GradientEditController::GradientEditController(QObject *parent)
    : QObject(parent)
{
    // UndoManager calls back into this object: the first function takes a snapshot when a step is
    // pushed, the second puts one back.
    UndoManager::instance().registerUndo(
        UndoId, [this] { return undoState(); },
        [this](const QVariant &state) { restoreUndoState(state); });
}

bool GradientEditController::isStrengthHintShown() const
{
    return m_hintShown;
}

void GradientEditController::setMasks(const QList<cv::Mat> &masks)
{
    m_masks = masks;
    // The cached bytes belong to the masks just replaced; an undo step taken now must not reuse
    // them.
    m_maskBytes = {};
    GradientMapper::noteMasksEdited();
}

void GradientEditController::show(int channel)
{
    // Compared before the assignment below, which would make the two equal.
    const bool switched = channel != m_model.currentChannel;
    m_model.currentChannel = channel;
    updateStrengthHint();
    emit channelShown(switched);
    // The panel may still hold a stop of the channel that was shown; it must not reach the stop
    // with the same index here.
    if (switched)
        emit stopSelectionCleared();
}

void GradientEditController::selectChannel(int channel)
{
    // An index out of range is ignored without a signal. Choosing the channel already shown still
    // refreshes the controls and the render.
    if (channel < 0 || channel >= GradientEditModel::ChannelCount)
        return;
    show(channel);
    emit parametersChanged();
}

void GradientEditController::selectChannelForColor(const QColor &color)
{
    // The result is a hue channel, 1 to 8, so picking a colour while the global gradient is shown
    // leaves that gradient even for grey.
    const int channel = GradientEditModel::nearestHueChannel(color);
    if (channel != m_model.currentChannel)
        selectChannel(channel);
}

void GradientEditController::setStops(const QList<ColorStop> &stops)
{
    // Has to be read before the model is written, since currentStops() returns what the model
    // holds. Setting equal stops still requests a render but does not bring up the hint.
    const bool changed = stops != currentStops();
    m_model.setStops(m_model.currentChannel, stops);
    // The one place where the hint starts. If the strength is raised before the stops first
    // change, the state stays HintNotYet, and the hint can still appear once the strength is back
    // at 0.
    if (changed && m_hintState == HintNotYet && m_model.currentChannel == 0
        && m_model.colorStrength == 0)
        m_hintState = HintShowing;
    updateStrengthHint();
    emit parametersChanged();
}

void GradientEditController::setBlendValue(int value)
{
    // On a hue channel this writes the blend shared by all eight; on channel 0 it writes the
    // colour strength, which may end the hint.
    m_model.setBlendValue(m_model.currentChannel, value);
    updateStrengthHint();
    emit parametersChanged();
}

void GradientEditController::setSaturationValue(int value)
{
    m_model.setSaturationValue(m_model.currentChannel, value);
    emit parametersChanged();
}

void GradientEditController::setLumStrength(int value)
{
    m_model.lumStrength = value;
    emit parametersChanged();
}

void GradientEditController::setHueMode(bool on)
{
    m_hueMode = on;
    emit parametersChanged();
}

void GradientEditController::setPreserveHue(bool on)
{
    m_preserveHue = on;
    emit parametersChanged();
}

void GradientEditController::setInterpolation(GradientInterpolation interpolation)
{
    // Choosing the same interpolation again must not leave an undo step that changes nothing.
    if (interpolation == m_model.interpolation)
        return;
    pushUndoStep();
    m_model.interpolation = interpolation;
    // The channel stays the same, so this emits channelShown(false): the controls redraw and the
    // stop selection is kept.
    show(m_model.currentChannel);
    emit parametersChanged();
}

void GradientEditController::updateStrengthHint()
{
    // Hue channels have a strength of their own; there the hint would mislead.
    if (m_hintState == HintShowing && m_model.colorStrength > 0)
        m_hintState = HintDone;
    // Being on a hue channel hides the hint but leaves the state at HintShowing, so it returns
    // with channel 0.
    const bool shown = m_hintState == HintShowing && m_model.currentChannel == 0;
    if (shown == m_hintShown)
        return;
    m_hintShown = shown;
    emit strengthHintChanged(shown);
}

void GradientEditController::applyColors(const QList<QColor> &colors)
{
    const QList<ColorStop> stops = GradientBarModel::evenStops(colors);
    // Equal stops end here, before an undo step is pushed.
    if (stops == currentStops())
        return;
    pushUndoStep();
    // Goes through setStops() so that new colours on the global gradient can start the hint as
    // well.
    setStops(stops);
    show(m_model.currentChannel);
    // The panel may hold a stop of the stops just replaced.
    emit stopSelectionCleared();
}

void GradientEditController::resetChannel()
{
    // Pushed before the reset, because setTo() below overwrites the mask's pixels in place.
    pushUndoStep();
    const int channel = m_model.currentChannel;
    m_model.resetStops(channel);
    // value() gives an empty matrix when no masks have been made yet, so the reset then touches
    // the stops alone.
    const bool masked = !m_masks.value(channel).empty();
    if (masked) {
        m_masks[channel].setTo(255);
        GradientMapper::noteMasksEdited();
    }
    show(channel);
    emit stopSelectionCleared();
    if (masked)
        emit masksReplaced();
    emit parametersChanged();
}

void GradientEditController::resetAllChannels()
{
    pushUndoStep();
    m_model.resetAllStops();
    // Taken by reference; entries without pixels stay empty and the others become 255 throughout.
    for (cv::Mat &mask : m_masks) {
        if (!mask.empty())
            mask.setTo(255);
    }
    GradientMapper::noteMasksEdited();
    show(m_model.currentChannel);
    emit stopSelectionCleared();
    emit masksReplaced();
    emit parametersChanged();
}

void GradientEditController::pushUndoStep()
{
    UndoManager::instance().pushState(UndoId);
}

QVariant GradientEditController::undoState() const
{
    // The mask bytes cache is passed along and is mutable, so this const method can fill it for
    // later steps to share.
    return GradientUndoState::capture(m_model, blendValue(), saturationValue(), m_hueMode, m_masks,
                                      &m_maskBytes);
}

void GradientEditController::restoreUndoState(const QVariant &state)
{
    const int shownBefore = m_model.currentChannel;
    const GradientUndoState::Restored restored
        = GradientUndoState::restore(state.toMap(), &m_model, m_masks);
    // restore() wrote the channel it returns to; show() compares against the one shown before.
    const int channel = m_model.currentChannel;
    // Puts the old channel back so that show() can tell a switch. With channel 3 shown and a state
    // from channel 5, show(5) compares 5 with 3 and clears the selection; without this line it
    // would compare 5 with 5.
    m_model.currentChannel = shownBefore;
    m_hueMode = restored.hueMode;
    // A negative channel means the state brings no mask back; the present masks then stay as they
    // are.
    if (restored.maskChannel >= 0) {
        m_masks[restored.maskChannel] = restored.mask;
        GradientMapper::noteMasksEdited();
    }
    show(channel);
    emit masksReplaced();
    emit parametersChanged();
}

GradientProfile GradientEditController::profile() const
{
    GradientProfile profile;
    profile.hueMode = m_hueMode;
    profile.preserveHue = m_preserveHue;
    profile.globalStops = m_model.globalStops;
    profile.satInfluence = m_model.satInfluence;
    profile.colorStrength = m_model.colorStrength;
    profile.lumStrength = m_model.lumStrength;
    profile.interpolation = m_model.interpolation;
    // Entry i is page channel i + 1. The blend shared by the hue channels and the masks are not
    // part of a profile.
    for (int i = 0; i < GradientEditModel::HueChannelCount; ++i)
        profile.channels.append(
            {m_model.channelStops.value(i), m_model.channelSatInfluence.value(i)});
    return profile;
}

void GradientEditController::applyProfile(const GradientProfile &imported)
{
    // Merged with the settings as they are now, so it has to be computed before the model is
    // written below.
    const GradientProfile merged = GradientProfile::merged(profile(), imported);
    pushUndoStep(); // the whole import is one step back
    m_model.globalStops = merged.globalStops;
    m_model.satInfluence = merged.satInfluence;
    m_model.colorStrength = merged.colorStrength;
    m_model.lumStrength = merged.lumStrength;
    m_model.interpolation = merged.interpolation;
    // Bounded on both sides: hue channels beyond the merged list keep their values, and surplus
    // entries are dropped.
    for (int i = 0; i < merged.channels.size() && i < GradientEditModel::HueChannelCount; ++i) {
        m_model.channelStops[i] = merged.channels.at(i).stops;
        m_model.channelSatInfluence[i] = merged.channels.at(i).satInfluence;
    }
    m_hueMode = merged.hueMode;
    m_preserveHue = merged.preserveHue;
    show(m_model.currentChannel);
    emit stopSelectionCleared();
    emit parametersChanged();
}
