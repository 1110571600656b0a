/*
 * Builds the gradient page's widgets and joins them to the objects that do the work. An edit on
 * the bar, a slider or a check box goes to the editor; its parametersChanged leads to
 * updatePreview, which hands the mapper the full parameter set, and onPreviewReady takes the
 * finished picture to the compare view and the colour strips. Loading and deleting follow the
 * photo source's signals in the same way. The constructor's order matters: buildLayout makes the
 * widgets that the mask tool and file actions are given, and connectControls needs both of those
 * to exist.
 */
#include "gradient/GradientMapView.h"

#include "gradient/GradientBar.h"
#include "gradient/GradientCompareView.h"
#include "gradient/GradientEditController.h"
#include "gradient/GradientExportPanel.h"
#include "gradient/GradientFileActions.h"
#include "gradient/GradientImageSource.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientMaskTool.h"
#include "gradient/GradientPaletteStrips.h"
#include "gradient/MaskToolBar.h"
#include "tools/EyedropperTool.h"
#include "tools/FlowLayout.h"
#include "tools/PickerEyedropperButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The ring that marks the checked channel comes from the window's style sheet: white would
// vanish on the light theme's page.
const char *const ChannelButtonStyle
    = "QPushButton { background-color: %1; border-radius: 9px; min-width: 18px; "
      "max-width: 18px; min-height: 18px; max-height: 18px; padding: 0px; }";

// Holds no %1 placeholder, unlike the channel style, so it is applied as it stands. The 9px hover
// radius is half of the 18px size, which makes the highlight a circle.
const char *const EyedropperButtonStyle
    = "QPushButton { background-color: transparent; border: none; min-width: 18px; "
      "max-width: 18px; min-height: 18px; max-height: 18px; padding: 0px; }"
      "QPushButton:hover { background-color: rgba(255,255,255,0.15); border-radius: 9px; }";

// Draws the pipette from SVG in the given colour. The colour is fixed in the finished pixmap, so a
// change of palette needs a new icon; changeEvent sees to that.
QIcon pipetteIcon(const QColor &color)
{
    QPixmap pixmap(18, 18);
    // A new pixmap holds undefined pixels, so it is cleared before the drawing is laid on top.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 16 pixel drawing placed at 1,1 leaves a margin of one pixel on each side of the 18 pixel
    // pixmap.
    QSvgRenderer(PickerEyedropperButton::pipetteSvg(color)).render(&painter, QRectF(1, 1, 16, 16));
    return QIcon(pixmap);
}

// Makes a slider whose integer steps are whole percents; updatePreview relies on that scale when
// it divides by 100.
QSlider *percentSlider(QWidget *parent, const QString &name, int value)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // The range has to come before the value: a new slider ends at 99, so a start value of 100
    // would be cut to 99.
    slider->setRange(0, 100);
    slider->setValue(value);
    return slider;
}

} // namespace

// The non-visual parts come first because retranslate and showChannel read the editor. Everything
// after buildLayout uses widgets it has made.
GradientMapView::GradientMapView(QWidget *parent)
    : QWidget(parent)
    , m_editor(new GradientEditController(this))
    , m_source(new GradientImageSource(this))
    , m_mapper(new GradientMapper(this))
    , m_eyedropper(new EyedropperTool(this))
{
    setObjectName(QStringLiteral("GradientMapView"));
    setAcceptDrops(true);
    // Takes focus by click as well as by Tab, since the key handlers below run only while the page
    // has the focus.
    setFocusPolicy(Qt::StrongFocus);
    buildLayout();
    // Given the compare view and the tool bar, so it cannot be made before buildLayout has run.
    m_maskTool = new GradientMaskTool(m_editor, m_source, m_compare, m_maskToolBar, this);
    // The file actions receive these five controls directly; connectControls makes no connection
    // from them.
    m_files
        = new GradientFileActions(m_editor, m_source, m_compare, m_strips,
                                  {m_exportButton, m_exportOriginalButton, m_exportProfileButton,
                                   m_importProfileButton, m_showHexCheck},
                                  this);
    // The export panel belongs to the file actions and exists only from here on, so the slot that
    // buildLayout left empty and hidden is filled and shown now.
    m_exportOptionsSlot->layout()->addWidget(m_files->exportPanel());
    m_exportOptionsSlot->show();
    retranslate();
    connectControls();
    // Copies the editor's starting state into the controls. It blocks their signals, so running it
    // after connectControls does not send those values back as edits.
    showChannel();
    updateImageActions();
}

