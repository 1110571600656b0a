// GradientMapView: the gradient, channel and strength controls, undo and the keyboard.
#include "gradient/GradientMapView.h"

#include "core/UndoManager.h"
#include "gradient/GradientBar.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientUndoState.h"
#include "gradient/MaskToolBar.h"
#include "photo/ColorBar.h"
#include "tools/EyedropperTool.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <utility>

namespace {
// The key for this page's undo history. Registering, pushing, undoing and redoing must all use the
// same one, or they would act on different histories.
const QString UndoModule = QStringLiteral("gradient");
}

// Joins the controls to handlers that write to m_model and then ask for a render themselves. The
// model is therefore stored first in each handler, because updatePreview reads it.
void GradientMapView::connectControls()
{
    connect(m_uploadButton, &QPushButton::clicked, this, &GradientMapView::onUploadClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &GradientMapView::onDeleteClicked);
    connect(m_bar, &GradientBar::stopsChanged, this, &GradientMapView::onStopsChanged);
    connect(m_bar, &GradientBar::stopSelected, this, &GradientMapView::onStopSelected);
    // The snapshot is pushed when a drag or an edit starts. Naming this page as context ends the
    // connection when the page is destroyed.
    connect(m_bar, &GradientBar::dragStarted, this,
            [] { UndoManager::instance().pushState(UndoModule); });
    connect(m_bar, &GradientBar::editStarted, this,
            [] { UndoManager::instance().pushState(UndoModule); });
    connect(m_bar, &GradientBar::selectionCleared, this, &GradientMapView::stopSelectionCleared);
    connect(m_hueModeCheck, &QCheckBox::toggled, this, &GradientMapView::onHueModeToggled);
    connect(m_preserveHueCheck, &QCheckBox::toggled, this, [this] { updatePreview(); });
    connect(m_blendSlider, &QSlider::valueChanged, this, &GradientMapView::onBlendStrengthChanged);
    // The value belongs to the channel on show, unlike luminosity below, which has one value for
    // the whole page.
    connect(m_satSlider, &QSlider::valueChanged, this, [this](int value) {
        m_model.setSaturationValue(m_model.currentChannel, value);
        refreshValueLabels();
        updatePreview();
    });
    connect(m_lumSlider, &QSlider::valueChanged, this, [this](int value) {
        m_model.lumStrength = value;
        refreshValueLabels();
        updatePreview();
    });
    connect(m_compareSlider, &QSlider::valueChanged, this,
            &GradientMapView::onCompareSliderChanged);
    for (int c = 0; c < m_channelButtons.size(); ++c)
        connect(m_channelButtons.at(c), &QPushButton::clicked, this,
                [this, c] { selectChannel(c); });
    connect(m_resetButton, &QPushButton::clicked, this, &GradientMapView::resetChannel);
    connect(m_resetAllButton, &QPushButton::clicked, this, &GradientMapView::resetAllChannels);
    connect(m_eyedropperButton, &QPushButton::clicked, m_eyedropper, &EyedropperTool::startPicking);
    connect(m_eyedropper, &EyedropperTool::colorPicked, this,
            &GradientMapView::selectChannelForColor);
    connect(m_mapper, &GradientMapper::previewReady, this, &GradientMapView::onPreviewReady);
    connect(m_originalBar, &ColorBar::blockSelected, this,
            &GradientMapView::extractedColorSelected);
    connect(m_mappedBar, &ColorBar::blockSelected, this, &GradientMapView::extractedColorSelected);
    // Runs when a colour extraction ends. Its result counts only if no newer ticket was issued
    // meanwhile: if run 3 ends while the ticket is 4, its colours are dropped. Zero in
    // m_extractionRunning marks that no run is under way, and it is set before a waiting request
    // is started.
    connect(&m_extraction, &QFutureWatcher<QList<ColorInfo>>::finished, this, [this] {
        const QList<ColorInfo> colors = m_extraction.result();
        const bool current = m_extractionRunning == m_extractionTicket;
        m_extractionRunning = 0;
        if (current)
            onExtractionComplete(m_imagePath, colors);
        if (m_extractionPending) {
            // Cleared before the call, so that a new request noted inside it is not wiped out
            // afterwards.
            m_extractionPending = false;
            extractMappedColors();
        }
    });
}

