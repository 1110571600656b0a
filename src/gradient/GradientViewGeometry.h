#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// Where the gradient page draws its photograph: the image fitted into the preview, zoomed about
// the cursor, panned, split by the compare line, and the way back from a preview point to an
// image pixel. All sizes and points are in the preview's contents rectangle.
namespace GradientViewGeometry {

constexpr double ZoomStep = 1.15; // per wheel notch
constexpr double MinZoom = 1.0;
// Far beyond any useful magnification; keeps canvas coordinates well inside int.
constexpr double MaxZoom = 256.0;
constexpr int WheelNotch = 120;

// Panning and viewport cutting only apply above this.
bool isZoomed(double zoom);

// Image-to-canvas scale: the image fitted into the label, times zoom; 0 for an empty size.
double displayScale(const QSize &image, const QSize &label, double zoom);

// The whole zoomed picture: the image scaled by displayScale, rounded half up; both images of
// the comparison are drawn at this size.
QSize canvasSize(const QSize &image, const QSize &label, double zoom);

struct Viewport
{
    QRect source; // the part of the canvas on screen, in canvas pixels
    QPoint target; // where its top-left corner sits in the label
    QPointF pan; // the pan offset after clamping
};

// The part of a canvas shown in the label. Unzoomed: the whole canvas, centred. Zoomed: a
// label-sized window centred on (W/2 - pan.x, H/2 - pan.y), kept inside the canvas; an axis on
// which the canvas is not larger than the label stays centred with no pan.
Viewport viewport(const QSize &canvas, const QSize &label, double zoom, const QPointF &pan);

// Canvas x of the compare line for a slider value of 0..100: left of it the original shows.
int compareSplitX(int sliderValue, int canvasWidth);
// The line is drawn only strictly inside the canvas.
bool showsCompareLine(int splitX, int canvasWidth);

struct ZoomChange
{
    double zoom = 1.0;
    QPointF pan;
};

// The wheel delta that zooms: vertical, or horizontal when there is no vertical.
int wheelDelta(const QPoint &angleDelta);

// One wheel event over the label (delta in eighths of a degree): x1.15 per notch up, /1.15 down,
// limited to MinZoom..MaxZoom, keeping the point under the cursor in place; pan (0, 0) when the
// result is not zoomed. The pan is clamped later, by viewport().
ZoomChange zoomAt(double zoom, const QPointF &pan, int delta, const QPointF &cursor,
                  const QSize &label);

// The image pixel under a label point; the exact inverse of canvasSize and viewport. Clamped to
// the image; (0, 0) when a size is empty.
QPointF mapToImage(const QPointF &labelPoint, const QSize &labelSize, const QSize &imageSize,
                   double zoom, const QPointF &pan);

} // namespace GradientViewGeometry
