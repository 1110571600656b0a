#include "tools/ColorWheelDraft.h"

#include "core/ThemeManager.h"
#include "core/UndoManager.h"
#include "tools/DeleteButton.h"
#include "tools/EyedropperButton.h"
#include "tools/EyedropperTool.h"
#include "tools/PaletteTransfer.h"
#include "tools/SavedPaletteRow.h"
#include "tools/SwatchWidget.h"
#include "tools/WheelGeometry.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString WheelModule = QStringLiteral("wheel");
const char *const PaletteDeleteProperty = "paletteDeleteBtn";

// Selector order equals the rule values.
const char *const RuleTexts[] = {
    QT_TRANSLATE_NOOP("ColorWheelDraft", "类比 (Analogous)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "单色 (Monochromatic)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "三原色 (Triad)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "补色 (Complementary)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "分割补色 (Split)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "正方形 (Square)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "复合 (Compound)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "浓度 (Shades)"),
    QT_TRANSLATE_NOOP("ColorWheelDraft", "自定义 (Custom)"),
};
constexpr int RuleCount = 9;

int roundPercent(double fraction)
{
    return int(std::round(fraction * 100.0));
}

QString handleRule(bool dark)
{
    return QStringLiteral("QSlider::handle:horizontal { background: white; border: 2px solid %1; "
                          "width: 15px; height: 15px; margin: -5px 0; border-radius: 9px; }")
        .arg(dark ? QStringLiteral("#cae0ff") : QStringLiteral("#20233B"));
}

// The theme paints the slider's pages over the groove; the editor's gradients must show through.
QString transparentPages()
{
    return QStringLiteral("QSlider::sub-page:horizontal, QSlider::add-page:horizontal { "
                          "background: transparent; }");
}

QString grooveRule(const QColor &from, const QColor &to)
{
    return QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, "
                          "x2:1, y2:0, stop:0 %1, stop:1 %2); border: none; border-radius: 5px; "
                          "height: 10px; }")
        .arg(from.name(QColor::HexRgb), to.name(QColor::HexRgb));
}

QSpinBox *makeField(int max, const QString &suffix)
{
    auto *spin = new QSpinBox;
    spin->setRange(0, max);
    spin->setSuffix(suffix);
    spin->setFixedWidth(60);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return spin;
}

QLabel *makeLabel(int width, const QString &style, Qt::Alignment alignment = {})
{
    auto *label = new QLabel;
    label->setFixedWidth(width);
    label->setStyleSheet(style);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

} // namespace

ColorWheelDraft::ColorWheelDraft(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorWheelDraft"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    buildLayout();
    retranslate();

    m_palette.setSnapshotRecorder([] { UndoManager::instance().pushState(WheelModule); });
    syncRuleSelector();
    rebuildSwatches();
    refreshNodeEditor();
    rebuildSavedList();
    registerUndo();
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
    for (int i = 0; i < RuleCount; ++i)
        m_ruleSelector->addItem(QString(), i);
    connect(m_ruleSelector, &QComboBox::currentIndexChanged, this,
            &ColorWheelDraft::onHarmonyRuleChanged);
    topRow->addWidget(m_ruleSelector, 0, Qt::AlignBottom);
    topRow->addStretch();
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
    wheelRow->addWidget(buildSavedPanel());
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("colorWheelCanvas"));
    m_canvas->setFixedSize(WheelGeometry::CanvasSize, WheelGeometry::CanvasSize);
    m_canvas->setMouseTracking(true);
    m_canvas->setAttribute(Qt::WA_Hover);
    m_canvas->setCursor(Qt::CrossCursor);
    m_canvas->installEventFilter(this);
    wheelRow->addWidget(m_canvas);
    layout->addLayout(wheelRow);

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
    m_paletteArea->setMinimumHeight(160);
    // Swatch widths follow the area's width, so the area must not take its width from them.
    m_paletteArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    m_paletteGrid = new QGridLayout(m_paletteArea);
    m_paletteGrid->setContentsMargins(0, 0, 0, 0);
    m_paletteGrid->setSpacing(0);
    m_paletteGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_paletteArea);

    layout->addWidget(buildNodeEditor());
}

