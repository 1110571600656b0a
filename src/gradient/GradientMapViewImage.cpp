// GradientMapView: getting a photo in, showing it with its result, zoom and pan, and the
// colours of both.
#include "gradient/GradientMapView.h"

#include "core/ErrorHandler.h"
#include "gradient/GradientColorPreview.h"
#include "gradient/GradientImageInput.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/GradientViewGeometry.h"
#include "gradient/MaskToolBar.h"
#include "photo/AreaDownscale.h"
#include "photo/ColorBar.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QSlider>
#include <QThreadPool>
#include <QtConcurrent>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <utility>

namespace {

// Lets go of an image the view held. The last copy of a full-size result is tens of megabytes
// whose pages go back to the system as it is freed, which holds a thread for milliseconds:
// that copy is dropped on a worker instead of the GUI thread.
void dropImage(QImage &&image)
{
    constexpr qsizetype Large = qsizetype(16) << 20;
    if (!image.isDetached() || image.sizeInBytes() < Large)
        return; // others still hold it, or it is cheap to free here
    QThreadPool::globalInstance()->start(
        [doomed = std::move(image)]() mutable { doomed = QImage(); });
}

// Palette of an RGB image, on any thread.
QList<ColorInfo> extractFromImage(const QImage &image, int count)
{
    try {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.bits()),
                              size_t(rgb.bytesPerLine()));
        // Reduced to the working size before the channels are reordered: the reduction treats
        // each channel alike, so the palette is the full-size image's, without a full-size copy.
        const cv::Mat small
            = AreaDownscale::reduce(wrapped, ColorExtractor::workingSize(wrapped.size()));
        cv::Mat bgr;
        cv::cvtColor(small, bgr, cv::COLOR_RGB2BGR);
        return ColorExtractor::extractColors(bgr, count);
    } catch (const cv::Exception &) {
        return {};
    }
}

} // namespace

bool GradientMapView::isSupportedImageFile(const QString &path)
{
    return GradientImageInput::isSupportedImageFile(path);
}

void GradientMapView::onUploadClicked()
{
    // Whole filter texts, so that the catalogues can render each one as it stands.
    const QStringList filters = {
        tr("Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tiff *.webp *.ico *.cr2 *.cr3 "
           "*.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng *.raw *.srw *.x3f *.3fr "
           "*.iiq *.rwl *.kdc *.dcr *.erf)"),
        tr("RAW Files (*.cr2 *.cr3 *.nef *.nrw *.arw *.srf *.orf *.raf *.rw2 *.pef *.dng "
           "*.raw *.srw *.x3f *.3fr *.iiq *.rwl *.kdc *.dcr *.erf)"),
        tr("All Files (*)"),
    };
    const QString path
        = QFileDialog::getOpenFileName(this, tr("选择图片"), QString(), filters.join(";;"));
    if (isSupportedImageFile(path))
        loadImage(path);
}

void GradientMapView::pasteFromClipboard()
{
    pasteMimeData(QApplication::clipboard()->mimeData());
}

void GradientMapView::pasteMimeData(const QMimeData *mime)
{
    const QString path = GradientImageInput::pastedImagePath(mime);
    if (path.isEmpty()) {
        ErrorHandler::instance().report(ErrorHandler::Info, tr("剪贴板中没有图片"));
        return;
    }
    loadImage(path);
}

