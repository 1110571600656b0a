/*
 * Runs the page on which a design template is recoloured, with the templates and layer rows on the
 * left and the preview on the right. The state is the current template id, the layer count and the
 * role colours. Choosing a template, changing the count or resetting alters that state, after
 * which rebuildLayers() makes the rows anew and refreshPreview() the document. A single colour
 * takes a shorter path through setLayerColor(), which updates the existing widgets and sends only
 * CSS to a view that exists. An undo snapshot is put back through the same two rebuilding calls.
 */
#include "templates/DesignTemplateModule.h"

#include "core/ColorScience.h"
#include "core/ErrorHandler.h"
#include "core/ThemeManager.h"
#include "core/UndoManager.h"
#include "templates/ColorLayerBlock.h"
#include "templates/LayerContrast.h"
#include "templates/LayerRow.h"
#include "templates/PaletteAssignment.h"
#include "templates/TemplateEngine.h"
#include "templates/TemplatePreview.h"
#include "templates/TemplateTexts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The English catalogue name of a list item, translated for display on every language change.
constexpr int CatalogueNameRole = Qt::UserRole + 1;

// The apply and shuffle buttons wear this style too, so a change here alters both rows of buttons.
const char kCountButtonStyle[]
    = "QPushButton { min-height: 0px; max-height: 26px; padding: 4px 8px; font-size: 13px; }"
      "QPushButton:checked { min-height: 0px; max-height: 26px; padding: 4px 8px; }";

// Its colours are the theme's accent, from the window's style sheet.
const char kResetButtonStyle[]
    = "QPushButton { border: none; border-radius: 4px; font-weight: bold; font-size: 13px; "
      "min-height: 0px; max-height: 30px; padding: 5px 8px; }";

// A reached level is filled, a missed one outlined and struck through, not told by colour
// alone. White on the fill reaches 5:1.
const char kPassBadgeStyle[] = "QLabel { background: #15803D; color: white; border-radius: 3px; "
                               "padding: 0px 4px; font-size: 10px; font-weight: bold; }";
// One pixel of border and three of padding equal the four pixels of padding in the pass badge, so
// the text keeps its distance from the edge when a badge changes state.
const char kFailBadgeStyle[]
    = "QLabel { border: 1px solid palette(window-text); border-radius: 3px; padding: 0px 3px; "
      "font-size: 10px; font-weight: bold; text-decoration: line-through; }";

} // namespace

DesignTemplateModule::DesignTemplateModule(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignTemplateModule"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 8, 8, 8);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    m_exportButton = new QPushButton(right);
    m_exportButton->setObjectName(QStringLiteral("ExportDesignBtn"));
    m_exportButton->setCursor(Qt::PointingHandCursor);
    actions->addWidget(m_exportButton);
    rightLayout->addLayout(actions);
    m_preview = new TemplatePreview(right);
    rightLayout->addWidget(m_preview, 1);
    layout->addWidget(right, 1);

    // The list is built before the texts are set, because buildTemplateList() stores only
    // catalogue names and retranslateUi() turns them into visible text. No template is current
    // yet, so retranslateUi() leaves the rows and the preview alone here.
    buildTemplateList();
    retranslateUi();

    // Connected only once the widgets are filled and translated, so a signal sent during the setup
    // cannot run a handler before there is a template to work on.
    connect(m_templateList, &QListWidget::currentRowChanged, this,
            &DesignTemplateModule::onTemplateClicked);
    connect(m_countGroup, &QButtonGroup::idClicked, this,
            &DesignTemplateModule::onLayerCountChanged);
    connect(m_resetButton, &QPushButton::clicked, this, &DesignTemplateModule::onResetClicked);
    connect(m_exportButton, &QPushButton::clicked, this,
            &DesignTemplateModule::onExportDesignClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &DesignTemplateModule::onApplyClicked);
    connect(m_shuffleButton, &QPushButton::clicked, this, &DesignTemplateModule::onShuffleClicked);
    // The dark flag goes into the document when it is built, so a theme change needs a new
    // document and not just new colours.
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            &DesignTemplateModule::refreshPreview);

    // Row 0 is a category header, so the search goes on to the first row with an id. The signal is
    // blocked and the handler called directly, which loads the template exactly once, whether or
    // not setCurrentRow() would have reported a change.
    for (int row = 0; row < m_templateList->count(); ++row) {
        if (!m_templateList->item(row)->data(Qt::UserRole).toString().isEmpty()) {
            const QSignalBlocker blocker(m_templateList);
            m_templateList->setCurrentRow(row);
            onTemplateClicked(row);
            break;
        }
    }

    // The history outlives any one page (tests build several), so the functions check that
    // the page still exists.
    const QPointer<DesignTemplateModule> self(this);
    // The first function takes a snapshot and the second puts one back. Once the page is gone they
    // return an empty QVariant and do nothing.
    UndoManager::instance().registerUndo(
        QString::fromLatin1(UndoHistory), [self] { return self ? self->undoState() : QVariant(); },
        [self](const QVariant &state) {
            if (self)
                self->restoreUndoState(state);
        });
}

