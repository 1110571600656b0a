/*
 * Runs the photo page: it takes in photos by dialog, drop or paste, shows a card for each, and
 * passes selection, undo, saving and export on to the objects that handle them. m_state holds the
 * truth about which photos there are, their order and their selection; m_cardOf finds a card by
 * path, and m_cards repeats the page order by index. A change goes to m_state first, then to the
 * widgets, then through orderCards(), and only then out as signals. Colour extraction waits for
 * m_lazyTimer, which starts it for the cards in view.
 */
#include "photo/PhotoColorModule.h"

#include "core/ColorDataStore.h"
#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "photo/ExportOptionsPanel.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/ImageFileFilters.h"
#include "photo/ImageProbe.h"
#include "photo/PaletteOnPhotoDialog.h"
#include "photo/PhotoExportController.h"
#include "photo/PhotoInput.h"
#include "photo/PhotoToolRow.h"
#include "tools/ContrastGridDialog.h"
#include "tools/DropZone.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

PhotoColorModule::PhotoColorModule(QWidget *parent)
    : QWidget(parent)
    , m_export(new PhotoExportController(*this, this))
    , m_lazyTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("PhotoColorModule"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Narrow enough for a 1280-pixel screen beside the colour panel, wide enough for the longest
    // of the wrapped controls in any language.
    setMinimumWidth(MinimumWidth);

    // Each start() begins the delay anew, so a run of scroll or resize events leads to one pass
    // after the last of them.
    m_lazyTimer->setSingleShot(true);
    m_lazyTimer->setInterval(LazyExtractionDelayMs);
    connect(m_lazyTimer, &QTimer::timeout, this, &PhotoColorModule::startVisibleExtractions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_toolRow = new PhotoToolRow(MinColorCount, MaxColorCount, m_state.colorCount(), this);
    layout->addWidget(m_toolRow);
    connect(m_toolRow, &PhotoToolRow::uploadClicked, this, &PhotoColorModule::onUploadClicked);
    connect(m_toolRow, &PhotoToolRow::selectAllClicked, this, &PhotoColorModule::toggleSelectAll);
    connect(m_toolRow, &PhotoToolRow::clearClicked, this, &PhotoColorModule::clearAll);
    connect(m_toolRow, &PhotoToolRow::exportClicked, this, &PhotoColorModule::onExportClicked);
    connect(m_toolRow, &PhotoToolRow::exportPaletteClicked, this,
            &PhotoColorModule::onExportPaletteClicked);
    connect(m_toolRow, &PhotoToolRow::deleteClicked, this, &PhotoColorModule::deleteSelected);
    connect(m_toolRow, &PhotoToolRow::savePaletteClicked, this,
            &PhotoColorModule::onSavePaletteClicked);
    connect(m_toolRow, &PhotoToolRow::colorCountChosen, this,
            &PhotoColorModule::onColorCountChanged);
    m_exportOptionsPanel = new ExportOptionsPanel(this);
    layout->addWidget(m_exportOptionsPanel);
    // Read once here because the signal below only tells of later changes.
    m_panelOptions = m_exportOptionsPanel->options();
    connect(m_exportOptionsPanel, &ExportOptionsPanel::optionsChanged, this,
            [this](const ExportOptions &options) { m_panelOptions = options; });
    connect(m_exportOptionsPanel, &ExportOptionsPanel::exportModeChanged, m_exportOptionsPanel,
            &ExportOptionsPanel::applyExportMode);
    // Needs m_lazyTimer, which the scroll bars are connected to.
    buildImageArea(layout);

    // Connected after the tool row exists, since updateToolRow() writes to it.
    connect(m_export, &PhotoExportController::exportingChanged, this,
            &PhotoColorModule::updateToolRow);

    // Comes last because it sets the text of the drop hint that buildImageArea() creates.
    retranslate();
}

PhotoColorModule::~PhotoColorModule()
{
    // Running batches stop after the image in hand without being waited for; gone before the
    // page's widgets, the engine passes on nothing they report meanwhile.
    delete m_export;
}

ExportEngine *PhotoColorModule::exportEngine() const
{
    return m_export->engine();
}

void PhotoColorModule::buildImageArea(QVBoxLayout *layout)
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("imageScrollArea"));
    m_scrollArea->setWidgetResizable(true);

    m_imageArea = new QWidget;
    m_imageArea->setObjectName(QStringLiteral("imageArea"));
    m_imageLayout = new QVBoxLayout(m_imageArea);
    m_imageLayout->setContentsMargins(0, 0, 6, 0);
    m_imageLayout->setSpacing(20);
    m_imageLayout->setAlignment(Qt::AlignTop);

    m_dropHintLabel = new DropZone(m_imageArea);
    m_dropHintLabel->setObjectName(QStringLiteral("dropHintLabel"));
    m_dropHintLabel->setAlignment(Qt::AlignCenter);
    m_dropHintLabel->setWordWrap(true);
    m_dropHintLabel->setFixedHeight(260);
    m_dropHintLabel->setCursor(Qt::PointingHandCursor);
    // The hint stays the last item of the layout; createCard() and setCards() insert cards in
    // front of it.
    m_imageLayout->addWidget(m_dropHintLabel);

    m_scrollArea->setWidget(m_imageArea);
    layout->addWidget(m_scrollArea, 1);

    // The clicks on these two widgets and the resizing of the viewport are handled in
    // eventFilter().
    m_imageArea->installEventFilter(this);
    m_dropHintLabel->installEventFilter(this);
    // Cards that a larger window brings into view start like scrolled-in ones.
    m_scrollArea->viewport()->installEventFilter(this);
    // The overload without arguments is chosen on purpose: start(int) would take the scroll
    // position as the delay in milliseconds.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, m_lazyTimer,
            qOverload<>(&QTimer::start));
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, m_lazyTimer,
            qOverload<>(&QTimer::start));
}

