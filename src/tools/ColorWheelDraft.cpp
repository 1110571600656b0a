/*
 * Connects the harmony palette model to the widgets that show and edit it. Input from the canvas,
 * swatches, fields and buttons becomes a call on m_palette, after which the handler brings the
 * views up to date and, for some changes, emits the colour signals. m_editorGuard stops values
 * written into the fields from coming back as edits, and m_swatchGuard stops a swatch rebuild from
 * nesting. Because a rebuild deletes the swatches at once, handlers of swatch signals put it off
 * to the event loop. Undo snapshots pass through the same captureState and restoreState pair that
 * the undo manager is given.
 */
#include "tools/ColorWheelDraft.h"

#include "core/ColorText.h"
#include "core/ErrorHandler.h"
#include "core/ThemeManager.h"
#include "core/UndoManager.h"
#include "tools/ColorEditor.h"
#include "tools/ContrastGridDialog.h"
#include "tools/EyedropperButton.h"
#include "tools/EyedropperTool.h"
#include "tools/SavedPalettesPanel.h"
#include "tools/SwatchWidget.h"
#include "tools/WheelCanvas.h"
#include "tools/WheelGeometry.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Key of the undo history. Pushing a state and registering the callbacks must use the same one, or
// a push would not find this wheel.
const QString WheelModule = QStringLiteral("wheel");

// Selector order equals the rule values.
const char *const RuleTexts[] = {
    QT_TRANSLATE_NOOP("ColorWheelDraft", "类比"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "单色"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "三原色"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "补色"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "分割补色"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "正方形"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "复合"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "浓度"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "自定义"),
};
// Must equal the number of entries in RuleTexts: it bounds the loops that fill the selector and
// index the texts.
constexpr int RuleCount = 9;

// Turns a 0 to 1 fraction into a whole percent for the spin boxes: 0.456 gives 45.6 and so 46.
int roundPercent(double fraction)
{
    return int(std::round(fraction * 100.0));
}

} // namespace

