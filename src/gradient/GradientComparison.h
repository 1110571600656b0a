#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

// Draws the gradient page's before / after picture: the original left of the compare line and
// the result right of it, both scaled to one canvas, zoomed and panned. Keeps the original
// scaled to the last canvas size, so a new result costs one scaling of the result only.
class GradientComparison
{
public:
    // Pictures larger than this on their longer side get a copy of this size for unzoomed and
    // slightly zoomed views, so a 24-megapixel photo is not scaled on every repaint.
    static constexpr int ProxySide = 2560;
    // The copy of image for display, or a null image when image is small enough as it is.
    // Any thread.
    static QImage makeProxy(const QImage &image);

    // Also makes the original's display copy.
    void setOriginal(const QImage &original);
    const QImage &original() const { return m_original; }
    void clear();

    // The part of the canvas that shows in a label of that size (see GradientViewGeometry),
    // with the clamped pan written back. Null without an original or with an empty label.
    // rightProxy, when not null, is right's display copy.
    QImage compose(const QImage &right, const QImage &rightProxy, const QSize &label, double zoom,
                   QPointF *pan, int compareValue, Qt::TransformationMode mode);

    // image at size; a smooth downscale of an opaque image averages areas. Any thread.
    static QImage scaled(const QImage &image, const QSize &size, Qt::TransformationMode mode);

    // image drawn at canvas size, cut to region (canvas pixels). Only the pixels the region
    // needs are scaled, so a deep zoom never builds the whole canvas.
    static QImage scaledRegion(const QImage &image, const QSize &canvas, const QRect &region,
                               Qt::TransformationMode mode);

private:
    QImage scaledOriginal(const QSize &canvas, const QRect &region, Qt::TransformationMode mode);

    // The copy when it has enough pixels for the canvas, else the full picture.
    static const QImage &source(const QImage &full, const QImage &proxy, const QSize &canvas);

    QImage m_original;
    QImage m_originalProxy;
    // The original's part of the last view, so that a new result alone is scaled.
    QImage m_cached;
    QSize m_cachedCanvas;
    QRect m_cachedRegion;
    Qt::TransformationMode m_cachedMode = Qt::SmoothTransformation;
};
