/*
 * Computes where a fitted, zoomed and panned image lands in its label, and maps label points back
 * to image pixels. canvasSize gives the size of the whole scaled picture, viewport cuts the
 * visible window from it one axis at a time, and mapToImage runs both again to undo them. The
 * functions keep no state: the caller holds zoom and pan and feeds the results of zoomAt back in.
 */
#include "gradient/GradientViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace GradientViewGeometry {

bool isZoomed(double zoom)
{
    return zoom > 1.001;
}

double displayScale(const QSize &image, const QSize &label, double zoom)
{
    if (image.isEmpty() || label.isEmpty())
        return 0.0;
    return std::min(label.height() * zoom / image.height(), label.width() * zoom / image.width());
}

QSize canvasSize(const QSize &image, const QSize &label, double zoom)
{
    const double s = displayScale(image, label, zoom);
    if (s <= 0.0)
        return {};
    // A 4000 x 3000 image in an 800 x 800 label has scale 0.2 and gives 800 x 600. At least one
    // pixel is kept, so a very thin image does not vanish.
    return QSize(std::max(1, int(std::floor(image.width() * s + 0.5))),
                 std::max(1, int(std::floor(image.height() * s + 0.5))));
}

namespace {

struct Axis
{
    int left = 0;
    int visible = 0;
    int target = 0;
    double pan = 0.0;
};

Axis cutAxis(int canvas, int label, double pan)
{
    Axis a;
    if (canvas <= label) {
        a.visible = canvas;
        a.target = (label - canvas) / 2;
        return a;
    }
    // Keeps the window inside the canvas: with canvas 1600, label 800 and pan 500 the centre 300
    // is raised to 400, so left is 0 and the pan comes back as 400. The canvas is larger than the
    // label here, so the lower bound stays below the upper.
    const double centre = std::clamp(canvas / 2.0 - pan, label / 2.0, canvas - label / 2.0);
    a.left = std::clamp(int(std::floor(centre - label / 2.0 + 0.5)), 0, canvas - label);
    a.visible = label;
    a.pan = canvas / 2.0 - centre;
    return a;
}

} // namespace

Viewport viewport(const QSize &canvas, const QSize &label, double zoom, const QPointF &pan)
{
    Viewport v;
    if (!isZoomed(zoom)) {
        v.source = QRect(QPoint(0, 0), canvas);
        v.target
            = QPoint((label.width() - canvas.width()) / 2, (label.height() - canvas.height()) / 2);
        v.pan = pan;
        return v;
    }
    const Axis x = cutAxis(canvas.width(), label.width(), pan.x());
    const Axis y = cutAxis(canvas.height(), label.height(), pan.y());
    v.source = QRect(x.left, y.left, x.visible, y.visible);
    v.target = QPoint(x.target, y.target);
    v.pan = QPointF(x.pan, y.pan);
    return v;
}

int compareSplitX(int sliderValue, int canvasWidth)
{
    // Multiplies before dividing, so only the final result is cut to an integer: 33 on a width of
    // 250 gives 82.
    return std::clamp(sliderValue, 0, 100) * canvasWidth / 100;
}

bool showsCompareLine(int splitX, int canvasWidth)
{
    return splitX > 0 && splitX < canvasWidth;
}

int wheelDelta(const QPoint &angleDelta)
{
    return angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
}

ZoomChange zoomAt(double zoom, const QPointF &pan, int delta, const QPointF &cursor,
                  const QSize &label)
{
    ZoomChange change;
    const double factor = std::pow(ZoomStep, double(delta) / WheelNotch);
    change.zoom = std::clamp(zoom * factor, MinZoom, MaxZoom);
    if (!isZoomed(change.zoom))
        return change; // pan (0, 0)
    // Taken from the limited zoom, so at MaxZoom another notch up gives 1 and leaves the pan
    // alone. With r = 1.15, no pan and the cursor 100 right of the centre, the pan becomes -15:
    // the point 100 from the canvas centre moves to 115, which is again under the cursor.
    const double r = change.zoom / zoom;
    const QPointF centre(label.width() / 2.0, label.height() / 2.0);
    change.pan = (1.0 - r) * (cursor - centre) + r * pan;
    return change;
}

QPointF mapToImage(const QPointF &labelPoint, const QSize &labelSize, const QSize &imageSize,
                   double zoom, const QPointF &pan)
{
    const QSize canvas = canvasSize(imageSize, labelSize, zoom);
    if (canvas.isEmpty())
        return {};
    const Viewport v = viewport(canvas, labelSize, zoom, pan);
    // Taken per axis from the rounded canvas, not from displayScale, because rounding can make the
    // two differ slightly.
    const double gx = double(canvas.width()) / imageSize.width();
    const double gy = double(canvas.height()) / imageSize.height();
    // For the 800 x 600 canvas in an 800 x 800 label the target is (0, 100), so label point (400,
    // 400) becomes image point (2000, 1500).
    const double x = (labelPoint.x() - v.target.x() + v.source.x()) / gx;
    const double y = (labelPoint.y() - v.target.y() + v.source.y()) / gy;
    return QPointF(std::clamp(x, 0.0, double(imageSize.width() - 1)),
                   std::clamp(y, 0.0, double(imageSize.height() - 1)));
}

} // namespace GradientViewGeometry
