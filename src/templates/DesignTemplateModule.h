#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class ColorLayerBlock;
class DesignRenderer;
struct PaletteAssignmentInput;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TemplatePreview;

// The design templates page: a grouped list of designs, the colour layers of the chosen one as
// swatches, and the design rendered live with those colours.
class DesignTemplateModule : public QWidget
{
    Q_OBJECT
public:
    // The page's history in the undo manager.
    static constexpr const char *UndoHistory = "template";

    explicit DesignTemplateModule(QWidget *parent = nullptr);

    QString currentTemplateId() const { return m_currentId; }
    int layerCount() const { return m_layerCount; }
    int selectedLayer() const { return m_selectedLayer; }
    QList<QColor> roleColors() const { return m_roleColors; }
    // The catalogue's role names, in English; the page shows them translated.
    QStringList roleNames() const { return m_roleNames; }
    TemplatePreview *preview() const { return m_preview; }
    // "3 text layers fail AA" above the layer list; hidden for a design without text layers.
    QLabel *contrastSummary() const { return m_contrastSummary; }
    static QString contrastSummaryText(int failing);
    // What the palette assignment needs to put `palette` on design `id` shown with
    // `layerCount` layers in `roleColors`; the command line asks the same.
    static PaletteAssignmentInput assignmentInputFor(const QString &id, int layerCount,
                                                     const QList<QColor> &roleColors,
                                                     const QList<QColor> &palette);

    // The whole page state as the undo history keeps it, and its restoration.
    QVariant undoState() const;
    void restoreUndoState(const QVariant &state);

    void clearLayerSelection();

    // Writes the design as it is shown, in its true colours, to path: a PNG at scale 1 to 3,
    // an HTML document or a CSS file of its colours, chosen by the suffix. A PNG is drawn by the
    // web engine and written later; designExported() follows in every case, and the outcome is
    // also reported through the program's messages.
    void exportDesign(const QString &path, int scale);
    bool isExporting() const;
    static QStringList designFilters();
    // Puts the palette on every layer of the design shown, as one undo step, and keeps it for
    // the Apply and Shuffle buttons. False, with a message, for a palette without colours.
    bool applyPalette(const QList<QColor> &colors);
    QList<QColor> appliedPalette() const { return m_appliedPalette; }
    // The text layers (controlling roles) the last assignment gave black or white.
    QList<int> fallbackLayers() const { return m_fallbackLayers; }
    QPushButton *applyButton() const { return m_applyButton; }
    QPushButton *shuffleButton() const { return m_shuffleButton; }
    static QString fallbackNoteText(const QColor &color);

signals:
    void layerColorSelected(int index, QColor color);
    // error is empty when the file was written.
    void designExported(const QString &path, const QString &error);

public slots:
    void setLayerColor(int index, QColor color);
    void onTemplateClicked(int row);
    void onLayerCountChanged(int id);
    void onColorLayerClicked(int index);
    void onResetClicked();
    void onApplyClicked();
    void onShuffleClicked();

protected:
    // The save dialog; a test answers it. selectedFilter is one of designFilters().
    virtual QString askDesignFile(const QString &proposal, const QStringList &filters,
                                  QString *selectedFilter);
    void onExportDesignClicked();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildLeftPanel();
    void buildTemplateList();
    void retranslateUi();
    void retranslateTemplateList();
    void loadTemplateColors();
    void rebuildLayers();
    void refreshPreview();
    QStringList foldedCss() const;
    void finishExport(const QString &path, const QString &error);
    // Re-measures every text layer and writes its ratio, badge and the summary.
    void refreshContrast();
    // Puts assignment `index` of the applied palette on the design as one undo step.
    void applyAssignment(int index);
    PaletteAssignmentInput assignmentInput() const;
    void forgetAssignment();
    void updateApplyButtons();

    QLabel *m_title = nullptr;
    QListWidget *m_templateList = nullptr;
    QLabel *m_contrastSummary = nullptr;
    QScrollArea *m_layersArea = nullptr;
    QButtonGroup *m_countGroup = nullptr;
    QPushButton *m_fewButton = nullptr;
    QPushButton *m_midButton = nullptr;
    QPushButton *m_manyButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_shuffleButton = nullptr;
    TemplatePreview *m_preview = nullptr;
    DesignRenderer *m_renderer = nullptr;
    QString m_renderTarget; // the PNG being drawn

    QString m_currentId;
    int m_layerCount = 15;
    int m_selectedLayer = -1;
    QList<QColor> m_roleColors;
    QStringList m_roleNames;
    QList<QColor> m_appliedPalette;
    int m_assignmentIndex = 0;
    QList<int> m_fallbackLayers;
    QList<ColorLayerBlock *> m_swatches;
    QHash<QObject *, int> m_layerRows; // each layer row and the role it selects
    struct ContrastLabels
    {
        QLabel *ratio = nullptr;
        QLabel *badge = nullptr;
    };
    QHash<int, ContrastLabels> m_contrastLabels; // by the text layer's role
};