// Hue mode and hue preservation are read from their check boxes, the strengths and stops from the
// model. The path stands for the photo, so an empty one means there is nothing to render.
void GradientMapView::updatePreview()
{
    if (m_imagePath.isEmpty())
        return;
    QList<QList<ColorStop>> channelStops = m_model.channelStops;
    QList<double> channelSat;
    for (int value : m_model.channelSatInfluence)
        channelSat.append(value / 100.0);
    m_mapper->setParameters(m_imagePath, m_model.globalStops, m_hueModeCheck->isChecked(), 1.0,
                            channelStops, m_model.satInfluence / 100.0,
                            m_preserveHueCheck->isChecked(), channelSat,
                            m_model.colorStrength / 100.0, m_model.lumStrength / 100.0, m_masks,
                            m_model.channelBlend / 100.0);
}

void GradientMapView::setStopColor(int index, const QColor &color)
{
    m_bar->setStopColor(index, color);
}

void GradientMapView::onStopsChanged(const QList<ColorStop> &stops)
{
    // Compared before the model is updated; afterwards the two lists would be equal.
    const bool changed = stops != m_model.stops(m_model.currentChannel);
    m_model.setStops(m_model.currentChannel, stops);
    // Three things must meet for the hint to start: a real change of stops, the global channel 0
    // on show, and a colour strength of 0, at which that change cannot be seen.
    if (changed && m_strengthHintState == HintNotYet && m_model.currentChannel == 0
        && m_model.colorStrength == 0)
        m_strengthHintState = HintShowing;
    updateStrengthHint();
    updatePreview();
}

void GradientMapView::updateStrengthHint()
{
    // Shown once: it goes for good when colour strength is raised, and hides on hue channels,
    // which have a strength of their own.
    if (m_strengthHintState == HintShowing && m_model.colorStrength > 0)
        m_strengthHintState = HintDone;
    // On a hue channel only the visibility drops and the state stays HintShowing, so the hint
    // returns with channel 0.
    m_strengthHint->setVisible(m_strengthHintState == HintShowing && m_model.currentChannel == 0);
}

void GradientMapView::onStopSelected(int index, const QColor &color)
{
    emit stopColorSelected(index, color);
}

void GradientMapView::onHueModeToggled(bool)
{
    updatePreview();
}

// The hint is checked after the value is stored, because it reads the strength from the model.
void GradientMapView::onBlendStrengthChanged(int value)
{
    m_model.setBlendValue(m_model.currentChannel, value);
    refreshValueLabels();
    updateStrengthHint();
    updatePreview();
}

// Makes a channel current and copies its values from the model to the controls. It does not
// render; selectChannel and restoreUndoState do that after calling it.
void GradientMapView::showChannel(int channel)
{
    // Worked out before currentChannel is overwritten, since the signal at the end depends on it.
    const bool switched = channel != m_model.currentChannel;
    m_model.currentChannel = channel;
    for (int c = 0; c < m_channelButtons.size(); ++c)
        m_channelButtons.at(c)->setChecked(c == channel);
    const bool hue = GradientEditModel::isHueChannel(channel);
    {
        // Blocked so that filling the controls is not stored back as an edit and starts no render
        // for each of them.
        const QSignalBlocker barBlocker(m_bar);
        const QSignalBlocker blendBlocker(m_blendSlider);
        const QSignalBlocker satBlocker(m_satSlider);
        const QSignalBlocker lumBlocker(m_lumSlider);
        m_bar->setStops(m_model.stops(channel));
        m_satSlider->setValue(m_model.saturationValue(channel));
        m_blendSlider->setValue(m_model.blendValue(channel));
        m_lumSlider->setValue(m_model.lumStrength);
    }
    m_blendLabel->setText(hue ? tr("混合强度:") : tr("颜色强度:"));
    m_lumLabel->setVisible(!hue);
    m_lumSlider->setVisible(!hue);
    m_lumValue->setVisible(!hue);
    refreshValueLabels();
    updateStrengthHint();
    if (m_maskMode)
        refreshMaskOverlay();
    // The panel may still hold a stop of the channel that was shown; it must not reach the
    // stop with the same index here.
    if (switched)
        emit stopSelectionCleared();
}

