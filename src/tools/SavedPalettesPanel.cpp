/*
 * Lists the saved palettes as rows and passes on what the user does with them as signals, keeping
 * its own copy of the palettes for filtering and index checks. setPalettes replaces copy and rows
 * together, since each row's index points into that copy, and applyFilter then hides the rows that
 * do not match. A drag arrives through the event filter on the list widget, where the gap between
 * shown rows is turned into an index in the whole library. Nothing is reordered or renamed here: a
 * change shows only once setPalettes is called with the new list.
 */
#include "tools/SavedPalettesPanel.h"

#include "core/PaletteSearch.h"
#include "core/VisionSimulation.h"
#include "tools/DeleteButton.h"
#include "tools/PaletteLibrary.h"
#include "tools/SavedPaletteRow.h"

#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Tells the hover code in eventFilter which of a row's push buttons is the delete button.
const char *const PaletteDeleteProperty = "paletteDeleteBtn";
// The stripe's true colour; what it shows follows the colour-vision simulation.
const char *const StripeColorProperty = "stripeColor";

// Only the style sheet gets the simulated colour. The property keeps the true one, so repainting
// after each change of simulation never applies one simulation on top of another.
void paintStripe(QWidget *stripe)
{
    const QColor shown
        = VisionSimulation::instance().apply(stripe->property(StripeColorProperty).value<QColor>());
    stripe->setStyleSheet(QStringLiteral("background-color: %1; border: none; border-radius: 0px;")
                              .arg(shown.name(QColor::HexRgb)));
}

// Right-aligned and vertically centred for a height of 18: a stripe area 206 wide and 23 high
// gives (184, 2).
QPoint deleteButtonPos(const QWidget *stripes)
{
    return {stripes->width() - 22, (stripes->height() - 18) / 2};
}

} // namespace

