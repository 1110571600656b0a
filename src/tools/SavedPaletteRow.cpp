#include "tools/SavedPaletteRow.h"

#include <QContextMenuEvent>
#include <QMenu>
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
    setToolTip(tr("双击载入，右键导出"));
}

void SavedPaletteRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setToolTip(tr("双击载入，右键导出"));
    QWidget::changeEvent(event);
}

void SavedPaletteRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QAction *exportAction = menu.addAction(tr("导出色组…"));
    if (menu.exec(event->globalPos()) == exportAction)
        emit exportRequested(m_index);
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
