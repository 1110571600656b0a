/*
 * Builds a scrolling column of picker, button row, shade scale and wheel, and passes their
 * requests on as the panel's own signals. A colour from outside enters through setColor and is not
 * announced, while a picked colour or a chosen scale step is stored and emitted as colorChanged.
 * The context set beside the colour is kept for callers to query and decides which reset buttons
 * can be used.
 */
#include "tools/PersistentColorPanel.h"

#include "tools/ColorPicker.h"
#include "tools/ColorWheelDraft.h"
#include "tools/ShadeScaleRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

PersistentColorPanel::PersistentColorPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PersistentColorPanel"));
    setFixedWidth(PanelWidth);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("colorPanelContents"));
    m_contentsLayout = new QVBoxLayout(m_contents);
    m_contentsLayout->setContentsMargins(4, 4, 4, 4);
    m_contentsLayout->setSpacing(8);
    // The stretch goes in first and the rows are inserted before it at 0 to 3, so spare height
    // collects at the bottom.
    m_contentsLayout->addStretch();
    m_picker = new ColorPicker(m_contents);
    m_contentsLayout->insertWidget(0, m_picker);

    auto *resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(0, 0, 0, 0);
    resetRow->setSpacing(6);
    m_scaleButton = new QPushButton(m_contents);
    m_scaleButton->setObjectName(QStringLiteral("panelScaleButton"));
    m_scaleButton->setCursor(Qt::PointingHandCursor);
    connect(m_scaleButton, &QPushButton::clicked, this, &PersistentColorPanel::onScaleClicked);
    resetRow->addWidget(m_scaleButton);
    resetRow->addStretch();
    m_resetButton = new QPushButton(m_contents);
    m_resetButton->setObjectName(QStringLiteral("panelResetButton"));
    m_resetAllButton = new QPushButton(m_contents);
    m_resetAllButton->setObjectName(QStringLiteral("panelResetAllButton"));
    // Both stay disabled until setContext names a photo.
    for (QPushButton *button : {m_resetButton, m_resetAllButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setEnabled(false);
        resetRow->addWidget(button);
    }
    connect(m_resetButton, &QPushButton::clicked, this, &PersistentColorPanel::resetRequested);
    connect(m_resetAllButton, &QPushButton::clicked, this,
            &PersistentColorPanel::resetAllRequested);
    m_contentsLayout->insertLayout(1, resetRow);

    m_scaleRow = new ShadeScaleRow(m_contents);
    m_scaleRow->hide();
    connect(m_scaleRow, &ShadeScaleRow::stepChosen, this, &PersistentColorPanel::onScaleStepChosen);
    // The scale is a single palette, while the signal carries a list of them, hence the extra
    // braces.
    connect(m_scaleRow, &ShadeScaleRow::saveRequested, this,
            [this](const QList<QColor> &colors) { emit savePalettesRequested({colors}); });
    connect(m_scaleRow, &ShadeScaleRow::applyToTemplateRequested, this,
            &PersistentColorPanel::applyToTemplateRequested);
    m_contentsLayout->insertWidget(2, m_scaleRow);

    m_wheel = new ColorWheelDraft(m_contents);
    connect(m_wheel, &ColorWheelDraft::templateColorsRequested, this,
            &PersistentColorPanel::applyToTemplateRequested);
    m_contentsLayout->insertWidget(3, m_wheel);
    // Needs the three buttons to exist already, as it sets their texts without checking.
    retranslate();
    connect(m_picker, &ColorPicker::colorChanged, this,
            &PersistentColorPanel::onColorPickerChanged);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("colorPanelScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_contents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea);
}

void PersistentColorPanel::setColor(const QColor &color)
{
    if (m_guard)
        return;
    // While the guard is up, onColorPickerChanged returns at once, so a change signal from the
    // picker during this call is not taken for a user's edit. A nested setColor is dropped too.
    m_guard = true;
    m_color = color;
    m_picker->setColor(color);
    m_guard = false;
}

void PersistentColorPanel::setContext(const QString &context, int index)
{
    m_context = context;
    m_contextIndex = index;
    const bool canReset = isPhotoContext(context);
    // Resetting one colour needs a valid index, resetting all does not: a photo with index -1
    // enables only the second button.
    m_resetButton->setEnabled(canReset && index >= 0);
    m_resetAllButton->setEnabled(canReset);
}

// Whatever is not empty and not listed here counts as a photo, so a new page with a fixed context
// name must be added or its colours get reset buttons.
bool PersistentColorPanel::isPhotoContext(const QString &context)
{
    return !context.isEmpty() && context != QLatin1String("templatelayer")
        && context != QLatin1String("gradientstop")
        && context != QLatin1String("gradientextracted");
}

void PersistentColorPanel::retranslate()
{
    m_resetButton->setText(tr("复原"));
    m_resetAllButton->setText(tr("全部复原"));
    m_scaleButton->setText(tr("色阶"));
    m_scaleButton->setToolTip(tr("生成当前颜色从 50 到 950 的色阶"));
}

void PersistentColorPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Asks the contents and not the scroll area, which can be far shorter than what it holds. A hidden
// scale row takes no part in the layout, so the result grows once the row is shown.
int PersistentColorPanel::contentHeight() const
{
    return m_contents ? m_contents->sizeHint().height() : 0;
}

void PersistentColorPanel::onColorPickerChanged(const QColor &color)
{
    if (m_guard)
        return;
    m_color = color;
    emit colorChanged(color);
}

void PersistentColorPanel::onScaleClicked()
{
    // The scale takes the picker's colour at the moment of the click; later colour changes do not
    // reach it from here until the next click.
    m_scaleRow->setBase(m_picker->color());
    m_scaleRow->show();
}

void PersistentColorPanel::onScaleStepChosen(const QColor &color)
{
    // As if picked: the picker shows it and the edit goes where the panel's edits go.
    m_picker->setColor(color);
    // Called directly, so storing and emitting the colour do not depend on what the picker signals
    // when set by code.
    onColorPickerChanged(color);
}