QWidget *ColorWheelDraft::buildSavedPanel()
{
    m_savedPanel = new QWidget(this);
    m_savedPanel->setObjectName(QStringLiteral("colorWheelSavedList"));
    m_savedPanel->setAttribute(Qt::WA_StyledBackground);
    m_savedPanel->setFixedSize(230, 340);
    auto *panelLayout = new QVBoxLayout(m_savedPanel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->setSpacing(8);

    m_saveButton = new QPushButton(m_savedPanel);
    m_saveButton->setObjectName(QStringLiteral("savePaletteButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &ColorWheelDraft::saveCurrentPalette);
    panelLayout->addWidget(m_saveButton);
    // Palettes leave and enter in the formats other design tools read (JSON among them).
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    m_importButton = new QPushButton(m_savedPanel);
    m_importButton->setObjectName(QStringLiteral("importPaletteButton"));
    connect(m_importButton, &QPushButton::clicked, this, &ColorWheelDraft::onImportClicked);
    m_exportButton = new QPushButton(m_savedPanel);
    m_exportButton->setObjectName(QStringLiteral("exportPaletteButton"));
    connect(m_exportButton, &QPushButton::clicked, this, &ColorWheelDraft::onExportClicked);
    for (QPushButton *button : {m_importButton, m_exportButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px 4px;"));
        fileRow->addWidget(button, 1);
    }
    panelLayout->addLayout(fileRow);

    m_savedScroll = new QScrollArea(m_savedPanel);
    m_savedScroll->setWidgetResizable(true);
    m_savedScroll->setFrameShape(QFrame::NoFrame);
    m_savedScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_savedScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("colorWheelSavedContent"));
    m_savedLayout = new QVBoxLayout(content);
    m_savedLayout->setContentsMargins(0, 0, 0, 0);
    m_savedLayout->setSpacing(8);
    m_savedLayout->addStretch();
    m_savedScroll->setWidget(content);
    panelLayout->addWidget(m_savedScroll);
    return m_savedPanel;
}

QWidget *ColorWheelDraft::buildNodeEditor()
{
    m_nodeEditor = new QWidget(this);
    m_nodeEditor->setObjectName(QStringLiteral("colorWheelEditPanel"));
    m_nodeEditor->setAttribute(Qt::WA_StyledBackground);
    m_nodeEditor->hide();
    auto *editorLayout = new QHBoxLayout(m_nodeEditor);
    editorLayout->setContentsMargins(16, 16, 16, 16);
    editorLayout->setSpacing(24);

    auto *hsbGroup = new QWidget(m_nodeEditor);
    hsbGroup->setObjectName(QStringLiteral("colorWheelHsbGroup"));
    auto *hsbLayout = new QVBoxLayout(hsbGroup);
    hsbLayout->setContentsMargins(0, 0, 0, 0);
    hsbLayout->setSpacing(8);
    const QString hsbStyle = QStringLiteral("font-weight: bold; font-size: 12px;");
    auto addHsbRow
        = [&](const char *name, int max, const QString &suffix, QSlider **slider, QSpinBox **spin) {
              auto *row = new QHBoxLayout;
              row->setSpacing(10);
              QLabel *label = makeLabel(15, hsbStyle, Qt::AlignRight | Qt::AlignVCenter);
              label->setObjectName(QLatin1String(name));
              row->addWidget(label);
              *slider = new QSlider(Qt::Horizontal);
              (*slider)->setRange(0, max);
              row->addWidget(*slider, 1);
              *spin = makeField(max, suffix);
              row->addWidget(*spin);
              connect(*slider, &QSlider::valueChanged, *spin, &QSpinBox::setValue);
              connect(*spin, &QSpinBox::valueChanged, *slider, &QSlider::setValue);
              connect(*spin, &QSpinBox::valueChanged, this,
                      [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Hsb); });
              hsbLayout->addLayout(row);
          };
    addHsbRow("labelH", 360, QStringLiteral("°"), &m_hSlider, &m_hSpin);
    addHsbRow("labelS", 100, QStringLiteral("%"), &m_sSlider, &m_sSpin);
    addHsbRow("labelB", 100, QStringLiteral("%"), &m_bSlider, &m_bSpin);
    editorLayout->addWidget(hsbGroup, 1);

    auto *rgbGroup = new QWidget(m_nodeEditor);
    rgbGroup->setObjectName(QStringLiteral("colorWheelRgbGroup"));
    auto *rgbLayout = new QVBoxLayout(rgbGroup);
    rgbLayout->setContentsMargins(0, 0, 0, 0);
    rgbLayout->setSpacing(12);
    const QString rgbStyle = QStringLiteral("font-size: 11px;");
    auto *hexRow = new QHBoxLayout;
    hexRow->setSpacing(8);
    QLabel *hexLabel = makeLabel(35, rgbStyle);
    hexLabel->setObjectName(QStringLiteral("labelHex"));
    hexRow->addWidget(hexLabel);
    m_hexEdit = new QLineEdit;
    m_hexEdit->setMaxLength(7);
    m_hexEdit->setPlaceholderText(QStringLiteral("#RRGGBB"));
    m_hexEdit->setFixedWidth(85);
    connect(m_hexEdit, &QLineEdit::editingFinished, this,
            [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Hex); });
    hexRow->addWidget(m_hexEdit);
    rgbLayout->addLayout(hexRow);
    auto addRgbRow = [&](const char *name, QSpinBox **spin) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *label = makeLabel(35, rgbStyle);
        label->setObjectName(QLatin1String(name));
        row->addWidget(label);
        *spin = makeField(255, QString());
        connect(*spin, &QSpinBox::valueChanged, this,
                [this] { onColorValueChanged(m_palette.selectedIdx(), InputSource::Rgb); });
        row->addWidget(*spin);
        row->addStretch();
        rgbLayout->addLayout(row);
    };
    addRgbRow("labelR", &m_rSpin);
    addRgbRow("labelG", &m_gSpin);
    addRgbRow("labelBlue", &m_blueSpin);
    editorLayout->addWidget(rgbGroup);
    const std::pair<const char *, QString> labels[] = {
        {"labelH", tr("H")}, {"labelS", tr("S")}, {"labelB", tr("B")},    {"labelHex", tr("HEX")},
        {"labelR", tr("R")}, {"labelG", tr("G")}, {"labelBlue", tr("B")},
    };
    for (const auto &[name, text] : labels) {
        if (auto *label = m_nodeEditor->findChild<QLabel *>(QLatin1String(name)))
            label->setText(text);
    }
    return m_nodeEditor;
}

