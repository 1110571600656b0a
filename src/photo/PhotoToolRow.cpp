/*
 * Lays out the photo page's buttons, colour-count box and status text, and passes clicks and
 * choices on as signals without acting on them. What the row shows comes from one State: setState
 * stores it and derives captions, status and enabled buttons from it. retranslate renews the texts
 * and then applies the stored State again, so a language change keeps the row as it was.
 */
#include "photo/PhotoToolRow.h"

#include "photo/PhotoColorModule.h" // the texts are the page's, in its catalogue context
#include "tools/FlowLayout.h"
#include "tools/StableWidthButton.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

PhotoToolRow::PhotoToolRow(int minColorCount, int maxColorCount, int colorCount, QWidget *parent)
    : QWidget(parent)
{
    // The row wraps on a narrow window rather than making the window wider.
    auto *row = new FlowLayout(this, 0, 8, 8);
    // The order of these calls is the order in the row. The lambda returns the button's own type,
    // so a StableWidthButton keeps its setTexts for retranslate.
    auto addButton = [this, row](auto *button, const char *name) {
        button->setObjectName(QLatin1String(name));
        row->addWidget(button);
        return button;
    };
    m_uploadButton = addButton(new QPushButton(this), "uploadButton");
    m_selectAllButton = addButton(new StableWidthButton(this), "selectAllButton");
    m_clearButton = addButton(new QPushButton(this), "clearButton");
    m_exportButton = addButton(new StableWidthButton(this), "exportButton");
    m_exportPaletteButton = addButton(new QPushButton(this), "exportPaletteButton");
    m_deleteButton = addButton(new QPushButton(this), "deleteButton");

    // The count label and its box stay together, 16 pixels off the buttons.
    auto *countGroup = new QWidget(this);
    auto *countLayout = new QHBoxLayout(countGroup);
    // These 8 pixels add to the layout's spacing of 8 to make the 16.
    countLayout->setContentsMargins(8, 0, 0, 0);
    countLayout->setSpacing(8);
    m_colorCountLabel = new QLabel(countGroup);
    countLayout->addWidget(m_colorCountLabel);
    m_colorCountCombo = new QComboBox(countGroup);
    m_colorCountCombo->setObjectName(QStringLiteral("colorCountCombo"));
    // Each item carries its count as data, so code looks up by count and not by position: with a
    // minimum of 3, count 5 sits at index 2.
    for (int count = minColorCount; count <= maxColorCount; ++count)
        m_colorCountCombo->addItem(QString::number(count), count);
    m_colorCountCombo->setFixedWidth(60);
    // Filling and selecting happen before the connection below, so building the row reports no
    // choice. A count outside the range is not found and leaves the box without a selection.
    m_colorCountCombo->setCurrentIndex(m_colorCountCombo->findData(colorCount));
    countLayout->addWidget(m_colorCountCombo);
    row->addWidget(countGroup);
    m_savePaletteButton = addButton(new QPushButton(this), "savePaletteButton");

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    row->addWidget(m_statusLabel);

    connect(m_uploadButton, &QPushButton::clicked, this, &PhotoToolRow::uploadClicked);
    connect(m_selectAllButton, &QPushButton::clicked, this, &PhotoToolRow::selectAllClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &PhotoToolRow::clearClicked);
    connect(m_exportButton, &QPushButton::clicked, this, &PhotoToolRow::exportClicked);
    connect(m_exportPaletteButton, &QPushButton::clicked, this,
            &PhotoToolRow::exportPaletteClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &PhotoToolRow::deleteClicked);
    connect(m_savePaletteButton, &QPushButton::clicked, this, &PhotoToolRow::savePaletteClicked);
    connect(m_colorCountCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected, which is no choice to report.
        if (index >= 0)
            emit colorCountChosen(m_colorCountCombo->itemData(index).toInt());
    });

    // Last, because it touches the widgets created above. It also applies the default State, so
    // the row starts with only the upload button and the count box enabled.
    retranslate();
}

QString PhotoToolRow::statusText(int photos, int selected)
{
    if (photos == 0)
        return {};
    return PhotoColorModule::tr("共 %1 张图片，已选中 %2 张").arg(photos).arg(selected);
}

void PhotoToolRow::setState(const State &state)
{
    // Kept for retranslate, which has to rebuild state-dependent captions without the page's help.
    m_state = state;
    const QString status = statusText(state.photos, state.selected);
    m_statusLabel->setText(status);
    // Hidden while empty, so that it does not hold a line of the tool row open.
    m_statusLabel->setVisible(!status.isEmpty());
    // The check for photos matters because 0 of 0 would otherwise count as all selected. With 3 of
    // 3 the button offers to deselect, with 2 of 3 to select all.
    const bool allSelected = state.photos > 0 && state.selected == state.photos;
    m_selectAllButton->setText(allSelected ? PhotoColorModule::tr("取消全选")
                                           : PhotoColorModule::tr("全选"));
    m_exportButton->setText(state.exporting ? PhotoColorModule::tr("导出中...")
                                            : PhotoColorModule::tr("导出"));
    // Buttons that could do nothing are shown disabled.
    const bool any = state.photos > 0;
    m_selectAllButton->setEnabled(any);
    m_clearButton->setEnabled(any);
    m_exportButton->setEnabled(any && !state.exporting);
    // These two depend on the selection, the others on there being photos at all; a running export
    // holds back only its own button.
    m_deleteButton->setEnabled(state.selected > 0);
    m_exportPaletteButton->setEnabled(state.selected > 0);
    m_savePaletteButton->setEnabled(any);
}

void PhotoToolRow::setColorCount(int count)
{
    // Without the blocker the index change would reach the lambda in the constructor and come out
    // as colorCountChosen.
    const QSignalBlocker blocker(m_colorCountCombo);
    m_colorCountCombo->setCurrentIndex(m_colorCountCombo->findData(count));
}

void PhotoToolRow::retranslate()
{
    m_uploadButton->setText(PhotoColorModule::tr("上传图片"));
    // The buttons with changing captions are given both here; setState at the end picks the one
    // that applies.
    m_selectAllButton->setTexts({PhotoColorModule::tr("全选"), PhotoColorModule::tr("取消全选")});
    m_clearButton->setText(PhotoColorModule::tr("清除全部"));
    m_exportButton->setTexts({PhotoColorModule::tr("导出"), PhotoColorModule::tr("导出中...")});
    m_exportPaletteButton->setText(PhotoColorModule::tr("导出色组…"));
    m_deleteButton->setText(PhotoColorModule::tr("删除选中"));
    m_savePaletteButton->setText(PhotoColorModule::tr("保存色组"));
    m_colorCountLabel->setText(PhotoColorModule::tr("颜色数量:"));
    // Keep room for the count text, so that it does not push the row onto a new line each
    // time a digit is added.
    m_statusLabel->setMinimumWidth(
        m_statusLabel->fontMetrics().horizontalAdvance(statusText(999, 999)));
    setState(m_state);
}

void PhotoToolRow::changeEvent(QEvent *event)
{
    // The captions are plain strings already translated, so they stay in the old language until
    // set again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
