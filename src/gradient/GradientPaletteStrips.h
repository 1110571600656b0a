#pragma once

#include "core/ColorInfo.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QWidget>

#include <opencv2/core.hpp>

class ColorBar;
class GradientColorPreview;
class QLabel;

// The dominant colours of the gradient page's photo and of its result, each strip named, with a
// read-out of the colour under the pointer. The result's colours are extracted on a worker, and
// only the newest result's count.
class GradientPaletteStrips : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;

    explicit GradientPaletteStrips(QWidget *parent = nullptr);
    ~GradientPaletteStrips() override;

    int colorCount() const { return m_colorCount; }
    // Kept within 3-12.
    void setColorCount(int count);
    // Index into the original's colours followed by the result's, -1 for none.
    int hoveredColor() const { return m_hoveredColor; }

    // The original's colours, from the photo at the extractor's working size.
    void showOriginal(const cv::Mat &smallBgr);
    // The result's colours, extracted on a worker.
    void extractResult(const QImage &result);
    // No colours; a result still being extracted is dropped.
    void clear();

signals:
    void colorSelected(int index, const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void setHoveredColor(int index);
    void startExtraction();

    QLabel *m_originalLabel = nullptr;
    QLabel *m_mappedLabel = nullptr;
    ColorBar *m_originalBar = nullptr;
    ColorBar *m_mappedBar = nullptr;
    GradientColorPreview *m_readOut = nullptr;
    int m_colorCount = 5;
    int m_hoveredColor = -1;

    QFutureWatcher<QList<ColorInfo>> m_extraction;
    QImage m_waiting; // the newest result, while another one is being extracted
    quint64 m_ticket = 0;
    quint64 m_running = 0;
};
