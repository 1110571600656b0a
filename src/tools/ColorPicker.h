#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ColorPreviewWidget;
class EyedropperTool;
class HueBar;
class PickerEyedropperButton;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class SVArea;

// General colour editor of the colour panel: saturation-value square, hue strip, round
// preview, HSB sliders and fields, RGB and HEX fields and a screen eyedropper. Every user
// edit ends in exactly one colorChanged; setColor updates the controls silently.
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
    // Style sheets of the three sliders: the groove rule followed by the theme's handle rule.
    static QString handleStyle(bool dark);
    static QString hueSliderStyle(bool dark);
    static QString saturationSliderStyle(const QColor &color, bool dark);
    static QString brightnessSliderStyle(const QColor &color, bool dark);

    HueBar *hueBar() const { return m_hueBar; }
    SVArea *svArea() const { return m_svArea; }
    ColorPreviewWidget *preview() const { return m_preview; }
    PickerEyedropperButton *eyedropperButton() const { return m_eyedropperButton; }
    EyedropperTool *eyedropperTool() const { return m_eyedropperTool; }
    QLineEdit *hexEdit() const { return m_hexEdit; }
    // The colour a HEX entry names: six hexadecimal digits, with or without "#", surrounding
    // blanks ignored; an invalid colour for anything else.
    static QColor parseHex(const QString &text);
    // True while the HEX field holds an entry that was rejected and not yet corrected; the theme
    // sheets show it through the field's "invalid" property.
    bool hexInvalid() const { return m_hexInvalid; }
    QSpinBox *hueSpin() const { return m_hSpin; }
    QSpinBox *saturationSpin() const { return m_sSpin; }
    QSpinBox *brightnessSpin() const { return m_bSpin; }
    QSlider *hueSlider() const { return m_hSlider; }
    QSlider *saturationSlider() const { return m_sSlider; }
    QSlider *brightnessSlider() const { return m_bSlider; }
    QSpinBox *redSpin() const { return m_rSpin; }
    QSpinBox *greenSpin() const { return m_gSpin; }
    QSpinBox *blueSpin() const { return m_blueSpin; }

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
    void setHexInvalid(bool invalid);
    void buildLayout();
    void retranslate();
    void onEyedropperPicked(const QColor &color);
    // Writes the H, S and B fields together with their sliders (signals must be blocked).
    void writeHsbFields(int hue, int saturationPercent, int brightnessPercent);
    void writeRgbFields(const QColor &color);
    void setControlSignalsBlocked(bool blocked);
    // Common tail of every user edit: styles follow the colour, then one signal.
    void finishEdit();

    // The control a user edit came from; it already shows the new colour.
    enum class EditSource { HueBar, SVArea, HsbFields, RgbFields, HexField };
    // Writes m_color into every control but the source, silently, then finishes the edit.
    void applyEdit(EditSource source, int hue, int saturationPercent, int brightnessPercent);

    QColor m_color = QColor(255, 0, 0);
    bool m_guard = false;

    SVArea *m_svArea = nullptr;
    HueBar *m_hueBar = nullptr;
    ColorPreviewWidget *m_preview = nullptr;
    QLabel *m_hintLabel = nullptr;
    PickerEyedropperButton *m_eyedropperButton = nullptr;
    EyedropperTool *m_eyedropperTool = nullptr;
    QLineEdit *m_hexEdit = nullptr;
    bool m_hexInvalid = false;
    QSpinBox *m_hSpin = nullptr;
    QSpinBox *m_sSpin = nullptr;
    QSpinBox *m_bSpin = nullptr;
    QSlider *m_hSlider = nullptr;
    QSlider *m_sSlider = nullptr;
    QSlider *m_bSlider = nullptr;
    QSpinBox *m_rSpin = nullptr;
    QSpinBox *m_gSpin = nullptr;
    QSpinBox *m_blueSpin = nullptr;
};