void GradientMapView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void GradientMapView::dropEvent(QDropEvent *event)
{
    if (dropFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
}

bool GradientMapView::dropFiles(const QList<QUrl> &urls)
{
    const QString path = GradientImageInput::firstSupportedLocalFile(urls);
    if (path.isEmpty()) {
        ErrorHandler::instance().report(ErrorHandler::Warning, tr("拖入的文件不是支持的图片格式"));
        return false;
    }
    loadImage(path);
    return true;
}

void GradientMapView::loadImage(const QString &path)
{
    if (path.isEmpty())
        return;
    const cv::Mat bgr = ImageCache::instance().loadForProcessing(path);
    QImage original;
    QImage grey;
    cv::Mat small;
    if (!bgr.empty()) {
        try {
            // Convert straight into the images' own buffers: no second full-size copy.
            original = QImage(bgr.cols, bgr.rows, QImage::Format_RGB888);
            grey = QImage(bgr.cols, bgr.rows, QImage::Format_Grayscale8);
            if (original.isNull() || grey.isNull())
                throw cv::Exception(cv::Error::StsNoMem, "image too large", "", "", 0);
            cv::Mat rgbView(bgr.rows, bgr.cols, CV_8UC3, original.bits(),
                            size_t(original.bytesPerLine()));
            cv::cvtColor(bgr, rgbView, cv::COLOR_BGR2RGB);
            cv::Mat greyView(bgr.rows, bgr.cols, CV_8UC1, grey.bits(), size_t(grey.bytesPerLine()));
            cv::cvtColor(bgr, greyView, cv::COLOR_BGR2GRAY);
            // The extractor works at this size anyway; keep it for a change of colour count.
            const cv::Size working = ColorExtractor::workingSize(bgr.size());
            if (working != bgr.size())
                small = AreaDownscale::reduce(bgr, working);
            else
                small = bgr.clone();
        } catch (const cv::Exception &) {
            original = QImage();
        }
    }
    if (original.isNull()) {
        ErrorHandler::instance().report(ErrorHandler::Warning,
                                        tr("无法加载图片: %1").arg(QFileInfo(path).fileName()));
        return;
    }

    m_imagePath = path;
    m_zoom = 1.0;
    m_pan = QPointF();
    m_comparison.clear(); // so that the old photo's last copy is the one dropped here
    dropImage(std::exchange(m_originalImage, original));
    dropImage(std::exchange(m_greyImage, grey));
    m_originalSmall = small;
    m_comparison.setOriginal(m_originalImage);
    m_dropHint->hide();
    m_preview->show();
    updatePreviewCursor();
    initMasks(bgr.cols, bgr.rows);
    m_originalBar->setColors(ColorExtractor::extractColors(m_originalSmall, m_colorCount));
    dropResults();
    m_mappedBar->setColors({});
    ++m_extractionTicket; // a result still being extracted belongs to the last photo
    setHoveredColor(-1);
    updateImageActions();
    updateDisplay();
    updatePreview();
}

void GradientMapView::onDeleteClicked()
{
    if (m_imagePath.isEmpty())
        return;
    ImageCache::instance().removeImage(m_imagePath);
    m_imagePath.clear();
    m_comparison.clear();
    dropImage(std::exchange(m_originalImage, QImage()));
    dropImage(std::exchange(m_greyImage, QImage()));
    dropResults();
    m_maskOverlay = QImage();
    m_originalSmall = cv::Mat();
    ++m_extractionTicket;
    m_displayed = QImage();
    m_preview->setImage(QImage());
    m_preview->hide();
    m_maskTools->setTool(MaskToolBar::NoTool);
    updateImageActions();
    setMaskMode(false);
    m_originalBar->setColors({});
    m_mappedBar->setColors({});
    setHoveredColor(-1);
    m_dropHint->show();
    // The renders keep full-size buffers of the deleted photo (hundreds of megabytes at 24 MP).
    // Letting go waits for a render in flight, so it happens on a worker.
    (void)QtConcurrent::run(&GradientMapper::releaseRenderBuffers);
}

void GradientMapView::dropResults()
{
    ++m_proxyTicket; // a copy still being made is for an older result
    dropImage(std::exchange(m_proxyPending, QImage()));
    dropImage(std::exchange(m_mappedImage, QImage()));
    dropImage(std::exchange(m_shownResult, QImage()));
    dropImage(std::exchange(m_shownResultProxy, QImage()));
    dropImage(std::exchange(m_shownResultScreen, QImage()));
}

bool GradientMapView::resultFitsImage(const QSize &result) const
{
    // Renders still running when another photo was loaded would otherwise show over it.
    const QSize image = m_originalImage.size();
    if (result == image)
        return true;
    const int longest = std::max(image.width(), image.height());
    if (longest <= 0)
        return false;
    const double scale = 1500.0 / longest;
    return std::abs(result.width() - image.width() * scale) <= 1.0
        && std::abs(result.height() - image.height() * scale) <= 1.0;
}

void GradientMapView::onPreviewReady(const QImage &preview, bool isFullRes)
{
    if (m_imagePath.isEmpty() || preview.isNull() || !resultFitsImage(preview.size()))
        return;
    dropImage(std::exchange(m_mappedImage, preview));
    if (isFullRes)
        extractMappedColors();
    if (!isFullRes
        || std::max(preview.width(), preview.height()) <= GradientComparison::ProxySide) {
        ++m_proxyTicket; // a copy still being made is for an older result
        dropImage(std::exchange(m_proxyPending, QImage()));
        dropImage(std::exchange(m_shownResult, preview));
        dropImage(std::exchange(m_shownResultProxy, QImage()));
        dropImage(std::exchange(m_shownResultScreen, QImage()));
        updateDisplay();
        return;
    }
    // Scaling a full-size result for the screen would hold the GUI thread for a long moment:
    // its display copy is made on a worker, and the last preview stays on screen meanwhile.
    m_proxyPending = preview;
    ++m_proxyTicket;
    startResultProxy();
}

void GradientMapView::startResultProxy()
{
    if (m_proxyRunning || m_proxyPending.isNull())
        return; // one copy at a time; the newest waiting result follows
    const QImage result = m_proxyPending;
    const quint64 ticket = m_proxyTicket;
    // The picture at the size it is shown unzoomed, so that showing it scales nothing.
    const QSize screen
        = GradientViewGeometry::canvasSize(result.size(), m_preview->contentsRect().size(), 1.0);
    m_proxyPending = QImage();
    m_proxyRunning = true;
    using Copies = std::pair<QImage, QImage>;
    auto *watcher = new QFutureWatcher<Copies>(this);
    connect(watcher, &QFutureWatcher<Copies>::finished, this, [this, watcher, ticket, result] {
        watcher->deleteLater();
        m_proxyRunning = false;
        if (ticket == m_proxyTicket) {
            dropImage(std::exchange(m_shownResult, result));
            m_shownResultProxy = watcher->result().first;
            m_shownResultScreen = watcher->result().second;
            updateDisplay();
        }
        startResultProxy();
    });
    watcher->setFuture(QtConcurrent::run([result, screen] {
        const QImage proxy = GradientComparison::makeProxy(result);
        const QImage screenCopy = screen.isEmpty()
            ? QImage()
            : GradientComparison::scaled(proxy.isNull() ? result : proxy, screen,
                                         Qt::SmoothTransformation);
        return Copies(proxy, screenCopy);
    }));
}

void GradientMapView::extractMappedColors()
{
    if (m_mappedImage.isNull())
        return;
    const quint64 ticket = ++m_extractionTicket;
    if (m_extractionRunning != 0) {
        m_extractionPending = true;
        return;
    }
    m_extractionRunning = ticket;
    const QImage image = m_mappedImage;
    const int count = m_colorCount;
    m_extraction.setFuture(
        QtConcurrent::run([image, count] { return extractFromImage(image, count); }));
}

void GradientMapView::onExtractionComplete(const QString &imagePath, const QList<ColorInfo> &colors)
{
    if (imagePath != m_imagePath)
        return;
    m_mappedBar->setColors(colors);
    setHoveredColor(m_hoveredColor);
}

void GradientMapView::onColorCountChanged(int count)
{
    m_colorCount = std::clamp(count, MinColorCount, MaxColorCount);
    if (!m_imagePath.isEmpty())
        m_originalBar->setColors(ColorExtractor::extractColors(m_originalSmall, m_colorCount));
    if (!m_mappedImage.isNull())
        extractMappedColors();
}

void GradientMapView::onCompareSliderChanged(int)
{
    updateDisplay();
}

void GradientMapView::setMaskOverlay(const QImage &overlay)
{
    m_maskOverlay = overlay;
    if (m_maskMode)
        updateDisplay();
}

QPointF GradientMapView::imagePointAt(const QPointF &previewPoint) const
{
    const QRect area = m_preview->contentsRect();
    return GradientViewGeometry::mapToImage(previewPoint - area.topLeft(), area.size(),
                                            m_originalImage.size(), m_zoom, m_pan);
}

void GradientMapView::updatePreviewCursor()
{
    if (m_maskMode)
        return;
    m_preview->setCursor(GradientViewGeometry::isZoomed(m_zoom) ? Qt::OpenHandCursor
                                                                : Qt::ArrowCursor);
}

void GradientMapView::updateDisplay()
{
    if (m_imagePath.isEmpty()) {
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
        const QSize canvas = GradientViewGeometry::canvasSize(m_greyImage.size(), label, 1.0);
        m_displayed = canvas.isEmpty()
            ? QImage()
            : GradientComparison::scaled(m_greyImage, canvas, Qt::SmoothTransformation);
    }
    m_preview->setImage(m_displayed);
}

void GradientMapView::showComparison()
{
    const QSize label = m_preview->contentsRect().size();
    const QSize canvas = GradientViewGeometry::canvasSize(m_originalImage.size(), label, m_zoom);
    const QImage &copy
        = m_shownResultScreen.size() == canvas ? m_shownResultScreen : m_shownResultProxy;
    m_displayed = m_comparison.compose(m_shownResult, copy, label, m_zoom, &m_pan,
                                       m_compareSlider->value(), Qt::SmoothTransformation);
    m_preview->setImage(m_displayed);
}

void GradientMapView::setHoveredColor(int index)
{
    const QList<ColorInfo> all = m_originalBar->colors() + m_mappedBar->colors();
    if (index < 0 || index >= all.size())
        index = -1;
    m_hoveredColor = index;
    m_colorPreview->setColor(index < 0 ? std::nullopt : std::optional<ColorInfo>(all.at(index)));
}

bool GradientMapView::colorBarEvent(ColorBar *bar, QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        setHoveredColor(-1);
    } else if (event->type() == QEvent::MouseMove) {
        const int x = int(static_cast<QMouseEvent *>(event)->position().x());
        const int block = ColorBlocks::hitTest(ColorBlocks::widths(bar->colors(), bar->width()), x);
        const int offset = bar == m_mappedBar ? int(m_originalBar->colors().size()) : 0;
        setHoveredColor(block < 0 ? -1 : block + offset);
    }
    return false;
}

bool GradientMapView::previewEvent(QEvent *event)
{
    using namespace GradientViewGeometry;
    switch (event->type()) {
    case QEvent::Resize:
        updateDisplay();
        return false;
    case QEvent::Enter:
        if (!m_imagePath.isEmpty())
            setFocus(Qt::MouseFocusReason);
        return false;
    case QEvent::Wheel: {
        if (m_imagePath.isEmpty())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QRect area = m_preview->contentsRect();
        const ZoomChange change = zoomAt(m_zoom, m_pan, wheelDelta(wheel->angleDelta()),
                                         wheel->position() - area.topLeft(), area.size());
        m_zoom = change.zoom;
        m_pan = change.pan;
        updatePreviewCursor();
        updateDisplay();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // In mask mode the buttons paint; the mask code handles them.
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
        updatePreviewCursor();
        return true;
    }
    default:
        return false;
    }
}

bool GradientMapView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview) {
        if (maskEvent(event) || previewEvent(event))
            return true;
    } else if (watched == m_dropHint && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            onUploadClicked();
            return true;
        }
    } else if (watched == m_originalBar || watched == m_mappedBar) {
        colorBarEvent(static_cast<ColorBar *>(watched), event);
    }
    return QWidget::eventFilter(watched, event);
}
