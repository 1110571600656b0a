#pragma once

#include "photo/ExportEngine.h"

#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class SegmentedToggle;

// The gradient page's export options: the mode switch ("仅图", "带图", "仅色条"), the bar's
// position, thickness and length, and how many colours the page extracts. Controls that do not
// apply to the chosen mode are disabled; the row wraps on a narrow window.
class GradientExportPanel : public QWidget
{
    Q_OBJECT
public:
    static const QString ImageOnly; // "imageOnly"
    static const QString WithImage; // "withImage"
    static const QString ColorBarOnly; // "colorBarOnly"
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;

    explicit GradientExportPanel(QWidget *parent = nullptr);

    QString mode() const;
    void setMode(const QString &mode);
    int colorCount() const;
    // Shows count (clamped to 3-12) without emitting colorCountChanged.
    void setColorCount(int count);
    // The record an export hands the engine; showHex comes from the page's "带HEX" box.
    ExportOptions options(bool showHex) const;

    SegmentedToggle *modeToggle() const { return m_modeToggle; }
    QComboBox *barPositionCombo() const { return m_barPositionCombo; }
    QSpinBox *barThicknessSpinBox() const { return m_barThicknessSpinBox; }
    QSpinBox *barLengthSpinBox() const { return m_barLengthSpinBox; }
    QComboBox *colorCountCombo() const { return m_colorCountCombo; }

public slots:
    void onExportModeChanged(const QVariant &mode);

signals:
    void exportModeChanged(const QVariant &mode);
    void colorCountChanged(int count);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void applyEnabling();

    SegmentedToggle *m_modeToggle;
    QLabel *m_barPositionLabel;
    QComboBox *m_barPositionCombo;
    QLabel *m_barThicknessLabel;
    QSpinBox *m_barThicknessSpinBox;
    QLabel *m_barLengthLabel;
    QSpinBox *m_barLengthSpinBox;
    QLabel *m_colorCountLabel;
    QComboBox *m_colorCountCombo;
};
