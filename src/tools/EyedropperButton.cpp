#include "tools/EyedropperButton.h"

#include "tools/PickerEyedropperButton.h"

#include <QPainter>
#include <QSvgRenderer>

EyedropperButton::EyedropperButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("eyedropperButton"));
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
}

void EyedropperButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = palette().color(QPalette::Mid);
    outline.setAlphaF(0.15f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));

    // Same artwork as the picker's button, so both eyedroppers look alike.
    const QColor iconColor = palette().color(QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    if (m_icon.isNull() || iconColor != m_iconColor || m_icon.devicePixelRatio() != ratio) {
        m_icon = QPixmap(QSize(26, 26) * ratio);
        m_icon.setDevicePixelRatio(ratio);
        m_icon.fill(Qt::transparent);
        QPainter iconPainter(&m_icon);
        iconPainter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(PickerEyedropperButton::pipetteSvg(iconColor))
            .render(&iconPainter, QRectF(0, 0, 26, 26));
        m_iconColor = iconColor;
    }
    painter.drawPixmap(QPointF((width() - 26) / 2.0, (height() - 26) / 2.0), m_icon);
}