// Creates the widgets without their texts, which retranslateUi() sets, and without connections,
// which the constructor makes. The stretch factors share the spare height 2 to 3 between the
// template list and the layer rows, while the summary and the button box take none of it.
QWidget *DesignTemplateModule::buildLeftPanel()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(250);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 4, 8);
    layout->setSpacing(6);

    m_title = new QLabel(panel);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    layout->addWidget(m_title);

    m_templateList = new QListWidget(panel);
    m_templateList->setObjectName(QStringLiteral("TemplateList"));
    m_templateList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_templateList, 2);

    m_contrastSummary = new QLabel(panel);
    m_contrastSummary->setObjectName(QStringLiteral("contrastSummary"));
    m_contrastSummary->setWordWrap(true);
    m_contrastSummary->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: bold;"));
    layout->addWidget(m_contrastSummary);

    m_layersArea = new QScrollArea(panel);
    // Makes the row container follow the width of the area. With the horizontal scroll bar off,
    // whatever a wider container held beyond the edge would be out of reach.
    m_layersArea->setWidgetResizable(true);
    m_layersArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_layersArea, 3);

    auto *countBox = new QWidget(panel);
    countBox->setFixedHeight(112);
    auto *boxLayout = new QVBoxLayout(countBox);
    boxLayout->setContentsMargins(0, 4, 0, 0);
    boxLayout->setSpacing(4);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    m_countGroup = new QButtonGroup(this);
    m_countGroup->setExclusive(true);
    m_fewButton = new QPushButton(countBox);
    m_midButton = new QPushButton(countBox);
    m_manyButton = new QPushButton(countBox);
    // The button ids are the layer counts themselves: idClicked passes the id straight to
    // onLayerCountChanged(), which accepts just these three numbers.
    const QList<QPair<QPushButton *, int>> counts
        = {{m_fewButton, 5}, {m_midButton, 10}, {m_manyButton, 15}};
    for (const auto &[button, id] : counts) {
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QString::fromLatin1(kCountButtonStyle));
        m_countGroup->addButton(button, id);
        countRow->addWidget(button);
    }
    m_manyButton->setChecked(true);
    boxLayout->addLayout(countRow);

    m_resetButton = new QPushButton(countBox);
    m_resetButton->setObjectName(QStringLiteral("ResetPaletteBtn"));
    m_resetButton->setCursor(Qt::PointingHandCursor);
    m_resetButton->setStyleSheet(QString::fromLatin1(kResetButtonStyle));
    boxLayout->addWidget(m_resetButton);

    auto *applyRow = new QHBoxLayout;
    applyRow->setSpacing(6);
    m_applyButton = new QPushButton(countBox);
    m_applyButton->setObjectName(QStringLiteral("applyPaletteButton"));
    m_shuffleButton = new QPushButton(countBox);
    m_shuffleButton->setObjectName(QStringLiteral("shufflePaletteButton"));
    for (QPushButton *button : {m_applyButton, m_shuffleButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QString::fromLatin1(kCountButtonStyle));
        applyRow->addWidget(button);
    }
    boxLayout->addLayout(applyRow);
    layout->addWidget(countBox);
    return panel;
}