GradientMapView::~GradientMapView() = default;

// Creates the widgets from top to bottom and stores the ones used later. Buttons, check boxes and
// labels are made without text; retranslate fills it in, so a new control needs an entry there
// too. Call it once, before anything touches the widget members.
void GradientMapView::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The page is taller than a laptop screen leaves it; it scrolls rather than grow the window.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("gradientScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which is what gives the wrapping rows a width
    // to wrap at.
    m_scroll->setWidgetResizable(true);
    // With no sideways scrolling, a row wider than the page would be cut off, so long rows have to
    // wrap.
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
    m_maskToolBar = new MaskToolBar(content);
    m_rows->addWidget(m_maskToolBar);

    // Rows 2 to 4: the drop hint or the picture, and the compare slider.
    m_compare = new GradientCompareView(content);
    // The only row with a stretch factor, so spare height goes to the picture while the other rows
    // keep their own height.
    m_rows->addWidget(m_compare, 1);

    // Row 5: the gradient bar.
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
    // Label and choice wrap as one.
    auto *interpolation = new QWidget(content);
    auto *interpolationRow = new QHBoxLayout(interpolation);
    interpolationRow->setContentsMargins(0, 0, 0, 0);
    interpolationRow->setSpacing(4);
    m_interpolationLabel = new QLabel(interpolation);
    m_interpolationCombo = new QComboBox(interpolation);
    m_interpolationCombo->setObjectName(QStringLiteral("gradientInterpolationCombo"));
    // Names of colour spaces, the same in every language.
    m_interpolationCombo->addItem(QStringLiteral("RGB"), int(GradientInterpolation::Rgb));
    // The enum value travels as item data. Readers go by that data and not by the position, so
    // entries can be reordered without changing what they select.
    m_interpolationCombo->addItem(QStringLiteral("OKLab"), int(GradientInterpolation::OkLab));
    m_interpolationLabel->setBuddy(m_interpolationCombo);
    interpolationRow->addWidget(m_interpolationLabel);
    interpolationRow->addWidget(m_interpolationCombo);
    row6->addWidget(interpolation);
    auto *channels = new QWidget(content);
    channels->setObjectName(QStringLiteral("gradientChannelButtons"));
    auto *channelRow = new QHBoxLayout(channels);
    channelRow->setContentsMargins(8, 0, 0, 0);
    channelRow->setSpacing(4);
    // Buttons are appended in channel order, so position c in m_channelButtons is channel c;
    // showChannel, retranslate and the click handlers count on it.
    for (int c = 0; c < GradientEditModel::ChannelCount; ++c) {
        auto *button = new QPushButton(channels);
        button->setObjectName(QStringLiteral("gradientChannelButton%1").arg(c));
        // No button group keeps these exclusive. A click toggles just the clicked button, and
        // showChannel sets the checked state of the whole row.
        button->setCheckable(true);
        button->setFixedSize(18, 18);
        button->setCursor(Qt::PointingHandCursor);
        // Fills the %1 of the style with the channel's colour in #rrggbb form.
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
    // The start values of the three sliders last only until the constructor calls showChannel,
    // which replaces them with the editor's.
    m_blendSlider = percentSlider(content, QStringLiteral("blendStrengthSlider"), 0);
    m_blendSlider->setMinimumWidth(100);
    m_blendValue = new QLabel(content);
    // A fixed width keeps the sliders from shifting as the text grows from "0%" to "100%".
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
    // The luminosity controls take the left half of the second grid row; showChannel hides them
    // for hue channels.
    grid->addWidget(m_lumLabel, 1, 0);
    grid->addWidget(m_lumSlider, 1, 1);
    grid->addWidget(m_lumValue, 1, 2);
    // With colour strength at 0 the global stops change nothing on screen; said once.
    m_strengthHint = new QLabel(content);
    m_strengthHint->setObjectName(QStringLiteral("colorStrengthHint"));
    m_strengthHint->setWordWrap(true);
    m_strengthHint->hide();
    // Spans columns 3 to 5, the free half of the row beside luminosity and right below the
    // saturation controls.
    grid->addWidget(m_strengthHint, 1, 3, 1, 3);
    // Columns 1 and 4 hold the sliders, so these two share the spare width equally and the labels
    // stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    m_rows->addLayout(grid);

    // Row 8: the export options panel is inserted here by the export code.
    m_exportOptionsSlot = new QWidget(content);
    m_exportOptionsSlot->setObjectName(QStringLiteral("gradientExportOptionsSlot"));
    auto *slotLayout = new QVBoxLayout(m_exportOptionsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden while empty; the constructor shows it once the export panel is inside.
    m_exportOptionsSlot->hide();
    m_rows->addWidget(m_exportOptionsSlot);

    // Row 9: colours of the original and of the result, and the hover read-out.
    m_strips = new GradientPaletteStrips(content);
    m_rows->addWidget(m_strips);
}

// Sets the page's texts again in the current language. It runs once from the constructor and again
// on each language change, so it must depend on nothing but present state.
void GradientMapView::retranslate()
{
    m_uploadButton->setText(tr("上传图片"));
    m_exportProfileButton->setText(tr("导出配置"));
    m_importProfileButton->setText(tr("导入配置"));
    m_hueModeCheck->setText(tr("色相模式"));
    m_hueModeCheck->setToolTip(
        tr("启用后以色相叠加方式渲染，等同于 Photoshop 渐变映射色相混合模式"));
    m_preserveHueCheck->setText(tr("保留色相"));
    m_preserveHueCheck->setToolTip(tr("启用后，映射结果中饱和度为零的区域将保留原图颜色"));
    m_interpolationLabel->setText(tr("插值:"));
    m_interpolationCombo->setToolTip(
        tr("色标之间的过渡方式：RGB 直接混合数值；OKLab 在感知均匀的色彩空间中混合，"
           "互补色之间不会变得灰暗浑浊"));
    // The names are looked up at run time in this class's translation context, so a channel name
    // needs a translation entry there to appear in another language.
    for (int c = 0; c < m_channelButtons.size(); ++c)
        m_channelButtons.at(c)->setToolTip(tr(GradientEditModel::channelInfo(c).name));
    m_resetButton->setText(tr("复原"));
    m_resetAllButton->setText(tr("全部复原"));
    m_eyedropperButton->setToolTip(tr("吸取原图颜色自动切换到对应色调通道"));
    m_showHexCheck->setText(tr("带HEX"));
    m_exportOriginalButton->setText(tr("原图导出"));
    m_exportButton->setText(tr("导出"));
    m_deleteButton->setText(tr("删除图片"));
    // The label depends on the channel shown. showChannel makes the same choice, and the two have
    // to be kept alike.
    m_blendLabel->setText(GradientEditModel::isHueChannel(m_editor->currentChannel())
                              ? tr("混合强度:")
                              : tr("颜色强度:"));
    m_blendSlider->setToolTip(tr("0% = 原图, 100% = 完全映射"));
    m_satLabel->setText(tr("饱和度影响:"));
    m_satSlider->setToolTip(tr("0% = 饱和度不影响映射, 100% = 完全按饱和度曲线混合"));
    m_lumLabel->setText(tr("明度强度:"));
    m_strengthHint->setText(tr("颜色强度为 0% 时色标不改变画面，调高颜色强度即可看到效果"));
    // Also gives the button its first icon, because the constructor calls retranslate.
    m_eyedropperButton->setIcon(pipetteIcon(palette().color(QPalette::ButtonText)));
}

// A language change renews the texts; a palette or style change only redraws the pipette, whose
// colour is part of its pixmap. The base class still receives the event in both cases.
void GradientMapView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_eyedropperButton->setIcon(pipetteIcon(palette().color(QPalette::ButtonText)));
    QWidget::changeEvent(event);
}

// Reads the sliders and not a signal argument, so it serves both valueChanged and showChannel,
// which moves the sliders with their signals blocked. At 35 the text becomes "35%": only %1 is
// replaced, and the last sign stays.
void GradientMapView::refreshValueLabels()
{
    m_blendValue->setText(QStringLiteral("%1%").arg(m_blendSlider->value()));
    m_satValue->setText(QStringLiteral("%1%").arg(m_satSlider->value()));
    m_lumValue->setText(QStringLiteral("%1%").arg(m_lumSlider->value()));
}

// Run once, after the mask tool and the file actions exist. A second run would double the
// connections, and each edit would then be handled twice.
void GradientMapView::connectControls()
{
    connect(m_uploadButton, &QPushButton::clicked, this, [this] { m_source->choose(this); });
    connect(m_compare, &GradientCompareView::uploadRequested, this,
            [this] { m_source->choose(this); });
    // Moving the pointer over the picture gives the page the focus, so the mask tool's keys work
    // without a click first.
    connect(m_compare, &GradientCompareView::pointerEntered, this,
            [this] { setFocus(Qt::MouseFocusReason); });
    connect(m_deleteButton, &QPushButton::clicked, m_source, &GradientImageSource::clear);
    // The compare view holds the images that onPhotoLoaded gave it. This makes it drop them before
    // the source replaces its own.
    connect(m_source, &GradientImageSource::photoChanging, m_compare,
            &GradientCompareView::clearPhoto);
    connect(m_source, &GradientImageSource::loaded, this, &GradientMapView::onPhotoLoaded);
    connect(m_source, &GradientImageSource::cleared, this, &GradientMapView::onPhotoCleared);

    // The bar edits the editor's stops; its selection travels to the colour panel.
    connect(m_bar, &GradientBar::stopsChanged, m_editor, &GradientEditController::setStops);
    connect(m_bar, &GradientBar::stopSelected, this, &GradientMapView::stopColorSelected);
    connect(m_bar, &GradientBar::selectionCleared, this, &GradientMapView::stopSelectionCleared);
    // An undo step is taken when a drag or an edit begins. The stopsChanged connection above
    // carries the changes themselves and goes straight to setStops.
    connect(m_bar, &GradientBar::dragStarted, m_editor, &GradientEditController::pushUndoStep);
    connect(m_bar, &GradientBar::editStarted, m_editor, &GradientEditController::pushUndoStep);
    connect(m_hueModeCheck, &QCheckBox::toggled, m_editor, &GradientEditController::setHueMode);
    connect(m_preserveHueCheck, &QCheckBox::toggled, m_editor,
            &GradientEditController::setPreserveHue);
    // Turns the chosen entry back into the enum through its data. With no entry chosen the index
    // is -1, the data is empty and reads as 0, which is Rgb.
    connect(m_interpolationCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_editor->setInterpolation(
            GradientInterpolation(m_interpolationCombo->itemData(index).toInt()));
    });
    connect(m_blendSlider, &QSlider::valueChanged, m_editor,
            &GradientEditController::setBlendValue);
    connect(m_satSlider, &QSlider::valueChanged, m_editor,
            &GradientEditController::setSaturationValue);
    connect(m_lumSlider, &QSlider::valueChanged, m_editor, &GradientEditController::setLumStrength);
    // The sliders are connected twice: above to store the value in the editor, here to update the
    // percent text. Neither asks for a render; that follows from the editor's parametersChanged.
    for (QSlider *slider : {m_blendSlider, m_satSlider, m_lumSlider})
        connect(slider, &QSlider::valueChanged, this, &GradientMapView::refreshValueLabels);
    // The lambda copies c, since the loop variable is gone by the time a button is clicked.
    for (int c = 0; c < m_channelButtons.size(); ++c)
        connect(m_channelButtons.at(c), &QPushButton::clicked, this,
                [this, c] { m_editor->selectChannel(c); });
    connect(m_resetButton, &QPushButton::clicked, m_editor, &GradientEditController::resetChannel);
    connect(m_resetAllButton, &QPushButton::clicked, m_editor,
            &GradientEditController::resetAllChannels);
    connect(m_eyedropperButton, &QPushButton::clicked, m_eyedropper, &EyedropperTool::startPicking);
    connect(m_eyedropper, &EyedropperTool::colorPicked, m_editor,
            &GradientEditController::selectChannelForColor);

    // From here the signals run back from the editor to the page: it says what to show, and the
    // controls follow.
    connect(m_editor, &GradientEditController::channelShown, this, &GradientMapView::showChannel);
    connect(m_editor, &GradientEditController::stopSelectionCleared, this,
            &GradientMapView::stopSelectionCleared);
    // The single route from an edit of the gradient to a render. A control that changes the editor
    // needs no updatePreview call of its own.
    connect(m_editor, &GradientEditController::parametersChanged, this,
            &GradientMapView::updatePreview);
    connect(m_editor, &GradientEditController::strengthHintChanged, m_strengthHint,
            &QLabel::setVisible);

    // Painting on a mask is reported by the mask tool and not by the editor, so it needs its own
    // way to a render.
    connect(m_maskTool, &GradientMaskTool::masksEdited, this, &GradientMapView::updatePreview);
    // Keys such as "[" and "]" come to the page while a tool is picked.
    connect(m_maskToolBar, &MaskToolBar::toolChanged, this, [this](MaskToolBar::Tool tool) {
        // Putting a tool away leaves the focus where it is.
        if (tool != MaskToolBar::NoTool)
            setFocus(Qt::OtherFocusReason);
    });
    connect(m_mapper, &GradientMapper::previewReady, this, &GradientMapView::onPreviewReady);
    connect(m_strips, &GradientPaletteStrips::colorSelected, this,
            &GradientMapView::extractedColorSelected);
    connect(m_files->exportPanel(), &GradientExportPanel::colorCountChanged, this,
            &GradientMapView::onColorCountChanged);
}

