/*
 * Shows a photo with draggable colour markers and an optional region, and turns mouse input into
 * signals. Markers, region and drag start are kept in image pixels; toScreen and toImage convert
 * through m_zoom and m_offset, which fitToView, setZoom and panning change. A press chooses the
 * drag mode in m_drag, moves act on it, and the release ends it and reports the result. Picks read
 * m_pixels, while the vision simulation is applied only when painting, so it does not alter the
 * colours picked.
 */
#include "photo/PhotoPointsView.h"

#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "photo/ImageAlpha.h"
#include "photo/PalettePoints.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MarkerRadius = 9.0;
// Wider than the drawn radius, so a press just beside a marker still takes hold of it.
constexpr double GrabRadius = 13.0;
constexpr double MaxZoom = 32.0;
constexpr int LoupeSide = 132;

} // namespace

PhotoPointsView::PhotoPointsView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this,
            qOverload<>(&QWidget::update));
}

void PhotoPointsView::setPhoto(const cv::Mat &pixels)
{
    // Assigning a cv::Mat shares its buffer, so pixels written in place by the caller later would
    // change the picks but not the pixmap made below.
    m_pixels = pixels;
    m_photo = QPixmap::fromImage(ImageAlpha::toImage(pixels));
    m_fitted = true;
    fitToView();
}

void PhotoPointsView::setMarkers(const QList<Marker> &markers)
{
    m_markers = markers;
    // The selection is an index and is kept while it still fits the new list; dropping it here
    // emits no markerSelected.
    if (m_selected >= m_markers.size())
        m_selected = -1;
    // A drag whose marker is gone must end here, because mouseMoveEvent indexes the list with
    // m_dragIndex unchecked.
    if (m_drag == Drag::Marker && m_dragIndex >= m_markers.size())
        m_drag = Drag::None;
    update();
}

void PhotoPointsView::setRegion(const QRect &region)
{
    m_region = region.isValid() ? region : QRect();
    update();
}

void PhotoPointsView::setSelectedMarker(int index)
{
    if (index < 0 || index >= m_markers.size())
        index = -1;
    // Stops repeats: a slot that answers markerSelected by setting the same index again ends here.
    if (m_selected == index)
        return;
    m_selected = index;
    update();
    emit markerSelected(index);
}

QPointF PhotoPointsView::toScreen(const QPoint &imagePoint) const
{
    // The centre of the pixel.
    return m_offset + QPointF(imagePoint.x() + 0.5, imagePoint.y() + 0.5) * m_zoom;
}

QPoint PhotoPointsView::toImage(const QPointF &screenPoint) const
{
    const QPointF p = (screenPoint - m_offset) / m_zoom;
    // Floor rather than a cast, which would round -0.3 up to pixel 0 although it lies outside.
    // With offset 10 and zoom 4, screen x 20 gives 2.5 and so pixel 2, whose centre toScreen puts
    // back at 20.
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

QColor PhotoPointsView::pickAt(const QPoint &point) const
{
    // paintLoupe makes the same choice for the frame it draws, so the two must change together.
    return PalettePoints::sampleAt(m_pixels, point, m_zoom >= DetailZoom ? 1 : 3);
}

void PhotoPointsView::fitToView()
{
    if (m_photo.isNull())
        return;
    // The smaller ratio shows the whole photo: 1600 × 900 in a view of 800 × 600 gives 0.5 and
    // 0.67, so zoom 0.5 and a vertical offset of (600 - 450) / 2 = 75.
    const double fit
        = std::min(double(width()) / m_photo.width(), double(height()) / m_photo.height());
    // The lower bound keeps the zoom above zero, since toImage divides by it.
    m_zoom = std::clamp(fit, 1e-3, MaxZoom);
    m_offset = QPointF((width() - m_photo.width() * m_zoom) / 2,
                       (height() - m_photo.height() * m_zoom) / 2);
    m_fitted = true;
    update();
    emit zoomChanged(m_zoom);
}

void PhotoPointsView::setZoom(double zoom, const QPointF &anchor)
{
    if (m_photo.isNull())
        return;
    const double fit
        = std::min(double(width()) / m_photo.width(), double(height()) / m_photo.height());
    // The floor is half the fitting zoom, or 0.5 for a photo that fits at full size: a fit of 0.25
    // allows 0.125, a fit of 3 allows 0.5.
    const double next = std::clamp(zoom, std::min(fit, 1.0) / 2, MaxZoom);
    // The image point under anchor stays under it.
    const QPointF under = (anchor - m_offset) / m_zoom;
    m_zoom = next;
    // For anchor 100, offset 20 and zoom 2, the image point is 40; at zoom 4 the offset becomes
    // 100 - 160 = -60, and -60 + 40 × 4 is 100 again.
    m_offset = anchor - under * m_zoom;
    m_fitted = false;
    // Comes after the anchoring and may override it when the photo would otherwise slide out of
    // view.
    clampOffset();
    update();
    emit zoomChanged(m_zoom);
}

void PhotoPointsView::clampOffset()
{
    // Some of the photo always stays in view.
    const double w = m_photo.width() * m_zoom, h = m_photo.height() * m_zoom;
    const double margin = 40;
    // At the lower limit the photo's right edge stands 40 pixels into the view, at the upper its
    // left edge 40 pixels before the end. std::clamp needs the limits in order, which the minimum
    // size set in the constructor ensures.
    m_offset.setX(std::clamp(m_offset.x(), margin - w, width() - margin));
    m_offset.setY(std::clamp(m_offset.y(), margin - h, height() - margin));
}

void PhotoPointsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fitted)
        fitToView();
    else
        clampOffset();
}

