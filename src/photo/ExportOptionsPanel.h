#pragma once

#include "photo/ExportEngine.h"

#include <QMargins>
#include <QString>
#include <QVariant>
#include <QWidget>

class FlowLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class SegmentedToggle;

// An export's options: the mode toggle, the bar's position, thickness and length, and (where
// the panel has it) the hex-text box. Controls that do not apply to the mode are disabled; the
// row wraps onto further lines on a narrow page instead of widening it. Emits the options
// whenever a control changes.
class ExportOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    static const QString ImageOnly; // "imageOnly"
    static const QString WithImage; // "withImage"
    static const QString ColorBarOnly; // "colorBarOnly"

    // How a page's panel differs from the photo page's own.
    struct Setup
    {
        QString objectName = QStringLiteral("exportOptionsPanel");
        // Put before the control names: "gradient" gives "gradientBarPositionCombo".
        QString namePrefix;
        QString toggleName = QStringLiteral("exportModeToggle");
        const char *context = "PhotoColorModule"; // where the texts are translated
        bool offersImageOnly = false; // a third mode: the image without a bar
        bool hasHexBox = true; // else the page holds the hex-text box
        bool autoLengthText = true; // the length box shows "自动" at its minimum
        QMargins margins = {0, 4, 0, 4};
        int lineSpacing = 8;
    };

    // The photo page's panel.
    explicit ExportOptionsPanel(QWidget *parent = nullptr);
    ExportOptionsPanel(const Setup &setup, QWidget *parent);

    // What the controls say; the colour count and palettes are the page's to add.
    ExportOptions options() const;
    QString mode() const;
    void setMode(const QString &mode);

    SegmentedToggle *modeToggle() const { return m_modeToggle; }
    QComboBox *barPositionCombo() const { return m_barPositionCombo; }
    QSpinBox *barThicknessSpinBox() const { return m_barThicknessSpinBox; }
    QSpinBox *barLengthSpinBox() const { return m_barLengthSpinBox; }

    // Position for an image with its bar, length for the bar alone, thickness for any bar.
    void applyExportMode();

signals:
    void exportModeChanged(const QVariant &mode);
    void optionsChanged(const ExportOptions &options);

protected:
    void changeEvent(QEvent *event) override;
    // Subclasses add their own controls and texts.
    void addToRow(QWidget *widget);
    QWidget *labelled(QLabel *label, QWidget *control);
    virtual void retranslate();
    QString translated(const char *source) const;

private:
    void emitOptions();

    Setup m_setup;
    FlowLayout *m_row = nullptr;
    SegmentedToggle *m_modeToggle = nullptr;
    QLabel *m_barPositionLabel = nullptr;
    QComboBox *m_barPositionCombo = nullptr;
    QLabel *m_barThicknessLabel = nullptr;
    QSpinBox *m_barThicknessSpinBox = nullptr;
    QLabel *m_barLengthLabel = nullptr;
    QSpinBox *m_barLengthSpinBox = nullptr;
    QCheckBox *m_showHexCheck = nullptr;
};
