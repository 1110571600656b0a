#pragma once

#include "photo/PhotoPointsView.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QString>

#include <opencv2/core.hpp>

class ImageCard;
class QLabel;
class QPushButton;

// A photo's palette edited on the photo itself: one marker per colour, at a pixel well inside
// the area that colour stands for. Dropping a marker makes the pixels under it the colour (one
// step of the photo page's history); a region drawn on the photo extracts the palette from that
// part only. Closes when its card goes.
class PaletteOnPhotoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PaletteOnPhotoDialog(ImageCard *card, QWidget *parent = nullptr);
    ~PaletteOnPhotoDialog() override;

    ImageCard *card() const { return m_card; }
    PhotoPointsView *view() const { return m_view; }
    bool isLoaded() const { return m_view->hasPhoto(); }

    // Restores the selected marker's colour, or every moved one's when none is selected, to
    // the extracted colour, as one step.
    void resetToExtracted();
    void useWholePhoto();

signals:
    void loaded();

protected:
    void changeEvent(QEvent *event) override;

private:
    void onPhotoLoaded();
    void refreshMarkers();
    void onMarkerDropped(int index, const QPoint &point, const QColor &color);
    void onRegionChosen(const QRect &region);
    void retranslate();
    void updateButtons();

    QPointer<ImageCard> m_card;
    QString m_path;
    PhotoPointsView *m_view;
    QLabel *m_hint;
    QLabel *m_zoomLabel;
    QPushButton *m_regionButton;
    QPushButton *m_wholeButton;
    QPushButton *m_resetButton;
    QPushButton *m_fitButton;
    QPushButton *m_actualButton;
    QPushButton *m_closeButton;
    QFutureWatcher<cv::Mat> m_loader;
    cv::Mat m_pixels;
    // The palette the markers were placed for: placed afresh when the extraction changes.
    QList<QColor> m_placedFor;
    QList<QPoint> m_placed;
};
