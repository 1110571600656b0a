#include "gradient/GradientMapView.h"

#include "gradient/GradientBar.h"
#include "gradient/GradientColorPreview.h"
#include "gradient/GradientImageInput.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientPreviewLabel.h"
#include "gradient/MaskToolBar.h"
#include "photo/ColorBar.h"
#include "tools/EyedropperTool.h"
#include "tools/FlowLayout.h"
#include "tools/PickerEyedropperButton.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

const char *const ChannelButtonStyle
    = "QPushButton { background-color: %1; border: 2px solid transparent; border-radius: 9px; "
      "min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px; padding: 0px; }"
      "QPushButton:checked { border: 2px solid #ffffff; }"
      "QPushButton:hover { border: 2px solid rgba(255,255,255,0.5); }";

const char *const EyedropperButtonStyle
    = "QPushButton { background-color: transparent; border: none; min-width: 18px; "
      "max-width: 18px; min-height: 18px; max-height: 18px; padding: 0px; }"
      "QPushButton:hover { background-color: rgba(255,255,255,0.15); border-radius: 9px; }";

QIcon pipetteIcon(const QColor &color)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(PickerEyedropperButton::pipetteSvg(color)).render(&painter, QRectF(1, 1, 16, 16));
    return QIcon(pixmap);
}

QSlider *percentSlider(QWidget *parent, const QString &name, int value)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, 100);
    slider->setValue(value);
    return slider;
}

} // namespace

