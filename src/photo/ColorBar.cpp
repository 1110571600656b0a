/*
 * Draws a palette as a strip and answers the mouse on it. Painting, tooltips and presses each work
 * out the block widths anew from the same colours and the current width, so the block that is hit
 * is the one that was drawn. A left press either copies a colour text or toggles the selected
 * block and emits a signal.
 */
#include "photo/ColorBar.h"

#include "core/ColorText.h"
#include "core/VisionSimulation.h"
#include "photo/ColorBlocks.h"
#include "tools/ColorCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ColorBar::ColorBar(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void ColorBar::setColors(const QList<ColorInfo> &colors)
{
    m_colors = colors;
    // The old index belonged to the former palette. No signal is emitted for this reset.
    m_selected = -1;
    update();
}

QString ColorBar::copyText(const ColorInfo &color, Qt::KeyboardModifiers modifiers)
{
    // Shift without Control also gives an empty text, so such a press selects.
    if (!(modifiers & Qt::ControlModifier))
        return {};
    if (modifiers & Qt::ShiftModifier)
        return ColorText::rgb(color.r, color.g, color.b);
    return color.hex;
}

QString ColorBar::tooltipText(const ColorInfo &color)
{
    return QStringLiteral("HEX: %1\nRGB: %2, %3, %4\n%5")
        .arg(color.hex)
        .arg(color.r)
        .arg(color.g)
        .arg(color.b)
        .arg(ColorText::share(color.ratio));
}

bool ColorBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = ColorBlocks::hitTest(ColorBlocks::widths(m_colors, width()), help->x());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), tooltipText(m_colors.at(index)), this);
        else
            QToolTip::hideText();
        // Handled even between blocks, where a tooltip left from another block has just been
        // hidden.
        return true;
    }
    return QWidget::event(event);
}

void ColorBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_colors.isEmpty()) {
        painter.fillRect(rect(), QColor(80, 80, 80));
        return;
    }
    const QList<int> widths = ColorBlocks::widths(m_colors, width());
    const QColor background = palette().color(QPalette::Window);
    int x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const QRect block(x, 0, widths.at(i), height());
        x += widths.at(i);
        // A strip narrower than its number of blocks can give the last one a width of zero or
        // less.
        if (block.width() <= 0)
            continue;
        // The simulation changes only what is painted; copies, tooltips and signals carry the real
        // colour.
        painter.fillRect(block, VisionSimulation::instance().apply(m_colors.at(i).color()));
        if (ColorBlocks::needsEdge(m_colors.at(i).color(), background)) {
            // A near-white block on a light page (or near-black on a dark one) keeps an edge.
            painter.setPen(QPen(ColorBlocks::edgeColor(background), 1));
            painter.setBrush(Qt::NoBrush);
            // An outline drawn with a 1 px pen is one pixel wider and higher than its rectangle,
            // hence the -1.
            painter.drawRect(block.adjusted(0, 0, -1, -1));
        }
        if (i == m_selected) {
            painter.setPen(QPen(Qt::white, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(block.adjusted(1, 1, -1, -1));
        }
    }
}

void ColorBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_colors.isEmpty()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int x = int(event->position().x());
    const int index = ColorBlocks::hitTest(ColorBlocks::widths(m_colors, width()), x);
    if (index < 0)
        return;
    const ColorInfo &color = m_colors.at(index);
    const QString text = copyText(color, event->modifiers());
    if (!text.isEmpty()) {
        // Returns before the selection code, so copying leaves the selected block as it was.
        ColorCopy::copy(text, this, event->globalPosition().toPoint());
        return;
    }
    if (index == m_selected) {
        // Set before the signal, so a slot that reads selectedIndex sees the new state.
        m_selected = -1;
        emit blockDeselected();
    } else {
        m_selected = index;
        emit blockSelected(index, color.color());
    }
    update();
}
