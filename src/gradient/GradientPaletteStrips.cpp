/*
 * Shows two palettes, the original's taken on the calling thread and the result's on a worker,
 * with one hover index running over both. extractResult parks each image in m_waiting and raises
 * m_ticket; startExtraction launches a worker only when none is running and notes the ticket in
 * m_running. When the worker ends, its colours are shown only if that ticket is still the newest,
 * and then a waiting image is started. The worker gets copies of the image and the colour count,
 * so the widget's members stay on its own thread.
 */
#include "gradient/GradientPaletteStrips.h"

#include "gradient/GradientColorPreview.h"
#include "photo/AreaDownscale.h"
#include "photo/ColorBar.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>

namespace {

// Palette of an RGB image, on any thread.
QList<ColorInfo> extractFromImage(const QImage &image, int count)
{
    try {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        // Only a header over rgb's pixels, so rgb must outlive it. The stride is passed because
        // QImage pads its lines to a multiple of four bytes: five pixels take 15 bytes, but the
        // next line begins at 16.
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
        // Left uncaught, the exception would come out of result() in the finished handler; an
        // empty list gives a strip without colours instead.
        return {};
    }
}

} // namespace

GradientPaletteStrips::GradientPaletteStrips(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gradientPaletteStrips"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    auto *strips = new QGridLayout;
    strips->setHorizontalSpacing(8);
    strips->setVerticalSpacing(6);
    m_originalLabel = new QLabel(this);
    m_originalLabel->setObjectName(QStringLiteral("originalColorBarLabel"));
    m_mappedLabel = new QLabel(this);
    m_mappedLabel->setObjectName(QStringLiteral("gradientColorBarLabel"));
    m_originalBar = new ColorBar(this);
    m_originalBar->setObjectName(QStringLiteral("originalColorBar"));
    m_originalBar->setFixedHeight(40);
    m_mappedBar = new ColorBar(this);
    m_mappedBar->setObjectName(QStringLiteral("gradientColorBar"));
    m_mappedBar->setFixedHeight(40);
    m_originalLabel->setBuddy(m_originalBar);
    m_mappedLabel->setBuddy(m_mappedBar);
    strips->addWidget(m_originalLabel, 0, 0);
    strips->addWidget(m_originalBar, 0, 1);
    strips->addWidget(m_mappedLabel, 1, 0);
    strips->addWidget(m_mappedBar, 1, 1);
    strips->setColumnStretch(1, 1);
    rows->addLayout(strips);
    m_readOut = new GradientColorPreview(this);
    m_readOut->setObjectName(QStringLiteral("gradientColorPreview"));
    rows->addWidget(m_readOut);

    m_originalBar->installEventFilter(this);
    m_mappedBar->installEventFilter(this);
    // The index is passed on as the bar emits it, without the offset that hover indices get for
    // the second strip.
    connect(m_originalBar, &ColorBar::blockSelected, this, &GradientPaletteStrips::colorSelected);
    connect(m_mappedBar, &ColorBar::blockSelected, this, &GradientPaletteStrips::colorSelected);
    connect(&m_extraction, &QFutureWatcher<QList<ColorInfo>>::finished, this, [this] {
        // Has to be read before m_running is reset, and that reset must come before
        // startExtraction, which would otherwise still see a worker running and return.
        const bool current = m_running == m_ticket;
        m_running = 0;
        if (current) {
            m_mappedBar->setColors(m_extraction.result());
            setHoveredColor(m_hoveredColor);
        }
        startExtraction();
    });
    retranslate();
}

GradientPaletteStrips::~GradientPaletteStrips()
{
    m_extraction.waitForFinished();
}

void GradientPaletteStrips::setColorCount(int count)
{
    // Takes effect with the next extraction; colours already shown are not extracted again.
    m_colorCount = std::clamp(count, MinColorCount, MaxColorCount);
}

void GradientPaletteStrips::showOriginal(const cv::Mat &smallBgr)
{
    m_originalBar->setColors(smallBgr.empty()
                                 ? QList<ColorInfo>()
                                 : ColorExtractor::extractColors(smallBgr, m_colorCount));
    // The same index is set again because the lists under it have changed: with 5 + 5 colours
    // index 9 is valid, with 3 + 5 it falls back to -1.
    setHoveredColor(m_hoveredColor);
}

void GradientPaletteStrips::extractResult(const QImage &result)
{
    // A null image takes no ticket, so an extraction under way still counts as the newest.
    if (result.isNull())
        return;
    ++m_ticket;
    m_waiting = result;
    startExtraction();
}

void GradientPaletteStrips::startExtraction()
{
    if (m_running != 0 || m_waiting.isNull())
        return; // one at a time; the newest waiting result follows
    m_running = m_ticket;
    // Emptying m_waiting here keeps the finished handler from extracting the same image again
    // without end.
    const QImage image = std::exchange(m_waiting, QImage());
    const int count = m_colorCount;
    m_extraction.setFuture(
        QtConcurrent::run([image, count] { return extractFromImage(image, count); }));
}

void GradientPaletteStrips::clear()
{
    ++m_ticket; // a result still being extracted belongs to the last photo
    m_waiting = QImage();
    m_originalBar->setColors({});
    m_mappedBar->setColors({});
    setHoveredColor(-1);
}

void GradientPaletteStrips::setHoveredColor(int index)
{
    const QList<ColorInfo> all = m_originalBar->colors() + m_mappedBar->colors();
    if (index < 0 || index >= all.size())
        index = -1;
    m_hoveredColor = index;
    m_readOut->setColor(index < 0 ? std::nullopt : std::optional<ColorInfo>(all.at(index)));
}

bool GradientPaletteStrips::eventFilter(QObject *watched, QEvent *event)
{
    auto *bar = qobject_cast<ColorBar *>(watched);
    if (bar == m_originalBar || bar == m_mappedBar) {
        if (event->type() == QEvent::Leave) {
            setHoveredColor(-1);
        } else if (event->type() == QEvent::MouseMove) {
            const int x = int(static_cast<QMouseEvent *>(event)->position().x());
            const int block
                = ColorBlocks::hitTest(ColorBlocks::widths(bar->colors(), bar->width()), x);
            // Hover indices run on from the original's colours: with five of those, block 2 of the
            // result's strip becomes 7.
            const int offset = bar == m_mappedBar ? int(m_originalBar->colors().size()) : 0;
            setHoveredColor(block < 0 ? -1 : block + offset);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GradientPaletteStrips::retranslate()
{
    // The texts are looked up under the GradientMapView context; tr() would search under this
    // class's name instead.
    m_originalLabel->setText(QCoreApplication::translate("GradientMapView", "原图颜色"));
    m_mappedLabel->setText(QCoreApplication::translate("GradientMapView", "映射颜色"));
}

void GradientPaletteStrips::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
