#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <opencv2/core.hpp>

// A photo at any zoom with one marker per palette colour. Dragging a marker picks the colour
// under it (averaged over 3 × 3 pixels, or the one pixel from 400 % on) with a loupe beside the
// pointer; a drag with Shift, or any drag in region mode, outlines the part of the photo to take
// the palette from. The wheel zooms about the pointer; a drag elsewhere pans.
class PhotoPointsView : public QWidget
{
    Q_OBJECT
public:
    struct Marker
    {
        QPoint point; // in image pixels; (-1, -1) when the colour has no place in the photo
        QColor color;
        bool moved = false; // drawn hollow
    };

    static constexpr double DetailZoom = 4.0; // from here on a pick takes a single pixel
    static constexpr int LoupePixels = 11;

    explicit PhotoPointsView(QWidget *parent = nullptr);

    // pixels: the photo as processing sees it (8-bit BGR or BGRA); picks read it.
    void setPhoto(const cv::Mat &pixels);
    bool hasPhoto() const { return !m_pixels.empty(); }
    void setMarkers(const QList<Marker> &markers);
    QList<Marker> markers() const { return m_markers; }
    void setRegion(const QRect &region);
    QRect region() const { return m_region; }
    void setRegionMode(bool on) { m_regionMode = on; }

    int selectedMarker() const { return m_selected; }
    void setSelectedMarker(int index);

    // Screen pixels per image pixel.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom, const QPointF &anchor);
    void fitToView();

    // The colour a drop at point picks at the current zoom; invalid on transparency.
    QColor pickAt(const QPoint &point) const;
    QPointF toScreen(const QPoint &imagePoint) const;
    QPoint toImage(const QPointF &screenPoint) const;

signals:
    // While a marker is dragged, and once when it is let go.
    void markerDragged(int index, const QPoint &point, const QColor &color);
    void markerDropped(int index, const QPoint &point, const QColor &color);
    void markerSelected(int index);
    void regionChosen(const QRect &region);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Marker, Region, Pan };

    int markerAt(const QPointF &screenPoint) const;
    void paintLoupe(QPainter &painter);
    void clampOffset();

    cv::Mat m_pixels;
    QPixmap m_photo;
    QList<Marker> m_markers;
    QRect m_region;
    bool m_regionMode = false;
    int m_selected = -1;
    double m_zoom = 1.0;
    bool m_fitted = true; // follows the view's size until the user zooms
    QPointF m_offset; // screen position of the image's top-left corner

    Drag m_drag = Drag::None;
    int m_dragIndex = -1;
    QPoint m_dragStart; // image pixels, for a region
    QPointF m_lastScreen;
    QRect m_rubberBand; // image pixels
};
