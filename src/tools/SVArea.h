#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

// Saturation-value square for one hue: saturation grows to the right, value falls downward.
class SVArea : public QWidget
{
    Q_OBJECT
public:
    explicit SVArea(QWidget *parent = nullptr);

    int hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double value() const { return m_value; }

    // Re-renders the square only when the hue changes. No signal.
    void setHue(int hue);
    // Moves the marker without emitting; values are clamped to 0-1.
    void setSaturationValue(double saturation, double value);

    // Saturation (x) and value (y) under a point of a square of the given size, clamped to 0-1.
    static QPointF saturationValueAt(const QPoint &pos, const QSize &size);
    // Marker centre for a saturation and value, inside the square.
    static QPoint markerPosition(double saturation, double value, const QSize &size);
    static QImage renderImage(int hue, const QSize &size);
    // Where the square sits in the widget: inset so that the marker ring stays whole at every
    // edge and corner. Mouse positions and the marker are measured in this rectangle.
    static QRect squareRect(const QSize &widgetSize);
    static constexpr int MarkerMargin = 8; // outer ring radius 7 plus its pen

signals:
    void svChanged(double saturation, double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pickAt(const QPoint &pos);

    int m_hue = 0;
    double m_saturation = 1.0;
    double m_value = 1.0;
    QImage m_image;
};
