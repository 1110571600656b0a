/*
 * Switches between a drop hint and a preview label, and composes whatever the label shows.
 * updateDisplay chooses among the mask overlay, the shown result and the grey photo, using the
 * slider, zoom and pan that the event filter and slider signal keep current. Small results are
 * shown directly from setResult; large full-size ones pass through startResultProxy, whose worker
 * makes display copies and whose finished handler installs them. m_proxyTicket ties each worker
 * run to the result it was started for, so late copies of a replaced result are discarded. Members
 * are touched only outside the worker, which works on captured images.
 */
#include "gradient/GradientCompareView.h"

#include "gradient/GradientPreviewLabel.h"
#include "gradient/GradientViewGeometry.h"
#include "gradient/LargeImageRelease.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent>

#include <cmath>
#include <utility>

GradientCompareView::GradientCompareView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gradientCompareView"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    m_dropHint = new QLabel(this);
    m_dropHint->setObjectName(QStringLiteral("gradientDropHint"));
    m_dropHint->setAlignment(Qt::AlignCenter);
    m_dropHint->setMinimumHeight(300);
    m_dropHint->setWordWrap(true);
    m_dropHint->setCursor(Qt::PointingHandCursor);
    rows->addWidget(m_dropHint, 1);
    m_preview = new GradientPreviewLabel(this);
    m_preview->setObjectName(QStringLiteral("gradientPreview"));
    m_preview->setMinimumHeight(300);
    m_preview->setMouseTracking(true);
    m_preview->hide();
    rows->addWidget(m_preview, 1);
    m_compareSlider = new QSlider(Qt::Horizontal, this);
    m_compareSlider->setObjectName(QStringLiteral("compareSlider"));
    m_compareSlider->setRange(0, 100);
    m_compareSlider->setValue(50);
    rows->addWidget(m_compareSlider);
    connect(m_compareSlider, &QSlider::valueChanged, this, &GradientCompareView::updateDisplay);
    // Mouse, wheel and resize events of both children are handled in eventFilter, so neither child
    // needs to know about photos, zoom or uploads.
    m_dropHint->installEventFilter(this);
    m_preview->installEventFilter(this);
    retranslate();
}

GradientCompareView::~GradientCompareView() = default;

// Zoom and pan restart for each photo. The grey picture appears only while m_shownResult is null,
// so dropResults has to have run if an earlier photo had a result.
void GradientCompareView::setPhoto(const QImage &original, const QImage &grey)
{
    m_zoom = 1.0;
    m_pan = QPointF();
    m_original = original;
    m_grey = grey;
    m_comparison.setOriginal(m_original);
    m_dropHint->hide();
    m_preview->show();
    updateCursor();
    updateDisplay();
}

void GradientCompareView::clearPhoto()
{
    m_comparison.clear();
    m_original = QImage();
    m_grey = QImage();
    m_maskOverlay = QImage();
    // This also invalidates a copy still being made, which would otherwise be installed after the
    // photo has gone.
    dropResults();
    m_displayed = QImage();
    m_preview->setImage(QImage());
    m_preview->hide();
    m_dropHint->show();
}

void GradientCompareView::retranslate()
{
    m_dropHint->setText(QCoreApplication::translate(
        "GradientMapView", "拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"));
    m_compareSlider->setToolTip(
        QCoreApplication::translate("GradientMapView", "拖动滑块对比原图与映射效果"));
}

void GradientCompareView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// A running worker is not stopped: it finishes, finds its ticket outdated and its copies are
// discarded. QImage shares its pixels between copies, so std::exchange empties each member as its
// image is handed over; a reference left in the member would keep the pixels alive.
void GradientCompareView::dropResults()
{
    ++m_proxyTicket; // a copy still being made is for an older result
    releaseLargeImage(std::exchange(m_proxyPending, QImage()));
    releaseLargeImage(std::exchange(m_mappedImage, QImage()));
    releaseLargeImage(std::exchange(m_shownResult, QImage()));
    releaseLargeImage(std::exchange(m_shownResultProxy, QImage()));
    releaseLargeImage(std::exchange(m_shownResultScreen, QImage()));
}

bool GradientCompareView::resultFitsPhoto(const QSize &result) const
{
    // Renders still running when another photo was loaded would otherwise show over it.
    const QSize image = m_original.size();
    if (result == image)
        return true;
    const int longest = std::max(image.width(), image.height());
    if (longest <= 0)
        return false;
    // Besides the exact photo size, a result scaled to a longer side of 1500 is accepted, with one
    // pixel of slack per side for rounding. For a 6000 x 4000 photo the scale is 0.25, so widths
    // 1499 to 1501 with heights 999 to 1001 pass.
    const double scale = 1500.0 / longest;
    return std::abs(result.width() - image.width() * scale) <= 1.0
        && std::abs(result.height() - image.height() * scale) <= 1.0;
}