void ColorWheelDraft::retranslate()
{
    for (int i = 0; i < RuleCount; ++i)
        m_ruleSelector->setItemText(i, tr(RuleTexts[i]));
    m_arrangeButton->setText(tr("一键排布"));
    m_arrangeButton->setToolTip(tr("重新应用当前配色规则"));
    m_addButton->setText(tr("+ 添加"));
    m_addButton->setToolTip(tr("添加新颜色（最多12个）"));
    m_saveButton->setText(tr("存入备用色组"));
    m_saveButton->setToolTip(tr("保存当前配色方案"));
    m_importButton->setText(tr("导入色组…"));
    m_importButton->setToolTip(tr("从 .ase、.gpl 或 JSON 文件导入到备用色组"));
    m_exportButton->setText(tr("导出色组…"));
    m_exportButton->setToolTip(tr("导出当前配色：ASE、GPL、CSS、Tailwind、JSON 或 PNG 色卡"));
    m_eyedropperButton->setToolTip(tr("从屏幕任意位置吸取颜色到色轮"));
    // The editor's field labels and the empty-list hint keep the language they were built in.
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
    m_wheelImage = WheelGeometry::renderDisc();
    rebuildSwatches();
}

// ---- model operations -------------------------------------------------------------------------

void ColorWheelDraft::applyHarmonyRule()
{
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

void ColorWheelDraft::makeMaster(int i)
{
    if (m_palette.makeMaster(i))
        scheduleSwatchRefresh(true);
}

void ColorWheelDraft::deleteNode(int i)
{
    switch (m_palette.deleteNode(i)) {
    case HarmonyPalette::DeleteResult::TooFewNodes:
        showWarning(tr("删除失败"), tr("色组至少需保留 2 个颜色！"));
        break;
    case HarmonyPalette::DeleteResult::Deleted:
        scheduleSwatchRefresh(false);
        break;
    case HarmonyPalette::DeleteResult::Ignored:
        break;
    }
}

void ColorWheelDraft::swapDisplayOrder(int from, int to)
{
    if (m_palette.swapDisplayOrder(from, to))
        QTimer::singleShot(0, this, &ColorWheelDraft::rebuildSwatches);
}

void ColorWheelDraft::saveCurrentPalette()
{
    m_palette.saveCurrentPalette();
    rebuildSavedList();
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
    if (m_palette.deleteSavedPalette(n))
        rebuildSavedList();
}

int ColorWheelDraft::addSavedPalettes(const QList<QList<QColor>> &palettes)
{
    const int added = m_palette.addSavedPalettes(palettes);
    if (added > 0)
        rebuildSavedList();
    return added;
}

int ColorWheelDraft::savedPaletteCount() const
{
    return int(m_palette.savedPalettes().size());
}

QVariantMap ColorWheelDraft::captureState() const
{
    return m_palette.captureState();
}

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
    if (index < 0 || index >= m_ruleSelector->count())
        return;
    const auto rule = HarmonyRule(m_ruleSelector->itemData(index).toInt());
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

void ColorWheelDraft::onColorValueChanged(int index, InputSource source)
{
    if (m_editorGuard || !m_palette.isValidNode(index))
        return;
    m_editorGuard = true;
    switch (source) {
    case InputSource::Hsb: {
        m_palette.setNodeFromWheel(index, m_hSpin->value(), m_sSpin->value(), m_bSpin->value());
        const QColor color = m_palette.nodeColor(index);
        m_rSpin->setValue(color.red());
        m_gSpin->setValue(color.green());
        m_blueSpin->setValue(color.blue());
        m_hexEdit->setText(color.name(QColor::HexRgb).toUpper());
        break;
    }
    case InputSource::Rgb: {
        const QColor color(m_rSpin->value(), m_gSpin->value(), m_blueSpin->value());
        const int hue = std::max(color.hsvHue(), 0);
        const double sat = color.hsvSaturation() / 255.0 * 100.0;
        const double val = color.value() / 255.0 * 100.0;
        m_palette.setNodeFromWheel(index, hue, sat, val);
        m_hSpin->setValue(hue);
        m_sSpin->setValue(int(std::round(sat)));
        m_bSpin->setValue(int(std::round(val)));
        m_hexEdit->setText(color.name(QColor::HexRgb).toUpper());
        break;
    }
    case InputSource::Hex: {
        int hue = 0, sat = 0, val = 0;
        if (HarmonyPalette::hexToHsbPercent(m_hexEdit->text(), &hue, &sat, &val)) {
            m_palette.setNodeFromWheel(index, hue, sat, val);
            const WheelNode node = m_palette.node(index);
            m_hSpin->setValue(int(std::trunc(node.h)));
            m_sSpin->setValue(roundPercent(node.s));
            m_bSpin->setValue(roundPercent(node.v));
            const QColor color = m_palette.nodeColor(index);
            m_rSpin->setValue(color.red());
            m_gSpin->setValue(color.green());
            m_blueSpin->setValue(color.blue());
        }
        break;
    }
    }
    repaintWheel();
    rebuildSwatches();
    emitPaletteChanged();
    m_editorGuard = false;
}

void ColorWheelDraft::updateBaseColorInternal(const QColor &color)
{
    m_palette.setMasterColor(color);
    repaintWheel();
    rebuildSwatches();
    refreshNodeEditor();
}

void ColorWheelDraft::onAddNodeClicked()
{
    if (!m_palette.addNode()) {
        showWarning(tr("添加失败"), tr("已达到 12 个颜色的上限！"));
        return;
    }
    rebuildSwatches();
    repaintWheel();
}

Palette ColorWheelDraft::currentPalette() const
{
    QList<int> nodeOrder;
    for (int i = 0; i < m_palette.nodeCount(); ++i)
        nodeOrder.append(i);
    return PaletteTransfer::fromNodes(QStringLiteral("Color Palette"),
                                      m_ruleSelector->currentText(), m_palette.nodes(), nodeOrder);
}

Palette ColorWheelDraft::savedPalette(int n) const
{
    const QList<SavedPalette> &saved = m_palette.savedPalettes();
    if (n < 0 || n >= saved.size())
        return {};
    return PaletteTransfer::fromSaved(QStringLiteral("Color Palette %1").arg(n + 1), saved.at(n));
}

QJsonObject ColorWheelDraft::paletteJson() const
{
    return PaletteFormats::jsonObject(currentPalette());
}

bool ColorWheelDraft::writePaletteJson(const QString &fileName) const
{
    return PaletteFormats::writeFile(fileName, PaletteFormats::encodeJson({currentPalette()}));
}

void ColorWheelDraft::exportSavedPalette(int n)
{
    const Palette palette = savedPalette(n);
    if (!palette.entries.isEmpty())
        exportPalette(palette);
}

void ColorWheelDraft::exportPalette(const Palette &palette)
{
    PaletteFormats::Format format = PaletteFormats::Format::Json;
    const QString fileName = askExportFileName(&format);
    if (fileName.isEmpty())
        return;
    if (PaletteFormats::writeFile(fileName, PaletteFormats::encode(palette, format)))
        showInformation(tr("导出成功"), tr("配色方案已导出"));
    else
        showWarning(tr("导出失败"), tr("无法写入文件"));
}

void ColorWheelDraft::onImportClicked()
{
    const QString fileName = askImportFileName();
    if (fileName.isEmpty())
        return;
    const PaletteTransfer::Import import
        = PaletteTransfer::prepareImport(PaletteFormats::readFile(fileName));
    if (!import.error.isEmpty()) {
        showWarning(tr("导入失败"), import.error);
        return;
    }
    const int added = m_palette.addSavedPalettes(import.palettes);
    if (added > 0)
        rebuildSavedList();
    QStringList lines
        = {added > 0 ? tr("已导入 %1 个色组").arg(added) : tr("没有新的色组：这些色组已经保存过")};
    lines += import.notes;
    showInformation(tr("导入色组"), lines.join(QLatin1Char('\n')));
}

void ColorWheelDraft::onExportClicked()
{
    exportPalette(currentPalette());
}

void ColorWheelDraft::showWarning(const QString &title, const QString &text)
{
    QMessageBox::warning(this, title, text);
}

void ColorWheelDraft::showInformation(const QString &title, const QString &text)
{
    QMessageBox::information(this, title, text);
}

QString ColorWheelDraft::askExportFileName(PaletteFormats::Format *format)
{
    const QStringList filters = PaletteFormats::exportFilters();
    QString selected = filters.at(int(PaletteFormats::Format::Json));
    const QString fileName
        = QFileDialog::getSaveFileName(this, QStringLiteral("导出配色方案"), QString(),
                                       filters.join(QStringLiteral(";;")), &selected);
    if (fileName.isEmpty())
        return {};
    *format = PaletteFormats::chosenFormat(
        fileName, PaletteFormats::formatForFilter(selected).value_or(PaletteFormats::Format::Json));
    return PaletteFormats::withSuffix(fileName, *format);
}

QString ColorWheelDraft::askImportFileName()
{
    return QFileDialog::getOpenFileName(this, tr("导入色组"), QString(),
                                        PaletteFormats::importFilter());
}

// ---- refresh steps ----------------------------------------------------------------------------

void ColorWheelDraft::emitPaletteChanged()
{
    emit colorsChanged(m_palette.currentColors());
    if (m_palette.nodeCount() > 0 && m_palette.hasMaster())
        emit baseColorChanged(m_palette.nodeColor(m_palette.masterIdx()));
}

void ColorWheelDraft::repaintWheel()
{
    m_canvas->update();
}

void ColorWheelDraft::scheduleSwatchRefresh(bool emitChange)
{
    QTimer::singleShot(0, this, [this, emitChange] {
        rebuildSwatches();
        refreshNodeEditor();
        repaintWheel();
        if (emitChange)
            emitPaletteChanged();
    });
}

void ColorWheelDraft::syncRuleSelector()
{
    const bool guard = m_editorGuard;
    m_editorGuard = true;
    const QSignalBlocker blocker(m_ruleSelector);
    m_ruleSelector->setCurrentIndex(m_ruleSelector->findData(int(m_palette.rule())));
    m_editorGuard = guard;
}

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
    qDeleteAll(m_swatches);
    m_swatches.clear();

    const int width = WheelGeometry::swatchWidth(m_paletteArea->width());
    const QList<int> &order = m_palette.displayOrder();
    for (int p = 0; p < std::min<qsizetype>(HarmonyPalette::MaxNodes, order.size()); ++p) {
        const int n = order.at(p);
        if (!m_palette.isValidNode(n))
            continue;
        auto *swatch = new SwatchWidget(n, m_palette.nodeColor(n),
                                        m_palette.node(n).base || n == m_palette.masterIdx(),
                                        n == m_palette.selectedIdx(), m_paletteArea);
        swatch->setFixedSize(width, 80);
        connect(swatch, &SwatchWidget::clicked, this, &ColorWheelDraft::onSwatchClicked);
        connect(swatch, &SwatchWidget::doubleClicked, this, &ColorWheelDraft::makeMaster);
        connect(swatch, &SwatchWidget::deleteRequested, this, &ColorWheelDraft::deleteNode);
        connect(swatch, &SwatchWidget::swapRequested, this, &ColorWheelDraft::swapDisplayOrder);
        connect(swatch, &SwatchWidget::dragFinished, this, &ColorWheelDraft::onSwatchDragFinished);
        m_paletteGrid->addWidget(swatch, p / 6, p % 6);
        swatch->show();
        m_swatches.append(swatch);
    }

    if (!m_palette.isValidNode(m_palette.selectedIdx())) {
        m_nodeEditor->hide();
    } else {
        m_nodeEditor->show();
        refreshNodeEditor();
        updateSliderStyles();
    }
    m_swatchGuard = false;
}

