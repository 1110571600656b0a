/*
 * Shows a card's photo with markers for its palette colours, and lets the user pick colours from
 * the photo, choose the region to extract from, or go back to the extracted colours. The photo
 * loads on a background pool; until onPhotoLoaded stores it in m_pixels, refreshMarkers does
 * nothing and the editing buttons are disabled. Edits go through ColorAdjuster after an undo state
 * is pushed, and the markers are rebuilt from ColorDataStore when it signals a change. The card
 * can go away while the dialog is open, so each handler tests m_card before using it.
 */
#include "photo/PaletteOnPhotoDialog.h"

#include "core/ColorAdjuster.h"
#include "core/ColorDataStore.h"
#include "core/LibraryGate.h"
#include "core/UndoManager.h"
#include "photo/ImageAlpha.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/PalettePoints.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Both kinds of colour edit, a dropped marker and a reset, push to this one undo history.
const QString PhotoHistory = QStringLiteral("photo");

QList<QColor> colorsOf(const QList<ColorInfo> &infos)
{
    QList<QColor> colors;
    colors.reserve(infos.size());
    for (const ColorInfo &info : infos)
        colors.append(info.color());
    return colors;
}

} // namespace

PaletteOnPhotoDialog::PaletteOnPhotoDialog(ImageCard *card, QWidget *parent)
    : QDialog(parent)
    , m_card(card)
    , m_path(card ? card->imagePath() : QString())
    , m_view(new PhotoPointsView(this))
    , m_hint(new QLabel(this))
    , m_zoomLabel(new QLabel(this))
    , m_regionButton(new QPushButton(this))
    , m_wholeButton(new QPushButton(this))
    , m_resetButton(new QPushButton(this))
    , m_fitButton(new QPushButton(this))
    , m_actualButton(new QPushButton(this))
    , m_closeButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("paletteOnPhotoDialog"));
    // Closing deletes the dialog, also when the card's destruction closes it, so it must be
    // created with new and the creator must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Fits a 1280 × 720 screen with room for the window's frame.
    resize(1000, 640);
    setMinimumSize(560, 400);

    m_regionButton->setCheckable(true);
    m_regionButton->setObjectName(QStringLiteral("regionButton"));
    m_wholeButton->setObjectName(QStringLiteral("wholePhotoButton"));
    m_resetButton->setObjectName(QStringLiteral("resetToExtractedButton"));
    m_hint->setWordWrap(true);
    // Reserves room for a long number, so the tool row does not shift as the zoom changes.
    m_zoomLabel->setMinimumWidth(
        m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("3200 %")));

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_regionButton);
    tools->addWidget(m_wholeButton);
    tools->addWidget(m_resetButton);
    tools->addStretch(1);
    tools->addWidget(m_fitButton);
    tools->addWidget(m_actualButton);
    tools->addWidget(m_zoomLabel);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_hint, 1);
    bottom->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);

    // toggled also fires on setChecked, which is how onRegionChosen takes the view out of region
    // mode.
    connect(m_regionButton, &QPushButton::toggled, m_view, &PhotoPointsView::setRegionMode);
    connect(m_wholeButton, &QPushButton::clicked, this, &PaletteOnPhotoDialog::useWholePhoto);
    connect(m_resetButton, &QPushButton::clicked, this, &PaletteOnPhotoDialog::resetToExtracted);
    connect(m_fitButton, &QPushButton::clicked, m_view, &PhotoPointsView::fitToView);
    connect(m_actualButton, &QPushButton::clicked, this,
            [this] { m_view->setZoom(1.0, QPointF(m_view->width(), m_view->height()) / 2); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_view, &PhotoPointsView::zoomChanged, this, [this](double zoom) {
        m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
    });
    connect(m_view, &PhotoPointsView::markerDropped, this, &PaletteOnPhotoDialog::onMarkerDropped);
    connect(m_view, &PhotoPointsView::markerSelected, this, &PaletteOnPhotoDialog::updateButtons);
    connect(m_view, &PhotoPointsView::regionChosen, this, &PaletteOnPhotoDialog::onRegionChosen);
    connect(&ColorDataStore::instance(), &ColorDataStore::colorsChanged, this,
            [this](const QString &path) {
                if (path == m_path)
                    refreshMarkers();
            });
    connect(&ColorDataStore::instance(), &ColorDataStore::allDataChanged, this,
            &PaletteOnPhotoDialog::refreshMarkers);
    if (card)
        connect(card, &QObject::destroyed, this, &QDialog::close);
    // Connected before setFuture below, so that a load that finishes quickly is not missed.
    connect(&m_loader, &QFutureWatcherBase::finished, this, &PaletteOnPhotoDialog::onPhotoLoaded);

    retranslate();
    updateButtons();
    if (!card) {
        m_hint->setText(tr("这张照片已不在页面上。"));
        return;
    }
    // A camera RAW takes seconds to develop: off the GUI thread.
    m_loader.setFuture(QtConcurrent::run(ImageCache::backgroundPool(), [path = m_path] {
        // Captures a copy of the path and nothing of the dialog, which may be deleted while this
        // runs.
        const cv::Mat image = ImageCache::instance().sharedForProcessing(path);
        const LibraryGate::Pass reading;
        // An unreadable photo and a refused pass both arrive in onPhotoLoaded as an empty matrix.
        if (image.empty() || !reading)
            return cv::Mat();
        return ImageAlpha::attach(image, path);
    }));
}

