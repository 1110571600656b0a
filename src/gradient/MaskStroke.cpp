/*
 * Paints a round brush into one mask by laying stamps along the pointer's path. begin prepares the
 * stamp and the table from coverage to mask change; the first usable addPoint detaches the mask in
 * the store and sets up snapshot, coverage and target, and end releases them. stampAt works out
 * pixels from the snapshot, not from the target, so the order and overlap of stamps do not matter.
 * The static functions work from their arguments alone.
 */
#include "gradient/MaskStroke.h"

#include "gradient/MaskStore.h"

#include <algorithm>
#include <cmath>

cv::Mat MaskStroke::makeBrushStamp(int size, int hardness)
{
    const int n = std::max(1, size);
    hardness = std::clamp(hardness, 0, 100);
    cv::Mat stamp(n, n, CV_8UC1);
    // The centre lies between pixels for even sizes. Size 4 at hardness 50 gives c = 1.5, radius 2
    // and inner 1: pixel (1, 1) at distance 0.71 is 255, (0, 1) at 1.58 is 169, and the corner at
    // 2.12 is 0.
    const double c = size < 1 ? 0.0 : (size - 1) / 2.0;
    const double radius = n / 2.0;
    const double inner = hardness * radius / 100.0;
    for (int i = 0; i < n; ++i) {
        uchar *row = stamp.ptr<uchar>(i);
        for (int j = 0; j < n; ++j) {
            const double d = std::sqrt((j - c) * (j - c) + (i - c) * (i - c));
            if (d > radius) {
                row[j] = 0;
            } else if (d <= inner) {
                row[j] = 255;
            } else {
                // At hardness 100 inner equals radius, so the two branches above take every pixel
                // and this never divides by zero.
                const double t = (d - inner) / (radius - inner);
                row[j] = uchar(std::lround((1.0 - t * t) * 255.0));
            }
        }
    }
    return stamp;
}

int MaskStroke::steppedSize(int size, int direction)
{
    // Size 25 steps by 2 and 19 by 1. The step follows the current size, so down and up may not
    // cancel out: 100 goes to 90, then to 99.
    const int step = size / 10 >= 2 ? size / 10 : 1;
    const int next = direction < 0 ? size - step : direction > 0 ? size + step : size;
    return std::clamp(next, MinSize, MaxSize);
}

int MaskStroke::draggedHardness(int startX, int startHardness, int x)
{
    // Measured from the start of the drag, so rounding does not pile up. The division cuts toward
    // zero: from 100 at hardness 50, x = 131 gives 65 and x = 99 still gives 50.
    return std::clamp((x - startX) / 2 + startHardness, 0, 100);
}

QRect MaskStroke::moveDirtyRect(const QPointF &previous, const QPointF &current, int size,
                                const QSize &imageSize)
{
    const int grow = std::max(1, size) / 2 + 2;
    const int left = int(std::floor(std::min(previous.x(), current.x()))) - grow;
    const int top = int(std::floor(std::min(previous.y(), current.y()))) - grow;
    const int right = int(std::ceil(std::max(previous.x(), current.x()))) + grow;
    const int bottom = int(std::ceil(std::max(previous.y(), current.y()))) + grow;
    // Both corner points belong to the rectangle, so left 0 and right 27 span 28 columns.
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(QRect(QPoint(), imageSize));
}

QRect MaskStroke::stampRect(const QPointF &point, int stampSize, const QSize &imageSize)
{
    const int n = std::max(1, stampSize);
    // An odd side of 5 reaches 2 pixels both ways; an even side of 4 reaches 2 to the left and 1
    // to the right. stampAt places its square the same way, so the two must change together.
    const int h = n / 2;
    const QRect square(int(std::lround(point.x())) - h, int(std::lround(point.y())) - h, n, n);
    return square.intersected(QRect(QPoint(), imageSize));
}

