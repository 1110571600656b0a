/*
 * Paints the wheel in layers, from the disc through a darkening veil and the spokes to the node
 * handles, and turns left-button drags into hue and saturation requests. The positions come from
 * WheelGeometry for both painting and hit testing, so a handle is grabbed where it is drawn. From
 * press to release m_dragIndex names the held node and suspends hover handling. The palette is
 * read afresh on each paint and event, but nothing here schedules a repaint, so whoever changes it
 * must also update the canvas.
 */
#include "tools/WheelCanvas.h"

#include "core/VisionSimulation.h"
#include "tools/HarmonyPalette.h"
#include "tools/WheelGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

WheelCanvas::WheelCanvas(const HarmonyPalette &palette, QWidget *parent)
    : QWidget(parent)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("colorWheelCanvas"));
    setFixedSize(WheelGeometry::CanvasSize, WheelGeometry::CanvasSize);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::CrossCursor);
    // The render takes nothing from this widget, so it can run on a worker while construction goes
    // on.
    m_discRender = QtConcurrent::run(&WheelGeometry::renderDisc);
}

const QImage &WheelCanvas::discImage()
{
    // A null m_disc means the result has not been fetched yet. result() blocks until the worker is
    // done; later calls return the kept image.
    if (m_disc.isNull())
        m_disc = m_discRender.result();
    return m_disc;
}

int WheelCanvas::nodeAt(const QPoint &pos) const
{
    return WheelGeometry::hitTest(m_palette.nodes(), m_palette.selectedIdx(), m_palette.masterIdx(),
                                  size(), pos);
}

void WheelCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, VisionSimulation::instance().shown(discImage()));

    const QPointF centre(WheelGeometry::DiscCentre, WheelGeometry::DiscCentre);
    // The veil follows the selected node's brightness, or the master's when nothing valid is
    // selected.
    const int focus = m_palette.isValidNode(m_palette.selectedIdx()) ? m_palette.selectedIdx()
                                                                     : m_palette.masterIdx();
    if (m_palette.isValidNode(focus)) {
        const int alpha = WheelGeometry::veilAlpha(m_palette.node(focus).v);
        if (alpha > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, alpha));
            painter.drawEllipse(centre, WheelGeometry::DiscRadius, WheelGeometry::DiscRadius);
        }
    }

    const QSizeF canvas = size();
    const QList<WheelNode> &nodes = m_palette.nodes();
    painter.setPen(QPen(QColor(255, 255, 255, 102), 1));
    // Spokes go down before the hub and the handles, which cover their ends.
    for (const WheelNode &node : nodes)
        painter.drawLine(centre, WheelGeometry::nodePosition(node, canvas));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 204));
    painter.drawEllipse(centre, 3.0, 3.0);

    for (int i : WheelGeometry::paintOrder(int(nodes.size()), m_palette.masterIdx())) {
        const bool master = i == m_palette.masterIdx();
        const bool selected = i == m_palette.selectedIdx();
        const double r = master ? 11.0 : 9.0;
        // Selection wins over master for the ring's width and colour; the master still keeps its
        // larger radius.
        const double ring = selected ? 3.0 : (master ? 2.5 : 1.5);
        const QColor ringColor = selected ? QColor(0, 229, 255) : QColor(Qt::white);
        const QPointF pos = WheelGeometry::nodePosition(nodes.at(i), canvas);

        painter.setPen(Qt::NoPen);
        painter.setBrush(
            VisionSimulation::instance().apply(HarmonyPalette::nodeColor(nodes.at(i))));
        painter.drawEllipse(pos, r, r);
        painter.setBrush(Qt::NoBrush);
        // The dark ring ends 1 px outside the coloured one drawn over it, as a rim against bright
        // parts of the disc. For a plain node, r = 9 and ring = 1.5: dark covers 8.25 to 10.75,
        // white 8.25 to 9.75.
        painter.setPen(QPen(QColor(0, 0, 0, 153), ring + 1));
        painter.drawEllipse(pos, r + 0.5, r + 0.5);
        painter.setPen(QPen(ringColor, ring));
        painter.drawEllipse(pos, r, r);
    }
}

void WheelCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int hit = nodeAt(event->position().toPoint());
    // Stored before the lock is checked, so that moves with a locked node held do not fall into
    // the hover branch.
    m_dragIndex = hit;
    if (hit < 0 || m_palette.node(hit).locked) {
        QWidget::mousePressEvent(event);
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    emit nodeGrabbed(hit);
}

void WheelCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragIndex < 0) {
        updateHoverCursor(pos);
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The palette belongs to the wheel and can change between two moves, so the index and the lock
    // are checked each time.
    if (!m_palette.isValidNode(m_dragIndex) || m_palette.node(m_dragIndex).locked)
        return;
    double hue = 0, sat = 0;
    WheelGeometry::pointToHueSat(pos, size(), &hue, &sat);
    emit nodeDragged(m_dragIndex, hue, sat);
}

void WheelCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragIndex < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragIndex = -1;
    // The closed hand would otherwise stay on; the cursor is chosen again from what lies under the
    // pointer now.
    updateHoverCursor(event->position().toPoint());
}

void WheelCanvas::leaveEvent(QEvent *event)
{
    // A drag may leave the canvas and keeps its cursor until the release.
    if (m_dragIndex < 0)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void WheelCanvas::updateHoverCursor(const QPoint &pos)
{
    setCursor(nodeAt(pos) >= 0 ? Qt::OpenHandCursor : Qt::CrossCursor);
}
