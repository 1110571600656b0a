#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <opencv2/core.hpp>

#include <array>

class MaskStore;

// The brush stroke in progress on one mask. Every pixel is recomputed from the mask as it was
// when the stroke began and the highest stamp value the stroke has reached there, so going over
// the same place again within one stroke never adds up beyond one pass.
class MaskStroke
{
public:
    static constexpr int MinSize = 1;
    static constexpr int MaxSize = 750;

    // The brush footprint: n x n (n = max(1, size)), 255 inside hardness% of the radius,
    // falling off as 1 - t^2 to 0 at the rim.
    static cv::Mat makeBrushStamp(int size, int hardness);
    // Brush size after "[" (direction < 0) or "]" (direction > 0): steps of size / 10 when that
    // is at least 2, else 1, kept within 1-750.
    static int steppedSize(int size, int direction);
    // Hardness while the middle button drags: half the horizontal travel added to the hardness
    // the drag started with, kept within 0-100.
    static int draggedHardness(int startX, int startHardness, int x);
    // Image pixels the overlay has to refresh after a move from previous to current: the span of
    // both points grown by size / 2 + 2 on every side, clipped to the image.
    static QRect moveDirtyRect(const QPointF &previous, const QPointF &current, int size,
                               const QSize &imageSize);
    // Image pixels one stamp of side stampSize centred at point covers, clipped to the image.
    static QRect stampRect(const QPointF &point, int stampSize, const QSize &imageSize);

    void begin(int channel, bool erase, int size, int hardness, int opacity);
    // Stamps along the way from the previous point to point (image coordinates) into the
    // stroke's mask of store. Returns the image rectangle of every stamp written, in order, so
    // that an overlay can follow stamp by stamp; empty when nothing was painted.
    QList<QRect> addPoint(const QPointF &point, MaskStore &store);
    void end();

    bool isActive() const { return m_active; }
    int channel() const { return m_channel; }
    bool isErasing() const { return m_erase; }
    int size() const { return m_size; }
    int hardness() const { return m_hardness; }
    int opacity() const { return m_opacity; }
    const cv::Mat &stamp() const { return m_stamp; }

private:
    QRect stampAt(const QPointF &point);

    bool m_active = false;
    int m_channel = 0;
    bool m_erase = false;
    int m_size = 20;
    int m_hardness = 80;
    int m_opacity = 100;
    bool m_hasLast = false;
    QPointF m_last;
    cv::Mat m_stamp;
    cv::Mat m_snapshot; // the mask before the stroke; never written
    cv::Mat m_coverage; // highest stamp value per pixel so far
    cv::Mat m_target; // the mask being painted (the store's buffer)
    std::array<uchar, 256> m_amount {}; // coverage -> change of the mask value
};