ColorWheelDraft::ColorWheelDraft(QWidget *parent)
    : QWidget(parent)
    , m_fileActions(std::make_unique<PaletteFileActions>(this))
{
    setObjectName(QStringLiteral("ColorWheelDraft"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Has to come before the steps below, which use the widgets it creates without testing for
    // null.
    buildLayout();
    retranslate();

    // The model asks for undo steps through this callback, and the state itself is then fetched by
    // the function given in registerUndo.
    m_palette.setSnapshotRecorder([] { UndoManager::instance().pushState(WheelModule); });
    syncRuleSelector();
    rebuildSwatches();
    refreshNodeEditor();
    // No library file is set yet, so this fills the panel without writing anything to disk.
    rebuildSavedList();
    registerUndo();
    // The slider styles are given the dark mode flag, so they have to be set again when the theme
    // changes.
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            [this] { updateSliderStyles(); });
}

ColorWheelDraft::~ColorWheelDraft()
{
    // Destroying the widgets moves focus away from a field, which then reports a finished edit;
    // by that time only the QWidget part of this editor is left to receive it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void ColorWheelDraft::registerUndo()
{
    // The manager outlives every widget; a destroyed wheel must not be called back.
    QPointer<ColorWheelDraft> self(this);
    // Both callbacks test the guarded pointer on each call. Once the wheel is gone, capturing
    // yields an invalid QVariant and restoring does nothing.
    UndoManager::instance().registerUndo(
        WheelModule,
        [self]() -> QVariant { return self ? QVariant(self->captureState()) : QVariant(); },
        [self](const QVariant &state) {
            if (self)
                self->restoreState(state);
        });
}

void ColorWheelDraft::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(12);

    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(8);
    m_ruleSelector = new QComboBox(this);
    m_ruleSelector->setObjectName(QStringLiteral("harmonyRuleSelector"));
    m_ruleSelector->setFixedWidth(230);
    // The items start without text, which retranslate fills in. Their data is the rule's value,
    // which onHarmonyRuleChanged and syncRuleSelector rely on.
    for (int i = 0; i < RuleCount; ++i)
        m_ruleSelector->addItem(QString(), i);
    // Connected after the items are added, because the first item put into an empty combo box
    // becomes current and would be taken for a choice of rule.
    connect(m_ruleSelector, &QComboBox::currentIndexChanged, this,
            &ColorWheelDraft::onHarmonyRuleChanged);
    topRow->addWidget(m_ruleSelector, 0, Qt::AlignBottom);
    topRow->addStretch();
    m_contrastButton = new QPushButton(this);
    m_contrastButton->setObjectName(QStringLiteral("paletteContrastButton"));
    // The colours are collected at the click, in display order, so the dialog gets the palette as
    // it is then.
    connect(m_contrastButton, &QPushButton::clicked, this,
            [this] { ContrastGridDialog::showFor(shownColors(), this); });
    topRow->addWidget(m_contrastButton);
    m_arrangeButton = new QPushButton(this);
    m_arrangeButton->setObjectName(QStringLiteral("arrangeButton"));
    connect(m_arrangeButton, &QPushButton::clicked, this, &ColorWheelDraft::onArrangeClicked);
    topRow->addWidget(m_arrangeButton);
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addNodeButton"));
    connect(m_addButton, &QPushButton::clicked, this, &ColorWheelDraft::onAddNodeClicked);
    topRow->addWidget(m_addButton);
    layout->addLayout(topRow);

    auto *wheelRow = new QHBoxLayout;
    wheelRow->setSpacing(10);
    m_savedPanel = new SavedPalettesPanel(this);
    connect(m_savedPanel, &SavedPalettesPanel::saveRequested, this,
            &ColorWheelDraft::saveCurrentPalette);
    connect(m_savedPanel, &SavedPalettesPanel::importRequested, this,
            &ColorWheelDraft::onImportClicked);
    connect(m_savedPanel, &SavedPalettesPanel::exportRequested, this,
            &ColorWheelDraft::onExportClicked);
    connect(m_savedPanel, &SavedPalettesPanel::loadRequested, this,
            &ColorWheelDraft::loadSavedPalette);
    connect(m_savedPanel, &SavedPalettesPanel::deleteRequested, this,
            &ColorWheelDraft::deleteSavedPalette);
    connect(m_savedPanel, &SavedPalettesPanel::exportPaletteRequested, this,
            &ColorWheelDraft::exportSavedPalette);
    connect(m_savedPanel, &SavedPalettesPanel::renameRequested, this,
            &ColorWheelDraft::renameSavedPalette);
    connect(m_savedPanel, &SavedPalettesPanel::moveRequested, this,
            &ColorWheelDraft::moveSavedPalette);
    connect(m_savedPanel, &SavedPalettesPanel::gradientRequested, this,
            &ColorWheelDraft::applySavedToGradient);
    connect(m_savedPanel, &SavedPalettesPanel::applyToTemplateRequested, this,
            &ColorWheelDraft::applySavedToTemplate);
    wheelRow->addWidget(m_savedPanel);
    m_canvas = new WheelCanvas(m_palette, this);
    connect(m_canvas, &WheelCanvas::nodeGrabbed, this, &ColorWheelDraft::onNodeGrabbed);
    connect(m_canvas, &WheelCanvas::nodeDragged, this, &ColorWheelDraft::onNodeDragged);
    wheelRow->addWidget(m_canvas);
    layout->addLayout(wheelRow);

    // A child of the canvas outside any layout, so it floats over the wheel and needs its position
    // set by hand and a raise to stay on top.
    m_eyedropperButton = new EyedropperButton(m_canvas);
    m_eyedropperButton->move(267, 4);
    m_eyedropperButton->raise();
    m_eyedropperTool = new EyedropperTool(this);
    connect(m_eyedropperButton, &QPushButton::clicked, m_eyedropperTool,
            &EyedropperTool::startPicking);
    connect(m_eyedropperTool, &EyedropperTool::colorPicked, this,
            &ColorWheelDraft::updateBaseColorInternal);

    m_paletteArea = new QWidget(this);
    m_paletteArea->setObjectName(QStringLiteral("colorWheelPalette"));
    // Room for two rows of swatches, each 80 high. The area keeps this height when fewer are
    // shown, so the editor below does not jump.
    m_paletteArea->setMinimumHeight(160);
    // Swatch widths follow the area's width, so the area must not take its width from them.
    m_paletteArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    m_paletteGrid = new QGridLayout(m_paletteArea);
    m_paletteGrid->setContentsMargins(0, 0, 0, 0);
    m_paletteGrid->setSpacing(0);
    m_paletteGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_paletteArea);
    // The palette on the wheel and in the swatches goes to the design template from their
    // context menus.
    m_applyToTemplateAction = new QAction(this);
    connect(m_applyToTemplateAction, &QAction::triggered, this,
            [this] { emit templateColorsRequested(shownColors()); });
    for (QWidget *area : {static_cast<QWidget *>(m_canvas), m_paletteArea}) {
        area->setContextMenuPolicy(Qt::ActionsContextMenu);
        area->addAction(m_applyToTemplateAction);
    }

    const ColorEditor::Labels labels {tr("H"), tr("S"), tr("B"), tr("HEX"),
                                      tr("R"), tr("G"), tr("B")};
    ColorEditor::Look look;
    look.panelName = QStringLiteral("colorWheelEditPanel");
    look.hsbGroupName = QStringLiteral("colorWheelHsbGroup");
    look.rgbGroupName = QStringLiteral("colorWheelRgbGroup");
    m_editor = new ColorEditor(labels, look, this);
    m_editor->hide();
    // The selected node is looked up when the edit arrives, so the editor need not know which node
    // it shows.
    connect(m_editor, &ColorEditor::hsbEdited, this,
            [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Hsb); });
    connect(m_editor, &ColorEditor::rgbEdited, this,
            [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Rgb); });
    connect(m_editor, &ColorEditor::hexEdited, this,
            [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Hex); });
    layout->addWidget(m_editor);
}