void MaskStroke::begin(int channel, bool erase, int size, int hardness, int opacity)
{
    m_active = true;
    m_channel = channel;
    m_erase = erase;
    m_size = std::max(MinSize, size);
    m_hardness = std::clamp(hardness, 0, 100);
    m_opacity = std::clamp(opacity, 0, 100);
    m_hasLast = false;
    m_stamp = makeBrushStamp(m_size, m_hardness);
    // An empty target is what makes addPoint treat its next point as the first of the stroke.
    m_snapshot.release();
    m_coverage.release();
    m_target.release();
    // At opacity 50 coverage 200 changes the mask by 100 and 255 by 128; at 100 the table maps
    // each value to itself.
    for (int v = 0; v < 256; ++v)
        m_amount[size_t(v)] = uchar(std::clamp(int(m_opacity / 100.0 * v + 0.5), 0, 255));
}

void MaskStroke::end()
{
    m_active = false;
    m_hasLast = false;
    // The snapshot and coverage are a full mask each; nothing needs them after the stroke.
    m_snapshot.release();
    m_coverage.release();
    m_target.release();
}

QList<QRect> MaskStroke::addPoint(const QPointF &point, MaskStore &store)
{
    QList<QRect> dirty;
    if (!m_active || !store.isValid() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return dirty;
    // Detaching waits for a usable point, so a stroke that never gets one copies no mask.
    if (m_target.empty()) {
        if (store.paintTarget(m_channel).empty())
            return dirty;
        m_snapshot = store.detachForPainting(m_channel);
        // Fetched only after detaching; before that it would be the snapshot's own buffer, and
        // painting would alter the snapshot.
        m_target = store.paintTarget(m_channel);
        m_coverage.create(m_target.size(), CV_8UC1);
        m_coverage.setTo(0);
    }
    const auto stampInto = [&](const QPointF &p) {
        const QRect rect = stampAt(p);
        if (!rect.isEmpty())
            dirty.append(rect);
    };
    if (m_hasLast) {
        const QPointF delta = point - m_last;
        const double dist = std::hypot(delta.x(), delta.y());
        // Under one pixel a single stamp is enough, and a repeated point, whose k would be 0, is
        // still stamped.
        if (dist < 1.0) {
            stampInto(point);
        } else {
            int spacing = m_size / 8;
            if (spacing < 2)
                spacing = 1;
            // Size 40 gives spacing 5, so a move of 12 pixels takes 3 stamps 4 pixels apart.
            // Counting starts at 1 because the previous point already has its stamp.
            const int k = int(std::ceil(dist / spacing));
            for (int i = 1; i <= k; ++i)
                stampInto(m_last + delta * (double(i) / k));
        }
    } else {
        stampInto(point);
    }
    // Kept even when the stamps all missed the image, so a pointer coming back in continues its
    // line from outside.
    m_last = point;
    m_hasLast = true;
    if (!dirty.isEmpty())
        store.markEdited(m_channel);
    return dirty;
}

QRect MaskStroke::stampAt(const QPointF &point)
{
    const int n = m_stamp.cols;
    const int h = n / 2;
    const int x0 = int(std::lround(point.x())) - h;
    const int y0 = int(std::lround(point.y())) - h;
    const QRect rect = QRect(x0, y0, n, n).intersected(QRect(0, 0, m_target.cols, m_target.rows));
    if (rect.isEmpty())
        return rect;
    const uchar *amount = m_amount.data();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // x0 and y0 stay unclipped to find the matching stamp pixel: with x0 = -3 the first image
        // column uses stamp column 3.
        const uchar *stampRow = m_stamp.ptr<uchar>(y - y0) + (rect.left() - x0);
        uchar *coverage = m_coverage.ptr<uchar>(y) + rect.left();
        const uchar *before = m_snapshot.ptr<uchar>(y) + rect.left();
        uchar *mask = m_target.ptr<uchar>(y) + rect.left();
        const int width = rect.width();
        if (m_erase) {
            for (int x = 0; x < width; ++x) {
                const uchar c = std::max(coverage[x], stampRow[x]);
                coverage[x] = c;
                const int v = int(before[x]) - amount[c];
                mask[x] = uchar(v < 0 ? 0 : v);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const uchar c = std::max(coverage[x], stampRow[x]);
                coverage[x] = c;
                // With 100 before the stroke and an amount of 128, the result is 228 however often
                // the brush passes; erasing the same pixel would stop at 0.
                const int v = int(before[x]) + amount[c];
                mask[x] = uchar(v > 255 ? 255 : v);
            }
        }
    }
    return rect;
}
