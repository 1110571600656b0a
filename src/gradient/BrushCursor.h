#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QWidget>

// The brush outline drawn under the mouse while masks are edited: the brush circle, the
// hardness circle (dashed) and a brush or eraser icon, or a small cross for small brushes.
// Transparent for the mouse; the page places it over its preview.
class BrushCursor : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Paint = 0, Erase = 1 };

    explicit BrushCursor(QWidget *parent = nullptr);

    void setBrush(int size, int hardness, double scale);
    void moveTo(const QPointF &centre);
    void setMode(int mode);

    int brushSize() const { return m_size; }
    int hardness() const { return m_hardness; }
    double scale() const { return m_scale; }
    int mode() const { return m_mode; }
    QPointF centre() const { return m_centre; }

    // Where the widget goes for a brush of size image pixels shown at scale, centred on centre:
    // a square of side ceil(size * scale + 4).
    static QRect geometryFor(const QPointF &centre, int size, double scale);
    // Side of the icon drawn in a brush circle of diameter d; 0 when the cross is drawn instead.
    static int iconSide(double diameter);
    // Half-length of the cross's main-colour arms; below 1 no cross is drawn.
    static double crossArm(double diameter);
    // The 24 x 24 line icon of a mode, stroked in its colour, rendered at side x side pixels.
    static QPixmap icon(int mode, int side);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeWidget();

    QPointF m_centre;
    int m_size = 130;
    int m_hardness = 50;
    double m_scale = 1.0;
    int m_mode = Paint;
    // Rendered icons, kept until the side changes.
    QPixmap m_icons[2];
    int m_iconSide = 0;
};
