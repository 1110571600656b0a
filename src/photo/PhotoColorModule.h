#pragma once

#include "photo/CardSelection.h"
#include "photo/ExportEngine.h"
#include "photo/PhotoUndoState.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class DropZone;
class ExportOptionsPanel;
class ImageCard;
class PaletteOnPhotoDialog;
class QComboBox;
class QLabel;
class QMimeData;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class StableWidthButton;

// The photo page: photographs as cards with their dominant colours, selection, palette saving
// and export with colour bars.
class PhotoColorModule : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinColorCount = 3;
    static constexpr int MaxColorCount = 12;
    static constexpr int LazyExtractionDelayMs = 100;
    static constexpr int MinimumWidth = 400;

    struct ImageEntry
    {
        QString path;
        bool selected = false; // filled in by entries() from the selection
        int colorCount = 5;
    };

    explicit PhotoColorModule(QWidget *parent = nullptr);
    ~PhotoColorModule() override;

    // Adds the supported files among paths; returns how many were accepted (duplicates count
    // as accepted but are not added twice).
    int addFiles(const QStringList &paths);
    static bool isSupportedFile(const QString &path);

    void toggleSelectAll();
    void deleteSelected();
    // One step of the "photo" history: its undo brings the cards back in their order, with
    // their edited colours.
    void clearAll();
    // The "photo" history's state (PhotoUndoState): the palettes, and the cards when taken for
    // Clear All or on an empty page.
    QVariant undoState() const;
    void restoreUndoState(const QVariant &state);
    void refreshCard(const QString &imagePath);
    // No colour block shows as selected (the panel edits something elsewhere).
    void clearBlockSelection();

    QList<ImageEntry> entries() const;
    QList<ImageCard *> cards() const { return m_cards; }
    int colorCount() const { return m_colorCount; }
    int selectionAnchor() const { return m_selection.anchor(); }
    QStringList selectedPaths() const;
    ExportOptions exportOptions() const;
    ExportEngine *exportEngine() const { return m_exportEngine; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QString statusText() const;
    // The photo of card, opened to edit its palette on it (its double click does the same).
    void editOnPhoto(ImageCard *card);
    PaletteOnPhotoDialog *photoDialog() const;
    // Where the export-mode icons are read from: the icon folder beside the theme sheets.
    static QString iconsDirectory();
    // The palette dialog's filters, one per palette format, and its title, which says that
    // several photos go into one file.
    static QStringList paletteFilters();
    static QString paletteDialogTitle(int photoCount);

public slots:
    void onUploadClicked();
    void pasteFromClipboard();
    void onColorCountChanged(int count);
    void onExportClicked();
    void onExportModeChanged(const QVariant &mode);
    void onExportProgress(int current, int total);
    void onExportComplete(int successCount);
    void onImageExported(const QString &file, bool success);
    void onSavePaletteClicked();
    // The selected photos' palettes in the one file the user names, in the format its suffix
    // (or else the dialog's filter) names.
    void onExportPaletteClicked();

signals:
    void imagesChanged();
    void selectionChanged();
    void colorBlockSelected(const QString &imagePath, int index, const QColor &color);
    void savePalettesRequested(const QList<QList<QColor>> &palettes);
    void applyToTemplateRequested(const QList<QColor> &colors);

protected:
    // The dialogs the page opens; tests answer them without a user.
    virtual QStringList askImageFiles();
    virtual QString askSaveFile(const QString &proposal);
    virtual QString askExportDirectory(const QString &startFolder);
    virtual void showMessage(const QString &title, const QString &text);
    // selectedFilter comes in as the filter to offer first and goes out as the one chosen.
    virtual QString askPaletteFile(const QString &proposal, const QStringList &filters,
                                   QString *selectedFilter);

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolRow(QVBoxLayout *layout);
    void buildImageArea(QVBoxLayout *layout);
    void retranslate();

    void addImage(const QString &path, int colorCount, bool keepEdits = false);
    void removeCard(int index);
    // Makes the page show exactly these cards, in this order; cards it gains keep the edits
    // the colour store holds for them.
    void setCards(const QList<PhotoUndoState::Card> &cards);
    QList<PhotoUndoState::Card> shownCards() const;
    void pasteMimeData(const QMimeData *mime);
    void cardClicked(ImageCard *card, Qt::KeyboardModifiers modifiers);
    void cardSelectionChanged(ImageCard *card, bool selected);
    void setAllSelected(bool selected);
    // Shows the selection on the cards; true when any card changed.
    bool applySelection();
    void selectionUpdated();
    void startVisibleExtractions();
    void updateStatus();
    void updateSelectAllText();
    void updateButtons();
    void exportSingle(const QString &path, const ExportOptions &options, const QString &folder);
    void exportMany(const QStringList &paths, const ExportOptions &options, const QString &folder);
    void setExporting(bool exporting);

    // Parallel lists: the entry, the selection state and the card of each image.
    QList<ImageEntry> m_entries;
    CardSelection m_selection;
    QList<ImageCard *> m_cards;
    int m_colorCount = 5;
    bool m_applyingSelection = false;
    bool m_exporting = false;
    bool m_recordingCards = false; // the state being taken is Clear All's
    ExportEngine *m_exportEngine;
    QTimer *m_lazyTimer;

    QPushButton *m_uploadButton = nullptr;
    StableWidthButton *m_selectAllButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    StableWidthButton *m_exportButton = nullptr;
    QPushButton *m_exportPaletteButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QLabel *m_colorCountLabel = nullptr;
    QComboBox *m_colorCountCombo = nullptr;
    QPushButton *m_savePaletteButton = nullptr;
    QLabel *m_statusLabel = nullptr;

    ExportOptionsPanel *m_exportOptionsPanel = nullptr;
    ExportOptions m_panelOptions; // as the panel last reported them

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_imageArea = nullptr;
    QVBoxLayout *m_imageLayout = nullptr;
    DropZone *m_dropHintLabel = nullptr;
    QPointer<PaletteOnPhotoDialog> m_photoDialog;
};
