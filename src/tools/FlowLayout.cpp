/*
 * Wraps a row of items into as many lines as the width demands. layOut() holds the wrapping
 * arithmetic and doLayout() feeds it the size hints of the non-empty items, either just to learn
 * the height or also to place them. heightForWidth() is the dry run and setGeometry() the real
 * one. setGeometry() also stores its width, which minimumSize() later uses to report the height of
 * the wrapped lines.
 */
#include "tools/FlowLayout.h"

#include <QMetaObject>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    // A negative margin leaves the style's default margins in place; 0 really means none.
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt(0) hands over ownership of the first item and returns null once the list is empty,
    // which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::horizontalSpacing() const
{
    // Negative means "not set", so a spacing of 0 is honoured instead of falling back to the
    // style.
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, as callers that walk a QLayout until null
    // expect.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize FlowLayout::minimumSize() const
{
    // The widest single item: anything narrower than that cannot be laid out at all.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    // Once laid out, the lines it needs at its width: parents that do not ask for a height
    // for a width (a resizable scroll area's contents) would otherwise squeeze the rows below.
    const int width = m_laidOutWidth;
    // Zero until the first setGeometry(), so a layout that has never been placed reports only its
    // tallest item plus margins.
    if (width > 0)
        size.setHeight(std::max(size.height(), heightForWidth(width)));
    return size;
}

QSize FlowLayout::sizeHint() const
{
    // One line when there is room for it.
    int width = 0;
    int height = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSize hint = m_items.at(i)->sizeHint();
        width += hint.width() + (i > 0 ? horizontalSpacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    // Compare before the next line overwrites the stored width. Without this test each pass would
    // queue an invalidation, which leads to another pass, without end.
    const bool widthChanged = rect.width() != m_laidOutWidth;
    m_laidOutWidth = rect.width();
    QLayout::setGeometry(rect);
    doLayout(rect, false);
    // The minimum height follows the width; let the parents ask again, after this pass.
    if (widthChanged)
        QMetaObject::invokeMethod(this, &FlowLayout::invalidate, Qt::QueuedConnection);
}

int FlowLayout::layOut(const QList<QSize> &sizes, int width, int hSpacing, int vSpacing,
                       QList<QPoint> *positions)
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    if (positions)
        positions->clear();
    for (const QSize &size : sizes) {
        // x already includes the gap after the previous item. The x > 0 test keeps an item wider
        // than the line from leaving an empty line above it. With width 100, gaps of 10 and 5, and
        // items 40, 50 and 30 wide and 20 high, the second ends exactly at 100 and stays; the
        // third goes to (0, 25) and the result is 45.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + vSpacing;
            lineHeight = 0;
        }
        if (positions)
            positions->append(QPoint(x, y));
        x += size.width() + hSpacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return sizes.isEmpty() ? 0 : y + lineHeight;
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    QList<QSize> sizes;
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        // Empty items, such as hidden widgets, get no position and leave no double gap.
        if (item->isEmpty())
            continue;
        shown.append(item);
        // An item wider than the line is cut to the line's width; its height stays as hinted.
        sizes.append(item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX)));
    }
    QList<QPoint> positions;
    const int height
        = layOut(sizes, area.width(), horizontalSpacing(), verticalSpacing(), &positions);
    if (!testOnly) {
        // Items of one line share its height so that buttons and combos line up.
        for (int i = 0; i < shown.size(); ++i) {
            // Items with the same y belong to one line. Each keeps its own height and is centred
            // in the tallest: a 20 high item in a 30 high line moves down by 5.
            int lineHeight = 0;
            for (int j = 0; j < shown.size(); ++j)
                if (positions.at(j).y() == positions.at(i).y())
                    lineHeight = std::max(lineHeight, sizes.at(j).height());
            const QPoint p = positions.at(i) + area.topLeft();
            const int dy = (lineHeight - sizes.at(i).height()) / 2;
            shown.at(i)->setGeometry(QRect(p + QPoint(0, dy), sizes.at(i)));
        }
    }
    return height + m.top() + m.bottom();
}

int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const
{
    // A layout's parent is either a widget or another layout, so the casts below need no further
    // check. Nested layouts inherit the outer layout's spacing.
    QObject *parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto *pw = static_cast<QWidget *>(parentObject);
        return pw->style()->pixelMetric(pm, nullptr, pw);
    }
    return static_cast<QLayout *>(parentObject)->spacing();
}
