#include "tools/SavedPaletteRow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

SavedPaletteRow::SavedPaletteRow(int paletteIndex, QWidget *parent)
    : QWidget(parent)
    , m_index(paletteIndex)
{
    setObjectName(QStringLiteral("savedPaletteRow"));
    setFixedHeight(38);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void SavedPaletteRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(m_index);
    QWidget::mouseDoubleClickEvent(event);
}

void SavedPaletteRow::paintEvent(QPaintEvent *)
{
    // Plain QWidget subclasses only draw their style-sheet background when asked to.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
