/*
 * Shows a photo beside the palette extracted from it, and turns mouse input on the blocks into
 * signals and clipboard copies. setImage only resets the state; startExtraction then fetches the
 * thumbnail, from the cache or a background decode, and sets the extractor going, and the two
 * results arrive independently. Answers are matched against m_imagePath, so one for a photo the
 * card has left is dropped. Extracted colours go into ColorDataStore and are read back from it, so
 * that edits kept there show on the card. Painting, hit testing, the menu and the tooltip then
 * work from m_colors, m_problem and the extraction flags.
 */
#include "photo/ImageCard.h"

#include "core/ColorDataStore.h"
#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "photo/ColorBlocks.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"
#include "photo/ImageProbe.h"
#include "tools/ColorCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

ImageCard::ImageCard(QWidget *parent)
    : QFrame(parent)
    , m_extractor(new ColorExtractor(this))
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(CardHeight);
    // Without tracking, move events arrive only while a button is held, and the hover outline
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    connectExtractor();
    connect(&m_thumbnailWatcher, &QFutureWatcherBase::finished, this,
            &ImageCard::onThumbnailDecoded);
}

ImageCard::~ImageCard()
{
    // Nothing the extractor still emits may reach a card that is going away.
    disconnect(m_extractor, nullptr, this, nullptr);
    // Deleted here rather than left to QObject's child cleanup, which runs only after the card's
    // own members are gone. Deleting a child also takes it off its parent's list, so it is not
    // deleted twice.
    delete m_extractor;
}

// Must run exactly once for each extractor: a second call would connect the slots again and handle
// every answer twice.
void ImageCard::connectExtractor()
{
    connect(m_extractor, &ColorExtractor::extractionComplete, this,
            &ImageCard::onExtractionComplete);
    connect(m_extractor, &ColorExtractor::extractionFailed, this, &ImageCard::onExtractionFailed);
    connect(m_extractor, &ColorExtractor::imageProblem, this, &ImageCard::onImageProblem);
}

// Starts nothing by itself; startExtraction must follow. The thumbnail is left alone, so the
// previous picture stays until a new one is ready. Calling it again with the same path, for
// instance with another count, keeps the region and the known problem, since both belong to the
// file, but drops the colours, both block indices and the picked points.
void ImageCard::setImage(const QString &imagePath, int colorCount, bool keepEdits)
{
    // A region is measured in the pixels of one photo, so it means nothing on another.
    if (imagePath != m_imagePath) {
        m_problem = ImageCache::Problem::None;
        m_thumbnailFailed = false;
        m_region = QRect();
        m_regionImageSize = QSize();
    }
    m_imagePath = imagePath;
    m_keepEdits = keepEdits;
    m_colorCount = colorCount;
    m_colors.clear();
    m_hoveredBlock = -1;
    m_selectedBlock = -1;
    m_extractionStarted = false;
    m_extractionFinished = false;
    m_extracted = false;
    m_pickedPoints.clear();
    updateToolTip();
    update();
}

void ImageCard::startExtraction()
{
    // Repeated calls are harmless until setImage clears the flag again.
    if (m_extractionStarted || m_imagePath.isEmpty())
        return;
    m_extractionStarted = true;
    const QSize box(ThumbnailWidth, ThumbnailHeight);
    const QPixmap cached = ImageCache::instance().cachedThumbnail(m_imagePath, box);
    if (!cached.isNull()) {
        m_thumbnail = cached;
    } else {
        // Until the decode is done the card keeps what it shows ("加载中..." when new).
        m_thumbnailPath = m_imagePath;
        // The lambda holds copies of the path and box and no pointer to the card, so the decode
        // may outlive the card. Setting a new future also stops the watcher from reporting an
        // earlier one, which keeps m_thumbnailPath matched to the decode being watched.
        m_thumbnailWatcher.setFuture(
            QtConcurrent::run(ImageCache::backgroundPool(), [path = m_imagePath, box] {
                return ImageCache::thumbnailImage(path, box);
            }));
    }
    m_extractor->extract(m_imagePath, m_colorCount, m_region);
    update();
}

