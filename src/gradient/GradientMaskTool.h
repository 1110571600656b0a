#pragma once

#include "gradient/BrushCursor.h"
#include "gradient/MaskStore.h"
#include "gradient/MaskStroke.h"

#include <QObject>

class GradientCompareView;
class GradientEditController;
class GradientImageSource;
class MaskToolBar;
class QKeyEvent;

// The mask brush of the gradient page. Mask mode is on while Alt is held or a tool of the bar is
// picked: the picture then shows the current channel's mask, the pointer is the brush outline,
// the left button paints (erases with the eraser), the right button erases, the middle button
// drags the hardness and "[" / "]" step the size. Each stroke is one undo step.
class GradientMaskTool : public QObject
{
    Q_OBJECT
public:
    GradientMaskTool(GradientEditController *editor, GradientImageSource *source,
                     GradientCompareView *view, MaskToolBar *toolBar, QObject *parent = nullptr);

    bool isMaskMode() const { return m_maskMode; }
    int brushSize() const { return m_brushSize; }
    int hardness() const { return m_brushHardness; }
    BrushCursor *brushCursor() const { return m_brushCursor; }
    MaskToolBar *toolBar() const { return m_toolBar; }

    // Nine clean masks for the photo just loaded; none once it is gone.
    void startPhoto();
    void endPhoto();

    // The page's keys; true when the key was the tool's.
    bool keyPressed(QKeyEvent *event);
    bool keyReleased(QKeyEvent *event);
    // The page lost the keyboard: a held Alt is forgotten, a picked tool stays.
    void focusLost();

signals:
    void maskModeChanged(bool on);
    void brushSizeChanged(int size);
    // A stroke ended: the masks a render uses changed.
    void masksEdited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMaskMode(bool on);
    void updateMaskMode();
    void setBrushSize(int size);
    void updateBrushCursor();
    void refreshOverlay();
    BrushCursor::Mode restingMode() const;
    bool mouseEvent(QEvent *event);
    void paintAt(const QPointF &previewPoint);

    GradientEditController *m_editor = nullptr;
    GradientImageSource *m_source = nullptr;
    GradientCompareView *m_view = nullptr;
    QObject *m_preview = nullptr; // the view's preview label, whose mouse events this filters
    MaskToolBar *m_toolBar = nullptr;
    BrushCursor *m_brushCursor = nullptr;

    bool m_maskMode = false;
    bool m_altHeld = false;
    int m_brushSize = 130;
    int m_brushHardness = 50;
    MaskStore m_maskStore; // paints strokes; the editor's masks stay the list renders and undo use
    MaskStroke m_stroke;
    bool m_hardnessDrag = false;
    int m_hardnessDragX = 0;
    int m_hardnessDragStart = 0;
};