void DesignTemplateModule::buildTemplateList()
{
    const QList<TemplateInfo> templates = TemplateEngine::instance().templates();
    // Categories keep the order in which they first appear, and the templates of each are gathered
    // under its header even when the catalogue mixes them. Templates of the categories A, B, A
    // give header A with two items, then header B with one.
    QStringList categories;
    for (const TemplateInfo &info : templates) {
        if (!categories.contains(info.category))
            categories.append(info.category);
    }
    QFont headerFont = m_templateList->font();
    headerFont.setBold(true);
    headerFont.setPixelSize(13);
    for (const QString &category : std::as_const(categories)) {
        auto *header = new QListWidgetItem(m_templateList);
        header->setData(CatalogueNameRole, category);
        // A header cannot be selected and has no id under Qt::UserRole. That empty id is how the
        // other methods tell a header from a template, so a template must not have an empty one.
        header->setFlags(header->flags() & ~Qt::ItemIsSelectable);
        header->setFont(headerFont);
        header->setBackground(QColor(60, 60, 60));
        header->setForeground(QColor(200, 200, 200));
        for (const TemplateInfo &info : templates) {
            if (info.category != category)
                continue;
            auto *item = new QListWidgetItem(m_templateList);
            item->setData(CatalogueNameRole, info.name);
            item->setData(Qt::UserRole, info.id);
        }
    }
}

void DesignTemplateModule::retranslateTemplateList()
{
    for (int row = 0; row < m_templateList->count(); ++row) {
        QListWidgetItem *item = m_templateList->item(row);
        // Translates from the stored English name and not from the visible text, so repeated
        // language changes start from the same source each time.
        const QString name = TemplateTexts::display(item->data(CatalogueNameRole).toString());
        if (item->data(Qt::UserRole).toString().isEmpty()) {
            item->setText(name);
            continue;
        }
        item->setText(QStringLiteral("  ") + name);
        item->setToolTip(name); // long names are elided in the narrow list
    }
}

void DesignTemplateModule::retranslateUi()
{
    m_title->setText(tr("设计模板配色"));
    m_fewButton->setText(tr("少"));
    m_midButton->setText(tr("中"));
    m_manyButton->setText(tr("多"));
    m_resetButton->setText(tr("重置配色"));
    m_exportButton->setText(tr("导出设计…"));
    m_exportButton->setToolTip(tr("将当前设计导出为 PNG 图片、HTML 文件或 CSS 变量"));
    m_applyButton->setText(tr("应用到模板"));
    m_shuffleButton->setText(tr("换一种"));
    updateApplyButtons();
    retranslateTemplateList();
    if (!m_currentId.isEmpty()) {
        // Row labels, notes and tool tips get their text when they are made, so a new language
        // needs new rows. The new swatches start out unselected, and the loop after this restores
        // the mark from m_selectedLayer.
        rebuildLayers();
        for (ColorLayerBlock *swatch : std::as_const(m_swatches))
            swatch->setSelected(swatch->layerIndex() == m_selectedLayer);
        m_preview->setPaletteQuietly(m_roleColors, TemplateTexts::display(m_roleNames));
    }
}

void DesignTemplateModule::onTemplateClicked(int row)
{
    // The list reports row -1 when it has no current row, and item() then gives null.
    QListWidgetItem *item = m_templateList->item(row);
    if (!item)
        return;
    const QString id = item->data(Qt::UserRole).toString();
    // A category header can become the current row without being selectable; the template on show
    // then stays as it is.
    if (id.isEmpty())
        return;
    m_currentId = id;
    forgetAssignment();
    // The colours and names must be in place first, since both the rows and the document are made
    // from them.
    loadTemplateColors();
    rebuildLayers();
    refreshPreview();
}

