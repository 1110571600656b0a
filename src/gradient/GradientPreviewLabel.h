#pragma once

#include <QImage>
#include <QLabel>

// The gradient page's picture area. It paints the image it is given centred in its contents,
// without the label's pixmap: a new picture then costs one repaint of this widget, not a
// conversion to a pixmap and a new layout of the page around it. Its size hint is its minimum,
// whatever it shows, so the page lays out the same with and without a photo.
class GradientPreviewLabel : public QLabel
{
    Q_OBJECT
public:
    explicit GradientPreviewLabel(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Where the image is drawn, in widget coordinates.
    QRect imageRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