void ImageCard::setRegion(const QRect &region, const QSize &imageSize)
{
    // Every invalid rectangle becomes the same QRect(), so clearing a region that is already clear
    // compares equal and does not trigger a new extraction.
    const QRect next = region.isValid() ? region : QRect();
    if (next == m_region)
        return;
    m_region = next;
    m_regionImageSize = next.isValid() ? imageSize : QSize();
    // The answer still coming for the old region must not land after the new one: a fresh
    // extractor, whose predecessor's answers go nowhere.
    disconnect(m_extractor, nullptr, this, nullptr);
    delete m_extractor;
    m_extractor = new ColorExtractor(this);
    connectExtractor();
    // Read before setImage, which resets the flag. A card whose extraction was never started stays
    // idle and uses the new region when it is started.
    const bool started = m_extractionStarted;
    // The path is unchanged, so setImage keeps the region just stored. keepEdits stays false, so
    // the new palette replaces the store's edits of the old one.
    setImage(m_imagePath, m_colorCount);
    if (started)
        startExtraction();
}

void ImageCard::onThumbnailDecoded()
{
    const QImage image = m_thumbnailWatcher.result();
    // Cleared before any return below, so thumbnailPending turns false whether the result is
    // shown, dropped or a failure.
    const QString path = std::exchange(m_thumbnailPath, QString());
    // An image the card has moved away from is not shown; a file that cannot be decoded
    // keeps whatever was shown.
    if (path != m_imagePath)
        return;
    // The pixmap is made here and not in the worker because QPixmap belongs to the GUI thread,
    // where the watcher delivers its signal.
    const QPixmap pixmap = image.isNull() ? QPixmap()
                                          : ImageCache::instance().storeThumbnail(
                                              path, QSize(ThumbnailWidth, ThumbnailHeight), image);
    if (pixmap.isNull()) {
        m_thumbnailFailed = true;
        update();
        return;
    }
    m_thumbnail = pixmap;
    update();
}

// Emits only on a real change, so a slot that sets the same state again returns at once instead of
// looping.
void ImageCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectionChanged(selected);
    update();
}

// Takes over palette edits made elsewhere. An empty store entry leaves the shown colours as they
// are, and the extraction flags are not touched.
void ImageCard::refreshFromStore()
{
    if (m_imagePath.isEmpty())
        return;
    const QList<ColorInfo> stored = ColorDataStore::instance().colors(m_imagePath);
    if (stored.isEmpty())
        return;
    m_colors = stored;
    // The store may hold fewer colours than before: with five blocks cut to four, index 4 becomes
    // -1 while index 3 stays.
    if (m_hoveredBlock >= m_colors.size())
        m_hoveredBlock = -1;
    if (m_selectedBlock >= m_colors.size())
        m_selectedBlock = -1;
    update();
}

void ImageCard::onExtractionComplete(const QString &imagePath, const QList<ColorInfo> &colors)
{
    if (imagePath != m_imagePath)
        return;
    m_extractionFinished = true;
    m_extracted = !colors.isEmpty();
    ColorDataStore &store = ColorDataStore::instance();
    // The request to keep edits counts for one answer only; the exchange resets it, so a later
    // extraction overwrites the store unless setImage asks again.
    if (std::exchange(m_keepEdits, false))
        store.setColorsKeepingEdits(imagePath, colors);
    else
        store.setColors(imagePath, colors);
    // Read back from the store rather than taken from the answer, because kept edits may differ
    // from the extracted colours. An empty answer empties the card whatever the store returns.
    m_colors = colors.isEmpty() ? colors : store.colors(imagePath);
    updateToolTip();
    if (m_hoveredBlock >= m_colors.size())
        m_hoveredBlock = -1;
    if (m_selectedBlock >= m_colors.size())
        m_selectedBlock = -1;
    update();
}

// The error text is not shown; the wording on the card comes from m_problem, which onImageProblem
// sets.
void ImageCard::onExtractionFailed(const QString &imagePath, const QString &error)
{
    Q_UNUSED(error)
    if (imagePath != m_imagePath)
        return;
    // Final: a failed extraction must not look like one still under way.
    m_extractionFinished = true;
    m_extracted = false;
    updateToolTip();
    update();
}

// Does not mark the extraction as finished: a truncated file reports a problem and can still yield
// colours.
void ImageCard::onImageProblem(const QString &imagePath, ImageCache::Problem problem)
{
    if (imagePath != m_imagePath)
        return;
    m_problem = problem;
    updateToolTip();
    update();
}