// Channels run from 0 to ChannelCount - 1; any other number is ignored.
void GradientMapView::selectChannel(int channel)
{
    if (channel < 0 || channel >= GradientEditModel::ChannelCount)
        return;
    // The controls still show the old channel here. Its values are saved before showChannel
    // overwrites them with the new channel's.
    m_model.storeEditor(m_model.currentChannel, m_bar->stops(), m_blendSlider->value(),
                        m_satSlider->value(), m_lumSlider->value());
    showChannel(channel);
    updatePreview();
}

void GradientMapView::resetChannel()
{
    // The snapshot must come before the first change, or undo would return to the reset state.
    UndoManager::instance().pushState(UndoModule);
    m_model.resetStops(m_model.currentChannel);
    // Only used to test for a mask: value() gives an empty Mat where the channel has none.
    const cv::Mat mask = m_masks.value(m_model.currentChannel);
    if (!mask.empty())
        m_masks[m_model.currentChannel].setTo(255);
    // The bar reports the new list through stopsChanged, which renders.
    m_bar->setStops(m_model.stops(m_model.currentChannel));
    if (!mask.empty()) {
        // Filling the mask wrote into its existing pixels, so the mapper is told of the edit
        // before the next render is requested.
        GradientMapper::noteMasksEdited();
        updatePreview();
    }
}

void GradientMapView::resetAllChannels()
{
    UndoManager::instance().pushState(UndoModule);
    m_model.resetAllStops();
    // Channels without a mask are skipped, so a reset creates no new masks.
    for (cv::Mat &mask : m_masks) {
        if (!mask.empty())
            mask.setTo(255);
    }
    GradientMapper::noteMasksEdited();
    {
        // With the bar silent, the one updatePreview below covers the stops and the masks of all
        // channels together.
        const QSignalBlocker blocker(m_bar);
        m_bar->setStops(m_model.stops(m_model.currentChannel));
    }
    updatePreview();
}

// Picking a colour whose channel is already on show does nothing, which spares a needless render.
void GradientMapView::selectChannelForColor(const QColor &color)
{
    const int channel = GradientEditModel::nearestHueChannel(color);
    if (channel != m_model.currentChannel)
        selectChannel(channel);
}

// Gives the undo manager one function that takes a snapshot and one that puts it back; the value
// made by undoState is what restoreUndoState later receives.
void GradientMapView::registerUndo()
{
    UndoManager::instance().registerUndo(
        UndoModule, [this] { return undoState(); },
        [this](const QVariant &state) { restoreUndoState(state); });
}

// Hue mode is read from its check box because toggling it stores nothing in the model.
QVariant GradientMapView::undoState() const
{
    // The model, not the bar: the bar announces a drag after it has already moved the stop,
    // and the snapshot must hold the gradient from before.
    return GradientUndoState::capture(m_model, m_blendSlider->value(), m_satSlider->value(),
                                      m_hueModeCheck->isChecked(), m_masks, &m_maskBytes);
}