int PhotoPointsView::markerAt(const QPointF &screenPoint) const
{
    // Finds the nearest marker within GrabRadius, the later one on a tie. The extra round at -1
    // tests the selected marker again, so it wins whenever it is in reach: 10 pixels from selected
    // marker 2 and 5 from marker 0 gives 2.
    int best = -1;
    double bestDistance = GrabRadius;
    // The selected marker first: it is drawn on top.
    for (int i = int(m_markers.size()) - 1; i >= -1; --i) {
        const int index = i < 0 ? m_selected : i;
        // A negative x marks a colour without a place in the photo, which cannot be grabbed.
        if (index < 0 || m_markers.at(index).point.x() < 0)
            continue;
        const QPointF d = toScreen(m_markers.at(index).point) - screenPoint;
        const double distance = std::hypot(d.x(), d.y());
        if (distance < bestDistance || (index == m_selected && distance <= GrabRadius)) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

void PhotoPointsView::mousePressEvent(QMouseEvent *event)
{
    if (m_photo.isNull())
        return;
    const QPointF pos = event->position();
    m_lastScreen = pos;
    if (event->button() == Qt::MiddleButton) {
        m_drag = Drag::Pan;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool regionDrag = m_regionMode || (event->modifiers() & Qt::ShiftModifier);
    // A region drag ignores markers, so that a region can begin on top of one.
    const int marker = regionDrag ? -1 : markerAt(pos);
    if (marker >= 0) {
        setSelectedMarker(marker);
        m_drag = Drag::Marker;
        m_dragIndex = marker;
        setCursor(Qt::CrossCursor);
        return;
    }
    if (regionDrag) {
        m_drag = Drag::Region;
        // Kept in image pixels, so zooming with the wheel during the drag leaves this corner on
        // the same spot of the photo. It may lie outside the photo; the move handler cuts the
        // rectangle to fit.
        m_dragStart = toImage(pos);
        m_rubberBand = QRect();
        return;
    }
    m_drag = Drag::Pan;
    setCursor(Qt::ClosedHandCursor);
}

void PhotoPointsView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    switch (m_drag) {
    case Drag::None:
        // Reached without a button held only because the constructor turns mouse tracking on.
        setCursor(markerAt(pos) >= 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
        break;
    case Drag::Pan:
        m_offset += pos - m_lastScreen;
        // Otherwise the next resize would fit the photo again and undo the pan.
        m_fitted = false;
        clampOffset();
        update();
        break;
    case Drag::Marker: {
        const QRect whole(0, 0, m_pixels.cols, m_pixels.rows);
        QPoint point = toImage(pos);
        // Holds the marker on the photo's edge when the pointer leaves it.
        point.setX(std::clamp(point.x(), 0, whole.width() - 1));
        point.setY(std::clamp(point.y(), 0, whole.height() - 1));
        const QColor picked = pickAt(point);
        Marker &marker = m_markers[m_dragIndex];
        marker.point = point;
        // Over transparency the marker moves but keeps its last colour, while the signal below
        // carries the invalid one.
        if (picked.isValid())
            marker.color = picked;
        update();
        // Emitted after the last use of the marker reference, since a slot that calls setMarkers
        // replaces the list.
        emit markerDragged(m_dragIndex, point, picked);
        break;
    }
    case Drag::Region: {
        const QRect whole(0, 0, m_pixels.cols, m_pixels.rows);
        // Normalizing first allows drags up or to the left. Both corner pixels count, so dragging
        // from 10 to 13 makes a width of 4.
        m_rubberBand = QRect(m_dragStart, toImage(pos)).normalized().intersected(whole);
        update();
        break;
    }
    }
    // Each move must get here, as panning adds the distance from the previous position.
    m_lastScreen = pos;
}

void PhotoPointsView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before any signal, so slots find the view at rest and may set markers or a region.
    const Drag drag = std::exchange(m_drag, Drag::None);
    unsetCursor();
    if (drag == Drag::Marker && m_dragIndex >= 0 && m_dragIndex < m_markers.size()) {
        const int index = std::exchange(m_dragIndex, -1);
        const QPoint point = m_markers.at(index).point;
        // Also sent for a plain click on a marker, with its point unchanged. The colour is picked
        // anew because the wheel may have changed the zoom since the last move.
        emit markerDropped(index, point, pickAt(point));
    } else if (drag == Drag::Region) {
        const QRect chosen = std::exchange(m_rubberBand, QRect());
        // A click is no region: at least a few pixels each way.
        if (chosen.width() >= 4 && chosen.height() >= 4)
            emit regionChosen(chosen);
    }
    update();
    QWidget::mouseReleaseEvent(event);
}

void PhotoPointsView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || m_photo.isNull())
        return;
    // Two steps forward give 1.5625 times the zoom and two back undo it, within the limits;
    // fractional steps work too.
    setZoom(m_zoom * std::pow(1.25, steps), event->position());
}

void PhotoPointsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (m_photo.isNull())
        return;
    const QRectF target(m_offset, QSizeF(m_photo.size()) * m_zoom);
    // Enlarged, the pixels show as squares: a pick then lands on the one seen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 2.0);
    painter.drawPixmap(target, VisionSimulation::instance().shown(m_photo), QRectF(m_photo.rect()));
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect shownRegion = m_drag == Drag::Region ? m_rubberBand : m_region;
    if (shownRegion.isValid()) {
        // toScreen gives the centre of the corner pixel, so half a pixel's size is taken off to
        // reach its outer corner.
        const QRectF box(toScreen(shownRegion.topLeft()) - QPointF(m_zoom, m_zoom) / 2,
                         QSizeF(shownRegion.size()) * m_zoom);
        QPainterPath outside;
        outside.addRect(target);
        outside.addRect(box);
        // The box lies inside both rectangles and counts twice, so odd-even filling leaves it
        // clear and darkens only the photo around it.
        outside.setFillRule(Qt::OddEvenFill);
        painter.fillPath(outside, QColor(0, 0, 0, 120));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        painter.drawRect(box);
    }

    const VisionSimulation &vision = VisionSimulation::instance();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_markers.size(); ++i) {
            // The selected marker last, on top.
            if ((i == m_selected) != (pass == 1))
                continue;
            const Marker &marker = m_markers.at(i);
            if (marker.point.x() < 0)
                continue;
            const QPointF centre = toScreen(marker.point);
            const double radius = i == m_selected ? MarkerRadius + 2 : MarkerRadius;
            const QColor shown = vision.apply(marker.color);
            // A wide dark ring goes under the lighter ones, so that its rim sets the marker off
            // from a bright photo.
            painter.setPen(QPen(QColor(0, 0, 0, 200), 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, radius, radius);
            if (marker.moved) {
                // Hollow: a ring in the colour, the photo showing through.
                painter.setPen(QPen(shown, 4));
                painter.drawEllipse(centre, radius - 1, radius - 1);
                painter.setPen(QPen(Qt::white, 1.5));
                painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
            } else {
                painter.setPen(QPen(Qt::white, 2));
                painter.setBrush(shown);
                painter.drawEllipse(centre, radius, radius);
            }
            painter.setPen(QPen(LegibleText::on(marker.color, Qt::black, Qt::white), 1));
            QFont small = font();
            small.setPixelSize(9);
            painter.setFont(small);
            if (!marker.moved)
                painter.drawText(
                    QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2),
                    Qt::AlignCenter, QString::number(i + 1));
        }
    }
    if (m_drag == Drag::Marker)
        paintLoupe(painter);
}

void PhotoPointsView::paintLoupe(QPainter &painter)
{
    if (m_dragIndex < 0 || m_dragIndex >= m_markers.size())
        return;
    const QPoint centre = m_markers.at(m_dragIndex).point;
    const int half = LoupePixels / 2;
    // 132 / 11 gives cells of 12 pixels. The odd count puts the marker's pixel in the middle, with
    // five on each side.
    const double cell = double(LoupeSide) / LoupePixels;
    // Beside the pointer, on whichever side has room.
    QPointF corner = toScreen(centre) + QPointF(24, -LoupeSide - 24);
    // Each axis flips on its own, to the left at the right edge and below at the top edge.
    if (corner.x() + LoupeSide > width())
        corner.setX(toScreen(centre).x() - LoupeSide - 24);
    if (corner.y() < 0)
        corner.setY(toScreen(centre).y() + 24);
    const QRectF box(corner, QSizeF(LoupeSide, LoupeSide));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box.adjusted(-3, -3, 3, 3), QColor(20, 20, 24));
    const VisionSimulation &vision = VisionSimulation::instance();
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const QRectF pixel(corner.x() + (dx + half) * cell, corner.y() + (dy + half) * cell,
                               cell, cell);
            const QColor color = PalettePoints::pixelAt(m_pixels, centre + QPoint(dx, dy));
            if (color.isValid()) {
                painter.fillRect(pixel, vision.apply(color));
            } else {
                // Transparent or outside the photo: a checkerboard.
                painter.fillRect(pixel, ((dx + dy) & 1) ? QColor(190, 190, 190) : Qt::white);
            }
        }
    }
    // The pixels a pick averages.
    const int picked = m_zoom >= DetailZoom ? 1 : 3;
    const double side = picked * cell;
    // Integer division finds the first cell: for 3 pixels 5 - 1 = 4, so the frame starts at 48 and
    // is 36 wide; for one it starts at 60 and is 12 wide.
    const QRectF pick(corner.x() + (half - picked / 2) * cell,
                      corner.y() + (half - picked / 2) * cell, side, side);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(pick);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(pick);
    painter.restore();
}