void ColorWheelDraft::retranslate()
{
    // Changes only item texts, so the current rule and the item data stay as they are.
    for (int i = 0; i < RuleCount; ++i)
        m_ruleSelector->setItemText(i, tr(RuleTexts[i]));
    m_applyToTemplateAction->setText(tr("应用到模板"));
    m_contrastButton->setText(tr("对比度"));
    m_contrastButton->setToolTip(tr("查看色组中每两个颜色之间的对比度"));
    m_arrangeButton->setText(tr("一键排布"));
    m_arrangeButton->setToolTip(tr("重新应用当前配色规则"));
    m_addButton->setText(tr("+ 添加"));
    m_addButton->setToolTip(tr("添加新颜色（最多12个）"));
    saveButton()->setText(tr("存入备用色组"));
    saveButton()->setToolTip(tr("保存当前配色方案"));
    importButton()->setText(tr("导入色组…"));
    importButton()->setToolTip(
        tr("从 .ase、.gpl、JSON、.aco、.swatches、.act 或 .hex 文件导入到备用色组"));
    exportButton()->setText(tr("导出色组…"));
    exportButton()->setToolTip(
        tr("导出当前配色：ASE、GPL、CSS、Tailwind、JSON、PNG 色卡、ACO、Procreate、ACT 或 HEX"));
    m_eyedropperButton->setToolTip(tr("从屏幕任意位置吸取颜色到色轮"));
    // The editor's field labels keep the language they were built in.
    m_savedPanel->setEmptyHint(tr("暂无存档\n点击上方按钮保存"));
}

void ColorWheelDraft::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ColorWheelDraft::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The disc has a fixed size and never changes: the canvas draws it once, on first paint.
    // The swatches only take the new width; rebuilding them would polish them all again.
    const int width = WheelGeometry::swatchWidth(m_paletteArea->width());
    for (SwatchWidget *swatch : std::as_const(m_swatches)) {
        // Swatches that already have the right width are skipped, which spares the grid needless
        // layout work.
        if (swatch->width() != width)
            swatch->setFixedSize(width, 80);
    }
}

