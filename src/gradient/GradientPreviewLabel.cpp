/*
 * Paints the held image unscaled at the centre of the contents area. Both the repaint request and
 * the painting take its place from imageRect, so the area refreshed matches what is drawn.
 */
#include "gradient/GradientPreviewLabel.h"

#include "core/VisionSimulation.h"

#include <QPainter>
#include <QStyle>

GradientPreviewLabel::GradientPreviewLabel(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GradientPreviewLabel::setImage(const QImage &image)
{
    // Taken before the image changes: when a smaller picture follows a larger one, the union also
    // repaints the margin the old one leaves.
    const QRect before = imageRect();
    m_image = image;
    update(before.united(imageRect()));
}

QRect GradientPreviewLabel::imageRect() const
{
    if (m_image.isNull())
        return {};
    return QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, m_image.size(), contentsRect());
}

QSize GradientPreviewLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize GradientPreviewLabel::minimumSizeHint() const
{
    // A small width: the page's width comes from the window, never from the picture.
    return QSize(100, 0).expandedTo(minimumSize());
}

void GradientPreviewLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event); // frame and style sheet background
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(imageRect().topLeft(), VisionSimulation::instance().shown(m_image));
}