QString ImageCard::problemText(ImageCache::Problem problem)
{
    using Problem = ImageCache::Problem;
    // There is no default case, so compilers that check enum switches can point out a Problem
    // added without a text.
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Missing:
        return tr("文件不存在");
    case Problem::NotRegularFile:
        return tr("不是普通文件");
    case Problem::EmptyFile:
        return tr("文件为空");
    case Problem::FileTooLarge:
        // Shifting right by 30 divides the byte count by 1024 three times, giving whole gigabytes.
        return tr("文件大于 %1 GB").arg(ImageProbe::MaxFileBytes >> 30);
    case Problem::NotAnImage:
        return tr("不是图像");
    case Problem::TooManyPixels:
        return tr("大于 %1 百万像素").arg(ImageProbe::MaxPixels / 1000000);
    case Problem::Truncated:
        return tr("文件被截断");
    case Problem::Undecodable:
        return tr("图像数据已损坏");
    case Problem::NoMemory:
        return tr("内存不足");
    case Problem::RawPreviewOnly:
        return tr("RAW 插件不可用：颜色取自内嵌预览");
    }
    return {};
}

// Rebuilt from the current flags on each call, so it does not matter whether the problem or the
// colours arrive first.
void ImageCard::updateToolTip()
{
    QStringList lines {QDir::toNativeSeparators(m_imagePath)};
    if (m_problem == ImageCache::Problem::Truncated && m_extracted)
        lines.append(tr("文件被截断：颜色取自能读出的部分"));
    else if (m_problem != ImageCache::Problem::None)
        lines.append(problemText(m_problem));
    if (m_extracted)
        lines.append(tr("Ctrl+单击复制HEX, Shift+单击复制RGB"));
    setToolTip(lines.join(QLatin1Char('\n')));
}

// The tooltip is a stored string and has to be translated again, while the painted texts call tr
// at each paint.
void ImageCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        updateToolTip();
    QFrame::changeEvent(event);
}

QRect ImageCard::thumbnailBox()
{
    return {5, 5, ThumbnailWidth, ThumbnailHeight};
}

// The 385 is the left edge at 380 plus a right margin of 5: a card 800 wide gets 415 pixels. The
// lower bound of 1 keeps the rectangle valid on a very narrow card.
QRect ImageCard::colorArea(int cardWidth)
{
    return {380, 5, std::max(1, cardWidth - 385), ThumbnailHeight};
}

QRect ImageCard::blockStrip(int cardWidth)
{
    return {380, 5, std::max(1, cardWidth - 385), ThumbnailHeight * 2 / 3};
}

QRect ImageCard::infoStrip(int cardWidth)
{
    // Computed as in blockStrip so that the strips meet without a gap: 250 * 2 / 3 is 166, so this
    // one starts at y 171 and takes the remaining 84 pixels.
    const int stripHeight = ThumbnailHeight * 2 / 3;
    return {380, 5 + stripHeight, std::max(1, cardWidth - 385), ThumbnailHeight - stripHeight};
}

int ImageCard::blockAt(const QList<ColorInfo> &colors, int cardWidth, const QPoint &pos)
{
    const QRect strip = blockStrip(cardWidth);
    if (colors.isEmpty() || !strip.contains(pos))
        return -1;
    // Uses the same widths as paintEvent, so the block found is the one drawn under the pointer.
    // The position is made relative to the strip first.
    return ColorBlocks::hitTest(ColorBlocks::widths(colors, strip.width()), pos.x() - strip.x());
}

QColor ImageCard::infoTextColor(const ColorInfo &color)
{
    return LegibleText::on(color.color(), QColor(32, 35, 59), QColor(202, 224, 255));
}

namespace {

// A one-pixel edge just inside rect, for a fill that would vanish against the page.
void drawHairline(QPainter &painter, const QRect &rect, const QColor &background)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ColorBlocks::edgeColor(background), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so without
    // the shrink it would spill over the right and bottom edges.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

void ImageCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Painted first, so that the selection ring lies on top of the photo's edge.
    paintThumbnailBox(painter);
    const QRect box = thumbnailBox();

