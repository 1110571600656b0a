/*
 * Lets the user paint masks on the preview with a brush and keeps the overlay, brush outline and
 * rendered result in step. eventFilter offers preview events to maskEvent first; a press begins a
 * stroke, moves feed paintMaskAt, and the release ends it and asks for a new preview. Strokes
 * paint into m_maskStore, and the touched mask is then taken over into m_masks, which the overlay
 * is drawn from. setupMasks makes the brush cursor the other methods use, so it comes first.
 */
#include "gradient/GradientMapView.h"

#include "core/UndoManager.h"
#include "gradient/BrushCursor.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/GradientViewGeometry.h"
#include "gradient/MaskOverlay.h"
#include "gradient/MaskToolBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

void GradientMapView::setupMasks()
{
    m_brushCursor = new BrushCursor(m_preview);
    m_brushCursor->hide();
    connect(this, &GradientMapView::maskModeChanged, this, [this](bool on) {
        if (on) {
            // Loading a photo outside mask mode leaves the overlay as it was, so it is rendered
            // anew on entry.
            refreshMaskOverlay();
            updateBrushCursor();
            // The outline replaces the pointer while painting.
            m_preview->setCursor(Qt::BlankCursor);
            m_brushCursor->moveTo(m_preview->mapFromGlobal(QCursor::pos()));
        } else {
            // Leaving mask mode in mid-drag means maskEvent no longer sees the release, so the
            // drag is ended here.
            m_hardnessDrag = false;
        }
        m_brushCursor->setMode(restingBrushMode());
        m_brushCursor->setVisible(on && !m_imagePath.isEmpty());
    });
    connect(m_maskTools, &MaskToolBar::toolChanged, this, [this] {
        m_brushCursor->setMode(restingBrushMode());
        updateMaskMode();
        // Keys such as "[" and "]" go to the page while a tool is picked.
        if (m_maskMode)
            setFocus(Qt::OtherFocusReason);
    });
    connect(m_maskTools, &MaskToolBar::brushSizeChanged, this, [this](int size) {
        m_brushSize = size;
        // The outline follows through this signal, which is connected to updateBrushCursor below;
        // hardness has no such signal here and updates it directly.
        emit brushSizeChanged(m_brushSize);
    });
    connect(m_maskTools, &MaskToolBar::hardnessChanged, this, [this](int hardness) {
        m_brushHardness = hardness;
        updateBrushCursor();
    });
    connect(this, &GradientMapView::brushSizeChanged, this, &GradientMapView::updateBrushCursor);
    connect(this, &GradientMapView::maskOverlayInvalidated, this,
            &GradientMapView::refreshMaskOverlay);
}

BrushCursor::Mode GradientMapView::restingBrushMode() const
{
    return m_maskTools->tool() == MaskToolBar::Eraser ? BrushCursor::Erase : BrushCursor::Paint;
}

void GradientMapView::initMasks(int width, int height)
{
    // A stroke still in progress belongs to the masks about to be replaced.
    m_stroke.end();
    m_maskStore.initMasks(width, height);
    m_masks = m_maskStore.masks();
    GradientMapper::noteMasksEdited();
    if (m_maskMode)
        refreshMaskOverlay();
}

void GradientMapView::updateBrushCursor()
{
    const double scale = GradientViewGeometry::displayScale(
        m_originalImage.size(), m_preview->contentsRect().size(), m_zoom);
    // A scale of zero or less is replaced by 1.0, so the outline is always given a positive
    // factor.
    m_brushCursor->setBrush(m_brushSize, m_brushHardness, scale > 0 ? scale : 1.0);
}

void GradientMapView::refreshMaskOverlay()
{
    // A channel without a mask yields an empty matrix here, and the null overlay makes
    // updateDisplay show the result or the grey photo instead.
    const cv::Mat mask = m_masks.value(m_model.currentChannel);
    setMaskOverlay(mask.empty() ? QImage() : MaskOverlay::render(m_greyImage, mask));
}

bool GradientMapView::maskEvent(QEvent *event)
{
    // Returning false passes the event on to previewEvent, which handles zooming and panning.
    if (!m_maskMode || m_masks.isEmpty())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            // The middle button changes hardness by dragging sideways. The starting position and
            // hardness are kept, so each move is worked out from them and not from the previous
            // move.
            m_hardnessDrag = true;
            m_hardnessDragX = qRound(mouse->position().x());
            m_hardnessDragStart = m_brushHardness;
            return true;
        }
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        // The right button erases, as does the left one with the eraser picked.
        const bool erase
            = mouse->button() == Qt::RightButton || m_maskTools->tool() == MaskToolBar::Eraser;
        m_brushCursor->setMode(erase ? BrushCursor::Erase : BrushCursor::Paint);
        const int channel = m_model.currentChannel;
        // The mask may have been replaced (reset, undo) since the store last saw it.
        m_maskStore.setMask(channel, m_masks.value(channel));
        // The state before the stroke is the step an undo returns to.
        UndoManager::instance().pushState(QStringLiteral("gradient"));
        // Channel, mode, size, hardness and opacity are handed over once at the press; later moves
        // supply only points.
        m_stroke.begin(channel, erase, m_brushSize, m_brushHardness, m_maskTools->opacity());
        paintMaskAt(mouse->position());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Checked before the outline moves, so the brush stays in place while its hardness
        // changes.
        if (m_hardnessDrag) {
            m_brushHardness = MaskStroke::draggedHardness(m_hardnessDragX, m_hardnessDragStart,
                                                          qRound(mouse->position().x()));
            m_maskTools->setHardness(m_brushHardness);
            updateBrushCursor();
            return true;
        }
        m_brushCursor->moveTo(mouse->position());
        // The outline has already followed the pointer; without a stroke there is nothing to
        // paint.
        if (!m_stroke.isActive())
            return false;
        paintMaskAt(mouse->position());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton && m_hardnessDrag) {
            m_hardnessDrag = false;
            return true;
        }
        if (!m_stroke.isActive())
            return false;
        m_stroke.end();
        m_brushCursor->setMode(restingBrushMode());
        // Reported once per stroke, and before the preview is requested, so that the request comes
        // after the edit is known.
        GradientMapper::noteMasksEdited();
        updatePreview();
        return true;
    }
    default:
        return false;
    }
}

void GradientMapView::paintMaskAt(const QPointF &previewPoint)
{
    // The stroke keeps the channel it began on, even if the current channel has changed since.
    const int channel = m_stroke.channel();
    const QList<QRect> rects = m_stroke.addPoint(imagePointAt(previewPoint), m_maskStore);
    if (rects.isEmpty())
        return;
    m_masks[channel] = m_maskStore.masks().at(channel);
    m_maskBytes = {}; // this buffer is being painted; its bytes are not final
    // The overlay shows the current channel, so patching it with rectangles from another one would
    // mix two masks. In that case, or with no overlay yet, it is rendered whole.
    if (channel != m_model.currentChannel || m_maskOverlay.isNull()) {
        refreshMaskOverlay();
        return;
    }
    // Only the touched rectangles are redrawn, which spares a full render for every mouse move.
    for (const QRect &rect : rects)
        MaskOverlay::update(m_maskOverlay, m_greyImage, m_masks.at(channel), rect);
    updateDisplay();
}
