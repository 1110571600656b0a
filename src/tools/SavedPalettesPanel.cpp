#include "tools/SavedPalettesPanel.h"

#include "core/VisionSimulation.h"
#include "tools/DeleteButton.h"
#include "tools/SavedPaletteRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const PaletteDeleteProperty = "paletteDeleteBtn";
// The stripe's true colour; what it shows follows the colour-vision simulation.
const char *const StripeColorProperty = "stripeColor";

void paintStripe(QWidget *stripe)
{
    const QColor shown
        = VisionSimulation::instance().apply(stripe->property(StripeColorProperty).value<QColor>());
    stripe->setStyleSheet(QStringLiteral("background-color: %1; border: none; border-radius: 0px;")
                              .arg(shown.name(QColor::HexRgb)));
}

QPoint deleteButtonPos(const QWidget *row)
{
    return {row->width() - 22, (row->height() - 18) / 2};
}

} // namespace

SavedPalettesPanel::SavedPalettesPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorWheelSavedList"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(230, 340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("savePaletteButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &SavedPalettesPanel::saveRequested);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this] {
        for (QWidget *stripe : findChildren<QWidget *>())
            if (stripe->property(StripeColorProperty).isValid())
                paintStripe(stripe);
    });
    layout->addWidget(m_saveButton);
    // Palettes leave and enter in the formats other design tools read (JSON among them).
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    m_importButton = new QPushButton(this);
    m_importButton->setObjectName(QStringLiteral("importPaletteButton"));
    connect(m_importButton, &QPushButton::clicked, this, &SavedPalettesPanel::importRequested);
    m_exportButton = new QPushButton(this);
    m_exportButton->setObjectName(QStringLiteral("exportPaletteButton"));
    connect(m_exportButton, &QPushButton::clicked, this, &SavedPalettesPanel::exportRequested);
    for (QPushButton *button : {m_importButton, m_exportButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px 4px;"));
        fileRow->addWidget(button, 1);
    }
    layout->addLayout(fileRow);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("colorWheelSavedContent"));
    m_listLayout = new QVBoxLayout(content);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    m_listLayout->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll);
}

QList<SavedPaletteRow *> SavedPalettesPanel::rows() const
{
    QList<SavedPaletteRow *> rows;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto *row = qobject_cast<SavedPaletteRow *>(m_listLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QLabel *SavedPalettesPanel::emptyLabel() const
{
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(m_listLayout->itemAt(i)->widget()))
            return label;
    }
    return nullptr;
}

void SavedPalettesPanel::setPalettes(const QList<SavedPalette> &palettes)
{
    // Everything above the trailing stretch goes; a row may be the sender of this very call.
    while (m_listLayout->count() > 1) {
        QLayoutItem *item = m_listLayout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    if (palettes.isEmpty()) {
        auto *hint = new QLabel(m_emptyHint);
        hint->setObjectName(QStringLiteral("savedEmptyHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("font-size: 11px;"));
        m_listLayout->insertWidget(0, hint);
        hint->show();
        return;
    }
    for (int c = 0; c < palettes.size(); ++c) {
        SavedPaletteRow *row = buildRow(c, palettes.at(c));
        m_listLayout->insertWidget(c, row);
        row->show();
    }
}

SavedPaletteRow *SavedPalettesPanel::buildRow(int index, const SavedPalette &palette)
{
    auto *row = new SavedPaletteRow(index);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (int n : palette.displayOrder) {
        if (n < 0 || n >= palette.nodes.size())
            continue;
        auto *stripe = new QWidget(row);
        stripe->setAttribute(Qt::WA_StyledBackground);
        stripe->setProperty(StripeColorProperty, HarmonyPalette::nodeColor(palette.nodes.at(n)));
        paintStripe(stripe);
        rowLayout->addWidget(stripe, 1);
    }
    auto *remove = new DeleteButton(DeleteButton::Large, row);
    remove->setProperty(PaletteDeleteProperty, true);
    remove->raise();
    remove->hide();
    connect(remove, &QPushButton::clicked, this, [this, index] { emit deleteRequested(index); });
    row->installEventFilter(this);
    connect(row, &SavedPaletteRow::doubleClicked, this, &SavedPalettesPanel::loadRequested);
    connect(row, &SavedPaletteRow::exportRequested, this,
            &SavedPalettesPanel::exportPaletteRequested);
    // The row has its size only once it is laid out.
    QTimer::singleShot(0, remove, [remove, row] { remove->move(deleteButtonPos(row)); });
    return row;
}

bool SavedPalettesPanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<SavedPaletteRow *>(watched);
    if (row && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        const bool enter = event->type() == QEvent::Enter;
        for (QPushButton *button : row->findChildren<QPushButton *>()) {
            if (!button->property(PaletteDeleteProperty).toBool())
                continue;
            if (enter) {
                button->move(deleteButtonPos(row));
                button->show();
                button->raise();
            } else {
                button->hide();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SavedPalettesPanel::setEmptyHint(const QString &text)
{
    m_emptyHint = text;
    if (auto *hint = findChild<QLabel *>(QStringLiteral("savedEmptyHint")))
        hint->setText(text);
}