void GradientMapView::restoreUndoState(const QVariant &state)
{
    // Restoring also changes the model's current channel. With channel 0 shown and 3 in the
    // snapshot, the exchange below sets the model back to 0 and yields 3, so showChannel(3) sees a
    // switch and clears the panel's old selection.
    const int shownBefore = m_model.currentChannel;
    const GradientUndoState::Restored restored
        = GradientUndoState::restore(state.toMap(), &m_model, m_masks);
    // The restored slider values are the restored channel's values in the model now; the
    // channel shown until now decides whether this is a switch.
    const int channel = std::exchange(m_model.currentChannel, shownBefore);
    showChannel(channel);
    {
        // A toggled signal here would start a render before the mask below has been put back.
        const QSignalBlocker hueBlocker(m_hueModeCheck);
        m_hueModeCheck->setChecked(restored.hueMode);
    }
    // A negative channel means that the snapshot brings no mask, and the present masks stay as
    // they are.
    if (restored.maskChannel >= 0) {
        m_masks[restored.maskChannel] = restored.mask;
        GradientMapper::noteMasksEdited();
    }
    refreshValueLabels();
    updatePreview();
}

// Steps by a tenth of the size, but by at least 1, and keeps the result within the limits. Growing
// 55 adds 5 and gives 60; growing 15 adds 1 and gives 16.
int GradientMapView::steppedBrushSize(int size, bool grow)
{
    const int step = size / 10 >= 2 ? size / 10 : 1;
    return std::clamp(grow ? size + step : size - step, MinBrushSize, MaxBrushSize);
}

// Mask mode has two causes, the held Alt key and a picked tool, and ends only when neither is
// left.
void GradientMapView::updateMaskMode()
{
    setMaskMode(m_altHeld || m_maskTools->tool() != MaskToolBar::NoTool);
}

// Returns early when nothing changes, so maskModeChanged is sent only on a real switch.
void GradientMapView::setMaskMode(bool on)
{
    if (m_maskMode == on)
        return;
    m_maskMode = on;
    if (!on)
        updatePreviewCursor();
    emit maskModeChanged(on);
    updateDisplay();
}

// Each key handled here returns without reaching the base class; the rest are passed on.
void GradientMapView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
        return;
    }
    // A held key repeats its press, and only the first one counts.
    if (event->key() == Qt::Key_Alt && !event->isAutoRepeat()) {
        m_altHeld = true;
        setMaskMode(true);
        return;
    }
    // Undo is taken here only in mask mode; otherwise the key goes on to the base class. With
    // Shift it redoes. The key is used up even if there is no step to take.
    if (m_maskMode && event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        UndoManager &undo = UndoManager::instance();
        if (event->modifiers() & Qt::ShiftModifier) {
            if (undo.canRedo(UndoModule))
                undo.redo(UndoModule);
        } else if (undo.canUndo(UndoModule)) {
            undo.undo(UndoModule);
        }
        // The step may have replaced a mask, so the overlay drawn from the old one has to be
        // renewed.
        emit maskOverlayInvalidated();
        updateDisplay();
        return;
    }
    // Works outside mask mode too. The tool bar is given the new size as well, so both hold the
    // same number.
    if (event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight) {
        m_brushSize = steppedBrushSize(m_brushSize, event->key() == Qt::Key_BracketRight);
        m_maskTools->setBrushSize(m_brushSize);
        emit brushSizeChanged(m_brushSize);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Some platforms send releases while a key is still held and repeating; counting those would make
// mask mode flicker.
void GradientMapView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt && !event->isAutoRepeat()) {
        m_altHeld = false;
        // Not simply switched off, because a picked tool keeps mask mode on after Alt is let go.
        updateMaskMode();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Once the focus is gone the release of Alt is delivered elsewhere, and without this the page
// would go on treating the key as held.
void GradientMapView::focusOutEvent(QFocusEvent *event)
{
    // A picked tool stays picked; only the held key is forgotten.
    m_altHeld = false;
    updateMaskMode();
    QWidget::focusOutEvent(event);
}