void PhotoColorModule::retranslate()
{
    m_dropHintLabel->setText(tr("拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"));
}

void PhotoColorModule::changeEvent(QEvent *event)
{
    // Only the drop hint is set again here, as it is the one text this page sets on a widget and
    // keeps showing.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool PhotoColorModule::isSupportedFile(const QString &path)
{
    // A folder, FIFO or device named like a photo would only ever show the waiting text.
    if (ImageProbe::isSpecialFile(path))
        return false;
    return ImageCache::isSupportedSuffix(path);
}

// Returns how many paths were of a supported kind, including those already on the page, which
// addImage() ignores. Given a new photo, the same path again and a text file, it returns 2 and
// reports 1 skipped.
int PhotoColorModule::addFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return 0;
    int accepted = 0;
    int skipped = 0;
    for (const QString &path : paths) {
        if (isSupportedFile(path)) {
            addImage(path, m_state.colorCount());
            ++accepted;
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        ErrorHandler::instance().report(ErrorHandler::Warning,
                                        tr("已跳过 %1 个不支持的文件").arg(skipped));
    // Done once after the loop, so that a drop of many photos updates the tool row and tells
    // listeners a single time.
    if (accepted > 0) {
        updateToolRow();
        emit imagesChanged();
        m_lazyTimer->start();
    }
    return accepted;
}

void PhotoColorModule::addImage(const QString &path, int colorCount)
{
    // The model refuses a path it already has, which keeps one card per path in m_cardOf.
    if (!m_state.append(path, colorCount))
        return;
    createCard(path, colorCount, false);
    orderCards();
}

// Builds the card and enters it in m_cardOf, but not in m_cards: the caller has to run
// orderCards() afterwards. The connections end with the card, which is their sender, so the
// captured pointer does not outlive it.
void PhotoColorModule::createCard(const QString &path, int colorCount, bool keepEdits)
{
    auto *card = new ImageCard(m_imageArea);
    // Set before the connections are made, so nothing the card emits while loading its image
    // reaches the page.
    card->setImage(path, colorCount, keepEdits);
    connect(card, &ImageCard::selectionChanged, this,
            [this, card](bool selected) { cardSelectionChanged(card, selected); });
    connect(card, &ImageCard::clicked, this,
            [this, card](Qt::KeyboardModifiers modifiers) { cardClicked(card, modifiers); });
    connect(card, &ImageCard::contrastRequested, this,
            [this](const QList<QColor> &colors) { ContrastGridDialog::showFor(colors, this); });
    connect(card, &ImageCard::colorBlockSelectedWithPath, this,
            [this, card](const QString &path, int index, const QColor &color) {
                // One block at a time is the panel's: the one just clicked.
                for (ImageCard *other : std::as_const(m_cards))
                    if (other != card)
                        other->setSelectedBlock(-1);
                emit colorBlockSelected(path, index, color);
            });
    connect(card, &ImageCard::editOnPhotoRequested, this, [this, card] { editOnPhoto(card); });
    connect(card, &ImageCard::applyToTemplateRequested, this,
            &PhotoColorModule::applyToTemplateRequested);

    // Inserting at the hint's index pushes the hint down and puts the new card after the existing
    // ones.
    const int hintIndex = m_imageLayout->indexOf(m_dropHintLabel);
    if (hintIndex >= 0)
        m_imageLayout->insertWidget(hintIndex, card);
    else
        m_imageLayout->addWidget(card);
    m_cardOf.insert(path, card);
}

// Rebuilds m_cards so that m_cards.at(i) is the card of m_state.pathAt(i), which the loops over
// both rely on. Each path in m_state must have its card in m_cardOf by now, or a null pointer ends
// up in the list.
void PhotoColorModule::orderCards()
{
    m_cards.clear();
    for (int i = 0; i < m_state.count(); ++i)
        m_cards.append(m_cardOf.value(m_state.pathAt(i)));
}

PaletteOnPhotoDialog *PhotoColorModule::photoDialog() const
{
    return m_photoDialog;
}

void PhotoColorModule::editOnPhoto(ImageCard *card)
{
    // One photo at a time: the dialog of another photo gives way.
    if (m_photoDialog && m_photoDialog->card() != card)
        m_photoDialog->close();
    // A dialog already open on this card is kept and only brought to the front.
    if (!m_photoDialog)
        m_photoDialog = new PaletteOnPhotoDialog(card, this);
    m_photoDialog->show();
    m_photoDialog->raise();
    m_photoDialog->activateWindow();
}

void PhotoColorModule::startVisibleExtractions()
{
    if (m_cards.isEmpty())
        return;
    QWidget *viewport = m_scrollArea->viewport();
    const QRect visible = viewport->rect();
    // In page order: the pool starts them first come, first served.
    for (ImageCard *card : std::as_const(m_cards)) {
        // Keeps repeated passes cheap: a card that was started earlier is not started again.
        if (card->extractionStarted())
            continue;
        // Mapping to the viewport takes the scroll position into account. In a viewport 600 pixels
        // high, a card 300 high at y = -200 still shows its lower part and starts, while one at y
        // = 700 waits.
        const QRect inViewport(card->mapTo(viewport, QPoint(0, 0)), card->size());
        if (inViewport.intersects(visible))
            card->startExtraction();
    }
}

void PhotoColorModule::clearBlockSelection()
{
    for (ImageCard *card : std::as_const(m_cards))
        card->setSelectedBlock(-1);
}

void PhotoColorModule::refreshCard(const QString &imagePath)
{
    // A path without a card gives null and is ignored.
    if (ImageCard *card = m_cardOf.value(imagePath))
        card->refreshFromStore();
}

QString PhotoColorModule::statusText() const
{
    return PhotoToolRow::statusText(m_state.count(), m_state.selection().selectedCount());
}

void PhotoColorModule::updateToolRow()
{
    m_toolRow->setState(
        {m_state.count(), m_state.selection().selectedCount(), m_export->isExporting()});
}

// Takes over a selection change made on the card itself. Changes that the page is just writing to
// the cards come back here too and are dropped, as is a card whose photo has left the model.
void PhotoColorModule::cardSelectionChanged(ImageCard *card, bool selected)
{
    const int index = m_state.indexOf(card->imagePath());
    if (m_applyingSelection || index < 0)
        return;
    m_state.selection().setSelected(index, selected);
    selectionUpdated();
}

void PhotoColorModule::cardClicked(ImageCard *card, Qt::KeyboardModifiers modifiers)
{
    const int index = m_state.indexOf(card->imagePath());
    if (index < 0)
        return;
    // The model works out what the click and its modifiers select; the cards are then brought into
    // line, and listeners hear of it only if a card really changed.
    m_state.selection().click(index, modifiers);
    if (applySelection())
        selectionUpdated();
}

// Copies the selection from the model to the cards and tells whether any card differed. It needs
// m_cards in step with m_state, so it must not run between a change to the model and orderCards().
bool PhotoColorModule::applySelection()
{
    // The cards echo each change back; the selection is already what they are told.
    const QScopedValueRollback<bool> applying(m_applyingSelection, true);
    bool changed = false;
    for (int i = 0; i < m_state.count(); ++i) {
        ImageCard *card = m_cards.at(i);
        const bool selected = m_state.selection().isSelected(i);
        // Compared before the card is set, since afterwards the two are equal.
        changed = changed || card->isSelected() != selected;
        card->setSelected(selected);
    }
    return changed;
}

void PhotoColorModule::selectionUpdated()
{
    updateToolRow();
    emit selectionChanged();
}

// Unlike cardClicked(), this announces the selection even when no card changed.
void PhotoColorModule::setAllSelected(bool selected)
{
    m_state.selection().setAll(selected);
    applySelection();
    selectionUpdated();
}

void PhotoColorModule::toggleSelectAll()
{
    if (m_state.isEmpty())
        return;
    // With 2 of 3 cards selected, the first call selects all 3 and the next one none.
    setAllSelected(!m_state.selection().allSelected());
}

// Drops what is held for a photo that has already left m_state: its cached image, its place in the
// export engine and its card. m_cards still holds the deleted pointer afterwards, so orderCards()
// must follow before that list is used.
void PhotoColorModule::discardCard(const QString &path)
{
    ImageCache::instance().removeImage(path);
    m_export->engine()->withdraw(path);
    delete m_cardOf.take(path);
}

void PhotoColorModule::removeCard(int index)
{
    // A copy, because pathAt() returns a reference into the entry that the next line removes.
    const QString path = m_state.pathAt(index);
    m_state.removeAt(index);
    discardCard(path);
    orderCards();
}

void PhotoColorModule::deleteSelected()
{
    // Backwards, so that removing a card leaves the indexes still to check unchanged: with cards 1
    // and 3 selected, 3 goes first and 1 is still the same photo.
    for (int i = m_state.count() - 1; i >= 0; --i) {
        if (m_state.selection().isSelected(i))
            removeCard(i);
    }
    updateToolRow();
    emit imagesChanged();
}

void PhotoColorModule::clearAll()
{
    const int count = m_state.count();
    if (count == 0)
        return;
    {
        // While the flag is set, undoState() marks its state as one that brings cards back. The
        // inner scope ends it right after the push, so that states recorded later are not marked.
        const QScopedValueRollback recording(m_recordingCards, true);
        UndoManager::instance().pushState(QStringLiteral("photo"));
    }
    // Must come after the push, which would otherwise record an empty page.
    setCards({});
    ErrorHandler::instance().report(ErrorHandler::Info,
                                    count == 1 ? tr("已清除 1 张照片 — Ctrl+Z 撤销")
                                               : tr("已清除 %1 张照片 — Ctrl+Z 撤销").arg(count));
}

// Describes the page for the undo history: the cards shown, whether restoring may change them, and
// the colours of the whole store.
QVariant PhotoColorModule::undoState() const
{
    PhotoUndoState state;
    state.cards = m_state.shown();
    // On an empty page the state is the redo of a Clear All: restoring it clears the page.
    state.restoresCards = m_recordingCards || m_state.isEmpty();
    state.colors = ColorDataStore::instance().snapshot();
    return state.toVariant();
}

void PhotoColorModule::restoreUndoState(const QVariant &variant)
{
    const PhotoUndoState state = PhotoUndoState::fromVariant(variant);
    // An empty page brings back the cards of any state: the redo of a Clear All records the
    // full page without marking it, and on an empty page there is nothing to lose.
    if (state.restoresCards || m_state.isEmpty())
        setCards(PhotoUndoState::restoredCards(state.cards, m_state.shown()));
    // Colours go back after the cards, so the snapshot is applied once the cards it may concern
    // have been created.
    ColorDataStore::instance().restoreSnapshot(state.colors);
}

// Makes the page show exactly these cards, reusing the widgets of photos that stay. When the list
// is already the one shown it returns at once, and the selection is left as it is.
void PhotoColorModule::setCards(const QList<PhotoUndoState::Card> &cards)
{
    if (m_state.shown() == cards)
        return;
    const PhotoCards::Change change = m_state.setCards(cards);
    // Removal has to come before creation: a photo whose colour count changed is in both lists
    // under one path, and the other order would delete the new card.
    for (const QString &path : change.removed)
        discardCard(path);
    // Here keepEdits is true, whereas addImage() passes false for a photo the user adds.
    for (const PhotoUndoState::Card &card : change.added)
        createCard(card.path, card.colorCount, true);
    orderCards();
    // Into the state's order on the page, before the drop hint; nothing selected.
    {
        // The model's selection is already empty, so the echoes of setSelected(false) need not be
        // written back to it.
        const QScopedValueRollback applying(m_applyingSelection, true);
        for (int i = 0; i < m_state.count(); ++i) {
            ImageCard *card = m_cards.at(i);
            card->setSelected(false);
            // Taking each card out and putting it back just before the hint sorts the layout. From
            // A, B, hint and the wanted order B, A, the first round leaves A, B, hint and the
            // second gives B, A, hint. The hint's index is looked up each time because the removal
            // shifts it.
            m_imageLayout->removeWidget(card);
            m_imageLayout->insertWidget(m_imageLayout->indexOf(m_dropHintLabel), card);
        }
    }
    selectionUpdated();
    updateToolRow();
    emit imagesChanged();
    m_lazyTimer->start();
}

void PhotoColorModule::onColorCountChanged(int count)
{
    if (!m_state.setColorCount(count))
        return;
    // Read back because the model may have clamped it: a request for 20 shows 12 in the tool row.
    // Should the row report that count again, setColorCount() returns false and the round ends
    // there.
    count = m_state.colorCount();
    m_toolRow->setColorCount(count);
    // Each card is given its photo again with the new count; the timer then starts the extractions
    // of those in view.
    for (int i = 0; i < m_state.count(); ++i)
        m_cards.at(i)->setImage(m_state.pathAt(i), count);
    m_lazyTimer->start();
}

// Gathers one palette per selected card and leaves the saving to whoever handles the signal.
void PhotoColorModule::onSavePaletteClicked()
{
    QList<QList<QColor>> palettes;
    for (int i : m_state.selection().selectedIndexes()) {
        // A card may have no colours, for instance when it has not been extracted yet. If that
        // holds for all selected cards, the message below appears although something is selected.
        const QList<ColorInfo> colors = m_cards.at(i)->colors();
        if (colors.isEmpty())
            continue;
        QList<QColor> palette;
        for (const ColorInfo &color : colors)
            palette.append(QColor(color.r, color.g, color.b, 255));
        palettes.append(palette);
    }
    if (palettes.isEmpty()) {
        ErrorHandler::instance().report(ErrorHandler::Info, tr("请先选择要保存的图片"));
        return;
    }
    emit savePalettesRequested(palettes);
}

// Joins the panel's settings with what only the cards know: which photos have a current palette,
// and which have a region drawn on them. Both are stored by image path, so the export can look
// them up without the widgets.
ExportOptions PhotoColorModule::exportOptions() const
{
    ExportOptions options = m_panelOptions;
    // Cards out of view, or not yet extracted at this count, are extracted the same way.
    options.colorCount = m_state.colorCount();
    for (const ImageCard *card : std::as_const(m_cards)) {
        if (card->hasCurrentPalette())
            options.currentPalettes.insert(card->imagePath());
        if (card->region().isValid())
            options.regions.insert(card->imagePath(), card->region());
    }
    return options;
}

void PhotoColorModule::onExportClicked()
{
    m_export->exportImages(m_state.count(), m_state.selectedPaths(), exportOptions());
}

void PhotoColorModule::onExportPaletteClicked()
{
    m_export->exportPalettes(m_state.selectedPaths());
}

// Returns an empty string when the user cancels, as do the other dialogs here that ask for one
// path.
QString PhotoColorModule::askSaveFile(const QString &proposal)
{
    return QFileDialog::getSaveFileName(this, tr("导出图片"), proposal,
                                        ImageFileFilters::save("PhotoColorModule"));
}

QString PhotoColorModule::askExportDirectory(const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(this, tr("选择导出目录"), startFolder,
                                             QFileDialog::ShowDirsOnly);
}

void PhotoColorModule::showMessage(const QString &title, const QString &text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

// The title depends on how many photos are selected. Qt separates filters by two semicolons, and
// selectedFilter receives the one the user picked, which tells the formats apart.
QString PhotoColorModule::askPaletteFile(const QString &proposal, const QStringList &filters,
                                         QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(
        this, PhotoExportController::paletteDialogTitle(int(m_state.selectedPaths().size())),
        proposal, filters.join(QStringLiteral(";;")), selectedFilter);
}

QStringList PhotoColorModule::askImageFiles()
{
    return QFileDialog::getOpenFileNames(this, tr("选择图片"), QString(),
                                         ImageFileFilters::open("PhotoColorModule"));
}

void PhotoColorModule::onUploadClicked()
{
    // The list is empty when the dialog was cancelled.
    const QStringList files = askImageFiles();
    if (!files.isEmpty())
        addFiles(files);
}

void PhotoColorModule::dragEnterEvent(QDragEnterEvent *event)
{
    // Without acceptance here Qt would send no drop. The test is only for URLs of any kind;
    // dropEvent() then keeps those that are local files.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        m_dropHintLabel->setHighlighted(true);
    }
}

void PhotoColorModule::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropHintLabel->setHighlighted(false);
    QWidget::dragLeaveEvent(event);
}

void PhotoColorModule::dropEvent(QDropEvent *event)
{
    // Qt ends a drag with either a leave or a drop, so both handlers must take the highlight away.
    m_dropHintLabel->setHighlighted(false);
    const QStringList paths = PhotoInput::localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    addFiles(paths);
    event->acceptProposedAction();
}

void PhotoColorModule::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
        event->accept();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void PhotoColorModule::pasteFromClipboard()
{
    const PhotoInput::Pasted pasted = PhotoInput::paste(QApplication::clipboard()->mimeData());
    // With nothing to add, the reason given by PhotoInput is shown instead.
    if (pasted.paths.isEmpty())
        ErrorHandler::instance().report(ErrorHandler::Info, pasted.problem);
    else
        addFiles(pasted.paths);
}

// Handles events of three child widgets: a resized viewport, a click on the drop hint and a press
// on the image area. Only the click on the hint is consumed by returning true; the others still
// reach their widget.
bool PhotoColorModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        m_lazyTimer->start();
    } else if (watched == m_dropHintLabel && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            onUploadClicked();
            return true;
        }
    } else if (watched == m_imageArea && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A left press on the image area outside the cards clears the selection.
        if (mouse->button() == Qt::LeftButton)
            setAllSelected(false);
    }
    return QWidget::eventFilter(watched, event);
}