void ColorWheelDraft::onSwatchClicked(int nodeIndex)
{
    if (nodeIndex == m_palette.selectedIdx())
        return;
    m_palette.setSelectedIdx(nodeIndex);
    scheduleSwatchRefresh(false);
}

void ColorWheelDraft::onSwatchDragFinished()
{
    if (m_swatchRebuildPending)
        QTimer::singleShot(0, this, &ColorWheelDraft::rebuildSwatches);
}

void ColorWheelDraft::refreshNodeEditor()
{
    const int i = m_palette.selectedIdx();
    if (m_editorGuard || !m_palette.isValidNode(i))
        return;
    m_editorGuard = true;
    const WheelNode node = m_palette.node(i);
    const QColor color = m_palette.nodeColor(i);
    m_hSpin->setValue(int(std::trunc(node.h)));
    m_sSpin->setValue(roundPercent(node.s));
    m_bSpin->setValue(roundPercent(node.v));
    m_rSpin->setValue(color.red());
    m_gSpin->setValue(color.green());
    m_blueSpin->setValue(color.blue());
    m_hexEdit->setText(color.name(QColor::HexRgb).toUpper());
    m_editorGuard = false;
}

QString ColorWheelDraft::saturationSliderStyle(int hue, int saturationPercent,
                                               int brightnessPercent, bool dark)
{
    Q_UNUSED(saturationPercent);
    const int h = ((hue % 360) + 360) % 360;
    const int v = brightnessPercent * 255 / 100;
    return grooveRule(QColor::fromHsv(h, 0, v), QColor::fromHsv(h, 255, v)) + handleRule(dark)
        + transparentPages();
}

