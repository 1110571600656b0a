#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

// The gradient page's visible mask tools: brush and eraser toggles, size, hardness and opacity
// of the brush, and a one-line hint for the Alt gestures that do the same from the keyboard.
// It only reports choices; the page owns the brush and paints.
class MaskToolBar : public QWidget
{
    Q_OBJECT
public:
    enum Tool { NoTool, Brush, Eraser };

    explicit MaskToolBar(QWidget *parent = nullptr);

    Tool tool() const { return m_tool; }
    int brushSize() const;
    int hardness() const;
    int opacity() const;

    // Show a value changed elsewhere (keys, middle drag) without reporting it back.
    void setTool(Tool tool);
    void setBrushSize(int size);
    void setHardness(int hardness);

signals:
    void toolChanged(MaskToolBar::Tool tool);
    void brushSizeChanged(int size);
    void hardnessChanged(int hardness);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void refreshValues();
    void onToolClicked(Tool clicked);

    Tool m_tool = NoTool;
    QPushButton *m_brushButton = nullptr;
    QPushButton *m_eraserButton = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QSlider *m_sizeSlider = nullptr;
    QLabel *m_sizeValue = nullptr;
    QLabel *m_hardnessLabel = nullptr;
    QSlider *m_hardnessSlider = nullptr;
    QLabel *m_hardnessValue = nullptr;
    QLabel *m_opacityLabel = nullptr;
    QSlider *m_opacitySlider = nullptr;
    QLabel *m_opacityValue = nullptr;
    QLabel *m_hint = nullptr;
};
