/*
 * Converts between palette nodes and canvas points and holds the wheel's other pure calculations,
 * with no state between calls. nodePosition and pointToHueSat are inverses up to rounding, but a
 * node's saturation runs from 0 to 1 while pointToHueSat reports per cent. Hue 0 lies to the right
 * and grows counter-clockwise, in the rendered disc as well.
 */
#include "tools/WheelGeometry.h"

#include <QColor>
#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace WheelGeometry {

double usableRadius(const QSizeF &canvas)
{
    // The margin holds a handle at full saturation: the largest one WheelCanvas draws reaches 11 +
    // 1.5 + 1 = 13.5 px from its centre.
    return std::min(canvas.width(), canvas.height()) / 2.0 - 14.0;
}

QPointF nodePosition(const WheelNode &node, const QSizeF &canvas)
{
    const double radians = node.h * M_PI / 180.0;
    const double r = usableRadius(canvas) * node.s;
    return {canvas.width() / 2.0 + std::cos(radians) * r,
            canvas.height() / 2.0 - std::sin(radians) * r};
}

int hitTest(const QList<WheelNode> &nodes, int selectedIdx, int masterIdx, const QSizeF &canvas,
            const QPoint &p)
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < nodes.size(); ++i) {
        const QPointF pos = nodePosition(nodes.at(i), canvas);
        const double dx = p.x() - pos.x();
        const double dy = p.y() - pos.y();
        const double distance = dx * dx + dy * dy;
        const int radius = (i == selectedIdx || i == masterIdx) ? SelectedHitRadius : NodeHitRadius;
        if (distance > double(radius * radius))
            continue;
        // Among overlapping handles the nearest wins, and the lower index on a tie. Squared
        // distances order the same way without a root.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void pointToHueSat(const QPoint &p, const QSizeF &canvas, double *hue, double *sat)
{
    const double dx = p.x() - canvas.width() / 2.0;
    const double dy = p.y() - canvas.height() / 2.0;
    // atan2 gives -180 to 180, with dy negated because y grows downwards: a point straight below
    // the centre yields -90, hence 270. A tiny negative angle can round to 360 when shifted, which
    // the second check turns into 0.
    double h = std::atan2(-dy, dx) * 180.0 / M_PI;
    if (h < 0)
        h += 360.0;
    if (h >= 360.0)
        h -= 360.0;
    const double radius = usableRadius(canvas);
    const double s = radius > 0 ? std::sqrt(dx * dx + dy * dy) / radius * 100.0 : 0.0;
    *hue = h;
    *sat = std::clamp(s, 0.0, 100.0);
}

int veilAlpha(double brightness)
{
    const double a = 1.0 - brightness;
    // A brightness of 0.6 gives 102; from 0.99 or so upwards there is no veil.
    return a > 0.01 ? int(std::round(std::min(a, 1.0) * 255.0)) : 0;
}

QList<int> paintOrder(int nodeCount, int masterIdx)
{
    QList<int> order;
    for (int i = 0; i < nodeCount; ++i) {
        if (i != masterIdx)
            order.append(i);
    }
    // The master goes last to lie on top: four nodes with master 1 give 0, 2, 3, 1.
    if (masterIdx >= 0 && masterIdx < nodeCount)
        order.append(masterIdx);
    return order;
}

QImage renderDisc()
{
    QImage image(CanvasSize, CanvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(DiscCentre, DiscCentre);

    QConicalGradient hues(centre, 0);
    // fromHsv takes hues up to 359, so the stop at 360 wraps to 0 and closes the circle without a
    // seam.
    for (int d = 0; d <= 360; d += 10)
        hues.setColorAt(d / 360.0, QColor::fromHsv(d % 360, 255, 255));
    painter.setBrush(hues);
    painter.drawEllipse(centre, DiscRadius, DiscRadius);

    // White fades from opaque at the centre to nothing at the rim, which makes distance read as
    // saturation.
    QRadialGradient white(centre, DiscRadius);
    white.setColorAt(0, QColor(255, 255, 255, 255));
    white.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(white);
    painter.drawEllipse(centre, DiscRadius, DiscRadius);
    return image;
}

int swatchWidth(int areaWidth)
{
    // Areas under 100 px count as 563, giving 93 px a swatch; 600 gives 100.
    return (areaWidth < 100 ? 563 : areaWidth) / 6;
}

} // namespace WheelGeometry