bool GradientCompareView::setResult(const QImage &preview, bool isFullRes)
{
    if (m_original.isNull() || preview.isNull() || !resultFitsPhoto(preview.size()))
        return false;
    // mappedImage() returns the new result from here on, even while the screen still shows the
    // previous one.
    releaseLargeImage(std::exchange(m_mappedImage, preview));
    // Results up to ProxySide need no reduced copy, and previews that are not full-size are shown
    // at once whatever their size.
    if (!isFullRes
        || std::max(preview.width(), preview.height()) <= GradientComparison::ProxySide) {
        ++m_proxyTicket; // a copy still being made is for an older result
        releaseLargeImage(std::exchange(m_proxyPending, QImage()));
        releaseLargeImage(std::exchange(m_shownResult, preview));
        // Both copies belong to the previous result. Left in place, showComparison would draw them
        // instead of the new picture.
        releaseLargeImage(std::exchange(m_shownResultProxy, QImage()));
        releaseLargeImage(std::exchange(m_shownResultScreen, QImage()));
        updateDisplay();
        return true;
    }
    // Scaling a full-size result for the screen would hold the GUI thread for a long moment:
    // its display copy is made on a worker, and the last preview stays on screen meanwhile.
    m_proxyPending = preview;
    // The ticket must advance before startResultProxy captures it. A result that was still waiting
    // has just been overwritten, so a burst of full-size results costs only the running copy and
    // the newest one.
    ++m_proxyTicket;
    startResultProxy();
    return true;
}

void GradientCompareView::startResultProxy()
{
    if (m_proxyRunning || m_proxyPending.isNull())
        return; // one copy at a time; the newest waiting result follows
    // The local copy keeps the pixels alive for the worker and the finished handler, whatever
    // happens to the members meanwhile.
    const QImage result = m_proxyPending;
    const quint64 ticket = m_proxyTicket;
    // The picture at the size it is shown unzoomed, so that showing it scales nothing.
    const QSize screen
        = GradientViewGeometry::canvasSize(result.size(), m_preview->contentsRect().size(), 1.0);
    // Emptying the pending slot marks this result as taken; otherwise the call at the end of the
    // finished handler would start the same work again.
    m_proxyPending = QImage();
    m_proxyRunning = true;
    using Copies = std::pair<QImage, QImage>;
    auto *watcher = new QFutureWatcher<Copies>(this);
    // The watcher is a child of this view and the view is the connection's context, so the handler
    // runs on the view's thread and not at all once the view is destroyed.
    connect(watcher, &QFutureWatcher<Copies>::finished, this, [this, watcher, ticket, result] {
        watcher->deleteLater();
        m_proxyRunning = false;
        // A differing ticket means the result was replaced or dropped while its copy was being
        // made. When it matches, the picture and both copies change together, so the display never
        // mixes two results.
        if (ticket == m_proxyTicket) {
            releaseLargeImage(std::exchange(m_shownResult, result));
            m_shownResultProxy = watcher->result().first;
            m_shownResultScreen = watcher->result().second;
            updateDisplay();
        }
        // Picks up a result that arrived during this run. m_proxyRunning has to be false by now,
        // or the call would return at once.
        startResultProxy();
    });
    watcher->setFuture(QtConcurrent::run([result, screen] {
        // The screen copy is scaled from the smaller proxy when there is one, which is cheaper
        // than reading the full picture twice. If the label has no usable size the screen copy
        // stays null, and showComparison uses the proxy.
        const QImage proxy = GradientComparison::makeProxy(result);
        const QImage screenCopy = screen.isEmpty()
            ? QImage()
            : GradientComparison::scaled(proxy.isNull() ? result : proxy, screen,
                                         Qt::SmoothTransformation);
        return Copies(proxy, screenCopy);
    }));
}

void GradientCompareView::setMaskMode(bool on)
{
    m_maskMode = on;
    // updateCursor does nothing in mask mode, so the cursor is left alone on entering and restored
    // to match the zoom on leaving.
    if (!on)
        updateCursor();
    updateDisplay();
}

void GradientCompareView::setMaskOverlay(const QImage &overlay)
{
    m_maskOverlay = overlay;
    if (m_maskMode)
        updateDisplay();
}

