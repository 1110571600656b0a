#pragma once

#include "gradient/ColorStop.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class ColorBar;
class EyedropperTool;
class GradientBar;
class GradientCompareView;
class GradientEditController;
class GradientEditModel;
class GradientFileActions;
class GradientImageSource;
class GradientMapper;
class GradientMaskTool;
class GradientPaletteStrips;
class MaskToolBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;

// The gradient map page: one photograph re-coloured through a global gradient and eight hue
// channel gradients edited on one bar, shown beside the original with a compare line, with the
// dominant colours of both. The page lays its parts out and wires them; the editing rules, the
// photo, the picture, the mask brush, the palettes and the files are each a part of their own.
// Renders are left to GradientMapper, handed the whole parameter set after every change.
class GradientMapView : public QWidget
{
    Q_OBJECT
public:
    explicit GradientMapView(QWidget *parent = nullptr);
    ~GradientMapView() override;

    GradientEditController *editor() const { return m_editor; }
    GradientImageSource *imageSource() const { return m_source; }
    GradientCompareView *compareView() const { return m_compare; }
    GradientMaskTool *maskTool() const { return m_maskTool; }
    GradientPaletteStrips *paletteStrips() const { return m_strips; }
    GradientFileActions *fileActions() const { return m_files; }
    GradientMapper *mapper() const { return m_mapper; }
    GradientBar *gradientBar() const { return m_bar; }

    // For callers that only load, pick a channel and read the state.
    void loadImage(const QString &path);
    void selectChannel(int channel);
    const GradientEditModel &model() const;
    QImage mappedImage() const;
    // The colour panel edited the stop it was given by stopColorSelected.
    void setStopColor(int index, const QColor &color);

public slots:
    void onPreviewReady(const QImage &preview, bool isFullRes);

signals:
    void stopColorSelected(int index, const QColor &color);
    void extractedColorSelected(int index, const QColor &color);
    // The stop last reported by stopColorSelected is no longer the one an edit would reach
    // (another channel is shown, or the stop was removed).
    void stopSelectionCleared();

protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void buildLayout();
    void retranslate();
    void connectControls();
    void showChannel();
    void refreshValueLabels();
    void updatePreview();
    void onPhotoLoaded();
    void onPhotoCleared();
    void onColorCountChanged(int count);
    void updateImageActions();

    GradientEditController *m_editor = nullptr;
    GradientImageSource *m_source = nullptr;
    GradientMapper *m_mapper = nullptr;
    EyedropperTool *m_eyedropper = nullptr;
    GradientCompareView *m_compare = nullptr;
    GradientMaskTool *m_maskTool = nullptr;
    GradientPaletteStrips *m_strips = nullptr;
    GradientFileActions *m_files = nullptr;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QPushButton *m_exportProfileButton = nullptr;
    QPushButton *m_importProfileButton = nullptr;
    MaskToolBar *m_maskToolBar = nullptr;
    GradientBar *m_bar = nullptr;
    QCheckBox *m_hueModeCheck = nullptr;
    QCheckBox *m_preserveHueCheck = nullptr;
    QLabel *m_interpolationLabel = nullptr;
    QComboBox *m_interpolationCombo = nullptr;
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
    QWidget *m_exportOptionsSlot = nullptr;
};
