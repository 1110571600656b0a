/*
 * Lays out a header row, a header column and a square of contrast cells at fixed pixel sizes.
 * setColors computes the cells once; painting, clicks and tooltips then read the stored list.
 * cellRect and cellAt are inverse mappings between grid and pixels, and both rest on the same
 * constants. Fills and sample text pass through VisionSimulation, while the ratios and hex labels
 * come from the real colours.
 */
#include "tools/ContrastGridView.h"

#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "tools/ContrastBadge.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ContrastGridView::ContrastGridView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("contrastGrid"));
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Passing this as context ends the connection when the view is destroyed.
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this] { update(); });
}

void ContrastGridView::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    // Both lists change together: cellAt works from the number of colours, and its result indexes
    // m_cells, so the cell list must hold exactly that number squared.
    m_cells = ContrastGrid::cells(colors);
    // The size hint depends on the number of colours, so layouts have to ask for it again.
    updateGeometry();
    update();
}

QRect ContrastGridView::cellRect(int row, int column)
{
    return {HeaderWidth + column * CellWidth, HeaderHeight + row * CellHeight, CellWidth,
            CellHeight};
}

int ContrastGridView::cellAt(int count, const QPoint &pos)
{
    // Checked before dividing, because integer division rounds toward zero: x = 80 would give (80
    // - 86) / 92 = 0 and count as column 0.
    if (pos.x() < HeaderWidth || pos.y() < HeaderHeight)
        return -1;
    const int column = (pos.x() - HeaderWidth) / CellWidth;
    const int row = (pos.y() - HeaderHeight) / CellHeight;
    if (row >= count || column >= count)
        return -1;
    // Matches the row by row order of m_cells. With three colours, the point (200, 130) gives
    // column 114 / 92 = 1 and row 84 / 68 = 1, hence index 4.
    return row * count + column;
}

QString ContrastGridView::markText(ContrastMark mark)
{
    switch (mark) {
    case ContrastMark::AA:
        return QStringLiteral("AA");
    case ContrastMark::AALarge:
        return tr("AA 大字");
    case ContrastMark::Fail:
        break;
    }
    return tr("不合格");
}

QSize ContrastGridView::sizeHint() const
{
    // The extra pixel leaves room for the closing grid lines at the right and bottom edges.
    return {HeaderWidth + int(m_colors.size()) * CellWidth + 1,
            HeaderHeight + int(m_colors.size()) * CellHeight + 1};
}

void ContrastGridView::paintHeader(QPainter &painter, const QRect &rect, const QColor &color) const
{
    // The 18 pixels kept free below hold the hex text. A column header of 92 by 46 leaves a swatch
    // of 84 by 24, a row header of 86 by 68 one of 78 by 46.
    const QRect swatch = rect.adjusted(4, 4, -4, -18);
    painter.fillRect(swatch, VisionSimulation::instance().apply(color));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(rect.left(), swatch.bottom() + 1, rect.width(), 16), Qt::AlignCenter,
                     ColorText::hex(color));
}

void ContrastGridView::paintCell(QPainter &painter, const ContrastCell &cell) const
{
    const VisionSimulation &vision = VisionSimulation::instance();
    const QRect rect = cellRect(cell.row, cell.column);
    const QRect sample(rect.left(), rect.top(), rect.width(), SampleHeight);
    painter.fillRect(sample, vision.apply(cell.background));
    QFont sampleFont = font();
    sampleFont.setPixelSize(17);
    sampleFont.setWeight(QFont::Bold);
    painter.setFont(sampleFont);
    painter.setPen(vision.apply(cell.foreground));
    painter.drawText(sample, Qt::AlignCenter, QStringLiteral("Aa"));

    // QRect::bottom() is the last row inside the rectangle, so the next area starts one below it.
    // The 34 pixels left take a gap of 1, the ratio's 15 and the badge's 14.
    const QRect info(rect.left(), sample.bottom() + 1, rect.width(), rect.height() - SampleHeight);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::Bold);
    painter.setFont(small);
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    const QRect ratioRect(info.left(), info.top() + 1, info.width(), 15);
    painter.drawText(ratioRect, Qt::AlignCenter, ColorScience::ratioText(cell.ratio));
    const ContrastMark mark = ContrastGrid::mark(cell.verdicts);
    const QString label = markText(mark);
    small.setWeight(QFont::Normal);
    // Long translations are capped at 86 pixels, which keeps three pixels free on both sides of
    // the cell.
    const int badgeWidth = std::min(info.width() - 6, ContrastBadge::width(small, label));
    const QRect badge(info.left() + (info.width() - badgeWidth) / 2, ratioRect.bottom() + 1,
                      badgeWidth, 14);
    const ContrastBadge::Look look = mark == ContrastMark::AA ? ContrastBadge::Look::Pass
        : mark == ContrastMark::AALarge                       ? ContrastBadge::Look::Partial
                                                              : ContrastBadge::Look::Fail;
    // Must be the font the badge was measured with, since ContrastBadge::paint derives its own
    // from the painter's.
    painter.setFont(small);
    ContrastBadge::paint(painter, badge, label, look, text);
}

void ContrastGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont headerFont = font();
    headerFont.setPixelSize(11);
    painter.setFont(headerFont);
    const int count = int(m_colors.size());
    // The same colour heads column i and row i, so it is drawn twice, along the top and down the
    // left side.
    for (int i = 0; i < count; ++i) {
        paintHeader(painter, QRect(HeaderWidth + i * CellWidth, 0, CellWidth, HeaderHeight),
                    m_colors.at(i));
        painter.setFont(headerFont);
        paintHeader(painter, QRect(0, HeaderHeight + i * CellHeight, HeaderWidth, CellHeight),
                    m_colors.at(i));
    }
    for (const ContrastCell &cell : std::as_const(m_cells))
        paintCell(painter, cell);

    // The lines come after the cells, whose sample fills would otherwise cover them.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // One line more than there are colours, to close the last row and column.
    for (int i = 0; i <= count; ++i) {
        const int x = HeaderWidth + i * CellWidth;
        const int y = HeaderHeight + i * CellHeight;
        painter.drawLine(x, HeaderHeight, x, HeaderHeight + count * CellHeight);
        painter.drawLine(HeaderWidth, y, HeaderWidth + count * CellWidth, y);
    }
}

void ContrastGridView::mousePressEvent(QMouseEvent *event)
{
    const int index = cellAt(int(m_colors.size()), event->position().toPoint());
    // Other buttons and clicks on the headers go to the base class, which leaves them for the
    // parent widget.
    if (event->button() == Qt::LeftButton && index >= 0) {
        emit cellClicked(m_cells.at(index));
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ContrastGridView::mouseMoveEvent(QMouseEvent *event)
{
    const bool onCell = cellAt(int(m_colors.size()), event->position().toPoint()) >= 0;
    setCursor(onCell ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

bool ContrastGridView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = cellAt(int(m_colors.size()), help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), ContrastGrid::copyText(m_cells.at(index)), this);
        else
            QToolTip::hideText();
        // Tooltip requests end here even outside the cells, where an open tip is hidden.
        return true;
    }
    return QWidget::event(event);
}