    const QColor background = palette().color(QPalette::Window);
    if (m_selected) {
        painter.setBrush(Qt::NoBrush);
        if (ColorBlocks::isLight(background)) {
            // The pale ring alone all but disappears on a light page: frame it in a deeper blue.
            painter.setPen(QPen(QColor(QStringLiteral("#3d7be0")), 5));
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 4, 4);
        }
        // Three pixels wide over the five of the darker ring, which leaves one pixel of the darker
        // blue visible on either side.
        painter.setPen(QPen(QColor(QStringLiteral("#97c2fd")), 3));
        painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 4, 4);
    }

    const QRect area = colorArea(width());
    QFont textFont = font();
    textFont.setPixelSize(12);
    if (m_colors.isEmpty()) {
        painter.fillRect(area, QColor(50, 50, 50));
        painter.setFont(textFont);
        painter.setPen(QColor(200, 200, 200));
        QString text = tr("等待颜色提取...");
        // Until the extractor has answered, an empty palette reads as waiting; only a finished one
        // without colours is reported as a failure.
        if (extractionFoundNothing())
            text = m_problem == ImageCache::Problem::None
                ? tr("无法提取颜色数据")
                : tr("无法读取此文件：%1").arg(problemText(m_problem));
        painter.drawText(area.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }

    const QRect strip = blockStrip(width());
    const QList<int> widths = ColorBlocks::widths(m_colors, strip.width());
    int x = strip.x();
    for (int i = 0; i < widths.size(); ++i) {
        const QRect block(x, strip.y(), widths.at(i), strip.height());
        x += widths.at(i);
        // A colour with too small a share can get no width. It is skipped, but i still counts it,
        // so the indices keep matching m_colors.
        if (block.width() <= 0)
            continue;
        painter.fillRect(block, VisionSimulation::instance().apply(m_colors.at(i).color()));
        if (ColorBlocks::needsEdge(m_colors.at(i).color(), background))
            drawHairline(painter, block, background);
        painter.setBrush(Qt::NoBrush);
        if (i == m_selectedBlock) {
            // The colour the panel edits: an accent ring with a dark inner line, so that it
            // stays distinct from the white hover outline on light and dark colours alike.
            painter.setPen(QPen(QColor(0xfd, 0x8a, 0x93), 3));
            painter.drawRect(QRectF(block).adjusted(1.5, 1.5, -1.5, -1.5));
            painter.setPen(QPen(QColor(20, 20, 24), 1));
            // The 3-pixel ring centred at 1.5 covers pixels 0 to 3 from the edge; this line
            // centred at 3.5 covers 3 to 4, directly inside it.
            painter.drawRect(QRectF(block).adjusted(3.5, 3.5, -3.5, -3.5));
        } else if (i == m_hoveredBlock) {
            painter.setPen(QPen(Qt::white, 2));
            painter.drawRect(block.x() + 1, block.y() + 1, block.width() - 2, block.height() - 2);
        }
    }

    const QRect info = infoStrip(width());
    const QString hint = tr("Ctrl+单击复制HEX, Shift+单击复制RGB");
    painter.setFont(textFont);
    if (m_hoveredBlock < 0 || m_hoveredBlock >= m_colors.size()) {
        painter.fillRect(info, Qt::white);
        if (ColorBlocks::needsEdge(Qt::white, background))
            drawHairline(painter, info, background);
        painter.setPen(QColor(100, 100, 100));
        painter.drawText(info.adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextWordWrap, hint);
        return;
    }
    const ColorInfo &color = m_colors.at(m_hoveredBlock);
    painter.fillRect(info, VisionSimulation::instance().apply(color.color()));
    painter.setPen(infoTextColor(color));
    // With the strip spanning y 171 to 254, c is 212: the readout takes 192 to 209 and the hint
    // 214 to 249, both inside the strip.
    const int c = info.center().y();
    painter.drawText(QRect(info.x(), c - 20, info.width(), 18), Qt::AlignCenter,
                     ColorText::readout(color));
    // Wrapped rather than cut off at both ends where the strip is narrow.
    painter.drawText(QRect(info.x() + 6, c + 2, info.width() - 12, 36),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, hint);
}