void DesignTemplateModule::loadTemplateColors()
{
    m_roleColors.clear();
    m_roleNames.clear();
    if (const TemplateInfo *info = TemplateEngine::instance().findTemplate(m_currentId)) {
        for (const TemplateRole &role : info->roles) {
            m_roleNames.append(role.name);
            m_roleColors.append(TemplateEngine::parseColor(role.defaultColor));
        }
    }
    // Pads both lists together, so an index that is valid in one is valid in the other. The size
    // is read after the colour has been appended, which makes the names 1-based: after twelve
    // roles from the template the next name is "Layer 13". An unknown id leaves the lists empty
    // above, and they are filled entirely with grey.
    while (m_roleColors.size() < TemplateEngine::RoleCount) {
        m_roleColors.append(QColor(128, 128, 128));
        m_roleNames.append(QStringLiteral("Layer %1").arg(m_roleColors.size()));
    }
}

QStringList DesignTemplateModule::foldedCss() const
{
    QStringList css;
    // Only this copy is folded to the layer count. m_roleColors keeps a separate colour for each
    // role, whatever the count is.
    for (const QColor &color : m_roleColors)
        css.append(TemplateEngine::colorToCss(color));
    return TemplateEngine::applyLayerMapping(css, m_layerCount);
}

void DesignTemplateModule::rebuildLayers()
{
    // These containers hold pointers to widgets inside the old rows, so they are emptied before
    // those widgets go. The lookups in eventFilter(), setLayerColor() and refreshContrast() then
    // find only rows that are on show.
    m_swatches.clear();
    m_layerRows.clear();
    m_contrastLabels.clear();
    // takeWidget() hands the old container over to this method. deleteLater() keeps it alive until
    // control is back in the event loop, so a rebuild set off by an event of one of its rows does
    // not delete that row in the middle of the call.
    if (QWidget *old = m_layersArea->takeWidget())
        old->deleteLater();
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);

    const QStringList texts = foldedCss();
    const QSet<int> used = TemplateEngine::instance().usedRoleIndices(m_currentId);
    const QStringList names = TemplateTexts::display(m_roleNames);
    // The layers that get a ratio and a badge. refreshContrast() calls layerContrasts() with the
    // same arguments, so the labels made here match the layers it fills in; a change to one call
    // belongs in the other too.
    QSet<int> textLayers;
    for (const LayerContrast &layer : layerContrasts(
             m_layerCount, m_roleColors, TemplateEngine::instance().textBackgrounds(m_currentId)))
        textLayers.insert(layer.role);
    for (const LayerRow &row : layerRows(m_layerCount, used, names)) {
        // The text comes from the folded list at row.source, while the swatch, the object names
        // and the clicks go by row.role. A translucent colour is written as rgba(…), which
        // QColor::fromString() cannot read, so the swatch then takes the colour of the role
        // itself.
        const QString text = texts.value(row.source);
        QColor color = QColor::fromString(text);
        if (!color.isValid())
            color = m_roleColors.value(row.role);

        // The whole row selects its layer: presses on the swatch and the labels reach it.
        auto *rowWidget = new QWidget(container);
        rowWidget->setObjectName(QStringLiteral("layerRow_%1").arg(row.role));
        rowWidget->setCursor(Qt::PointingHandCursor);
        rowWidget->installEventFilter(this);
        // eventFilter() finds the pressed row by this pointer and learns its role from the value.
        m_layerRows.insert(rowWidget, row.role);
        auto *rowLayout = new QHBoxLayout(rowWidget);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        auto *swatch = new ColorLayerBlock(row.role, color, rowWidget);
        m_swatches.append(swatch);
        rowLayout->addWidget(swatch);

        auto *labels = new QVBoxLayout;
        labels->setContentsMargins(0, 0, 0, 0);
        labels->setSpacing(1);
        auto *name = new QLabel(row.label, rowWidget);
        name->setStyleSheet(QStringLiteral("font-size: 11px;"));
        name->setWordWrap(false);
        auto *hex = new QLabel(text.toUpper(), rowWidget);
        // setLayerColor() finds this label, and the fallback note further down, by object name, so
        // the name patterns must stay the same in both methods.
        hex->setObjectName(QStringLiteral("hexLabel_%1").arg(row.role));
        hex->setStyleSheet(QStringLiteral("font-size: 10px; color: #888; font-family: monospace;"));
        labels->addWidget(name);
        auto *values = new QHBoxLayout;
        values->setContentsMargins(0, 0, 0, 0);
        values->setSpacing(6);
        values->addWidget(hex);
        values->addStretch();
        if (textLayers.contains(row.role)) {
            // Both labels are left without text here and are filled by the refreshContrast() call
            // at the end.
            ContrastLabels contrast;
            contrast.ratio = new QLabel(rowWidget);
            contrast.ratio->setObjectName(QStringLiteral("contrastRatio_%1").arg(row.role));
            contrast.ratio->setStyleSheet(QStringLiteral("font-size: 10px; font-weight: bold;"));
            contrast.badge = new QLabel(rowWidget);
            contrast.badge->setObjectName(QStringLiteral("contrastBadge_%1").arg(row.role));
            values->addWidget(contrast.ratio);
            values->addWidget(contrast.badge);
            m_contrastLabels.insert(row.role, contrast);
        }
        labels->addLayout(values);
        if (m_fallbackLayers.contains(row.role)) {
            auto *note = new QLabel(fallbackNoteText(color), rowWidget);
            note->setObjectName(QStringLiteral("fallbackNote_%1").arg(row.role));
            note->setWordWrap(true);
            note->setStyleSheet(QStringLiteral("font-size: 10px; font-style: italic;"));
            note->setToolTip(note->text());
            labels->addWidget(note);
        }
        rowLayout->addLayout(labels, 1);
        layout->addWidget(rowWidget);
    }
    // Takes up the spare height, so that a few rows stay together at the top and are not spread
    // over the area.
    layout->addStretch();
    m_layersArea->setWidget(container);
    refreshContrast();
}

