#pragma once

#include "core/PaletteFormats.h"
#include "tools/HarmonyPalette.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QWidget>

class EyedropperButton;
class EyedropperTool;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class SavedPaletteRow;
class SwatchWidget;

// The harmony colour wheel: builds palettes of 2 to 12 colours from a base colour and a rule,
// with a painted hue-saturation disc, a swatch row, a node editor and saved palettes. The rules
// live in HarmonyPalette; this widget draws them, turns mouse and field input into model calls
// and keeps the "wheel" undo history.
class ColorWheelDraft : public QWidget
{
    Q_OBJECT
public:
    using HarmonyRule = ::HarmonyRule;
    using InputSource = ::InputSource;

    // Key under which each exported colour carries its brightness (HSV value in per cent).
    // "v" rather than "b", which already holds the blue component.
    static constexpr const char *BrightnessKey = "v";

    explicit ColorWheelDraft(QWidget *parent = nullptr);
    ~ColorWheelDraft() override;

    const HarmonyPalette &model() const { return m_palette; }

    void applyHarmonyRule();
    void recomputeFromMaster();
    void setNodeFromWheel(int i, double hue, double sat, double val);
    void makeMaster(int i);
    void deleteNode(int i);
    void swapDisplayOrder(int from, int to);
    void saveCurrentPalette();
    void loadSavedPalette(int n);
    void deleteSavedPalette(int n);
    // Returns how many palettes were added (duplicates of saved ones are skipped).
    int addSavedPalettes(const QList<QList<QColor>> &palettes);
    int savedPaletteCount() const;
    QVariantMap captureState() const;
    void restoreState(const QVariant &state);
    QList<QColor> currentColors() const { return m_palette.currentColors(); }
    QColor nodeColor(int i) const { return m_palette.nodeColor(i); }

    // The palette as exported: node order, named "Color Palette", with the rule's text.
    Palette currentPalette() const;
    // Saved palette n as its row shows it; no entries for an index out of range.
    Palette savedPalette(int n) const;
    // Asks for a file and a format and writes saved palette n.
    void exportSavedPalette(int n);

    // The JSON document the export writes for the current palette.
    QJsonObject paletteJson() const;
    // Writes the palette JSON; false when the file cannot be written.
    bool writePaletteJson(const QString &fileName) const;

    static QString saturationSliderStyle(int hue, int saturationPercent, int brightnessPercent,
                                         bool dark);
    static QString brightnessSliderStyle(int hue, int saturationPercent, int brightnessPercent,
                                         bool dark);

    QComboBox *ruleSelector() const { return m_ruleSelector; }
    QPushButton *arrangeButton() const { return m_arrangeButton; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *importButton() const { return m_importButton; }
    QWidget *canvas() const { return m_canvas; }
    EyedropperButton *eyedropperButton() const { return m_eyedropperButton; }
    EyedropperTool *eyedropperTool() const { return m_eyedropperTool; }
    QWidget *paletteArea() const { return m_paletteArea; }
    QWidget *nodeEditor() const { return m_nodeEditor; }
    QWidget *savedPanel() const { return m_savedPanel; }
    QList<SwatchWidget *> swatches() const { return m_swatches; }
    QList<SavedPaletteRow *> savedRows() const;
    QLabel *emptySavedLabel() const;
    QSpinBox *hueSpin() const { return m_hSpin; }
    QSpinBox *saturationSpin() const { return m_sSpin; }
    QSpinBox *brightnessSpin() const { return m_bSpin; }
    QSlider *hueSlider() const { return m_hSlider; }
    QSlider *saturationSlider() const { return m_sSlider; }
    QSlider *brightnessSlider() const { return m_bSlider; }
    QSpinBox *redSpin() const { return m_rSpin; }
    QSpinBox *greenSpin() const { return m_gSpin; }
    QSpinBox *blueSpin() const { return m_blueSpin; }
    QLineEdit *hexEdit() const { return m_hexEdit; }
    int dragIndex() const { return m_dragIndex; }
    const QImage &wheelImage() const { return m_wheelImage; }

signals:
    void colorsChanged(const QList<QColor> &colors);
    void baseColorChanged(const QColor &color);

public slots:
    void onHarmonyRuleChanged(int index);
    void onColorValueChanged(int index, InputSource source);
    void updateBaseColorInternal(const QColor &color);
    void onAddNodeClicked();
    void onExportClicked();
    void onImportClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Message boxes and the file dialog go through these so that tests need no modal loop.
    virtual void showWarning(const QString &title, const QString &text);
    virtual void showInformation(const QString &title, const QString &text);
    // The file to write, with the format its dialog filter chose (the suffix is added).
    virtual QString askExportFileName(PaletteFormats::Format *format);
    virtual QString askImportFileName();

private:
    void buildLayout();
    void exportPalette(const Palette &palette);
    QWidget *buildSavedPanel();
    QWidget *buildNodeEditor();
    void retranslate();
    void registerUndo();

    void emitPaletteChanged();
    void repaintWheel();
    void rebuildSwatches();
    void refreshNodeEditor();
    void updateSliderStyles();
    void rebuildSavedList();
    void syncRuleSelector();
    // Rebuild, refresh and repaint on the next turn of the event loop, never while a swatch's
    // own signal is being delivered.
    void scheduleSwatchRefresh(bool emitChange);

    void onArrangeClicked();
    void onSwatchClicked(int nodeIndex);
    void onSwatchDragFinished();

    void paintCanvas();
    bool canvasPress(QMouseEvent *event);
    bool canvasMove(QMouseEvent *event);
    bool canvasRelease(QMouseEvent *event);
    void updateHoverCursor(const QPoint &pos);

    HarmonyPalette m_palette;

    QComboBox *m_ruleSelector = nullptr;
    QPushButton *m_arrangeButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QWidget *m_savedPanel = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QScrollArea *m_savedScroll = nullptr;
    QVBoxLayout *m_savedLayout = nullptr;
    QWidget *m_canvas = nullptr;
    QImage m_wheelImage;
    EyedropperButton *m_eyedropperButton = nullptr;
    EyedropperTool *m_eyedropperTool = nullptr;
    QWidget *m_paletteArea = nullptr;
    QGridLayout *m_paletteGrid = nullptr;
    QList<SwatchWidget *> m_swatches;

    QWidget *m_nodeEditor = nullptr;
    QSpinBox *m_hSpin = nullptr;
    QSpinBox *m_sSpin = nullptr;
    QSpinBox *m_bSpin = nullptr;
    QSlider *m_hSlider = nullptr;
    QSlider *m_sSlider = nullptr;
    QSlider *m_bSlider = nullptr;
    QSpinBox *m_rSpin = nullptr;
    QSpinBox *m_gSpin = nullptr;
    QSpinBox *m_blueSpin = nullptr;
    QLineEdit *m_hexEdit = nullptr;

    int m_dragIndex = -1;
    QTimer *m_dragTimer = nullptr;
    bool m_editorGuard = false;
    bool m_swatchGuard = false;
    bool m_swatchRebuildPending = false;
};