QString ColorWheelDraft::brightnessSliderStyle(int hue, int saturationPercent,
                                               int brightnessPercent, bool dark)
{
    Q_UNUSED(brightnessPercent);
    const int h = ((hue % 360) + 360) % 360;
    const int s = saturationPercent * 255 / 100;
    return grooveRule(QColor::fromHsv(h, s, 0), QColor::fromHsv(h, s, 255)) + handleRule(dark)
        + transparentPages();
}

void ColorWheelDraft::updateSliderStyles()
{
    const int i = m_palette.selectedIdx();
    if (!m_palette.isValidNode(i))
        return;
    const WheelNode node = m_palette.node(i);
    const int h0 = int(std::round(node.h));
    const int s = roundPercent(node.s);
    const int b = roundPercent(node.v);
    const bool dark = ThemeManager::instance().isDarkMode();
    m_hSlider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, "
                       "x2:1, y2:0, stop:0 #ff0000, stop:0.17 #ffff00, stop:0.33 #00ff00, "
                       "stop:0.5 #00ffff, stop:0.67 #0000ff, stop:0.83 #ff00ff, stop:1 "
                       "#ff0000); border: none; border-radius: 5px; height: 10px; }")
        + handleRule(dark) + transparentPages());
    m_sSlider->setStyleSheet(saturationSliderStyle(h0, s, b, dark));
    m_bSlider->setStyleSheet(brightnessSliderStyle(h0, s, b, dark));
}