PaletteOnPhotoDialog::~PaletteOnPhotoDialog()
{
    // The load finishes on its own; nobody is left to show it.
    disconnect(&m_loader, nullptr, this, nullptr);
}

void PaletteOnPhotoDialog::onPhotoLoaded()
{
    // Stored before anything else: refreshMarkers, retranslate and updateButtons take a non-empty
    // m_pixels as the sign that the photo is there.
    m_pixels = m_loader.result();
    if (m_pixels.empty()) {
        m_hint->setText(tr("无法读取这张照片。"));
        return;
    }
    m_view->setPhoto(m_pixels);
    if (m_card)
        m_view->setRegion(m_card->region());
    refreshMarkers();
    retranslate();
    updateButtons();
    emit loaded();
}

void PaletteOnPhotoDialog::refreshMarkers()
{
    // The store's signals are connected before the photo has loaded, so this can be called too
    // early; onPhotoLoaded calls it again.
    if (m_pixels.empty())
        return;
    ColorDataStore &store = ColorDataStore::instance();
    const QList<ColorInfo> shown = store.colors(m_path);
    const QList<ColorInfo> extracted = store.extractedColors(m_path);
    const QList<QColor> extractedColors = colorsOf(extracted);
    const QRect region = m_card ? m_card->region() : QRect();
    // Searching the photo for the extracted colours is repeated only when those colours or the
    // region differ. An edit changes just the shown colours and reuses m_placed.
    if (extractedColors != m_placedFor || region != m_view->region()) {
        m_placedFor = extractedColors;
        m_placed = PalettePoints::locate(m_pixels, extractedColors, region);
        m_view->setRegion(region);
    }
    const QHash<int, QPoint> picked = m_card ? m_card->pickedPoints() : QHash<int, QPoint>();
    QList<PhotoPointsView::Marker> markers;
    // Stops at the shorter list, since a marker needs both the shown colour and the extracted one
    // to compare.
    for (int i = 0; i < shown.size() && i < extracted.size(); ++i) {
        PhotoPointsView::Marker marker;
        marker.color = shown.at(i).color();
        // An edit undone, or made in the colour panel, leaves no picked point to show.
        marker.moved = shown.at(i) != extracted.at(i);
        // Say colour 2 was picked at (120, 80): its marker stands there while the colour differs
        // from the extracted one. Once the edit is undone, the marker returns to m_placed, even if
        // the card still holds the point. (-1, -1) stands for a colour without a known place.
        marker.point = marker.moved && picked.contains(i) ? picked.value(i)
                                                          : m_placed.value(i, QPoint(-1, -1));
        markers.append(marker);
    }
    m_view->setMarkers(markers);
    updateButtons();
}

void PaletteOnPhotoDialog::onMarkerDropped(int index, const QPoint &point, const QColor &color)
{
    if (!m_card || !color.isValid()) {
        refreshMarkers(); // a drop on transparency picks nothing: the marker goes back
        return;
    }
    const QList<ColorInfo> shown = ColorDataStore::instance().colors(m_path);
    // The palette may have become shorter since the marker was drawn.
    if (index < 0 || index >= shown.size())
        return;
    // Stored before the colour changes, so that a refresh set off by the change already finds the
    // new point.
    m_card->setPickedPoint(index, point);
    // The same colour picked elsewhere changes no data, so no undo state is pushed. The marker
    // keeps the new point if its colour differs from the extracted one, and otherwise goes back to
    // its located place.
    if (shown.at(index).color() == color) {
        refreshMarkers();
        return;
    }
    // Pushed before the change, so that the saved state holds the colour being replaced.
    UndoManager::instance().pushState(PhotoHistory);
    ColorAdjuster::instance().setColor(m_path, index, color);
    m_card->refreshFromStore();
}

