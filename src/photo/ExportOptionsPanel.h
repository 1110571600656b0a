#pragma once

#include "photo/ExportEngine.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class SegmentedToggle;

// The photo page's export options: mode toggle, bar position, thickness and length, hex texts.
// Its controls wrap onto further lines on a narrow page instead of widening it.
class ExportOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    static const QString WithImage;
    static const QString ColorBarOnly;

    explicit ExportOptionsPanel(QWidget *parent = nullptr);

    // What the controls say; the colour count and palettes are the page's to add.
    ExportOptions options() const;
    SegmentedToggle *modeToggle() const { return m_modeToggle; }
    // Position for an image with its bar, length for the bar alone.
    void applyExportMode();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    SegmentedToggle *m_modeToggle = nullptr;
    QLabel *m_barPositionLabel = nullptr;
    QComboBox *m_barPositionCombo = nullptr;
    QLabel *m_barThicknessLabel = nullptr;
    QSpinBox *m_barThicknessSpinBox = nullptr;
    QLabel *m_barLengthLabel = nullptr;
    QSpinBox *m_barLengthSpinBox = nullptr;
    QCheckBox *m_showHexCheck = nullptr;
};
