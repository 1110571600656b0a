/*
 * Turns mouse and key input on the preview into brush strokes on the mask of the editor's current
 * channel. Page keys and the tool bar decide whether mask mode is on; while it is, the event
 * filter takes the preview's mouse events and feeds a stroke, which paints into the tool's own
 * mask store. After each painted point the result is put back into the editor's mask list and the
 * overlay is patched. A press therefore first loads the editor's mask into the store, then records
 * the undo step, and only then paints.
 */
#include "gradient/GradientMaskTool.h"

#include "core/UndoManager.h"
#include "gradient/GradientCompareView.h"
#include "gradient/GradientEditController.h"
#include "gradient/GradientImageSource.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/MaskOverlay.h"
#include "gradient/MaskToolBar.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

GradientMaskTool::GradientMaskTool(GradientEditController *editor, GradientImageSource *source,
                                   GradientCompareView *view, MaskToolBar *toolBar, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_source(source)
    , m_view(view)
    , m_preview(view->previewLabel())
    , m_toolBar(toolBar)
    , m_brushCursor(new BrushCursor(view->previewLabel()))
{
    m_brushCursor->hide();
    m_toolBar->setBrushSize(m_brushSize);
    m_toolBar->setHardness(m_brushHardness);
    // Installed after the view's own filter, so a press in mask mode paints rather than pans.
    m_preview->installEventFilter(this);

    // The outline's mode is set here as well because setMaskMode() returns early when mask mode is
    // already on, as when the user switches from brush to eraser.
    connect(m_toolBar, &MaskToolBar::toolChanged, this, [this] {
        m_brushCursor->setMode(restingMode());
        updateMaskMode();
    });
    connect(m_toolBar, &MaskToolBar::brushSizeChanged, this, &GradientMaskTool::setBrushSize);
    connect(m_toolBar, &MaskToolBar::hardnessChanged, this, [this](int hardness) {
        m_brushHardness = hardness;
        updateBrushCursor();
    });
    connect(m_editor, &GradientEditController::channelShown, this, [this] {
        if (m_maskMode)
            refreshOverlay();
    });
    connect(m_editor, &GradientEditController::masksReplaced, this, [this] {
        if (m_maskMode)
            refreshOverlay();
    });
}

void GradientMaskTool::startPhoto()
{
    // A stroke still in progress is closed first, so that later mouse moves cannot carry it on
    // into the new photo's masks.
    m_stroke.end();
    m_maskStore.initMasks(m_source->original().width(), m_source->original().height());
    m_editor->setMasks(m_maskStore.masks());
    if (m_maskMode)
        refreshOverlay();
}

void GradientMaskTool::endPhoto()
{
    m_stroke.end();
    m_toolBar->setTool(MaskToolBar::NoTool);
    // Cleared along with the tool: a remembered Alt would turn mask mode back on at the next
    // updateMaskMode().
    m_altHeld = false;
    setMaskMode(false);
}

BrushCursor::Mode GradientMaskTool::restingMode() const
{
    return m_toolBar->tool() == MaskToolBar::Eraser ? BrushCursor::Erase : BrushCursor::Paint;
}

void GradientMaskTool::updateMaskMode()
{
    // Either source is enough, so releasing Alt while the eraser is picked leaves mask mode on.
    setMaskMode(m_altHeld || m_toolBar->tool() != MaskToolBar::NoTool);
}

void GradientMaskTool::setMaskMode(bool on)
{
    // Repeated calls with the same state stop here, so maskModeChanged is emitted only on a real
    // change.
    if (m_maskMode == on)
        return;
    m_maskMode = on;
    GradientPreviewLabel *preview = m_view->previewLabel();
    if (on) {
        refreshOverlay();
        updateBrushCursor();
        // The outline replaces the pointer while painting.
        preview->setCursor(Qt::BlankCursor);
        // No move event arrives until the mouse moves, so the outline is placed under the pointer
        // at once.
        m_brushCursor->moveTo(preview->mapFromGlobal(QCursor::pos()));
    } else {
        // Outside mask mode mouseEvent() ignores the middle button's release, so a running
        // hardness drag has to be dropped here.
        m_hardnessDrag = false;
    }
    m_brushCursor->setMode(restingMode());
    m_brushCursor->setVisible(on && m_source->hasImage());
    m_view->setMaskMode(on);
    emit maskModeChanged(on);
}

void GradientMaskTool::setBrushSize(int size)
{
    m_brushSize = size;
    m_toolBar->setBrushSize(size);
    updateBrushCursor();
    emit brushSizeChanged(size);
}

void GradientMaskTool::updateBrushCursor()
{
    // The outline is drawn in preview pixels while the size is in image pixels, hence the scale; a
    // scale of zero or less counts as 1.
    const double scale = m_view->displayScale();
    m_brushCursor->setBrush(m_brushSize, m_brushHardness, scale > 0 ? scale : 1.0);
}

void GradientMaskTool::refreshOverlay()
{
    // value() yields an empty matrix when the list has no such channel. The overlay then becomes a
    // null image, which paintAt() takes as a sign to rebuild it in full.
    const cv::Mat mask = m_editor->masks().value(m_editor->currentChannel());
    m_view->setMaskOverlay(mask.empty() ? QImage() : MaskOverlay::render(m_source->grey(), mask));
}

bool GradientMaskTool::keyPressed(QKeyEvent *event)
{
    // Auto-repeats of a held Alt fall through the tests below and are reported as not handled.
    if (event->key() == Qt::Key_Alt && !event->isAutoRepeat()) {
        m_altHeld = true;
        setMaskMode(true);
        return true;
    }
    // The shortcut is taken only in mask mode, but there it counts as handled even with nothing to
    // undo or redo, so the page does not act on it as well.
    if (m_maskMode && event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        // The restored masks come back through the editor, which has the overlay redrawn.
        UndoManager &undo = UndoManager::instance();
        const QString &id = GradientEditController::UndoId;
        if (event->modifiers() & Qt::ShiftModifier) {
            if (undo.canRedo(id))
                undo.redo(id);
        } else if (undo.canUndo(id)) {
            undo.undo(id);
        }
        return true;
    }
    // The size keys work outside mask mode too.
    if (event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight) {
        setBrushSize(
            MaskStroke::steppedSize(m_brushSize, event->key() == Qt::Key_BracketRight ? 1 : -1));
        return true;
    }
    return false;
}

bool GradientMaskTool::keyReleased(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Alt || event->isAutoRepeat())
        return false;
    m_altHeld = false;
    // Goes through updateMaskMode() rather than switching off directly, because a picked tool
    // keeps the mode on.
    updateMaskMode();
    return true;
}

