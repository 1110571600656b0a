#pragma once

#include "photo/ExportOptionsPanel.h"

#include <QVariant>

class QComboBox;
class QLabel;

// The gradient page's export options: the shared panel with a third mode ("仅图") and the
// number of colours the page extracts. The "带HEX" box sits elsewhere on the page.
class GradientExportPanel : public ExportOptionsPanel
{
    Q_OBJECT
public:
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;

    explicit GradientExportPanel(QWidget *parent = nullptr);

    int colorCount() const;
    // Shows count (clamped to 3-12) without emitting colorCountChanged.
    void setColorCount(int count);
    // The record an export hands the engine; showHex comes from the page's "带HEX" box.
    ExportOptions options(bool showHex) const;

    QComboBox *colorCountCombo() const { return m_colorCountCombo; }

public slots:
    void onExportModeChanged(const QVariant &mode);

signals:
    void colorCountChanged(int count);

protected:
    void retranslate() override;

private:
    QLabel *m_colorCountLabel;
    QComboBox *m_colorCountCombo;
};