QString DesignTemplateModule::contrastSummaryText(int failing)
{
    if (failing == 0)
        return tr("所有文字图层均达到 AA");
    // tr() puts the number in place of %n and picks the plural form that the translation has for
    // it.
    return tr("%n 个文字图层未达到 AA", nullptr, failing);
}

void DesignTemplateModule::refreshContrast()
{
    const QList<LayerContrast> layers = layerContrasts(
        m_layerCount, m_roleColors, TemplateEngine::instance().textBackgrounds(m_currentId));
    const QStringList names = TemplateTexts::display(m_roleNames);
    int failing = 0;
    for (const LayerContrast &layer : layers) {
        // A failure is counted before the labels are looked up, so the summary includes a layer
        // that has no labels on show.
        const bool pass = layer.passesAA();
        if (!pass)
            ++failing;
        const auto labels = m_contrastLabels.constFind(layer.role);
        if (labels == m_contrastLabels.cend())
            continue;
        labels->ratio->setText(ColorScience::ratioText(layer.worst));
        labels->badge->setText(pass ? tr("AA 通过") : tr("AA 未通过"));
        labels->badge->setStyleSheet(QString::fromLatin1(pass ? kPassBadgeStyle : kFailBadgeStyle));
        // Names the two layers whose pairing gave the ratio shown.
        const QString tip = tr("最低对比度：%1 在 %2 上")
                                .arg(layerDisplayName(m_layerCount, layer.text, names),
                                     layerDisplayName(m_layerCount, layer.background, names));
        labels->ratio->setToolTip(tip);
        labels->badge->setToolTip(tip);
    }
    // Without text layers the count of failures is 0 and the summary would report a pass for
    // nothing, so it is hidden.
    m_contrastSummary->setVisible(!layers.isEmpty());
    m_contrastSummary->setText(contrastSummaryText(failing));
}

