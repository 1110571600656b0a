/*
 * Paints a round button from the palette's colours and puts a pipette icon in its middle. The icon
 * is an SVG text with the stroke colour filled in, rendered to a pixmap that later paints reuse
 * until the colour or the screen's pixel ratio changes.
 */
#include "tools/PickerEyedropperButton.h"

#include <QPainter>
#include <QSvgRenderer>

PickerEyedropperButton::PickerEyedropperButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("eyedropperButton"));
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
}

// The colour is written as #rrggbb, so any transparency it has is lost.
QByteArray PickerEyedropperButton::pipetteSvg(const QColor &color)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
               "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"%1\" stroke-width=\"2\" "
               "stroke-linecap=\"round\" stroke-linejoin=\"round\">"
               "<path d=\"m12 9-8.414 8.414A2 2 0 0 0 3 18.828v1.344a2 2 0 0 1-.586 "
               "1.414A2 2 0 0 1 3.828 21h1.344a2 2 0 0 0 1.414-.586L15 12\"/>"
               "<path d=\"m18 9 .4.4a1 1 0 1 1-3 3l-3.8-3.8a1 1 0 1 1 3-3l.4.4 3.4-3.4a1 1 0 1 "
               "1 3 3z\"/>"
               "<path d=\"m2 22 .414-.414\"/></svg>")
        .arg(color.name(QColor::HexRgb))
        .toUtf8();
}

void PickerEyedropperButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = palette().color(QPalette::Mid);
    outline.setAlphaF(0.15f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(palette().color(QPalette::Button));
    // Inset by half a pixel so the 1-pixel outline stays inside the widget: at width 56 it is
    // centred on 0.5 and 55.5.
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));

    const QColor iconColor = palette().color(QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    if (m_icon.isNull() || iconColor != m_iconColor || m_icon.devicePixelRatio() != ratio) {
        // Sized in device pixels: a ratio of 1.5 gives 39 x 39. With the ratio set on the pixmap,
        // the drawing below still uses 26 x 26 coordinates.
        m_icon = QPixmap(QSize(26, 26) * ratio);
        m_icon.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, so it is cleared before the strokes are drawn.
        m_icon.fill(Qt::transparent);
        QPainter iconPainter(&m_icon);
        iconPainter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(pipetteSvg(iconColor)).render(&iconPainter, QRectF(0, 0, 26, 26));
        m_iconColor = iconColor;
    }
    painter.drawPixmap(QPointF((width() - 26) / 2.0, (height() - 26) / 2.0), m_icon);
}
