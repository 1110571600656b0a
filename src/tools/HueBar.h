#pragma once

#include <QImage>
#include <QWidget>

// Vertical hue strip, red at the top; the marker row shows the current hue.
class HueBar : public QWidget
{
    Q_OBJECT
public:
    explicit HueBar(QWidget *parent = nullptr);

    int hue() const { return m_hue; }
    // Moves the marker without emitting; repaints only when the hue actually changes.
    void setHue(int hue);

    // Hue under row y of a strip of the given height, 0-359.
    static int hueAt(int y, int height);
    // Row of the marker for a hue, inside the strip.
    static int markerRow(int hue, int height);
    // The strip's gradient: row i has hue trunc(i * 360 / height).
    static QImage renderImage(const QSize &size);

    QSize sizeHint() const override { return QSize(24, 256); }

signals:
    void hueChanged(int hue);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pickAt(int y);

    int m_hue = 0;
    QImage m_image;
};