// ---- model operations -------------------------------------------------------------------------

void ColorWheelDraft::applyHarmonyRule()
{
    // Changes the model alone: no repaint, swatch rebuild or signal follows from here, so a caller
    // that needs the views updated must see to that itself. The same goes for recomputeFromMaster
    // and setNodeFromWheel below.
    m_palette.applyHarmonyRule();
}

void ColorWheelDraft::recomputeFromMaster()
{
    m_palette.recomputeFromMaster();
}

void ColorWheelDraft::setNodeFromWheel(int i, double hue, double sat, double val)
{
    m_palette.setNodeFromWheel(i, hue, sat, val);
}

// Connected to a swatch's double click, so the refresh is scheduled rather than run at once:
// rebuilding here would delete the swatch that is still emitting.
void ColorWheelDraft::makeMaster(int i)
{
    if (m_palette.makeMaster(i))
        scheduleSwatchRefresh(true);
}

// The request comes from a swatch, hence the scheduled refresh. A refused deletion only shows the
// warning and leaves the views alone, as nothing in them has changed.
void ColorWheelDraft::deleteNode(int i)
{
    switch (m_palette.deleteNode(i)) {
    case HarmonyPalette::DeleteResult::TooFewNodes:
        m_fileActions->showWarning(tr("删除失败"), tr("色组至少需保留 2 个颜色！"));
        break;
    case HarmonyPalette::DeleteResult::Deleted:
        scheduleSwatchRefresh(false);
        break;
    case HarmonyPalette::DeleteResult::Ignored:
        break;
    }
}

// Also reached from a swatch's signal. If the drag is still running when the timer fires,
// rebuildSwatches notes the request and onSwatchDragFinished picks it up.
void ColorWheelDraft::swapDisplayOrder(int from, int to)
{
    if (m_palette.swapDisplayOrder(from, to))
        QTimer::singleShot(0, this, &ColorWheelDraft::rebuildSwatches);
}

void ColorWheelDraft::loadSavedPalette(int n)
{
    if (!m_palette.loadSavedPalette(n))
        return;
    syncRuleSelector();
    rebuildSwatches();
    refreshNodeEditor();
    repaintWheel();
}

void ColorWheelDraft::deleteSavedPalette(int n)
{
    // The name is read before the deletion, as afterwards index n belongs to another palette or to
    // none. The index is tested first because at() must not be called out of range.
    const QString name
        = m_palette.library().isValidIndex(n) ? m_palette.savedPalettes().at(n).name : QString();
    if (!m_palette.deleteSavedPalette(n))
        return;
    rebuildSavedList();
    ErrorHandler::instance().report(ErrorHandler::Info, tr("已删除“%1”，按 Ctrl+Z 撤销").arg(name));
}

int ColorWheelDraft::savedPaletteCount() const
{
    return int(m_palette.savedPalettes().size());
}

QVariantMap ColorWheelDraft::captureState() const
{
    return m_palette.captureState();
}

// A state can differ in rule, nodes, selection and saved palettes, so all views are renewed. The
// signals come last, when the widget already shows the restored palette. Through rebuildSavedList
// an undo also reaches the library file.
void ColorWheelDraft::restoreState(const QVariant &state)
{
    m_palette.restoreState(state);
    syncRuleSelector();
    rebuildSwatches();
    refreshNodeEditor();
    rebuildSavedList();
    repaintWheel();
    emitPaletteChanged();
}

// ---- slots ------------------------------------------------------------------------------------

void ColorWheelDraft::onHarmonyRuleChanged(int index)
{
    // A combo box reports -1 when it has no current item, and itemData would then give 0, which is
    // itself a rule value.
    if (index < 0 || index >= m_ruleSelector->count())
        return;
    const auto rule = HarmonyRule(m_ruleSelector->itemData(index).toInt());
    // False means there is nothing to show, so views and listeners are left alone.
    if (!m_palette.changeRule(rule))
        return;
    repaintWheel();
    rebuildSwatches();
    emitPaletteChanged();
}