SavedPalettesPanel::SavedPalettesPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorWheelSavedList"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(230, 340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("savePaletteButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &SavedPalettesPanel::saveRequested);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this] {
        // Stripes sit deep inside the rows, so all descendants are searched and the ones without a
        // stored colour are passed over.
        for (QWidget *stripe : findChildren<QWidget *>())
            if (stripe->property(StripeColorProperty).isValid())
                paintStripe(stripe);
    });
    layout->addWidget(m_saveButton);
    // Palettes leave and enter in the formats other design tools read (JSON among them).
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    m_importButton = new QPushButton(this);
    m_importButton->setObjectName(QStringLiteral("importPaletteButton"));
    connect(m_importButton, &QPushButton::clicked, this, &SavedPalettesPanel::importRequested);
    m_exportButton = new QPushButton(this);
    m_exportButton->setObjectName(QStringLiteral("exportPaletteButton"));
    connect(m_exportButton, &QPushButton::clicked, this, &SavedPalettesPanel::exportRequested);
    for (QPushButton *button : {m_importButton, m_exportButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px 4px;"));
        fileRow->addWidget(button, 1);
    }
    layout->addLayout(fileRow);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("savedPaletteFilter"));
    m_filter->setClearButtonEnabled(true);
    // Filtering only hides and shows existing rows, which keeps it cheap enough to run on each
    // keystroke.
    connect(m_filter, &QLineEdit::textChanged, this, &SavedPalettesPanel::applyFilter);
    layout->addWidget(m_filter);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("colorWheelSavedContent"));
    m_list->setAcceptDrops(true);
    // The list is a plain QWidget, so its drag events are handled in this panel's eventFilter
    // instead of in a subclass.
    m_list->installEventFilter(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(6);
    // Where a dragged row would land: a line in the gap, over the rows.
    m_dropMarker = new QWidget(m_list);
    // The marker is a child of the list but not in its layout. showDropMarker has to place it by
    // hand, and the layout walks in rows() and emptyLabel() do not meet it.
    m_dropMarker->setObjectName(QStringLiteral("savedDropMarker"));
    m_dropMarker->setAttribute(Qt::WA_StyledBackground);
    m_dropMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropMarker->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
    m_dropMarker->hide();
    m_noMatch = new QLabel(m_list);
    m_noMatch->setObjectName(QStringLiteral("savedNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setStyleSheet(QStringLiteral("font-size: 11px;"));
    m_noMatch->hide();
    // This label and the stretch stay the last two layout items for the life of the panel.
    // setPalettes counts on that: with three rows there are five items, and it removes from the
    // front until two are left.
    m_listLayout->addWidget(m_noMatch);
    m_listLayout->addStretch();
    // The scroll area takes ownership of the list, which was created without a parent.
    scroll->setWidget(m_list);
    layout->addWidget(scroll);
    retranslate();
}

void SavedPalettesPanel::retranslate()
{
    m_filter->setPlaceholderText(tr("按名称或 HEX 筛选"));
    m_noMatch->setText(tr("没有匹配的色组"));
}

void SavedPalettesPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QList<SavedPaletteRow *> SavedPalettesPanel::visibleRows() const
{
    QList<SavedPaletteRow *> shown;
    // isHidden tests the row's own state, as set by the filter, so the result does not depend on
    // whether the panel itself is on screen.
    for (SavedPaletteRow *row : rows())
        if (!row->isHidden())
            shown.append(row);
    return shown;
}

QList<SavedPaletteRow *> SavedPalettesPanel::rows() const
{
    QList<SavedPaletteRow *> rows;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        // The stretch has no widget and the labels fail the cast, so only rows remain, in layout
        // order, which is also palette order.
        if (auto *row = qobject_cast<SavedPaletteRow *>(m_listLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QLabel *SavedPalettesPanel::emptyLabel() const
{
    for (int i = 0; i < m_listLayout->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_listLayout->itemAt(i)->widget());
        // The no-match label is always in the layout, so it must be told apart from the hint,
        // which is there only while the library is empty.
        if (label && label != m_noMatch)
            return label;
    }
    return nullptr;
}

void SavedPalettesPanel::setPalettes(const QList<SavedPalette> &palettes)
{
    // Replaced before any row is built, because applyFilter looks up each new row's palette here
    // by index.
    m_palettes = palettes;
    // Everything above the no-match label and the trailing stretch goes; a row may be the
    // sender of this very call.
    while (m_listLayout->count() > 2) {
        // takeAt hands over the layout item but leaves its widget a child of the list. The item is
        // deleted at once; the widget is hidden now and deleted when control returns to the event
        // loop.
        QLayoutItem *item = m_listLayout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    if (palettes.isEmpty()) {
        auto *hint = new QLabel(m_emptyHint);
        hint->setObjectName(QStringLiteral("savedEmptyHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("font-size: 11px;"));
        m_listLayout->insertWidget(0, hint);
        hint->show();
        // The return below skips applyFilter, so a no-match label left over from the last filter
        // has to be hidden here, or it would stand beside the hint.
        m_noMatch->hide();
        return;
    }
    // The same number serves as palette index and layout position, which puts the rows in front of
    // the two permanent items.
    for (int c = 0; c < palettes.size(); ++c) {
        SavedPaletteRow *row = buildRow(c, palettes.at(c));
        m_listLayout->insertWidget(c, row);
    }
    applyFilter();
}

void SavedPalettesPanel::applyFilter()
{
    const QString query = m_filter->text();
    int shown = 0;
    const QList<SavedPaletteRow *> all = rows();
    for (SavedPaletteRow *row : all) {
        // The row's index is a position in m_palettes, not among the shown rows, so hiding rows
        // does not disturb the lookup.
        const SavedPalette &palette = m_palettes.at(row->paletteIndex());
        const bool match
            = PaletteSearch::matches(palette.name, PaletteLibrary::shownColors(palette), query);
        row->setVisible(match);
        shown += match ? 1 : 0;
    }
    // With no rows at all the empty-library hint speaks for itself, so this label needs at least
    // one row and no match.
    m_noMatch->setVisible(!all.isEmpty() && shown == 0);
}

// The row is returned without a parent; inserting it into the list layout gives it one. Its index
// is also captured by the delete button's handler, so a row cannot be given another position and
// has to be rebuilt after a reorder.
SavedPaletteRow *SavedPalettesPanel::buildRow(int index, const SavedPalette &palette)
{
    auto *row = new SavedPaletteRow(index, palette.name);
    QWidget *stripes = row->stripeArea();
    for (const QColor &color : PaletteLibrary::shownColors(palette)) {
        auto *stripe = new QWidget(stripes);
        stripe->setAttribute(Qt::WA_StyledBackground);
        // Must come before paintStripe, which reads the colour back from this property.
        stripe->setProperty(StripeColorProperty, color);
        paintStripe(stripe);
        stripes->layout()->addWidget(stripe);
    }
    // A child of the stripe area but not part of its layout, so the button floats over the colours
    // without taking width from them. It stays hidden until the pointer enters the row.
    auto *remove = new DeleteButton(DeleteButton::Large, stripes);
    remove->setProperty(PaletteDeleteProperty, true);
    remove->raise();
    remove->hide();
    connect(remove, &QPushButton::clicked, this, [this, index] { emit deleteRequested(index); });
    row->installEventFilter(this);
    connect(row, &SavedPaletteRow::doubleClicked, this, &SavedPalettesPanel::loadRequested);
    connect(row, &SavedPaletteRow::exportRequested, this,
            &SavedPalettesPanel::exportPaletteRequested);
    connect(row, &SavedPaletteRow::renameRequested, this, &SavedPalettesPanel::renameRequested);
    connect(row, &SavedPaletteRow::gradientRequested, this, &SavedPalettesPanel::gradientRequested);
    connect(row, &SavedPaletteRow::deleteRequested, this, &SavedPalettesPanel::deleteRequested);
    connect(row, &SavedPaletteRow::applyToTemplateRequested, this,
            &SavedPalettesPanel::applyToTemplateRequested);
    // The row has its size only once it is laid out.
    QTimer::singleShot(0, remove, [remove, stripes] { remove->move(deleteButtonPos(stripes)); });
    return row;
}

// The gap is the number of centres strictly above y. For 40-pixel rows spaced by 6 the centres are
// 19, 65 and 111: y = 5 gives 0, y = 70 gives 2, and y = 65 gives 1 because an equal centre is not
// counted.
int SavedPalettesPanel::insertPosition(const QList<int> &rowCentres, int y)
{
    return int(std::count_if(rowCentres.begin(), rowCentres.end(),
                             [y](int centre) { return centre < y; }));
}

int SavedPalettesPanel::moveTarget(const QList<int> &shown, int from, int insertAt)
{
    // insertAt may equal the number of shown rows, as that is the gap below the last one.
    if (shown.isEmpty() || insertAt < 0 || insertAt > shown.size())
        return -1;
    int to = 0;
    if (insertAt == shown.size()) {
        const int anchor = shown.last(); // below the last row shown
        to = from < anchor ? anchor : anchor + 1;
    } else {
        // The result is the index after the dragged palette has left its old place, so a move
        // downwards lands one lower than the anchor. With rows 0, 2 and 5 shown and a drop above
        // 5, dragging 0 gives 4, since 5 has moved up to 4 by then. Dragging 5 above 2 gives 2,
        // because nothing before the anchor shifts.
        const int anchor = shown.at(insertAt); // above this row
        to = from < anchor ? anchor - 1 : anchor;
    }
    return to == from ? -1 : to;
}

void SavedPalettesPanel::showDropMarker(int y)
{
    const QList<SavedPaletteRow *> shown = visibleRows();
    if (y < 0 || shown.isEmpty()) {
        m_dropMarker->hide();
        return;
    }
    QList<int> centres;
    for (const SavedPaletteRow *row : shown)
        centres.append(row->geometry().center().y());
    const int gap = insertPosition(centres, y);
    const int spacing = m_listLayout->spacing();
    // The line is two pixels high and centred in the gap: with a spacing of 6, a row whose top is
    // at 46 gets it at 46 - 3 - 1 = 42. Above a first row at 0 this would be -4, hence the clamp
    // to 0 below.
    const int lineY = gap < shown.size() ? shown.at(gap)->geometry().top() - spacing / 2 - 1
                                         : shown.last()->geometry().bottom() + spacing / 2;
    m_dropMarker->setGeometry(0, std::max(lineY, 0), m_list->width(), 2);
    m_dropMarker->show();
    // Rows are added after the marker was created and would otherwise cover it.
    m_dropMarker->raise();
}

// The payload is text from a drag, so it must parse as a number and lie within the current
// palettes. y and the row centres are both in list coordinates, so the scroll position needs no
// correction.
int SavedPalettesPanel::dropTarget(const QMimeData *mime, int y) const
{
    if (!mime || !mime->hasFormat(SavedPaletteRow::MimeType))
        return -1;
    bool ok = false;
    const int from = mime->data(SavedPaletteRow::MimeType).toInt(&ok);
    if (!ok || from < 0 || from >= m_palettes.size())
        return -1;
    // Both lists are filled in the same pass, so a gap found among the centres is valid for the
    // indexes too.
    QList<int> shown, centres;
    for (const SavedPaletteRow *row : visibleRows()) {
        shown.append(row->paletteIndex());
        centres.append(row->geometry().center().y());
    }
    return moveTarget(shown, from, insertPosition(centres, y));
}

bool SavedPalettesPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            // Accepted by format alone, even where a drop would have no target; the marker, not
            // the cursor, shows whether a move would happen.
            if (drag->mimeData()->hasFormat(SavedPaletteRow::MimeType))
                drag->acceptProposedAction();
            else
                drag->ignore();
            showDropMarker(dropTarget(drag->mimeData(), int(drag->position().y())) >= 0
                               ? int(drag->position().y())
                               : -1);
            return true;
        }
        case QEvent::DragLeave:
            showDropMarker(-1);
            return true;
        case QEvent::Drop: {
            // A drop is not followed by a DragLeave, so the marker has to be hidden here as well.
            showDropMarker(-1);
            auto *drop = static_cast<QDropEvent *>(event);
            const QMimeData *mime = drop->mimeData();
            const int to = dropTarget(mime, int(drop->position().y()));
            if (!mime->hasFormat(SavedPaletteRow::MimeType))
                return true;
            drop->acceptProposedAction();
            if (to >= 0) {
                // No second check is needed, as dropTarget gives a target only after parsing this
                // same value. The numbers are captured by value because the mime data belongs to
                // the drag and may be gone when the timer fires.
                const int from = mime->data(SavedPaletteRow::MimeType).toInt();
                // The list is rebuilt on a move; not while the drag's own event is delivered.
                QTimer::singleShot(0, this, [this, from, to] { emit moveRequested(from, to); });
            }
            return true;
        }
        default:
            break;
        }
    }
    // Null for the list and other objects. Enter and Leave are only observed: they go on to the
    // base class, so the row still receives them.
    auto *row = qobject_cast<SavedPaletteRow *>(watched);
    if (row && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        const bool enter = event->type() == QEvent::Enter;
        for (QPushButton *button : row->findChildren<QPushButton *>()) {
            if (!button->property(PaletteDeleteProperty).toBool())
                continue;
            if (enter) {
                // Placed anew on each entry, since the stripe area may have changed width since
                // the row was built.
                button->move(deleteButtonPos(row->stripeArea()));
                button->show();
                button->raise();
            } else {
                button->hide();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SavedPalettesPanel::setEmptyHint(const QString &text)
{
    m_emptyHint = text;
    if (auto *hint = findChild<QLabel *>(QStringLiteral("savedEmptyHint")))
        hint->setText(text);
}
