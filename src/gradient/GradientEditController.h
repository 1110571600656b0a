#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientEditModel.h"
#include "gradient/GradientProfile.h"
#include "gradient/GradientUndoState.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <opencv2/core.hpp>

// What the gradient page edits, without widgets: the channel shown, the stops and strengths of
// every channel, the render switches, the nine masks handed to every render, and the undo steps
// of all of them. The page passes the user's edits in and shows what it is told to.
class GradientEditController : public QObject
{
    Q_OBJECT
public:
    // The page's history in UndoManager.
    static const QString UndoId;

    explicit GradientEditController(QObject *parent = nullptr);

    const GradientEditModel &model() const { return m_model; }
    int currentChannel() const { return m_model.currentChannel; }
    QList<ColorStop> currentStops() const { return m_model.stops(m_model.currentChannel); }
    // What the blend and saturation sliders show for the current channel.
    int blendValue() const { return m_model.blendValue(m_model.currentChannel); }
    int saturationValue() const { return m_model.saturationValue(m_model.currentChannel); }
    int lumStrength() const { return m_model.lumStrength; }
    bool hueMode() const { return m_hueMode; }
    bool preserveHue() const { return m_preserveHue; }
    GradientInterpolation interpolation() const { return m_model.interpolation; }
    // The hint beside the Color slider: shown the first time the global stops change while
    // colour strength is 0, gone for good once it is raised, hidden on hue channels.
    bool isStrengthHintShown() const;

    // Index = page channel; empty until a photo's masks are made. A stroke paints into the
    // current channel's buffer: call forgetMaskBytes() while it does.
    QList<cv::Mat> &masks() { return m_masks; }
    const QList<cv::Mat> &masks() const { return m_masks; }
    void setMasks(const QList<cv::Mat> &masks);
    void forgetMaskBytes() { m_maskBytes = {}; }

    void selectChannel(int channel);
    // The hue channel nearest the colour (the eyedropper).
    void selectChannelForColor(const QColor &color);
    // The edits of the current channel.
    void setStops(const QList<ColorStop> &stops);
    void setBlendValue(int value);
    void setSaturationValue(int value);
    void setLumStrength(int value);
    void setHueMode(bool on);
    void setPreserveHue(bool on);
    // One undo step; the stops stay, only the colours between them change.
    void setInterpolation(GradientInterpolation interpolation);
    // The colours as the current channel's stops, evenly spaced; one undo step.
    void applyColors(const QList<QColor> &colors);
    // Black to white (and a clean mask) for the current channel, or for all; one undo step.
    void resetChannel();
    void resetAllChannels();

    // Keeps the state as it is now as the step an undo returns to.
    void pushUndoStep();
    QVariant undoState() const;
    void restoreUndoState(const QVariant &state);

    GradientProfile profile() const;
    // Merges an imported profile into the settings (see GradientProfile::merged), as one step.
    void applyProfile(const GradientProfile &imported);

signals:
    // The controls must show the current channel's stops and values again (another channel,
    // a reset, an undo, an import or another interpolation). switched: another channel than
    // before.
    void channelShown(bool switched);
    // The stop the page last announced is no longer one an edit should reach.
    void stopSelectionCleared();
    // Something a render uses changed.
    void parametersChanged();
    // Masks were replaced from outside a stroke (reset, undo): the overlay is stale.
    void masksReplaced();
    void strengthHintChanged(bool shown);

private:
    void show(int channel);
    void updateStrengthHint();

    enum HintState { HintNotYet, HintShowing, HintDone };

    GradientEditModel m_model;
    bool m_hueMode = false;
    bool m_preserveHue = false;
    QList<cv::Mat> m_masks;
    mutable GradientUndoState::MaskBytesCache m_maskBytes; // shared by undo steps
    HintState m_hintState = HintNotYet;
    bool m_hintShown = false;
};
