/*
 * Draws a round delete button by hand and keeps its own hover flag. The size chosen at
 * construction fixes both the widget's square and the thickness of the cross, while enter and
 * leave events flip the flag and request the repaint that switches between dark and red.
 */
#include "tools/DeleteButton.h"

#include <QPainter>

#include <algorithm>

DeleteButton::DeleteButton(Size size, QWidget *parent)
    : QPushButton(parent)
    , m_size(size)
{
    // The side sets every other measure: Large gives 18 pixels, so paintEvent gets a radius of 9
    // and cross arms reaching 4.05 from the centre; Small gives 16, 8 and 3.6.
    const int side = size == Large ? 18 : 16;
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The theme styles every push button; this one paints itself.
    setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; min-height: 0px; max-height: "
        "999px; min-width: 0px; max-width: 999px; padding: 0px; margin: 0px; }"));
}

void DeleteButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_hovered ? QColor(220, 50, 50, 230) : QColor(0, 0, 0, 150));
    painter.drawEllipse(centre, radius, radius);

    QPen cross(Qt::white, m_size == Large ? 1.8 : 1.6);
    cross.setCapStyle(Qt::RoundCap);
    painter.setPen(cross);
    const double d = 0.45 * radius;
    painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    painter.drawLine(centre + QPointF(d, -d), centre + QPointF(-d, d));
}

void DeleteButton::enterEvent(QEnterEvent *event)
{
    // Set before update() so that the repaint it schedules already sees the new state.
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void DeleteButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
