#pragma once

#include "gradient/GradientComparison.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class GradientPreviewLabel;
class QLabel;
class QSlider;

// The gradient page's picture: a drop hint until there is a photo, then the photo in grey until
// a result comes, then the original and the result either side of a compare line, zoomed with
// the wheel and panned by dragging. Full-size results get their screen copy made on a worker;
// in mask mode the mask overlay stands in for the result.
class GradientCompareView : public QWidget
{
    Q_OBJECT
public:
    explicit GradientCompareView(QWidget *parent = nullptr);
    ~GradientCompareView() override;

    GradientPreviewLabel *previewLabel() const { return m_preview; }
    QLabel *dropHint() const { return m_dropHint; }
    QSlider *compareSlider() const { return m_compareSlider; }

    // A new photo (shown in grey until its first result), or none (the drop hint).
    void setPhoto(const QImage &original, const QImage &grey);
    void clearPhoto();
    // Lets go of every result (and of screen copies still being made).
    void dropResults();

    // A render's result; false when it does not belong to the photo shown (a render still
    // running when another photo was loaded).
    bool setResult(const QImage &result, bool isFullRes);
    bool resultFitsPhoto(const QSize &result) const;
    // The latest result, full-size once there is one.
    QImage mappedImage() const { return m_mappedImage; }
    QImage displayedImage() const { return m_displayed; }

    double zoom() const { return m_zoom; }
    QPointF pan() const { return m_pan; }
    // The image pixel under a point of the preview label (widget coordinates).
    QPointF imagePointAt(const QPointF &previewPoint) const;
    // Screen pixels per image pixel at the current zoom.
    double displayScale() const;

    // In mask mode the left button no longer pans and the overlay, when set, replaces the result.
    void setMaskMode(bool on);
    void setMaskOverlay(const QImage &overlay);
    // Painted in place by the mask tool, which then calls updateDisplay().
    QImage &maskOverlay() { return m_maskOverlay; }

    void updateDisplay();

signals:
    void uploadRequested();
    // The pointer came over the picture: keys (Alt, "[", "]") should reach the page.
    void pointerEntered();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    bool previewEvent(QEvent *event);
    void updateCursor();
    void showComparison();
    void startResultProxy();

    QLabel *m_dropHint = nullptr;
    GradientPreviewLabel *m_preview = nullptr;
    QSlider *m_compareSlider = nullptr;

    GradientComparison m_comparison;
    QImage m_original;
    QImage m_grey;
    QImage m_mappedImage;
    // The result on screen and its display copy: the latest preview, or a full-resolution
    // result once its copy is ready.
    QImage m_shownResult;
    QImage m_shownResultProxy;
    QImage m_shownResultScreen; // the result at its unzoomed on-screen size
    quint64 m_proxyTicket = 0;
    QImage m_proxyPending; // a full-size result waiting for its copy
    bool m_proxyRunning = false;
    QImage m_displayed; // what the preview label shows now
    QImage m_maskOverlay;
    bool m_maskMode = false;
    double m_zoom = 1.0;
    QPointF m_pan;
    bool m_panning = false;
    QPointF m_panAnchor;
};
