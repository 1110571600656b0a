#include "gradient/GradientBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GradientBar::GradientBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    m_model.setWidth(width());
}

QSize GradientBar::sizeHint() const
{
    return QSize(300, 44);
}

QSize GradientBar::minimumSizeHint() const
{
    return QSize(100, 44);
}

double GradientBar::positionAt(int x) const
{
    return GradientBarModel::positionAt(x, width());
}

void GradientBar::setStops(const QList<ColorStop> &stops)
{
    m_model.setStops(stops);
    update();
    emit stopsChanged(m_model.stops());
}

void GradientBar::setStopColor(int index, const QColor &color)
{
    if (!m_model.setStopColor(index, color))
        return;
    update();
    emit stopsChanged(m_model.stops());
}

QGradientStops GradientBar::paintStops(const QList<ColorStop> &stops)
{
    // QGradient keeps one colour per position; nudge repeated positions apart so that two stops
    // at one place still draw as a sharp change.
    QGradientStops result;
    double previous = -1.0;
    for (const ColorStop &stop : stops) {
        double position = std::clamp(stop.position, 0.0, 1.0);
        if (position <= previous)
            position = std::min(1.0, previous + 1e-6);
        if (position <= previous)
            result.last().second = stop.color;
        else
            result.append({position, stop.color});
        previous = position;
    }
    return result;
}

void GradientBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect strip = m_model.stripRect();
    if (!m_model.stops().isEmpty() && strip.width() > 0) {
        QLinearGradient gradient(strip.left(), 0, strip.right() + 1, 0);
        gradient.setStops(paintStops(m_model.stops()));
        painter.fillRect(strip, gradient);
    }
    for (const ColorStop &stop : m_model.stops()) {
        const QPointF centre = m_model.handleCenter(stop.position);
        painter.setPen(QPen(QColor(40, 40, 40), 1.5));
        painter.setBrush(stop.color);
        painter.drawEllipse(centre, GradientBarModel::HandleRadius, GradientBarModel::HandleRadius);
        if (stop.endpoint) {
            painter.setPen(QPen(QColor(200, 200, 200, 180), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 6, 6);
        }
    }
}

void GradientBar::emitAll(const GradientBarModel::Signals &collected)
{
    for (const GradientBarSignal &s : collected) {
        switch (s.kind) {
        case GradientBarSignal::StopsChanged:
            update();
            emit stopsChanged(m_model.stops());
            break;
        case GradientBarSignal::StopSelected:
            emit stopSelected(s.index, s.color);
            break;
        case GradientBarSignal::DragStarted:
            emit dragStarted();
            break;
        case GradientBarSignal::DragFinished:
            emit dragFinished();
            break;
        }
    }
}

void GradientBar::mousePressEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    if (event->button() != Qt::LeftButton
        || !m_model.press(event->position().toPoint(), &collected)) {
        QWidget::mousePressEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::mouseMoveEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    if (!m_model.move(event->position().toPoint(), &collected)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::mouseReleaseEvent(QMouseEvent *event)
{
    GradientBarModel::Signals collected;
    if (event->button() != Qt::LeftButton
        || !m_model.release(event->position().toPoint(), &collected)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emitAll(collected);
}

void GradientBar::resizeEvent(QResizeEvent *event)
{
    m_model.setWidth(width());
    QWidget::resizeEvent(event);
}
