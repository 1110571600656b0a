#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

// The HSB sliders and fields, the HEX field and the RGB fields under the colour picker and under
// the harmony wheel. Each slider and its field move together. It only reports which group the
// user edited; its owner decides what the edit means and writes the results back through the
// set* functions, which never report an edit.
class ColorEditor : public QWidget
{
    Q_OBJECT
public:
    // Field labels, translated by the owner in its own context.
    struct Labels
    {
        QString hue, saturation, brightness, hex, red, green, blue;
    };
    // How the owner's panel is laid out and addressed by the theme sheets.
    struct Look
    {
        QString panelName;
        // Object names of the HSB and RGB groups; without them the groups are plain layouts.
        QString hsbGroupName;
        QString rgbGroupName;
        // Right-aligned RGB labels, the RGB column centred vertically with its rows kept short.
        bool centredRgbColumn = false;
    };

    ColorEditor(const Labels &labels, const Look &look, QWidget *parent = nullptr);
    ~ColorEditor() override;

    // Writes without reporting an edit. Per cents are whole numbers, the hue whole degrees.
    void setHsb(int hue, int saturationPercent, int brightnessPercent);
    void setRgb(const QColor &color);
    void setHex(const QString &text);
    // The three slider grooves for a colour of that hue (-1 for a grey), saturation and
    // brightness, with the theme's handle, coloured as the window's colour-vision simulation
    // shows them (and drawn again when it changes). Identical sheets are not set again.
    void setSliderStyles(int hue, int saturationPercent, int brightnessPercent, bool dark);
    // A rejected HEX entry shows as invalid (the sheets address the "invalid" property) until
    // the text is replaced.
    void setHexInvalid(bool invalid);
    bool hexInvalid() const { return m_hexInvalid; }

    static QString handleStyle(bool dark);
    static QString hueSliderStyle(bool dark);
    static QString saturationSliderStyle(int hue, int brightnessPercent, bool dark);
    static QString brightnessSliderStyle(int hue, int saturationPercent, bool dark);

    QSpinBox *hueSpin() const { return m_hSpin; }
    QSpinBox *saturationSpin() const { return m_sSpin; }
    QSpinBox *brightnessSpin() const { return m_bSpin; }
    QSlider *hueSlider() const { return m_hSlider; }
    QSlider *saturationSlider() const { return m_sSlider; }
    QSlider *brightnessSlider() const { return m_bSlider; }
    QSpinBox *redSpin() const { return m_rSpin; }
    QSpinBox *greenSpin() const { return m_gSpin; }
    QSpinBox *blueSpin() const { return m_blueSpin; }
    QLineEdit *hexEdit() const { return m_hexEdit; }

signals:
    void hsbEdited();
    void rgbEdited();
    void hexEdited();

private:
    void buildLayout(const Labels &labels, const Look &look);

    QSpinBox *m_hSpin = nullptr;
    QSpinBox *m_sSpin = nullptr;
    QSpinBox *m_bSpin = nullptr;
    QSlider *m_hSlider = nullptr;
    QSlider *m_sSlider = nullptr;
    QSlider *m_bSlider = nullptr;
    QSpinBox *m_rSpin = nullptr;
    QSpinBox *m_gSpin = nullptr;
    QSpinBox *m_blueSpin = nullptr;
    QLineEdit *m_hexEdit = nullptr;
    bool m_hexInvalid = false;
    struct Grooves
    {
        int hue;
        int saturationPercent;
        int brightnessPercent;
        bool dark;
    };
    std::optional<Grooves> m_grooves;
};
