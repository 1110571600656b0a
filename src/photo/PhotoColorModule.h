#pragma once

#include "photo/ExportEngine.h"
#include "photo/PhotoCards.h"
#include "photo/PhotoPageDialogs.h"
#include "photo/PhotoUndoState.h"

#include <QColor>
#include <QHash>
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
class PhotoExportController;
class PhotoToolRow;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The photo page: lays out the photo cards, their tool row and export options, and wires them.
class PhotoColorModule : public QWidget, protected PhotoPageDialogs
{
    Q_OBJECT
public:
    static constexpr int MinColorCount = PhotoCards::MinColorCount;
    static constexpr int MaxColorCount = PhotoCards::MaxColorCount;
    static constexpr int LazyExtractionDelayMs = 100;
    static constexpr int MinimumWidth = 400;

    using ImageEntry = PhotoCards::Entry;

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

    QList<ImageEntry> entries() const { return m_state.entries(); }
    QList<ImageCard *> cards() const { return m_cards; }
    int colorCount() const { return m_state.colorCount(); }
    int selectionAnchor() const { return m_state.selection().anchor(); }
    QStringList selectedPaths() const { return m_state.selectedPaths(); }
    ExportOptions exportOptions() const;
    ExportEngine *exportEngine() const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QString statusText() const;
    // The photo of card, opened to edit its palette on it (its double click does the same).
    void editOnPhoto(ImageCard *card);
    PaletteOnPhotoDialog *photoDialog() const;

public slots:
    void onUploadClicked();
    void pasteFromClipboard();
    void onColorCountChanged(int count);
    void onExportClicked();
    void onSavePaletteClicked();
    void onExportPaletteClicked();

signals:
    void imagesChanged();
    void selectionChanged();
    void colorBlockSelected(const QString &imagePath, int index, const QColor &color);
    void savePalettesRequested(const QList<QList<QColor>> &palettes);
    void applyToTemplateRequested(const QList<QColor> &colors);

protected:
    // The dialogs the page and its export controller open; tests answer them without a user.
    QStringList askImageFiles() override;
    QString askSaveFile(const QString &proposal) override;
    QString askExportDirectory(const QString &startFolder) override;
    void showMessage(const QString &title, const QString &text) override;
    QString askPaletteFile(const QString &proposal, const QStringList &filters,
                           QString *selectedFilter) override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildImageArea(QVBoxLayout *layout);
    void retranslate();

    void addImage(const QString &path, int colorCount);
    // The card widget of a photo the cards' state already holds.
    void createCard(const QString &path, int colorCount, bool keepEdits);
    // The photo's card widget goes, and the caches and exports holding it let go.
    void discardCard(const QString &path);
    void removeCard(int index);
    // Makes the page show exactly these cards, in this order; cards it gains keep the edits
    // the colour store holds for them.
    void setCards(const QList<PhotoUndoState::Card> &cards);
    // The card widgets follow the state's order.
    void orderCards();
    void cardClicked(ImageCard *card, Qt::KeyboardModifiers modifiers);
    void cardSelectionChanged(ImageCard *card, bool selected);
    void setAllSelected(bool selected);
    // Shows the selection on the cards; true when any card changed.
    bool applySelection();
    void selectionUpdated();
    void startVisibleExtractions();
    void updateToolRow();

    PhotoCards m_state;
    QHash<QString, ImageCard *> m_cardOf; // by photo path
    QList<ImageCard *> m_cards; // in page order
    bool m_applyingSelection = false;
    bool m_recordingCards = false; // the state being taken is Clear All's
    PhotoExportController *m_export;
    QTimer *m_lazyTimer;

    PhotoToolRow *m_toolRow = nullptr;

    ExportOptionsPanel *m_exportOptionsPanel = nullptr;
    ExportOptions m_panelOptions; // as the panel last reported them

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_imageArea = nullptr;
    QVBoxLayout *m_imageLayout = nullptr;
    DropZone *m_dropHintLabel = nullptr;
    QPointer<PaletteOnPhotoDialog> m_photoDialog;
};
