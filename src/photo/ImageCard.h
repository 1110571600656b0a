#pragma once

#include "core/ColorInfo.h"
#include "photo/ImageCache.h"

#include <QColor>
#include <QFrame>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class ColorExtractor;
class QMenu;

// One row of the photo page: the thumbnail on the left, the palette as proportional blocks with
// an information strip below on the right. Owns the extractor that computes its colours.
class ImageCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int CardHeight = 260;
    static constexpr int ThumbnailWidth = 350;
    static constexpr int ThumbnailHeight = 250;

    explicit ImageCard(QWidget *parent = nullptr);
    ~ImageCard() override;

    // keepEdits: the colour store's edits of this image survive its extraction when the
    // extracted palette is the one they were made to (a card brought back by an undo).
    void setImage(const QString &imagePath, int colorCount, bool keepEdits = false);
    void startExtraction();
    void setSelected(bool selected);
    void refreshFromStore();
    // The part of the image (in its pixels, which number imageSize) the palette comes from;
    // an invalid region for the whole image. A new region extracts the palette afresh.
    void setRegion(const QRect &region, const QSize &imageSize);
    QRect region() const { return m_region; }
    // Where the user picked a colour of the palette on the photo, by index; forgotten when the
    // palette is extracted afresh.
    QHash<int, QPoint> pickedPoints() const { return m_pickedPoints; }
    void setPickedPoint(int index, const QPoint &point) { m_pickedPoints.insert(index, point); }
    void forgetPickedPoint(int index) { m_pickedPoints.remove(index); }

    QString imagePath() const { return m_imagePath; }
    QList<ColorInfo> colors() const { return m_colors; }
    bool isSelected() const { return m_selected; }
    bool extractionStarted() const { return m_extractionStarted; }
    // The extractor has answered for the current image and count.
    bool extractionFinished() const { return m_extractionFinished; }
    // The answer had no colour to show: too few pixels, or the image could not be read.
    bool extractionFoundNothing() const { return m_extractionFinished && !m_extracted; }
    // The colours are those extracted at the card's count (edits included), not older ones.
    bool hasCurrentPalette() const { return m_extracted && !m_colors.isEmpty(); }
    QList<QColor> paletteColors() const;
    int colorCount() const { return m_colorCount; }
    // Why the image could not be read, or Truncated when only part of it could.
    ImageCache::Problem problem() const { return m_problem; }
    // The problem as the card states it, empty for none.
    static QString problemText(ImageCache::Problem problem);
    int hoveredBlock() const { return m_hoveredBlock; }
    // The block whose colour the colour panel is editing, -1 for none.
    int selectedBlock() const { return m_selectedBlock; }
    void setSelectedBlock(int index);
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    // True from the start of a background thumbnail decode until its result has been handled.
    bool thumbnailPending() const { return !m_thumbnailPath.isEmpty(); }

    // Card geometry for a card of the given width.
    static QRect thumbnailBox();
    static QRect colorArea(int cardWidth);
    static QRect blockStrip(int cardWidth);
    static QRect infoStrip(int cardWidth);
    // Block under pos (card coordinates), -1 outside the block strip or the blocks.
    static int blockAt(const QList<ColorInfo> &colors, int cardWidth, const QPoint &pos);
    // Light text on dark colours, dark text on light ones.
    static QColor infoTextColor(const ColorInfo &color);

public slots:
    void onExtractionComplete(const QString &imagePath, const QList<ColorInfo> &colors);
    void onExtractionFailed(const QString &imagePath, const QString &error);
    void onImageProblem(const QString &imagePath, ImageCache::Problem problem);

    // The menu a right click opens, for the caller to show and delete.
    QMenu *createContextMenu();

signals:
    // A double click on the photo, or the context menu's entry: open the photo to edit its
    // palette on it.
    void editOnPhotoRequested();
    void selectionChanged(bool selected);
    void clicked(Qt::KeyboardModifiers modifiers);
    void colorBlockSelected(int index, const QColor &color);
    void colorBlockSelectedWithPath(const QString &imagePath, int index, const QColor &color);
    // The card's palette, in its order, for the contrast grid.
    void contrastRequested(const QList<QColor> &colors);
    // The card's palette, in its order, to put on the design template.
    void applyToTemplateRequested(const QList<QColor> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHoveredBlock(int index);
    void updateToolTip();
    void paintThumbnailBox(QPainter &painter);
    void onThumbnailDecoded();
    void connectExtractor();

    QString m_imagePath;
    QPixmap m_thumbnail;
    QList<ColorInfo> m_colors;
    bool m_selected = false;
    bool m_extractionStarted = false;
    bool m_extractionFinished = false;
    bool m_extracted = false; // the answer brought colours
    bool m_keepEdits = false;
    bool m_thumbnailFailed = false;
    ImageCache::Problem m_problem = ImageCache::Problem::None;
    int m_colorCount = 5;
    int m_hoveredBlock = -1;
    int m_selectedBlock = -1;
    QRect m_region;
    QSize m_regionImageSize;
    QHash<int, QPoint> m_pickedPoints;
    ColorExtractor *m_extractor;
    // Decoding a photo (seconds for a camera RAW) stays off the GUI thread.
    QFutureWatcher<QImage> m_thumbnailWatcher;
    QString m_thumbnailPath; // the image the running decode is for; empty when none runs
};