const GradientEditModel &GradientMapView::model() const
{
    return m_editor->model();
}

QImage GradientMapView::mappedImage() const
{
    return m_compare->mappedImage();
}

// The result of load is not passed on. A caller learns of success through the source's loaded
// signal, which also runs onPhotoLoaded.
void GradientMapView::loadImage(const QString &path)
{
    m_source->load(path);
}

void GradientMapView::selectChannel(int channel)
{
    m_editor->selectChannel(channel);
}

// The colour goes to the bar and not to the editor, because the editor takes its stops from the
// bar's stopsChanged signal.
void GradientMapView::setStopColor(int index, const QColor &color)
{
    m_bar->setStopColor(index, color);
}

// Copies the state of the editor's current channel into the controls, in that direction only. It
// asks for no render.
void GradientMapView::showChannel()
{
    const int channel = m_editor->currentChannel();
    // Checks the shown channel's button and unchecks the others, whatever the click itself did to
    // them.
    for (int c = 0; c < m_channelButtons.size(); ++c)
        m_channelButtons.at(c)->setChecked(c == channel);
    const bool hue = GradientEditModel::isHueChannel(channel);
    {
        // Without the blockers each setter would be taken for a user edit: moving the saturation
        // slider from 100 to 30 would call setSaturationValue(30) on the editor halfway through
        // the copy. The block's closing brace lifts them again.
        const QSignalBlocker barBlocker(m_bar);
        const QSignalBlocker blendBlocker(m_blendSlider);
        const QSignalBlocker satBlocker(m_satSlider);
        const QSignalBlocker lumBlocker(m_lumSlider);
        const QSignalBlocker hueBlocker(m_hueModeCheck);
        const QSignalBlocker preserveBlocker(m_preserveHueCheck);
        const QSignalBlocker interpolationBlocker(m_interpolationCombo);
        m_bar->setInterpolation(m_editor->interpolation());
        m_bar->setStops(m_editor->currentStops());
        m_satSlider->setValue(m_editor->saturationValue());
        m_blendSlider->setValue(m_editor->blendValue());
        m_lumSlider->setValue(m_editor->lumStrength());
        m_hueModeCheck->setChecked(m_editor->hueMode());
        m_preserveHueCheck->setChecked(m_editor->preserveHue());
        // Searches by enum value. An interpolation missing from the list would give -1 and leave
        // the box with nothing selected, so each enum value needs an entry in buildLayout.
        m_interpolationCombo->setCurrentIndex(
            m_interpolationCombo->findData(int(m_editor->interpolation())));
    }
    m_blendLabel->setText(hue ? tr("混合强度:") : tr("颜色强度:"));
    m_lumLabel->setVisible(!hue);
    m_lumSlider->setVisible(!hue);
    m_lumValue->setVisible(!hue);
    // The editor also announces the hint through strengthHintChanged; it is read here so that the
    // label is right from the first call.
    m_strengthHint->setVisible(m_editor->isStrengthHintShown());
    // The blocked sliders did not announce their new values, so the percent texts are renewed by
    // hand.
    refreshValueLabels();
}

