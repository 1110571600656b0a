/*
 * Wraps a ContrastGridView in a scrolling dialog sized to the grid and the screen. A click travels
 * from the view's cellClicked signal to onCellClicked, which copies the cell's text and shows a
 * confirmation below the grid. Visible fixed texts are set in retranslate, which runs once during
 * construction and again on a language change.
 */
#include "tools/ContrastGridDialog.h"

#include "tools/ColorCopy.h"
#include "tools/ContrastGridView.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

ContrastGridDialog::ContrastGridDialog(const QList<QColor> &colors, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("contrastGridDialog"));
    auto *layout = new QVBoxLayout(this);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);

    m_view = new ContrastGridView;
    // The colours go in before setWidget, because the scroll area sizes a widget that has no
    // explicit size from its size hint at that moment.
    m_view->setColors(colors);
    auto *scroll = new QScrollArea(this);
    // The view was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(m_view);
    scroll->setAlignment(Qt::AlignCenter);
    layout->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    m_confirmation = new QLabel(this);
    m_confirmation->setObjectName(QStringLiteral("contrastCopyConfirmation"));
    m_confirmation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(m_confirmation, 1);
    m_closeButton = new QPushButton(this);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    connect(m_view, &ContrastGridView::cellClicked, this, &ContrastGridDialog::onCellClicked);
    // Needs the hint label and the close button, so it comes after both are created.
    retranslate();

    // The whole grid when the screen has room for it, scrolled inside the screen otherwise.
    const QSize grid = m_view->sizeHint() + QSize(60, 120);
    // The minimum is applied before the screen limit, so a small screen wins. Five colours need
    // 547 by 387, plus the margins 607 by 507; one colour would need 239 by 235 and is raised to
    // 420 by 300.
    QSize size = grid.expandedTo(QSize(420, 300));
    if (const QScreen *screen = parent ? parent->screen() : this->screen()) {
        const QSize room = screen->availableGeometry().size() * 0.9;
        size = size.boundedTo(room);
    }
    resize(size);
}

ContrastGridDialog *ContrastGridDialog::showFor(const QList<QColor> &colors, QWidget *parent)
{
    auto *dialog = new ContrastGridDialog(colors, parent);
    // Closing deletes the dialog, so the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void ContrastGridDialog::retranslate()
{
    setWindowTitle(tr("配色对比度"));
    m_hint->setText(tr("每行是文字颜色，每列是背景颜色。点击单元格复制其对比度。"));
    m_closeButton->setText(tr("关闭"));
}

void ContrastGridDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void ContrastGridDialog::onCellClicked(const ContrastCell &cell)
{
    // One string serves both the clipboard and the confirmation, so the two cannot differ.
    const QString text = ContrastGrid::copyText(cell);
    ColorCopy::copy(text, m_view, QCursor::pos());
    m_confirmation->setText(ColorCopy::confirmation(text));
}