QList<SavedPaletteRow *> ColorWheelDraft::savedRows() const
{
    QList<SavedPaletteRow *> rows;
    for (int i = 0; i < m_savedLayout->count(); ++i) {
        if (auto *row = qobject_cast<SavedPaletteRow *>(m_savedLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QLabel *ColorWheelDraft::emptySavedLabel() const
{
    for (int i = 0; i < m_savedLayout->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(m_savedLayout->itemAt(i)->widget()))
            return label;
    }
    return nullptr;
}

void ColorWheelDraft::rebuildSavedList()
{
    // Everything above the trailing stretch goes; a row may be the sender of this very call.
    while (m_savedLayout->count() > 1) {
        QLayoutItem *item = m_savedLayout->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    const QList<SavedPalette> &saved = m_palette.savedPalettes();
    if (saved.isEmpty()) {
        auto *hint = new QLabel(tr("暂无存档\n点击上方按钮保存"));
        hint->setObjectName(QStringLiteral("savedEmptyHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("font-size: 11px;"));
        m_savedLayout->insertWidget(0, hint);
        hint->show();
        return;
    }

    for (int c = 0; c < saved.size(); ++c) {
        const SavedPalette &palette = saved.at(c);
        auto *row = new SavedPaletteRow(c);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        for (int n : palette.displayOrder) {
            if (n < 0 || n >= palette.nodes.size())
                continue;
            auto *stripe = new QWidget(row);
            stripe->setAttribute(Qt::WA_StyledBackground);
            stripe->setStyleSheet(
                QStringLiteral("background-color: %1; border: none; border-radius: 0px;")
                    .arg(HarmonyPalette::nodeColor(palette.nodes.at(n)).name(QColor::HexRgb)));
            rowLayout->addWidget(stripe, 1);
        }
        auto *remove = new DeleteButton(DeleteButton::Large, row);
        remove->setProperty(PaletteDeleteProperty, true);
        remove->raise();
        remove->hide();
        connect(remove, &QPushButton::clicked, this, [this, c] { deleteSavedPalette(c); });
        row->installEventFilter(this);
        connect(row, &SavedPaletteRow::doubleClicked, this, &ColorWheelDraft::loadSavedPalette);
        connect(row, &SavedPaletteRow::exportRequested, this, &ColorWheelDraft::exportSavedPalette);
        m_savedLayout->insertWidget(c, row);
        row->show();
        QTimer::singleShot(0, remove, [remove, row] {
            remove->move(row->width() - 22, (row->height() - 18) / 2);
        });
    }
}

// ---- canvas -----------------------------------------------------------------------------------

bool ColorWheelDraft::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas) {
        switch (event->type()) {
        case QEvent::Paint:
            paintCanvas();
            return true;
        case QEvent::MouseButtonPress:
            return canvasPress(static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return canvasMove(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            return canvasRelease(static_cast<QMouseEvent *>(event));
        case QEvent::Leave:
            if (m_dragIndex < 0)
                m_canvas->setCursor(Qt::ArrowCursor);
            return false;
        default:
            return false;
        }
    }
    if (auto *row = qobject_cast<SavedPaletteRow *>(watched)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool enter = event->type() == QEvent::Enter;
            for (QPushButton *button : row->findChildren<QPushButton *>()) {
                if (!button->property(PaletteDeleteProperty).toBool())
                    continue;
                if (enter) {
                    button->move(row->width() - 22, (row->height() - 18) / 2);
                    button->show();
                    button->raise();
                } else {
                    button->hide();
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColorWheelDraft::paintCanvas()
{
    if (m_wheelImage.isNull())
        m_wheelImage = WheelGeometry::renderDisc();
    QPainter painter(m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, m_wheelImage);

    const QPointF centre(WheelGeometry::DiscCentre, WheelGeometry::DiscCentre);
    const int focus = m_palette.isValidNode(m_palette.selectedIdx()) ? m_palette.selectedIdx()
                                                                     : m_palette.masterIdx();
    if (m_palette.isValidNode(focus)) {
        const int alpha = WheelGeometry::veilAlpha(m_palette.node(focus).v);
        if (alpha > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, alpha));
            painter.drawEllipse(centre, WheelGeometry::DiscRadius, WheelGeometry::DiscRadius);
        }
    }

    const QSizeF size = m_canvas->size();
    const QList<WheelNode> &nodes = m_palette.nodes();
    painter.setPen(QPen(QColor(255, 255, 255, 102), 1));
    for (const WheelNode &node : nodes)
        painter.drawLine(centre, WheelGeometry::nodePosition(node, size));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 204));
    painter.drawEllipse(centre, 3.0, 3.0);

    for (int i : WheelGeometry::paintOrder(int(nodes.size()), m_palette.masterIdx())) {
        const bool master = i == m_palette.masterIdx();
        const bool selected = i == m_palette.selectedIdx();
        const double r = master ? 11.0 : 9.0;
        const double ring = selected ? 3.0 : (master ? 2.5 : 1.5);
        const QColor ringColor = selected ? QColor(0, 229, 255) : QColor(Qt::white);
        const QPointF pos = WheelGeometry::nodePosition(nodes.at(i), size);

        painter.setPen(Qt::NoPen);
        painter.setBrush(HarmonyPalette::nodeColor(nodes.at(i)));
        painter.drawEllipse(pos, r, r);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 153), ring + 1));
        painter.drawEllipse(pos, r + 0.5, r + 0.5);
        painter.setPen(QPen(ringColor, ring));
        painter.drawEllipse(pos, r, r);
    }
}

bool ColorWheelDraft::canvasPress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const int hit
        = WheelGeometry::hitTest(m_palette.nodes(), m_palette.selectedIdx(), m_palette.masterIdx(),
                                 m_canvas->size(), event->position().toPoint());
    m_dragIndex = hit;
    if (hit < 0 || m_palette.node(hit).locked)
        return false;
    m_palette.recordSnapshot();
    m_canvas->setCursor(Qt::ClosedHandCursor);
    m_palette.setSelectedIdx(hit);
    rebuildSwatches();
    refreshNodeEditor();
    repaintWheel();
    return true;
}

bool ColorWheelDraft::canvasMove(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragIndex < 0) {
        updateHoverCursor(pos);
        return false;
    }
    if (!m_palette.isValidNode(m_dragIndex) || m_palette.node(m_dragIndex).locked)
        return true;
    double hue = 0, sat = 0;
    WheelGeometry::pointToHueSat(pos, m_canvas->size(), &hue, &sat);
    m_palette.setNodeFromWheel(m_dragIndex, hue, sat, m_palette.node(m_dragIndex).v * 100.0);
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
    if (!m_dragTimer->isActive())
        m_dragTimer->start();
    return true;
}

bool ColorWheelDraft::canvasRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragIndex < 0)
        return false;
    m_dragIndex = -1;
    updateHoverCursor(event->position().toPoint());
    return true;
}

void ColorWheelDraft::updateHoverCursor(const QPoint &pos)
{
    const int hit = WheelGeometry::hitTest(m_palette.nodes(), m_palette.selectedIdx(),
                                           m_palette.masterIdx(), m_canvas->size(), pos);
    m_canvas->setCursor(hit >= 0 ? Qt::OpenHandCursor : Qt::CrossCursor);
}