// Gathers the whole parameter set and passes it to the mapper, whose answer comes back later in
// onPreviewReady. Percents become fractions on the way.
void GradientMapView::updatePreview()
{
    if (!m_source->hasImage())
        return;
    const GradientEditModel &model = m_editor->model();
    QList<double> channelSat;
    // The 100.0 matters: in whole numbers 35 / 100 would be 0, while this gives 0.35.
    for (int value : model.channelSatInfluence)
        channelSat.append(value / 100.0);
    // The arguments go by position and several are plain doubles, so two swapped strengths would
    // still compile. The 1.0 after the hue mode is fixed; no control on the page changes it.
    m_mapper->setParameters(m_source->path(), model.globalStops, m_editor->hueMode(), 1.0,
                            model.channelStops, model.satInfluence / 100.0, m_editor->preserveHue(),
                            channelSat, model.colorStrength / 100.0, model.lumStrength / 100.0,
                            m_editor->masks(), model.channelBlend / 100.0, model.interpolation);
}

// Takes a finished render. It can arrive after the photo was deleted, so a result without a photo
// is dropped before the compare view sees it, and one that the view refuses goes no further.
void GradientMapView::onPreviewReady(const QImage &preview, bool isFullRes)
{
    if (!m_source->hasImage() || !m_compare->setResult(preview, isFullRes))
        return;
    // Colours are taken from the full-size result only, so intermediate previews leave the result
    // strip alone.
    if (isFullRes)
        m_strips->extractResult(preview);
}