void GradientMaskTool::focusLost()
{
    m_altHeld = false;
    updateMaskMode();
}

bool GradientMaskTool::eventFilter(QObject *watched, QEvent *event)
{
    // Only a pointer comparison and the event's type until it is a mouse event on the preview:
    // the filter also sees the events of the view's teardown, when its members are gone.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
    if (mouse && watched == m_preview && mouseEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool GradientMaskTool::mouseEvent(QEvent *event)
{
    // Returning false hands the event on, so without masks or outside mask mode the preview keeps
    // its ordinary mouse handling.
    if (!m_maskMode || m_editor->masks().isEmpty())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            m_hardnessDrag = true;
            // Start position and start hardness are kept, and each move computes the hardness from
            // them rather than from the previous move, so rounding does not add up over a long
            // drag.
            m_hardnessDragX = qRound(mouse->position().x());
            m_hardnessDragStart = m_brushHardness;
            return true;
        }
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        // The right button erases, as does the left one with the eraser picked.
        const bool erase
            = mouse->button() == Qt::RightButton || m_toolBar->tool() == MaskToolBar::Eraser;
        m_brushCursor->setMode(erase ? BrushCursor::Erase : BrushCursor::Paint);
        const int channel = m_editor->currentChannel();
        // The mask may have been replaced (reset, undo) since the store last saw it.
        m_maskStore.setMask(channel, m_editor->masks().value(channel));
        // The state before the stroke is the step an undo returns to.
        m_editor->pushUndoStep();
        // Channel, size, hardness and opacity are handed over once, at the press. paintAt() takes
        // the channel from the stroke, so switching channels midway does not redirect the paint.
        m_stroke.begin(channel, erase, m_brushSize, m_brushHardness, m_toolBar->opacity());
        // The press itself adds a point, so a click without any movement also goes through the
        // stroke.
        paintAt(mouse->position());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_hardnessDrag) {
            m_brushHardness = MaskStroke::draggedHardness(m_hardnessDragX, m_hardnessDragStart,
                                                          qRound(mouse->position().x()));
            m_toolBar->setHardness(m_brushHardness);
            updateBrushCursor();
            return true;
        }
        m_brushCursor->moveTo(mouse->position());
        // Without a stroke the outline has followed the pointer, but the event is passed on for
        // others to handle.
        if (!m_stroke.isActive())
            return false;
        paintAt(mouse->position());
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
        // A right-button stroke showed the erase outline whatever the tool, so the outline returns
        // to the mode of the picked tool.
        m_brushCursor->setMode(restingMode());
        // Comes before the signal, so that directly connected slots run after the edit has been
        // noted.
        GradientMapper::noteMasksEdited();
        emit masksEdited();
        return true;
    }
    default:
        return false;
    }
}

void GradientMaskTool::paintAt(const QPointF &previewPoint)
{
    const int channel = m_stroke.channel();
    const QList<QRect> rects = m_stroke.addPoint(m_view->imagePointAt(previewPoint), m_maskStore);
    if (rects.isEmpty())
        return;
    QList<cv::Mat> &masks = m_editor->masks();
    // Assigning a cv::Mat copies only its header: the editor's entry now shares its pixels with
    // the store's mask.
    masks[channel] = m_maskStore.masks().at(channel);
    m_editor->forgetMaskBytes(); // this buffer is being painted; its bytes are not final
    QImage &overlay = m_view->maskOverlay();
    // The overlay shows the current channel. If the stroke belongs to another one, or no overlay
    // image exists yet, patching rectangles would be wrong or impossible, so the whole overlay is
    // rendered anew.
    if (channel != m_editor->currentChannel() || overlay.isNull()) {
        refreshOverlay();
        return;
    }
    for (const QRect &rect : rects)
        MaskOverlay::update(overlay, m_source->grey(), masks.at(channel), rect);
    // The rectangles were written straight into the view's image, so the view has to be told to
    // redraw.
    m_view->updateDisplay();
}