QPointF GradientCompareView::imagePointAt(const QPointF &previewPoint) const
{
    // Label coordinates include the margins around the contents, while the geometry functions
    // count from the contents' corner; the area's origin is subtracted first.
    const QRect area = m_preview->contentsRect();
    return GradientViewGeometry::mapToImage(previewPoint - area.topLeft(), area.size(),
                                            m_original.size(), m_zoom, m_pan);
}

double GradientCompareView::displayScale() const
{
    return GradientViewGeometry::displayScale(m_original.size(), m_preview->contentsRect().size(),
                                              m_zoom);
}

void GradientCompareView::updateCursor()
{
    if (m_maskMode)
        return;
    m_preview->setCursor(GradientViewGeometry::isZoomed(m_zoom) ? Qt::OpenHandCursor
                                                                : Qt::ArrowCursor);
}

// The mask overlay wins over a result, and a result over the grey photo. A full-size result still
// waiting for its copies is not considered, since it is not yet in m_shownResult.
void GradientCompareView::updateDisplay()
{
    if (m_original.isNull()) {
        m_displayed = QImage();
        m_preview->setImage(QImage());
        return;
    }
    const QSize label = m_preview->contentsRect().size();
    if (m_maskMode && !m_maskOverlay.isNull()) {
        // The mask overlay in place of the result; painting needs speed more than smoothness.
        m_displayed = m_comparison.compose(m_maskOverlay, QImage(), label, m_zoom, &m_pan,
                                           m_compareSlider->value(), Qt::FastTransformation);
    } else if (!m_shownResult.isNull()) {
        showComparison();
        return;
    } else {
        // The grey photo is fitted at zoom 1.0 whatever m_zoom says, and has no compare line.
        const QSize canvas = GradientViewGeometry::canvasSize(m_grey.size(), label, 1.0);
        m_displayed = canvas.isEmpty()
            ? QImage()
            : GradientComparison::scaled(m_grey, canvas, Qt::SmoothTransformation);
    }
    m_preview->setImage(m_displayed);
}

void GradientCompareView::showComparison()
{
    const QSize label = m_preview->contentsRect().size();
    const QSize canvas = GradientViewGeometry::canvasSize(m_original.size(), label, m_zoom);
    // At the unzoomed size the screen copy matches the canvas exactly and is drawn without
    // scaling. After zooming or resizing the sizes differ and the proxy is offered instead;
    // compose falls back to the full result if the proxy is null or too small for the canvas.
    const QImage &copy
        = m_shownResultScreen.size() == canvas ? m_shownResultScreen : m_shownResultProxy;
    m_displayed = m_comparison.compose(m_shownResult, copy, label, m_zoom, &m_pan,
                                       m_compareSlider->value(), Qt::SmoothTransformation);
    m_preview->setImage(m_displayed);
}

// Returns true when the event is used up and must not reach the label; resize and enter events are
// only observed.
bool GradientCompareView::previewEvent(QEvent *event)
{
    using namespace GradientViewGeometry;
    switch (event->type()) {
    case QEvent::Resize:
        updateDisplay();
        return false;
    case QEvent::Enter:
        if (!m_original.isNull())
            emit pointerEntered();
        return false;
    case QEvent::Wheel: {
        if (m_original.isNull())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QRect area = m_preview->contentsRect();
        // Zoom and pan come back as a pair, worked out from the pointer's position within the
        // contents, and have to be stored together.
        const ZoomChange change = zoomAt(m_zoom, m_pan, wheelDelta(wheel->angleDelta()),
                                         wheel->position() - area.topLeft(), area.size());
        m_zoom = change.zoom;
        m_pan = change.pan;
        updateCursor();
        updateDisplay();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // In mask mode the buttons paint; the mask tool handles them.
        if (m_maskMode || mouse->button() != Qt::LeftButton || !isZoomed(m_zoom))
            return false;
        m_panning = true;
        m_panAnchor = mouse->position();
        m_preview->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_panning)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Each move adds only the step since the last one. A press at (100, 80) and a move to
        // (110, 75) add (10, -5), and the anchor becomes (110, 75). updateDisplay then lets
        // compose write the clamped pan back, so dragging past the edge does not build up an
        // offset.
        m_pan += mouse->position() - m_panAnchor;
        m_panAnchor = mouse->position();
        updateDisplay();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_panning || mouse->button() != Qt::LeftButton)
            return false;
        m_panning = false;
        updateCursor();
        return true;
    }
    default:
        return false;
    }
}

bool GradientCompareView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview) {
        if (previewEvent(event))
            return true;
    } else if (watched == m_dropHint && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit uploadRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
