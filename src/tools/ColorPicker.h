#pragma once

#include "tools/ColorEditor.h"

#include <QColor>
#include <QString>
#include <QWidget>

class ColorPreviewWidget;
class ContrastReadout;
class EyedropperTool;
class HueBar;
class OklchEditor;
class PickerEyedropperButton;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class SVArea;

// General colour editor of the colour panel: saturation-value square, hue strip, round
// preview with its contrast read-out, HSB sliders and fields, RGB and HEX fields, an OKLCH row
// and a screen eyedropper. Every user edit ends in exactly one colorChanged; setColor updates the
// controls silently.
class ColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);
    ~ColorPicker() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void refreshFromColor(const QColor &color);
    void updateSliderStyles();

    // 8-bit saturation or value to per cent and back, rounding half away from zero.
    static int toPercent(int component);
    static int fromPercent(int percent);
    // Integer HSV hue with greys (-1) taken as 0.
    static int hueOf(const QColor &color);

    HueBar *hueBar() const { return m_hueBar; }
    SVArea *svArea() const { return m_svArea; }
    ColorPreviewWidget *preview() const { return m_preview; }
    ContrastReadout *contrastReadout() const { return m_contrast; }
    PickerEyedropperButton *eyedropperButton() const { return m_eyedropperButton; }
    EyedropperTool *eyedropperTool() const { return m_eyedropperTool; }
    ColorEditor *editor() const { return m_editor; }
    OklchEditor *oklchEditor() const { return m_oklch; }
    QLineEdit *hexEdit() const { return m_editor->hexEdit(); }
    // True while the HEX field holds an entry that was rejected and not yet corrected.
    bool hexInvalid() const { return m_editor->hexInvalid(); }
    QSpinBox *hueSpin() const { return m_editor->hueSpin(); }
    QSpinBox *saturationSpin() const { return m_editor->saturationSpin(); }
    QSpinBox *brightnessSpin() const { return m_editor->brightnessSpin(); }
    QSlider *hueSlider() const { return m_editor->hueSlider(); }
    QSlider *saturationSlider() const { return m_editor->saturationSlider(); }
    QSlider *brightnessSlider() const { return m_editor->brightnessSlider(); }
    QSpinBox *redSpin() const { return m_editor->redSpin(); }
    QSpinBox *greenSpin() const { return m_editor->greenSpin(); }
    QSpinBox *blueSpin() const { return m_editor->blueSpin(); }

signals:
    void colorChanged(const QColor &color);

public slots:
    void onHueChanged(int hue);
    void onSVChanged(double s, double v);
    void onHexEdited();
    void onRGBChanged();
    void onHSBChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void retranslate();
    void onEyedropperPicked(const QColor &color);
    void onOklchEdited(const QColor &color);

    // The control a user edit came from; it already shows the new colour.
    enum class EditSource { HueBar, SVArea, HsbFields, RgbFields, HexField, OklchFields };
    // Writes m_color into every control but the source, silently, then finishes the edit.
    void applyEdit(EditSource source, int hue, int saturationPercent, int brightnessPercent);

    QColor m_color = QColor(255, 0, 0);
    bool m_guard = false;

    SVArea *m_svArea = nullptr;
    HueBar *m_hueBar = nullptr;
    ColorPreviewWidget *m_preview = nullptr;
    ContrastReadout *m_contrast = nullptr;
    QLabel *m_hintLabel = nullptr;
    PickerEyedropperButton *m_eyedropperButton = nullptr;
    EyedropperTool *m_eyedropperTool = nullptr;
    ColorEditor *m_editor = nullptr;
    OklchEditor *m_oklch = nullptr;
};