void ColorWheelDraft::onArrangeClicked()
{
    m_palette.arrange();
    repaintWheel();
    rebuildSwatches();
    emitPaletteChanged();
}

// Applies an edit from one group of fields to the node and writes the result into the other two
// groups. The edited group is not written back, so the user's typing and cursor are left alone.
// Does nothing for an invalid index or while the fields are being filled by code.
void ColorWheelDraft::onColorValueChanged(int index, InputSource source)
{
    if (m_editorGuard || !m_palette.isValidNode(index))
        return;
    // Stays set until the end of the method, past rebuildSwatches: that one calls
    // refreshNodeEditor, which would otherwise rewrite the group being edited.
    m_editorGuard = true;
    switch (source) {
    case InputSource::Hsb: {
        m_palette.setNodeFromWheel(index, m_editor->hueSpin()->value(),
                                   m_editor->saturationSpin()->value(),
                                   m_editor->brightnessSpin()->value());
        // Read back from the model, so RGB and HEX show the colour the node really has after the
        // change.
        const QColor color = m_palette.nodeColor(index);
        m_editor->setRgb(color);
        m_editor->setHex(ColorText::hex(color));
        break;
    }
    case InputSource::Rgb: {
        const QColor color(m_editor->redSpin()->value(), m_editor->greenSpin()->value(),
                           m_editor->blueSpin()->value());
        // QColor reports hue -1 for greys, which have none; they are stored with hue 0.
        const int hue = std::max(color.hsvHue(), 0);
        // The 0 to 255 range becomes a percentage and is passed on unrounded: a value of 128 gives
        // 50.196 for the model, while the brightness field shows 50.
        const double sat = color.hsvSaturation() / 255.0 * 100.0;
        const double val = color.value() / 255.0 * 100.0;
        m_palette.setNodeFromWheel(index, hue, sat, val);
        m_editor->setHsb(hue, int(std::round(sat)), int(std::round(val)));
        // Built from the typed channels rather than from the node, so RGB and HEX agree exactly,
        // without a detour through HSB.
        m_editor->setHex(ColorText::hex(color));
        break;
    }
    case InputSource::Hex: {
        int hue = 0, sat = 0, val = 0;
        // Text that cannot be parsed leaves the node and the fields as they are. The refresh after
        // the switch still runs.
        if (HarmonyPalette::hexToHsbPercent(m_editor->hexEdit()->text(), &hue, &sat, &val)) {
            m_palette.setNodeFromWheel(index, hue, sat, val);
            const WheelNode node = m_palette.node(index);
            m_editor->setHsb(int(std::trunc(node.h)), roundPercent(node.s), roundPercent(node.v));
            m_editor->setRgb(m_palette.nodeColor(index));
        }
        break;
    }
    }
    repaintWheel();
    rebuildSwatches();
    emitPaletteChanged();
    m_editorGuard = false;
}

// Takes a colour from outside, such as the eyedropper, as the new master. It emits no colour
// signal itself. The closing refreshNodeEditor does nothing if no valid node is selected.
void ColorWheelDraft::updateBaseColorInternal(const QColor &color)
{
    m_palette.setMasterColor(color);
    repaintWheel();
    rebuildSwatches();
    refreshNodeEditor();
}

void ColorWheelDraft::onAddNodeClicked()
{
    // The model refuses a node beyond its limit and stays unchanged, so the warning needs no
    // refresh after it.
    if (!m_palette.addNode()) {
        m_fileActions->showWarning(tr("添加失败"), tr("已达到 12 个颜色的上限！"));
        return;
    }
    rebuildSwatches();
    repaintWheel();
}

// ---- refresh steps ----------------------------------------------------------------------------

void ColorWheelDraft::emitPaletteChanged()
{
    emit colorsChanged(m_palette.currentColors());
    // Without a master there is no base colour to report, and masterIdx must not be used as a node
    // index.
    if (m_palette.nodeCount() > 0 && m_palette.hasMaster())
        emit baseColorChanged(m_palette.nodeColor(m_palette.masterIdx()));
}

void ColorWheelDraft::repaintWheel()
{
    m_canvas->update();
}