// Builds the whole document anew, as a change of template, layer count or theme requires. With no
// template chosen it clears the document and the palette instead.
void DesignTemplateModule::refreshPreview()
{
    if (m_currentId.isEmpty()) {
        m_preview->setTemplateHtml(QString(), true);
        m_preview->setPalette({}, {});
        return;
    }
    const bool dark = ThemeManager::instance().isDarkMode();
    m_preview->setTemplateHtml(
        TemplateEngine::instance().buildHtml(m_currentId, m_layerCount, m_roleColors, dark), dark);
    m_preview->setPaletteQuietly(m_roleColors, TemplateTexts::display(m_roleNames));
}

bool DesignTemplateModule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto row = m_layerRows.constFind(watched);
        if (row != m_layerRows.cend()) {
            // The left button selects the row, while a press of another button is swallowed
            // without effect. Returning true ends the handling here, so the press does not travel
            // on to the row or its parents.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                onColorLayerClicked(row.value());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesignTemplateModule::onColorLayerClicked(int index)
{
    if (index < 0 || index >= m_roleColors.size())
        return;
    for (ColorLayerBlock *swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->layerIndex() == index);
    // Stored before the signal goes out, so a receiver that calls back into the page meets the new
    // selection. Pressing the selected row again emits the signal again.
    m_selectedLayer = index;
    emit layerColorSelected(index, m_roleColors.at(index));
}

// Changes one colour in place without rebuilding the rows, which keeps the selection and the
// scroll position. An index out of range or an invalid colour is ignored. It does not emit
// layerColorSelected, so an editor that listens to that signal and sets colours here is not called
// back by its own change.
void DesignTemplateModule::setLayerColor(int index, QColor color)
{
    if (index < 0 || index >= m_roleColors.size() || !color.isValid())
        return;
    m_roleColors[index] = color;
    for (ColorLayerBlock *swatch : std::as_const(m_swatches)) {
        if (swatch->layerIndex() == index)
            swatch->setColor(color);
    }
    if (QWidget *container = m_layersArea->widget()) {
        if (auto *label = container->findChild<QLabel *>(QStringLiteral("hexLabel_%1").arg(index)))
            label->setText(color.name(QColor::HexRgb).toUpper());
        // A colour the user chose is no longer the fallback the note speaks of.
        if (m_fallbackLayers.removeOne(index)) {
            // Taking the layer off the list also keeps the note away when the rows are next
            // rebuilt; the label that exists now is merely hidden.
            if (auto *note
                = container->findChild<QLabel *>(QStringLiteral("fallbackNote_%1").arg(index)))
                note->hide();
        }
    }
    // A colour can be the text of one layer and the background of another, so the ratios of all
    // the layers are worked out again and not just the one in this row.
    refreshContrast();
    // The whole folded list is sent, since this layer may control several roles and folding passes
    // its new colour on to them.
    if (m_preview->view())
        m_preview->applyCss(foldedCss());
    else
        refreshPreview(); // no document shown yet: keep the one to be shown current
}

void DesignTemplateModule::onLayerCountChanged(int id)
{
    if (id != 5 && id != 10 && id != 15)
        return;
    // The count decides which rows exist and how the colours are folded, so both the rows and the
    // document are made again.
    m_layerCount = id;
    forgetAssignment();
    rebuildLayers();
    refreshPreview();
}

// Goes back to the default colours of the current template; the template and the layer count stay
// as they are.
void DesignTemplateModule::onResetClicked()
{
    forgetAssignment();
    loadTemplateColors();
    rebuildLayers();
    refreshPreview();
}

void DesignTemplateModule::clearLayerSelection()
{
    // The index -1 matches no swatch, so a later retranslateUi() also leaves them all unselected.
    // No signal is sent.
    m_selectedLayer = -1;
    for (ColorLayerBlock *swatch : std::as_const(m_swatches))
        swatch->setSelected(false);
}

QVariant DesignTemplateModule::undoState() const
{
    QStringList colors;
    // Role colours keep their alpha, so a translucent one survives the round trip:
    // half-transparent black is saved as "#80000000". The palette colours below are saved without
    // alpha.
    for (const QColor &color : m_roleColors)
        colors.append(color.name(QColor::HexArgb));
    // Made of plain strings, numbers and lists copied from the members, so a stored snapshot does
    // not change with the page. The selected layer is not part of it.
    QVariantMap state;
    state.insert(QStringLiteral("colors"), colors);
    state.insert(QStringLiteral("templateId"), m_currentId);
    state.insert(QStringLiteral("layerCount"), m_layerCount);
    QStringList palette;
    for (const QColor &color : m_appliedPalette)
        palette.append(color.name(QColor::HexRgb));
    state.insert(QStringLiteral("palette"), palette);
    state.insert(QStringLiteral("assignment"), m_assignmentIndex);
    QVariantList fallbacks;
    for (const int layer : m_fallbackLayers)
        fallbacks.append(layer);
    state.insert(QStringLiteral("fallbacks"), fallbacks);
    return state;
}

void DesignTemplateModule::restoreUndoState(const QVariant &state)
{
    const QVariantMap map = state.toMap();
    // Colours belong to the design they were taken from: when the user has switched designs
    // since, bring that design back instead of painting its colours onto another one.
    const QString id = map.value(QStringLiteral("templateId")).toString();
    if (!id.isEmpty() && id != m_currentId && TemplateEngine::instance().findTemplate(id)) {
        for (int row = 0; row < m_templateList->count(); ++row) {
            if (m_templateList->item(row)->data(Qt::UserRole).toString() == id) {
                // Blocked so that the new row does not run onTemplateClicked(), which would forget
                // the assignment and rebuild everything from the default colours. The steps needed
                // are taken here instead.
                const QSignalBlocker blocker(m_templateList);
                m_templateList->setCurrentRow(row);
                break;
            }
        }
        m_currentId = id;
        // Brings in the role names of this template and fills both lists, so the loop below has
        // entries to overwrite.
        loadTemplateColors();
    }
    const QStringList colors = map.value(QStringLiteral("colors")).toStringList();
    // Entries are replaced in place and the list does not grow. Where the snapshot has too few
    // colours or one that cannot be read, the present colour stays.
    for (int i = 0; i < colors.size() && i < TemplateEngine::RoleCount; ++i) {
        const QColor color = QColor::fromString(colors.at(i));
        if (color.isValid() && i < m_roleColors.size())
            m_roleColors[i] = color;
    }
    m_appliedPalette.clear();
    for (const QString &name : map.value(QStringLiteral("palette")).toStringList()) {
        const QColor color = QColor::fromString(name);
        if (color.isValid())
            m_appliedPalette.append(color);
    }
    m_assignmentIndex = map.value(QStringLiteral("assignment")).toInt();
    // Has to be restored before rebuildLayers() runs, which places the notes according to this
    // list.
    m_fallbackLayers.clear();
    for (const QVariant &layer : map.value(QStringLiteral("fallbacks")).toList())
        m_fallbackLayers.append(layer.toInt());
    rebuildLayers();
    refreshPreview();
    updateApplyButtons();
}

void DesignTemplateModule::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Chromium starts here, the first time the page is seen, not with the window.
    m_preview->createView();
}

void DesignTemplateModule::changeEvent(QEvent *event)
{
    // Texts set through tr() do not change by themselves when a translator is installed or
    // removed, so they are set again on this event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