void PaletteOnPhotoDialog::resetToExtracted()
{
    if (!m_card)
        return;
    ColorDataStore &store = ColorDataStore::instance();
    const QList<ColorInfo> shown = store.colors(m_path);
    const QList<ColorInfo> extracted = store.extractedColors(m_path);
    QList<int> indexes;
    // A negative index means no marker is selected, and then each edited colour is reset. With
    // colours 1 and 3 edited, no selection gives 1 and 3, selecting 3 gives only 3, and selecting
    // 0 gives an empty list, which returns before an undo state is pushed.
    const int selected = m_view->selectedMarker();
    for (int i = 0; i < shown.size() && i < extracted.size(); ++i) {
        if ((selected < 0 || i == selected) && shown.at(i) != extracted.at(i))
            indexes.append(i);
    }
    if (indexes.isEmpty())
        return;
    // One push ahead of the loop, so the whole batch forms a single undo step.
    UndoManager::instance().pushState(PhotoHistory);
    for (int i : indexes) {
        // A point left behind would be used again: a later edit of this colour in the colour panel
        // would put the marker on the old spot.
        m_card->forgetPickedPoint(i);
        ColorAdjuster::instance().resetColor(m_path, i);
    }
    m_card->refreshFromStore();
}

void PaletteOnPhotoDialog::onRegionChosen(const QRect &region)
{
    if (!m_card)
        return;
    m_card->setRegion(region, QSize(m_pixels.cols, m_pixels.rows));
    // Read back from the card instead of reusing the argument, so the view shows the region the
    // card actually kept.
    m_view->setRegion(m_card->region());
    m_regionButton->setChecked(false);
    updateButtons();
}

void PaletteOnPhotoDialog::useWholePhoto()
{
    if (!m_card)
        return;
    // An invalid rectangle stands for the whole photo; updateButtons then disables this button, as
    // there is no region left to drop.
    m_card->setRegion(QRect(), QSize());
    m_view->setRegion(QRect());
    updateButtons();
}

void PaletteOnPhotoDialog::updateButtons()
{
    const bool ready = m_card && !m_pixels.empty();
    m_regionButton->setEnabled(ready);
    // ready comes first in the condition, so region() is not called on a missing card.
    m_wholeButton->setEnabled(ready && m_card->region().isValid());
    bool anyMoved = false;
    const QList<PhotoPointsView::Marker> markers = m_view->markers();
    const int selected = m_view->selectedMarker();
    // Uses the same selection rule as resetToExtracted, so the button is enabled only when a reset
    // would find something to change.
    for (int i = 0; i < markers.size(); ++i)
        anyMoved = anyMoved || (markers.at(i).moved && (selected < 0 || i == selected));
    m_resetButton->setEnabled(ready && anyMoved);
    m_fitButton->setEnabled(ready);
    m_actualButton->setEnabled(ready);
}

void PaletteOnPhotoDialog::retranslate()
{
    // Runs in the constructor, after the load and on each language change, so the texts are chosen
    // from the present state, not from the caller.
    setWindowTitle(tr("在照片上编辑调色板 — %1").arg(QFileInfo(m_path).fileName()));
    m_regionButton->setText(tr("区域"));
    m_regionButton->setToolTip(
        tr("在照片上拖出一个矩形，只从这一部分提取调色板（也可按住 Shift 拖动）"));
    m_wholeButton->setText(tr("整张照片"));
    m_resetButton->setText(tr("恢复为提取值"));
    m_resetButton->setToolTip(tr("选中的标记恢复为提取的颜色；未选中标记时恢复所有移动过的标记"));
    m_fitButton->setText(tr("适合窗口"));
    m_actualButton->setText(QStringLiteral("100 %"));
    m_closeButton->setText(tr("关闭"));
    // After a failed load, or without a card, neither branch applies and the message already shown
    // stays.
    if (m_card && m_pixels.empty() && !m_loader.isFinished())
        m_hint->setText(tr("正在读取照片…"));
    else if (!m_pixels.empty())
        m_hint->setText(tr("拖动标记，从照片上取色；滚轮缩放，拖动空白处平移。"));
}

void PaletteOnPhotoDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
