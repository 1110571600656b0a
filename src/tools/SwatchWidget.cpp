/*
 * Shows one palette colour and turns mouse gestures on it into signals that mostly carry node
 * indexes. A press only records where it happened; the distance from that point then tells a drag
 * from a click, and a click becomes a copy when its modifiers name a format. A drag carries the
 * source's index as text, and the swatch it is dropped on asks for the swap. While the pointer is
 * over the swatch a timer polls the modifier keys, so that the copy hint follows them.
 */
#include "tools/SwatchWidget.h"

#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "tools/ColorCopy.h"
#include "tools/DeleteButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace {
// Shared by all swatches, so that dragInProgress() can answer without knowing which one started
// the drag.
int activeDrags = 0;
}

SwatchWidget::SwatchWidget(int nodeIndex, const QColor &color, bool baseMark, bool selected,
                           QWidget *parent)
    : QWidget(parent)
    , m_nodeIndex(nodeIndex)
    , m_color(color)
    , m_baseMark(baseMark)
    , m_selected(selected)
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(80);
    setMouseTracking(true);

    m_deleteButton = new DeleteButton(DeleteButton::Small, this);
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, this,
            [this] { emit deleteRequested(m_nodeIndex); });

    // Key events go to the widget with keyboard focus, not to the one under the pointer, so a
    // hovered swatch has to poll for modifiers.
    m_modifierTimer = new QTimer(this);
    m_modifierTimer->setInterval(50);
    connect(m_modifierTimer, &QTimer::timeout, this, &SwatchWidget::onModifierTick);
}

bool SwatchWidget::dragInProgress()
{
    return activeDrags > 0;
}

QColor SwatchWidget::textColorFor(const QColor &background)
{
    return LegibleText::on(background, QColor(32, 35, 59), QColor(Qt::white));
}

void SwatchWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shown = VisionSimulation::instance().apply(m_color);
    painter.fillRect(rect(), shown);

    if (m_selected) {
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    if (m_baseMark) {
        const int cx = width() / 2;
        const int h = height();
        // A triangle pointing down, 16 px wide and 8 high: at a height of 80 its tip is at 79 and
        // its top edge at 71.
        const QPointF notch[3]
            = {QPointF(cx, h - 1), QPointF(cx - 8, h - 9), QPointF(cx + 8, h - 9)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(notch, 3);
    }
    const std::optional<ColorCopy::Format> copyFormat
        = m_hovered ? ColorCopy::formatFor(m_modifiers) : std::nullopt;
    if (copyFormat) {
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(textColorFor(shown));
        const QString hint = *copyFormat == ColorCopy::Format::Oklch ? tr("复制为OKLCH")
            : *copyFormat == ColorCopy::Format::Hex                  ? tr("复制HEX")
                                                                     : tr("复制RGB");
        painter.drawText(rect(), Qt::AlignCenter, hint);
    }
}

void SwatchWidget::resizeEvent(QResizeEvent *event)
{
    m_deleteButton->move(width() - 20, 4);
    QWidget::resizeEvent(event);
}

void SwatchWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // Read at once, so that a key already held on entry shows its hint in the first paint and not
    // a tick later.
    m_modifiers = QGuiApplication::queryKeyboardModifiers();
    m_modifierTimer->start();
    m_deleteButton->show();
    m_deleteButton->raise();
    update();
    QWidget::enterEvent(event);
}

void SwatchWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_modifierTimer->stop();
    m_deleteButton->hide();
    update();
    QWidget::leaveEvent(event);
}

void SwatchWidget::onModifierTick()
{
    const Qt::KeyboardModifiers now = QGuiApplication::queryKeyboardModifiers();
    if (now != m_modifiers) {
        m_modifiers = now;
        update();
    }
}

void SwatchWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SwatchWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 3 down
    // is still a click.
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;

    auto *mime = new QMimeData;
    // dropEvent parses this text back into the index of the swatch to swap with.
    mime->setText(QString::number(m_nodeIndex));
    QPixmap image(size());
    image.fill(Qt::transparent);
    render(&image);
    // The drag takes ownership of the mime data, and Qt disposes of the drag object itself after
    // exec.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->setHotSpot(pos);

    // The drop may reorder the palette while the drag is still running; the owner waits for
    // dragFinished before it replaces the swatches.
    QPointer<SwatchWidget> self(this);
    ++activeDrags;
    // Blocks in a nested event loop until the drop, so the target's dropEvent and its
    // swapRequested run inside this call. The swatch may be gone afterwards; the counter is no
    // member and can be lowered regardless, and it is lowered before dragFinished so that slots no
    // longer see this drag as running.
    drag->exec(Qt::MoveAction);
    --activeDrags;
    if (self)
        emit dragFinished();
}

void SwatchWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The same threshold as in mouseMoveEvent, so a release that far from the press does not also
    // count as a click.
    if ((event->position().toPoint() - m_pressPos).manhattanLength()
        >= QApplication::startDragDistance())
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (const std::optional<ColorCopy::Format> format = ColorCopy::formatFor(event->modifiers()))
        ColorCopy::copy(ColorCopy::text(m_color, *format), this, global);
    else
        emit clicked(m_nodeIndex);
}

void SwatchWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends press, release, double-click, release. Without copy modifiers, receivers therefore
    // get clicked, doubleClicked and, if the pointer stayed near the first press, clicked again.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(m_nodeIndex);
}

void SwatchWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void SwatchWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    // Text that is no number, or the swatch's own index, asks for no swap.
    bool ok = false;
    const int from = event->mimeData()->text().toInt(&ok);
    if (ok && from != m_nodeIndex)
        emit swapRequested(from, m_nodeIndex);
    event->acceptProposedAction();
}