// Moves each part on to the new photo, and asks for the render last, when the parts that will show
// its result are ready for it.
void GradientMapView::onPhotoLoaded()
{
    m_compare->setPhoto(m_source->original(), m_source->grey());
    m_maskTool->startPhoto();
    m_strips->clear();
    // Uses the small copy, which is already at the extractor's working size.
    m_strips->showOriginal(m_source->small());
    updateImageActions();
    updatePreview();
}

// The compare view is not touched here, because photoChanging has already emptied it.
void GradientMapView::onPhotoCleared()
{
    m_strips->clear();
    m_maskTool->endPhoto();
    // Reads hasImage, so the source must have forgotten the photo by the time it emits cleared.
    updateImageActions();
    // The renders keep full-size buffers of the deleted photo (hundreds of megabytes at 24 MP).
    // Letting go waits for a render in flight, so it happens on a worker.
    (void)QtConcurrent::run(&GradientMapper::releaseRenderBuffers);
}

void GradientMapView::onColorCountChanged(int count)
{
    // The new count has to be in place before the two extractions below, which are repeated to
    // match it.
    m_strips->setColorCount(count);
    if (m_source->hasImage())
        m_strips->showOriginal(m_source->small());
    m_strips->extractResult(m_compare->mappedImage());
}

// Has to run after each change between having a photo and having none; the constructor calls it
// for the empty start.
void GradientMapView::updateImageActions()
{
    // Without a photo there is nothing to export, delete or paint a mask on.
    const bool hasImage = m_source->hasImage();
    m_files->updateButtons();
    m_deleteButton->setEnabled(hasImage);
    m_maskToolBar->setEnabled(hasImage);
}

// Accepts anything that carries URLs, since Qt delivers the drop only if the drag was accepted.
// Whether a file is usable is decided in dropEvent.
void GradientMapView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void GradientMapView::dropEvent(QDropEvent *event)
{
    // The drop is accepted only if a photo was loaded from it; otherwise dropFiles has already
    // shown its warning.
    if (m_source->dropFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
}

// Paste comes first, then the mask tool, and the base class gets only what both leave. The order
// decides who wins if two of them want the same key.
void GradientMapView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        m_source->pasteFromClipboard();
        return;
    }
    if (!m_maskTool->keyPressed(event))
        QWidget::keyPressEvent(event);
}

void GradientMapView::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_maskTool->keyReleased(event))
        QWidget::keyReleaseEvent(event);
}

// The release of a held key goes to whichever widget has the focus by then, so the mask tool is
// told here that it can no longer count on one.
void GradientMapView::focusOutEvent(QFocusEvent *event)
{
    m_maskTool->focusLost();
    QWidget::focusOutEvent(event);
}
