#pragma once

#include "tools/HarmonyPalette.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSizeF>

// Geometry of the harmony wheel's canvas, kept out of the widget so that placement and hit
// testing can be checked without painting.
namespace WheelGeometry {

constexpr int CanvasSize = 323;
// Disc radius of the cached image and the darkening veil.
constexpr double DiscRadius = 146.5;
constexpr double DiscCentre = 161.5;
constexpr int SelectedHitRadius = 18;
constexpr int NodeHitRadius = 14;

// Radius that full saturation reaches: half the smaller side less a 14-pixel margin.
double usableRadius(const QSizeF &canvas);

// Hue is the angle counter-clockwise from the positive x axis, saturation the distance.
QPointF nodePosition(const WheelNode &node, const QSizeF &canvas);

// The node under p, or -1. The selected node and the master are easier to grab; among several
// hits the nearest wins and ties keep the lower index.
int hitTest(const QList<WheelNode> &nodes, int selectedIdx, int masterIdx, const QSizeF &canvas,
            const QPoint &p);

// Hue in [0, 360) and saturation in per cent (0-100) for a pointer position.
void pointToHueSat(const QPoint &p, const QSizeF &canvas, double *hue, double *sat);

// Alpha of the black veil that shows a brightness below full; 0 when there is none.
int veilAlpha(double brightness);

// Node indices in painting order: the master last so that it lies on top.
QList<int> paintOrder(int nodeCount, int masterIdx);

// The hue-saturation disc: hues around the rim, white in the middle.
QImage renderDisc();

// Width of one swatch in a palette area of the given width (six per row).
int swatchWidth(int areaWidth);

} // namespace WheelGeometry
