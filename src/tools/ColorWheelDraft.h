#pragma once

#include "core/PaletteFormats.h"
#include "tools/ColorEditor.h"
#include "tools/HarmonyPalette.h"
#include "tools/PaletteFileActions.h"
#include "tools/PaletteLibraryFile.h"
#include "tools/SavedPalettesPanel.h"
#include "tools/WheelCanvas.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>

class EyedropperButton;
class EyedropperTool;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class SavedPaletteRow;
class SwatchWidget;

// The colour panel's harmony wheel with its swatch row, node editor, saved palette library and
// their actions. The rules live in HarmonyPalette, palette files in PaletteFileActions; this
// widget draws them, turns mouse and field input into model calls and keeps the "wheel" undo
// history.
class ColorWheelDraft : public QWidget
{
    Q_OBJECT
public:
    using HarmonyRule = ::HarmonyRule;
    using InputSource = ::InputSource;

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
    // Returns how many palettes were added (duplicates of saved ones are skipped). names.at(i),
    // where given, names palette i.
    int addSavedPalettes(const QList<QList<QColor>> &palettes, const QStringList &names = {});
    void renameSavedPalette(int n, const QString &name);
    void moveSavedPalette(int from, int to);
    // Asks, through gradientColorsRequested, for saved palette n as the gradient map's stops.
    void applySavedToGradient(int n);
    // Keeps the saved palettes in the library file at path from now on: reads it once (what is
    // wrong with it is reported through ErrorHandler) and writes it after every change.
    void openLibrary(const QString &path);
    int savedPaletteCount() const;
    QVariantMap captureState() const;
    void restoreState(const QVariant &state);
    QList<QColor> currentColors() const { return m_palette.currentColors(); }
    // The colours in the order the swatch row shows them.
    QList<QColor> shownColors() const;
    QColor nodeColor(int i) const { return m_palette.nodeColor(i); }

    // The palette as exported: node order, named "Color Palette", with the rule's text.
    Palette currentPalette() const;
    // Saved palette n as its row shows it; no entries for an index out of range.
    Palette savedPalette(int n) const;
    // Asks for a file and a format and writes saved palette n.
    void exportSavedPalette(int n);
    // Every dialog and message box of the wheel goes through these actions; a test puts in its
    // own to answer them.
    PaletteFileActions *fileActions() const { return m_fileActions.get(); }
    void setFileActions(std::unique_ptr<PaletteFileActions> actions);
    // Asks, through templateColorsRequested, for saved palette n on the design template.
    void applySavedToTemplate(int n);

    QComboBox *ruleSelector() const { return m_ruleSelector; }
    QPushButton *arrangeButton() const { return m_arrangeButton; }
    QPushButton *contrastButton() const { return m_contrastButton; }
    QPushButton *addButton() const { return m_addButton; }
    // "Apply to template" in the context menus of the wheel and its swatches.
    QAction *applyToTemplateAction() const { return m_applyToTemplateAction; }
    QPushButton *saveButton() const { return m_savedPanel->saveButton(); }
    QPushButton *exportButton() const { return m_savedPanel->exportButton(); }
    QPushButton *importButton() const { return m_savedPanel->importButton(); }
    WheelCanvas *canvas() const { return m_canvas; }
    EyedropperButton *eyedropperButton() const { return m_eyedropperButton; }
    EyedropperTool *eyedropperTool() const { return m_eyedropperTool; }
    QWidget *paletteArea() const { return m_paletteArea; }
    ColorEditor *nodeEditor() const { return m_editor; }
    SavedPalettesPanel *savedPanel() const { return m_savedPanel; }
    QList<SwatchWidget *> swatches() const { return m_swatches; }
    QList<SavedPaletteRow *> savedRows() const { return m_savedPanel->rows(); }
    QLabel *emptySavedLabel() const { return m_savedPanel->emptyLabel(); }
    int dragIndex() const { return m_canvas->dragIndex(); }
    const QImage &wheelImage() const { return m_canvas->discImage(); }

signals:
    void colorsChanged(const QList<QColor> &colors);
    // A saved palette's colours, in the order its row shows them, for the gradient map.
    void gradientColorsRequested(const QList<QColor> &colors);
    void baseColorChanged(const QColor &color);
    // A palette's colours, in the order they are shown, for the design template.
    void templateColorsRequested(const QList<QColor> &colors);

public slots:
    void onHarmonyRuleChanged(int index);
    void onColorValueChanged(int index, InputSource source);
    void updateBaseColorInternal(const QColor &color);
    void onAddNodeClicked();
    void onExportClicked();
    void onImportClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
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

    void onNodeGrabbed(int index);
    void onNodeDragged(int index, double hue, double saturationPercent);

    HarmonyPalette m_palette;
    std::unique_ptr<PaletteLibraryFile> m_libraryFile;
    std::unique_ptr<PaletteFileActions> m_fileActions;

    QComboBox *m_ruleSelector = nullptr;
    QPushButton *m_contrastButton = nullptr;
    QAction *m_applyToTemplateAction = nullptr;
    QPushButton *m_arrangeButton = nullptr;
    QPushButton *m_addButton = nullptr;
    SavedPalettesPanel *m_savedPanel = nullptr;
    WheelCanvas *m_canvas = nullptr;
    EyedropperButton *m_eyedropperButton = nullptr;
    EyedropperTool *m_eyedropperTool = nullptr;
    QWidget *m_paletteArea = nullptr;
    QGridLayout *m_paletteGrid = nullptr;
    QList<SwatchWidget *> m_swatches;
    ColorEditor *m_editor = nullptr;

    QTimer *m_dragTimer = nullptr;
    bool m_editorGuard = false;
    bool m_swatchGuard = false;
    bool m_swatchRebuildPending = false;
};