void ColorWheelDraft::scheduleSwatchRefresh(bool emitChange)
{
    // With this as context the call is dropped if the wheel is destroyed first. The lambda reads
    // the model when it runs, so it shows changes made in the meantime as well.
    QTimer::singleShot(0, this, [this, emitChange] {
        rebuildSwatches();
        refreshNodeEditor();
        repaintWheel();
        if (emitChange)
            emitPaletteChanged();
    });
}

// Shows the model's rule in the selector without applying it again. The signal blocker keeps
// onHarmonyRuleChanged from running.
void ColorWheelDraft::syncRuleSelector()
{
    // The former value is put back at the end instead of false, so a call from within a guarded
    // section does not lift the guard early.
    const bool guard = m_editorGuard;
    m_editorGuard = true;
    const QSignalBlocker blocker(m_ruleSelector);
    // findData gives -1 for a rule without an entry, which leaves the selector with nothing
    // chosen.
    m_ruleSelector->setCurrentIndex(m_ruleSelector->findData(int(m_palette.rule())));
    m_editorGuard = guard;
}

QList<QColor> ColorWheelDraft::shownColors() const
{
    QList<QColor> colors;
    for (const int n : m_palette.displayOrder()) {
        // The order may name an index that is no longer a node; such entries are skipped, as in
        // rebuildSwatches.
        if (m_palette.isValidNode(n))
            colors.append(m_palette.nodeColor(n));
    }
    return colors;
}

// Replaces all swatches by new ones built from the model and shows or hides the editor to match
// the selection. Must not be called directly from a swatch's signal, since the sender would be
// deleted while still running. Nested calls return at once.
void ColorWheelDraft::rebuildSwatches()
{
    if (m_swatchGuard)
        return;
    if (SwatchWidget::dragInProgress()) {
        // The dragged swatch is still on the stack; rebuild once its drag has ended.
        m_swatchRebuildPending = true;
        return;
    }
    m_swatchGuard = true;
    m_swatchRebuildPending = false;
    // Deleting a widget also takes it out of its layout, so the grid needs no clearing of its own.
    qDeleteAll(m_swatches);
    m_swatches.clear();

    const int width = WheelGeometry::swatchWidth(m_paletteArea->width());
    const QList<int> &order = m_palette.displayOrder();
    for (int p = 0; p < std::min<qsizetype>(HarmonyPalette::MaxNodes, order.size()); ++p) {
        const int n = order.at(p);
        if (!m_palette.isValidNode(n))
            continue;
        // A swatch gets its node's index, not its place in the row, so its clicks name the right
        // node after reordering. Index, colour and markers are passed in here, and a change to
        // them is shown by building a new swatch.
        auto *swatch = new SwatchWidget(n, m_palette.nodeColor(n),
                                        m_palette.node(n).base || n == m_palette.masterIdx(),
                                        n == m_palette.selectedIdx(), m_paletteArea);
        swatch->setFixedSize(width, 80);
        connect(swatch, &SwatchWidget::clicked, this, &ColorWheelDraft::onSwatchClicked);
        connect(swatch, &SwatchWidget::doubleClicked, this, &ColorWheelDraft::makeMaster);
        connect(swatch, &SwatchWidget::deleteRequested, this, &ColorWheelDraft::deleteNode);
        connect(swatch, &SwatchWidget::swapRequested, this, &ColorWheelDraft::swapDisplayOrder);
        connect(swatch, &SwatchWidget::dragFinished, this, &ColorWheelDraft::onSwatchDragFinished);
        // Six to a row: position 7 lands in row 1, column 1. A skipped entry still uses up its
        // position.
        m_paletteGrid->addWidget(swatch, p / 6, p % 6);
        swatch->show();
        m_swatches.append(swatch);
    }

    // The editor always belongs to the selected node, so without a valid one it is hidden rather
    // than left with old values.
    if (!m_palette.isValidNode(m_palette.selectedIdx())) {
        m_editor->hide();
    } else {
        m_editor->show();
        refreshNodeEditor();
        updateSliderStyles();
    }
    m_swatchGuard = false;
}

