#pragma once

#include "core/ColorInfo.h"
#include "gradient/BrushCursor.h"
#include "gradient/ColorStop.h"
#include "gradient/GradientComparison.h"
#include "gradient/GradientEditModel.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/GradientUndoState.h"
#include "gradient/MaskStore.h"
#include "gradient/MaskStroke.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <opencv2/core.hpp>

class ColorBar;
class EyedropperTool;
class GradientBar;
class GradientColorPreview;
class GradientExportPanel;
class GradientExporter;
class GradientMapper;
class MaskToolBar;
class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;

// The gradient map page: one photograph re-coloured through a global gradient and eight hue
// channel gradients edited on one bar, shown beside the original with a compare line, with the
// dominant colours of both. Renders are left to GradientMapper; the page only hands it the
// whole parameter set after every change.
class GradientMapView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;
    static constexpr int MinBrushSize = MaskStroke::MinSize;
    static constexpr int MaxBrushSize = MaskStroke::MaxSize;

    explicit GradientMapView(QWidget *parent = nullptr);
    ~GradientMapView() override;

    void setStopColor(int index, const QColor &color);

    static bool isSupportedImageFile(const QString &path);
    // "[" / "]": a tenth of the size when that is at least 2, else 1, kept within 1..750.
    static int steppedBrushSize(int size, bool grow);

    void loadImage(const QString &path);
    void pasteMimeData(const QMimeData *mime);
    // A drop of these URLs: loads the first supported local file; false (and a warning) when
    // there is none.
    bool dropFiles(const QList<QUrl> &urls);
    void selectChannel(int channel);
    void resetChannel();
    void resetAllChannels();
    void selectChannelForColor(const QColor &color);

    // State for tests and for the mask, profile and export code.
    const GradientEditModel &model() const { return m_model; }
    QString imagePath() const { return m_imagePath; }
    QImage originalImage() const { return m_originalImage; }
    QImage greyImage() const { return m_greyImage; }
    QImage mappedImage() const { return m_mappedImage; }
    QImage displayedImage() const { return m_displayed; }
    double zoom() const { return m_zoom; }
    QPointF pan() const { return m_pan; }
    int colorCount() const { return m_colorCount; }
    int hoveredColor() const { return m_hoveredColor; }
    int brushSize() const { return m_brushSize; }
    bool isMaskMode() const { return m_maskMode; }
    MaskToolBar *maskTools() const { return m_maskTools; }
    GradientMapper *mapper() const { return m_mapper; }
    GradientBar *gradientBar() const { return m_bar; }
    GradientPreviewLabel *previewLabel() const { return m_preview; }
    // The image pixel under a point of the preview label (widget coordinates).
    QPointF imagePointAt(const QPointF &previewPoint) const;

    // Mask brush hooks. The nine masks (index = page channel) handed to every render and kept
    // in the undo state; empty until a photo's masks are created. In mask mode the display
    // shows the overlay, when one is set, in place of the result.
    QList<cv::Mat> &masks() { return m_masks; }
    void setMaskOverlay(const QImage &overlay);
    // Where the export options panel goes (row 8): it is inserted there, owned by the page.
    void setExportOptionsPanel(QWidget *panel);
    // Which buttons start exports and profiles; their handlers belong to that code.
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *exportOriginalButton() const { return m_exportOriginalButton; }
    QPushButton *exportProfileButton() const { return m_exportProfileButton; }
    QPushButton *importProfileButton() const { return m_importProfileButton; }
    QCheckBox *showHexCheck() const { return m_showHexCheck; }
    // The brush outline over the preview; shown in mask mode.
    BrushCursor *brushCursor() const { return m_brushCursor; }
    GradientExportPanel *exportPanel() const { return m_exportPanel; }
    GradientExporter *exporter() const { return m_exporter; }
    // Replaces the exporter the export buttons use (the page takes it); tests answer its
    // dialogs this way.
    void setExporter(GradientExporter *exporter);
    // The profile buttons after their dialogs. A file that cannot be read or written changes
    // nothing and is reported as a warning; false then.
    bool exportProfileTo(const QString &path);
    bool importProfileFrom(const QString &path);

public slots:
    void onUploadClicked();
    void pasteFromClipboard();
    void onStopsChanged(const QList<ColorStop> &stops);
    void onStopSelected(int index, const QColor &color);
    void onHueModeToggled(bool enabled);
    void onPreviewReady(const QImage &preview, bool isFullRes);
    void onExtractionComplete(const QString &imagePath, const QList<ColorInfo> &colors);
    void onColorCountChanged(int count);
    void onCompareSliderChanged(int value);
    void onDeleteClicked();
    void onBlendStrengthChanged(int value);
    void updatePreview();
    void updateDisplay();

signals:
    void stopColorSelected(int index, const QColor &color);
    // The stop last reported by stopColorSelected is no longer the one an edit would reach
    // (another channel is shown, or the stop was removed).
    void stopSelectionCleared();
    void extractedColorSelected(int index, const QColor &color);
    // Alt pressed / released (or focus lost) on the page.
    void maskModeChanged(bool on);
    // Undo or redo in mask mode changed the masks; the overlay must be rebuilt.
    void maskOverlayInvalidated();
    void brushSizeChanged(int size);

protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void retranslate();
    void connectControls();
    void registerUndo();
    void setupExport();
    void startExport(bool original);
    void setupProfiles();
    void setupMasks();
    void initMasks(int width, int height);
    void refreshMaskOverlay();
    bool maskEvent(QEvent *event);
    void paintMaskAt(const QPointF &previewPoint);
    void updateBrushCursor();
    BrushCursor::Mode restingBrushMode() const;
    QVariant undoState() const;
    void restoreUndoState(const QVariant &state);
    void showChannel(int channel);
    void refreshValueLabels();
    void setMaskMode(bool on);
    // Mask mode while Alt is held or a mask tool is picked.
    void updateMaskMode();
    void updateImageActions();
    void updateStrengthHint();
    void updatePreviewCursor();
    void showComparison();
    void extractMappedColors();
    void startResultProxy();
    // Lets go of every result of the current photo (and of screen copies still being made).
    void dropResults();
    void setHoveredColor(int index);
    bool previewEvent(QEvent *event);
    bool colorBarEvent(ColorBar *bar, QEvent *event);
    bool resultFitsImage(const QSize &result) const;

    GradientEditModel m_model;
    GradientComparison m_comparison;
    GradientMapper *m_mapper = nullptr;
    EyedropperTool *m_eyedropper = nullptr;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QPushButton *m_exportProfileButton = nullptr;
    QPushButton *m_importProfileButton = nullptr;
    MaskToolBar *m_maskTools = nullptr;
    QLabel *m_dropHint = nullptr;
    GradientPreviewLabel *m_preview = nullptr;
    QSlider *m_compareSlider = nullptr;
    GradientBar *m_bar = nullptr;
    QCheckBox *m_hueModeCheck = nullptr;
    QCheckBox *m_preserveHueCheck = nullptr;
    QList<QPushButton *> m_channelButtons;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_resetAllButton = nullptr;
    QPushButton *m_eyedropperButton = nullptr;
    QCheckBox *m_showHexCheck = nullptr;
    QPushButton *m_exportOriginalButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QLabel *m_blendLabel = nullptr;
    QSlider *m_blendSlider = nullptr;
    QLabel *m_blendValue = nullptr;
    QLabel *m_satLabel = nullptr;
    QSlider *m_satSlider = nullptr;
    QLabel *m_satValue = nullptr;
    QLabel *m_lumLabel = nullptr;
    QSlider *m_lumSlider = nullptr;
    QLabel *m_lumValue = nullptr;
    QLabel *m_strengthHint = nullptr;
    enum HintState { HintNotYet, HintShowing, HintDone };
    HintState m_strengthHintState = HintNotYet;
    QWidget *m_exportOptionsSlot = nullptr; // row 8
    QLabel *m_originalBarLabel = nullptr;
    QLabel *m_mappedBarLabel = nullptr;
    ColorBar *m_originalBar = nullptr;
    ColorBar *m_mappedBar = nullptr;
    GradientColorPreview *m_colorPreview = nullptr;
    GradientExportPanel *m_exportPanel = nullptr;
    GradientExporter *m_exporter = nullptr;

    QString m_imagePath;
    QImage m_originalImage; // RGB888
    QImage m_greyImage; // Grayscale8
    QImage m_mappedImage;
    cv::Mat m_originalSmall; // BGR at the extractor's working size
    // The result on screen and its display copy: the latest preview, or a full-resolution
    // result once its copy is ready.
    QImage m_shownResult;
    QImage m_shownResultProxy;
    QImage m_shownResultScreen; // the result at its unzoomed on-screen size
    quint64 m_proxyTicket = 0;
    QImage m_proxyPending; // a full-size result waiting for its copy
    bool m_proxyRunning = false;
    QImage m_displayed; // what the preview label shows now
    double m_zoom = 1.0;
    QPointF m_pan;
    bool m_panning = false;
    QPointF m_panAnchor;
    int m_colorCount = 5;
    int m_hoveredColor = -1;

    // Mask brush settings and state; painting itself lives with the mask code.
    QList<cv::Mat> m_masks;
    QImage m_maskOverlay;
    bool m_maskMode = false;
    bool m_altHeld = false;
    int m_brushSize = 130;
    int m_brushHardness = 50;
    MaskStore m_maskStore; // paints strokes; m_masks stays the list renders and undo use
    MaskStroke m_stroke;
    mutable GradientUndoState::MaskBytesCache m_maskBytes; // shared by undo steps
    BrushCursor *m_brushCursor = nullptr;
    bool m_hardnessDrag = false;
    int m_hardnessDragX = 0;
    int m_hardnessDragStart = 0;

    // Colours of full-resolution results are extracted on a worker; only the newest counts.
    QFutureWatcher<QList<ColorInfo>> m_extraction;
    quint64 m_extractionTicket = 0;
    quint64 m_extractionRunning = 0;
    bool m_extractionPending = false;
};
