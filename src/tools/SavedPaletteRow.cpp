/*
 * Draws one saved palette as a name above a stripe area and turns clicks, double-clicks, menu
 * choices and drags into signals that carry the row's index. The index is fixed at construction
 * and no palette is changed here, so an accepted rename only emits a request and the label keeps
 * the old name until the owner supplies a new row. A rename runs from startRename to finishRename,
 * with m_editor being non-null marking the time between them. That pointer also blocks a second
 * editor and keeps a drag from starting.
 */
#include "tools/SavedPaletteRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

const QString SavedPaletteRow::MimeType = QStringLiteral("application/x-tinzel-saved-palette");

SavedPaletteRow::SavedPaletteRow(int paletteIndex, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_index(paletteIndex)
    , m_name(name)
{
    setObjectName(QStringLiteral("savedPaletteRow"));
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("savedPaletteName"));
    m_nameLabel->setFixedHeight(15);
    m_nameLabel->setStyleSheet(QStringLiteral("font-size: 11px;"));
    layout->addWidget(m_nameLabel);
    m_stripes = new QWidget(this);
    m_stripes->setObjectName(QStringLiteral("savedPaletteStripes"));
    auto *stripeLayout = new QHBoxLayout(m_stripes);
    stripeLayout->setContentsMargins(0, 0, 0, 0);
    stripeLayout->setSpacing(0);
    // The stripes take what the name leaves of the fixed height: 40 - 15 - 2 = 23 pixels.
    layout->addWidget(m_stripes, 1);
    showName();
    retranslate();
}

void SavedPaletteRow::retranslate()
{
    setToolTip(tr("双击色条载入，双击名称重命名，拖动排序，右键查看更多"));
}

// The label holds only the shortened text, so m_name stays the source for the tooltip and the
// editor. The elision depends on the width and is redone on each resize.
void SavedPaletteRow::showName()
{
    // A long name ends in an ellipsis; the whole one is a hover away.
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, std::max(width(), 40)));
    m_nameLabel->setToolTip(m_name);
}

void SavedPaletteRow::startRename()
{
    // A second request during a rename must not replace the editor and lose what has been typed.
    if (m_editor)
        return;
    m_editor = new QLineEdit(m_name, this);
    m_editor->setObjectName(QStringLiteral("savedPaletteNameEdit"));
    m_editor->setMaxLength(256);
    m_editor->setGeometry(0, 0, width(), m_nameLabel->height() + 4);
    m_editor->setStyleSheet(QStringLiteral("font-size: 11px; padding: 0px 2px;"));
    m_editor->installEventFilter(this);
    // Return and loss of focus both end the edit and keep the text; Escape is caught in
    // eventFilter.
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { finishRename(true); });
    m_editor->show();
    m_editor->raise();
    m_editor->selectAll();
    m_editor->setFocus(Qt::OtherFocusReason);
}

// Surrounding spaces count only for the comparison: with the name "Sea", " Sea " and a blank text
// emit nothing, while " Sky " is emitted with its spaces.
void SavedPaletteRow::finishRename(bool keep)
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    // Cleared before the editor is hidden, because hiding it can take its focus and end the edit
    // again; a nested call then returns at the check above.
    m_editor = nullptr;
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->disconnect(this);
    editor->hide();
    // This can run inside the editor's own signal or key event, so it has to outlive the call.
    editor->deleteLater();
    // The list is rebuilt on a rename; this row may be gone when the signal returns.
    if (keep && text.trimmed() != m_name && !text.trimmed().isEmpty())
        emit renameRequested(m_index, text);
}

bool SavedPaletteRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        finishRename(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SavedPaletteRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SavedPaletteRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showName();
    // The editor lies over the row outside its layout, so it has to be resized by hand.
    if (m_editor)
        m_editor->setGeometry(0, 0, width(), m_nameLabel->height() + 4);
}

void SavedPaletteRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QAction *rename = menu.addAction(tr("重命名"));
    const QAction *gradient = menu.addAction(tr("用作渐变映射"));
    const QAction *exportAction = menu.addAction(tr("导出色组…"));
    const QAction *applyAction = menu.addAction(tr("应用到模板"));
    menu.addSeparator();
    const QAction *remove = menu.addAction(tr("删除"));
    const QAction *chosen = menu.exec(event->globalPos());
    // The menu took the pointer; a row it left behind must not keep showing its hover state.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(this, &leave);
    }
    // A dismissed menu returns null, which matches none of the branches.
    if (chosen == rename)
        startRename();
    else if (chosen == gradient)
        emit gradientRequested(m_index);
    else if (chosen == exportAction)
        emit exportRequested(m_index);
    else if (chosen == applyAction)
        emit applyToTemplateRequested(m_index);
    else if (chosen == remove)
        emit deleteRequested(m_index);
}

void SavedPaletteRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPos = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SavedPaletteRow::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 3
    // down gives 9 and is still a click.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || m_editor
        || (event->position().toPoint() - m_pressPos).manhattanLength()
            < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Cleared before the blocking exec below, so one press starts at most one drag.
    m_pressed = false;
    auto *mime = new QMimeData;
    mime->setData(MimeType, QByteArray::number(m_index));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // The row's image hangs below the pointer, clear of the list's marker of where it lands.
    drag->setHotSpot(QPoint(m_pressPos.x(), -8));
    drag->exec(Qt::MoveAction);
}

void SavedPaletteRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_nameLabel->geometry().contains(event->position().toPoint()))
            startRename();
        else
            emit doubleClicked(m_index);
    }
    // The base version calls mousePressEvent, so this row must still exist after the signals
    // above; the panel's deferred deletion of rows allows for that.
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