void ColorWheelDraft::onSwatchClicked(int nodeIndex)
{
    // A click on the selected swatch changes nothing, so the rebuild is spared.
    if (nodeIndex == m_palette.selectedIdx())
        return;
    m_palette.setSelectedIdx(nodeIndex);
    scheduleSwatchRefresh(false);
}

void ColorWheelDraft::onSwatchDragFinished()
{
    // Rebuilds only if a request was turned away during the drag. It is deferred because the
    // swatch reporting the end of the drag is itself deleted by the rebuild.
    if (m_swatchRebuildPending)
        QTimer::singleShot(0, this, &ColorWheelDraft::rebuildSwatches);
}

// Copies the selected node into all fields. The guard makes onColorValueChanged ignore edits
// reported during the writing, and an early return leaves the fields alone while an edit is being
// handled.
void ColorWheelDraft::refreshNodeEditor()
{
    const int i = m_palette.selectedIdx();
    if (m_editorGuard || !m_palette.isValidNode(i))
        return;
    m_editorGuard = true;
    const WheelNode node = m_palette.node(i);
    const QColor color = m_palette.nodeColor(i);
    // The hue is cut off, not rounded: 359.7 shows as 359, where rounding would give 360, the same
    // angle as 0.
    m_editor->setHsb(int(std::trunc(node.h)), roundPercent(node.s), roundPercent(node.v));
    m_editor->setRgb(color);
    m_editor->setHex(ColorText::hex(color));
    m_editorGuard = false;
}

// Does not look at m_editorGuard, so the sliders are recoloured even while a field edit is being
// handled, when refreshNodeEditor holds back.
void ColorWheelDraft::updateSliderStyles()
{
    const int i = m_palette.selectedIdx();
    if (!m_palette.isValidNode(i))
        return;
    const WheelNode node = m_palette.node(i);
    m_editor->setSliderStyles(int(std::round(node.h)), roundPercent(node.s), roundPercent(node.v),
                              ThemeManager::instance().isDarkMode());
}

void ColorWheelDraft::rebuildSavedList()
{
    m_savedPanel->setPalettes(m_palette.savedPalettes());
    // Every change of the saved list comes through here, undo and redo included.
    QString error;
    // Before a library file is set the list lives in memory only. A failed write is reported, and
    // the palettes stay in the panel and the model.
    if (m_libraryFile && !m_libraryFile->store(m_palette.savedPalettes(), &error))
        ErrorHandler::instance().report(ErrorHandler::Error, tr("色组库无法保存：%1").arg(error));
}

// ---- canvas -----------------------------------------------------------------------------------

void ColorWheelDraft::onNodeGrabbed(int index)
{
    // Asked for before the selection or the node changes, and once per grab. onNodeDragged asks
    // for none itself, so the moves of a drag do not each request an undo step.
    m_palette.recordSnapshot();
    m_palette.setSelectedIdx(index);
    rebuildSwatches();
    refreshNodeEditor();
    repaintWheel();
}

void ColorWheelDraft::onNodeDragged(int index, double hue, double saturationPercent)
{
    // The wheel supplies only hue and saturation, so the node's brightness is kept. It is stored
    // as a fraction but set as a percentage: 0.8 is passed as 80.
    m_palette.setNodeFromWheel(index, hue, saturationPercent, m_palette.node(index).v * 100.0);
    repaintWheel();
    if (!m_dragTimer) {
        // Swatches, editor and listeners follow a drag at most once per 16 ms burst.
        m_dragTimer = new QTimer(this);
        m_dragTimer->setSingleShot(true);
        m_dragTimer->setInterval(16);
        connect(m_dragTimer, &QTimer::timeout, this, [this] {
            rebuildSwatches();
            refreshNodeEditor();
            emitPaletteChanged();
        });
    }
    // A running timer is not restarted. Restarting it on each move would hold the swatches back
    // until the pointer paused. The timeout reads the model, so the last move is shown as well.
    if (!m_dragTimer->isActive())
        m_dragTimer->start();
}