void ImageCard::paintThumbnailBox(QPainter &painter)
{
    const QRect box = thumbnailBox();
    if (m_thumbnail.isNull()) {
        QString text = tr("加载中...");
        // The reason given by the extractor comes before the plain preview failure, since it tells
        // the user more.
        if (extractionFoundNothing() && m_problem != ImageCache::Problem::None)
            text = QFileInfo(m_imagePath).fileName() + QLatin1Char('\n') + problemText(m_problem);
        else if (m_thumbnailFailed)
            text = tr("无法预览");
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    const QSize fitted = m_thumbnail.size().scaled(box.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(box.center());
    painter.drawPixmap(target, VisionSimulation::instance().shown(m_thumbnail));
    if (m_region.isValid() && !m_regionImageSize.isEmpty()) {
        // The part the palette comes from, outlined on the photo.
        const double sx = double(target.width()) / m_regionImageSize.width();
        const double sy = double(target.height()) / m_regionImageSize.height();
        // Maps image pixels to the drawn thumbnail. For a 7000 by 5000 photo drawn at 350 by 250
        // both factors are 0.05, so a region starting at x 1400 is outlined 70 pixels from the
        // photo's left edge.
        const QRectF outline(target.x() + m_region.x() * sx, target.y() + m_region.y() * sy,
                             m_region.width() * sx, m_region.height() * sy);
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(outline);
        painter.restore();
    }
    // What shows is only the part of the file that could be read, or only the camera's preview.
    QString warning;
    if (m_problem == ImageCache::Problem::Truncated)
        warning = tr("文件被截断");
    else if (m_problem == ImageCache::Problem::RawPreviewOnly)
        warning = tr("仅内嵌预览");
    else
        return;
    // QRect::bottom is the last row inside the rectangle, so starting 25 rows above it with a
    // height of 26 ends the banner exactly on the photo's last row.
    const QRect banner(target.left(), target.bottom() - 25, target.width(), 26);
    painter.fillRect(banner, QColor(0, 0, 0, 190));
    painter.setPen(Qt::white);
    painter.drawText(banner, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(warning, Qt::ElideRight, banner.width() - 8));
}

// Moves within one block return early, so the card is not repainted for each mouse event.
void ImageCard::setHoveredBlock(int index)
{
    if (m_hoveredBlock == index)
        return;
    m_hoveredBlock = index;
    update();
}

void ImageCard::mouseMoveEvent(QMouseEvent *event)
{
    setHoveredBlock(blockAt(m_colors, width(), event->position().toPoint()));
    QFrame::mouseMoveEvent(event);
}

// No move event reports that the pointer has left the card, so the hover is cleared here.
void ImageCard::leaveEvent(QEvent *event)
{
    setHoveredBlock(-1);
    QFrame::leaveEvent(event);
}

// A press on a block is handled here and does not emit clicked; a press elsewhere on the card
// does, with its modifiers. With both keys held, Ctrl wins and HEX is copied. Copying leaves the
// selected block unchanged.
void ImageCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const int index = blockAt(m_colors, width(), event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (index < 0) {
        emit clicked(modifiers);
        return;
    }
    const ColorInfo &info = m_colors.at(index);
    const QColor color = info.color();
    const QPoint global = event->globalPosition().toPoint();
    if (modifiers & Qt::ControlModifier) {
        ColorCopy::copy(ColorText::hex(color), this, global);
    } else if (modifiers & Qt::ShiftModifier) {
        ColorCopy::copy(ColorText::rgb(info.r, info.g, info.b), this, global);
    } else {
        // Set before the signals, so that slots asking for selectedBlock already get the new
        // index.
        setSelectedBlock(index);
        emit colorBlockSelected(index, color);
        emit colorBlockSelectedWithPath(m_imagePath, index, color);
    }
}

// The enabled states are fixed when the menu is built, but the palette is read when an entry is
// triggered, so edits made in between are included.
QMenu *ImageCard::createContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *edit = menu->addAction(tr("在照片上编辑调色板…"));
    edit->setObjectName(QStringLiteral("cardEditOnPhotoAction"));
    edit->setEnabled(!m_imagePath.isEmpty() && extractionFinished() && m_extracted);
    connect(edit, &QAction::triggered, this, &ImageCard::editOnPhotoRequested);
    QAction *contrast = menu->addAction(tr("对比度…"));
    contrast->setObjectName(QStringLiteral("cardContrastAction"));
    // Contrast needs a pair; a failed or running extraction has none.
    contrast->setEnabled(hasCurrentPalette() && m_colors.size() >= 2);
    connect(contrast, &QAction::triggered, this,
            [this] { emit contrastRequested(paletteColors()); });
    QAction *apply = menu->addAction(tr("应用到模板"));
    apply->setObjectName(QStringLiteral("cardApplyToTemplateAction"));
    apply->setEnabled(hasCurrentPalette());
    connect(apply, &QAction::triggered, this,
            [this] { emit applyToTemplateRequested(paletteColors()); });
    return menu;
}

QList<QColor> ImageCard::paletteColors() const
{
    QList<QColor> colors;
    for (const ColorInfo &info : std::as_const(m_colors))
        colors.append(info.color());
    return colors;
}

void ImageCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && thumbnailBox().contains(event->position().toPoint())
        && !m_thumbnail.isNull()) {
        emit editOnPhotoRequested();
        return;
    }
    // The base class treats a double click as another press, so on a block or beside the photo the
    // second click acts like the first.
    QFrame::mouseDoubleClickEvent(event);
}

void ImageCard::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup returns at once, so the menu cannot be deleted here; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// An index outside the palette means no selection. While m_colors is empty every index ends as -1,
// so call this after the colours have arrived. It emits no signal.
void ImageCard::setSelectedBlock(int index)
{
    if (index < 0 || index >= m_colors.size())
        index = -1;
    if (m_selectedBlock == index)
        return;
    m_selectedBlock = index;
    update();
}