GradientMapView::GradientMapView(QWidget *parent)
    : QWidget(parent)
    , m_mapper(new GradientMapper(this))
    , m_eyedropper(new EyedropperTool(this))
{
    setObjectName(QStringLiteral("GradientMapView"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    buildLayout();
    retranslate();
    connectControls();
    registerUndo();
    setupExport();
    setupProfiles();
    setupMasks();
    showChannel(0);
    updateImageActions();
}

GradientMapView::~GradientMapView()
{
    m_extraction.waitForFinished();
}

void GradientMapView::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The page is taller than a laptop screen leaves it; it scrolls rather than grow the window.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("gradientScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("gradientContent"));
    m_scroll->setWidget(content);
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(16, 16, 16, 16);
    m_rows->setSpacing(10);

    // Row 1: files and profiles; it wraps on a narrow window.
    auto *row1 = new FlowLayout(nullptr, 0, 8, 6);
    m_uploadButton = new QPushButton(content);
    m_uploadButton->setObjectName(QStringLiteral("gradientUploadButton"));
    m_exportProfileButton = new QPushButton(content);
    m_exportProfileButton->setObjectName(QStringLiteral("exportProfileButton"));
    m_importProfileButton = new QPushButton(content);
    m_importProfileButton->setObjectName(QStringLiteral("importProfileButton"));
    row1->addWidget(m_uploadButton);
    row1->addWidget(m_exportProfileButton);
    row1->addWidget(m_importProfileButton);
    m_rows->addLayout(row1);
    // The mask tools, right above the picture they paint on.
    m_maskTools = new MaskToolBar(content);
    m_rows->addWidget(m_maskTools);

    // Rows 2 and 3: the drop hint until a photo is loaded, then the preview.
    m_dropHint = new QLabel(content);
    m_dropHint->setObjectName(QStringLiteral("gradientDropHint"));
    m_dropHint->setAlignment(Qt::AlignCenter);
    m_dropHint->setMinimumHeight(300);
    m_dropHint->setWordWrap(true);
    m_dropHint->setCursor(Qt::PointingHandCursor);
    m_rows->addWidget(m_dropHint, 1);
    m_preview = new GradientPreviewLabel(content);
    m_preview->setObjectName(QStringLiteral("gradientPreview"));
    m_preview->setMinimumHeight(300);
    m_preview->setMouseTracking(true);
    m_preview->hide();
    m_rows->addWidget(m_preview, 1);

    // Row 4: compare slider. Row 5: the gradient bar.
    m_compareSlider = new QSlider(Qt::Horizontal, content);
    m_compareSlider->setObjectName(QStringLiteral("compareSlider"));
    m_compareSlider->setRange(0, 100);
    m_compareSlider->setValue(50);
    m_rows->addWidget(m_compareSlider);
    m_bar = new GradientBar(content);
    m_bar->setObjectName(QStringLiteral("gradientMapBar"));
    m_rows->addWidget(m_bar);

    // Row 6 holds many controls; it wraps on a narrow window instead of widening it.
    auto *row6 = new FlowLayout(nullptr, 0, 8, 6);
    m_hueModeCheck = new QCheckBox(content);
    m_hueModeCheck->setObjectName(QStringLiteral("hueModeCheck"));
    m_preserveHueCheck = new QCheckBox(content);
    m_preserveHueCheck->setObjectName(QStringLiteral("preserveHueCheck"));
    row6->addWidget(m_hueModeCheck);
    row6->addWidget(m_preserveHueCheck);
    auto *channels = new QWidget(content);
    channels->setObjectName(QStringLiteral("gradientChannelButtons"));
    auto *channelRow = new QHBoxLayout(channels);
    channelRow->setContentsMargins(8, 0, 0, 0);
    channelRow->setSpacing(4);
    for (int c = 0; c < GradientEditModel::ChannelCount; ++c) {
        auto *button = new QPushButton(channels);
        button->setObjectName(QStringLiteral("gradientChannelButton%1").arg(c));
        button->setCheckable(true);
        button->setFixedSize(18, 18);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QString::fromLatin1(ChannelButtonStyle)
                                  .arg(GradientEditModel::channelInfo(c).color.name()));
        channelRow->addWidget(button);
        m_channelButtons.append(button);
    }
    row6->addWidget(channels);
    m_resetButton = new QPushButton(content);
    m_resetButton->setObjectName(QStringLiteral("hueResetButton"));
    m_resetAllButton = new QPushButton(content);
    m_resetAllButton->setObjectName(QStringLiteral("hueResetAllButton"));
    m_eyedropperButton = new QPushButton(content);
    m_eyedropperButton->setObjectName(QStringLiteral("gradientEyedropperButton"));
    m_eyedropperButton->setFixedSize(18, 18);
    m_eyedropperButton->setStyleSheet(QString::fromLatin1(EyedropperButtonStyle));
    m_eyedropperButton->setIconSize(QSize(18, 18));
    m_eyedropperButton->setCursor(Qt::PointingHandCursor);
    row6->addWidget(m_resetButton);
    row6->addWidget(m_resetAllButton);
    row6->addWidget(m_eyedropperButton);
    m_showHexCheck = new QCheckBox(content);
    m_showHexCheck->setObjectName(QStringLiteral("gradientShowHexCheck"));
    m_showHexCheck->setChecked(true);
    m_exportOriginalButton = new QPushButton(content);
    m_exportOriginalButton->setObjectName(QStringLiteral("gradientExportOriginalButton"));
    m_exportButton = new QPushButton(content);
    m_exportButton->setObjectName(QStringLiteral("gradientExportButton"));
    m_deleteButton = new QPushButton(content);
    m_deleteButton->setObjectName(QStringLiteral("gradientDeleteButton"));
    row6->addWidget(m_showHexCheck);
    row6->addWidget(m_exportOriginalButton);
    row6->addWidget(m_exportButton);
    row6->addWidget(m_deleteButton);
    m_rows->addLayout(row6);

    // Row 7: strengths. The luminosity row only belongs to the global gradient.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    m_blendLabel = new QLabel(content);
    m_blendSlider = percentSlider(content, QStringLiteral("blendStrengthSlider"), 0);
    m_blendSlider->setMinimumWidth(100);
    m_blendValue = new QLabel(content);
    m_blendValue->setFixedWidth(40);
    m_satLabel = new QLabel(content);
    m_satSlider = percentSlider(content, QStringLiteral("satInfluenceSlider"), 100);
    m_satSlider->setMinimumWidth(100);
    m_satValue = new QLabel(content);
    m_satValue->setFixedWidth(40);
    m_lumLabel = new QLabel(content);
    m_lumSlider = percentSlider(content, QStringLiteral("lumStrengthSlider"), 0);
    m_lumSlider->setMinimumWidth(100);
    m_lumValue = new QLabel(content);
    m_lumValue->setFixedWidth(40);
    grid->addWidget(m_blendLabel, 0, 0);
    grid->addWidget(m_blendSlider, 0, 1);
    grid->addWidget(m_blendValue, 0, 2);
    grid->addWidget(m_satLabel, 0, 3);
    grid->addWidget(m_satSlider, 0, 4);
    grid->addWidget(m_satValue, 0, 5);
    grid->addWidget(m_lumLabel, 1, 0);
    grid->addWidget(m_lumSlider, 1, 1);
    grid->addWidget(m_lumValue, 1, 2);
    // With colour strength at 0 the global stops change nothing on screen; said once.
    m_strengthHint = new QLabel(content);
    m_strengthHint->setObjectName(QStringLiteral("colorStrengthHint"));
    m_strengthHint->setWordWrap(true);
    m_strengthHint->hide();
    grid->addWidget(m_strengthHint, 1, 3, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    m_rows->addLayout(grid);

    // Row 8: the export options panel is inserted here by the export code.
    m_exportOptionsSlot = new QWidget(content);
    m_exportOptionsSlot->setObjectName(QStringLiteral("gradientExportOptionsSlot"));
    auto *slotLayout = new QVBoxLayout(m_exportOptionsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_exportOptionsSlot->hide();
    m_rows->addWidget(m_exportOptionsSlot);

    // Row 9: colours of the original and of the result, each named, and the hover read-out.
    auto *strips = new QGridLayout;
    strips->setHorizontalSpacing(8);
    strips->setVerticalSpacing(6);
    m_originalBarLabel = new QLabel(content);
    m_originalBarLabel->setObjectName(QStringLiteral("originalColorBarLabel"));
    m_mappedBarLabel = new QLabel(content);
    m_mappedBarLabel->setObjectName(QStringLiteral("gradientColorBarLabel"));
    m_originalBar = new ColorBar(content);
    m_originalBar->setObjectName(QStringLiteral("originalColorBar"));
    m_originalBar->setFixedHeight(40);
    m_mappedBar = new ColorBar(content);
    m_mappedBar->setObjectName(QStringLiteral("gradientColorBar"));
    m_mappedBar->setFixedHeight(40);
    m_originalBarLabel->setBuddy(m_originalBar);
    m_mappedBarLabel->setBuddy(m_mappedBar);
    strips->addWidget(m_originalBarLabel, 0, 0);
    strips->addWidget(m_originalBar, 0, 1);
    strips->addWidget(m_mappedBarLabel, 1, 0);
    strips->addWidget(m_mappedBar, 1, 1);
    strips->setColumnStretch(1, 1);
    m_colorPreview = new GradientColorPreview(content);
    m_colorPreview->setObjectName(QStringLiteral("gradientColorPreview"));
    m_rows->addLayout(strips);
    m_rows->addWidget(m_colorPreview);

    for (QWidget *watched :
         {static_cast<QWidget *>(m_dropHint), static_cast<QWidget *>(m_preview),
          static_cast<QWidget *>(m_originalBar), static_cast<QWidget *>(m_mappedBar),
          static_cast<QWidget *>(m_colorPreview)})
        watched->installEventFilter(this);
}

void GradientMapView::retranslate()
{
    m_uploadButton->setText(tr("上传图片"));
    m_exportProfileButton->setText(tr("导出配置"));
    m_importProfileButton->setText(tr("导入配置"));
    m_dropHint->setText(tr("拖拽图片到此处，点击上传，或使用 Ctrl+V 粘贴"));
    m_compareSlider->setToolTip(tr("拖动滑块对比原图与映射效果"));
    m_hueModeCheck->setText(tr("色相模式"));
    m_hueModeCheck->setToolTip(
        tr("启用后以色相叠加方式渲染，等同于 Photoshop 渐变映射色相混合模式"));
    m_preserveHueCheck->setText(tr("保留色相"));
    m_preserveHueCheck->setToolTip(tr("启用后，映射结果中饱和度为零的区域将保留原图颜色"));
    for (int c = 0; c < m_channelButtons.size(); ++c)
        m_channelButtons.at(c)->setToolTip(tr(GradientEditModel::channelInfo(c).name));
    m_resetButton->setText(tr("复原"));
    m_resetAllButton->setText(tr("全部复原"));
    m_eyedropperButton->setToolTip(tr("吸取原图颜色自动切换到对应色调通道"));
    m_showHexCheck->setText(tr("带HEX"));
    m_exportOriginalButton->setText(tr("原图导出"));
    m_exportButton->setText(tr("导出"));
    m_deleteButton->setText(tr("删除图片"));
    m_blendLabel->setText(GradientEditModel::isHueChannel(m_model.currentChannel)
                              ? tr("混合强度:")
                              : tr("颜色强度:"));
    m_blendSlider->setToolTip(tr("0% = 原图, 100% = 完全映射"));
    m_satLabel->setText(tr("饱和度影响:"));
    m_satSlider->setToolTip(tr("0% = 饱和度不影响映射, 100% = 完全按饱和度曲线混合"));
    m_lumLabel->setText(tr("明度强度:"));
    m_strengthHint->setText(tr("颜色强度为 0% 时色标不改变画面，调高颜色强度即可看到效果"));
    m_originalBarLabel->setText(tr("原图颜色"));
    m_mappedBarLabel->setText(tr("映射颜色"));
    m_eyedropperButton->setIcon(pipetteIcon(palette().color(QPalette::ButtonText)));
}

void GradientMapView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_eyedropperButton->setIcon(pipetteIcon(palette().color(QPalette::ButtonText)));
    QWidget::changeEvent(event);
}

void GradientMapView::setExportOptionsPanel(QWidget *panel)
{
    if (!panel)
        return;
    m_exportOptionsSlot->layout()->addWidget(panel);
    m_exportOptionsSlot->show();
}

void GradientMapView::refreshValueLabels()
{
    m_blendValue->setText(QStringLiteral("%1%").arg(m_blendSlider->value()));
    m_satValue->setText(QStringLiteral("%1%").arg(m_satSlider->value()));
    m_lumValue->setText(QStringLiteral("%1%").arg(m_lumSlider->value()));
}
