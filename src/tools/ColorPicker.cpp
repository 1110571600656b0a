/*
 * Holds one colour in m_color and keeps several controls showing it. A user edit enters through
 * the slot of its control, which computes the new m_color and calls applyEdit; that rewrites the
 * other controls and emits colorChanged. Colours set from code go through refreshFromColor, which
 * writes every control and emits nothing. While either of them writes, m_guard is set, and the
 * slots of the editing controls return at once, so a control's reaction to being written is not
 * taken for a new edit.
 */
#include "tools/ColorPicker.h"

#include "core/ColorText.h"
#include "core/ThemeManager.h"
#include "tools/ColorEditor.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/ContrastReadout.h"
#include "tools/EyedropperTool.h"
#include "tools/HueBar.h"
#include "tools/OklchEditor.h"
#include "tools/PickerEyedropperButton.h"
#include "tools/SVArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_svArea = new SVArea(this);
    m_hueBar = new HueBar(this);
    m_preview = new ColorPreviewWidget(this);
    m_contrast = new ContrastReadout(this);
    m_hintLabel = new QLabel(this);
    m_eyedropperTool = new EyedropperTool(this);
    // Places the widgets created above and creates m_editor and m_oklch, so it has to run before
    // the connections that use them.
    buildLayout();

    // Outside the layouts: pinned to the top-right corner in resizeEvent.
    m_eyedropperButton = new PickerEyedropperButton(this);
    m_eyedropperButton->move(width() - 60, 4);
    m_eyedropperButton->raise();

    // Sets the button's tooltip as well as the hint, so it must wait until both exist.
    retranslate();

    connect(m_hueBar, &HueBar::hueChanged, this, &ColorPicker::onHueChanged);
    connect(m_svArea, &SVArea::svChanged, this, &ColorPicker::onSVChanged);
    connect(m_editor, &ColorEditor::hexEdited, this, &ColorPicker::onHexEdited);
    connect(m_editor, &ColorEditor::hsbEdited, this, &ColorPicker::onHSBChanged);
    connect(m_editor, &ColorEditor::rgbEdited, this, &ColorPicker::onRGBChanged);
    connect(m_oklch, &OklchEditor::edited, this, &ColorPicker::onOklchEdited);
    // The preview and the read-out follow the signal, which is why applyEdit does not write them;
    // refreshFromColor emits nothing and writes them itself.
    connect(this, &ColorPicker::colorChanged, m_preview, &ColorPreviewWidget::setColor);
    connect(this, &ColorPicker::colorChanged, m_contrast, &ContrastReadout::setColor);
    connect(m_eyedropperButton, &QPushButton::clicked, m_eyedropperTool,
            &EyedropperTool::startPicking);
    connect(m_eyedropperTool, &EyedropperTool::colorPicked, this, &ColorPicker::onEyedropperPicked);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            [this] { updateSliderStyles(); });

    refreshFromColor(m_color);
}

ColorPicker::~ColorPicker()
{
    // Destroying the widgets moves focus away from a field, which then reports a finished edit;
    // by that time only the QWidget part of this picker is left to receive it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void ColorPicker::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_svArea);
    top->addWidget(m_hueBar);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->setSpacing(0);
    previewColumn->setContentsMargins(0, 0, 5, 0);
    previewColumn->addStretch();
    previewColumn->addWidget(m_preview, 0, Qt::AlignHCenter);
    previewColumn->addSpacing(6);
    previewColumn->addWidget(m_contrast, 0, Qt::AlignHCenter);
    previewColumn->addSpacing(6);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setStyleSheet(QStringLiteral("font-size: 11px; opacity: 0.6;"));
    previewColumn->addWidget(m_hintLabel, 0, Qt::AlignHCenter);
    previewColumn->addStretch();
    top->addLayout(previewColumn);
    root->addLayout(top);

    const ColorEditor::Labels labels {tr("H"), tr("S"), tr("B"), tr("HEX"),
                                      tr("R"), tr("G"), tr("B")};
    // No group names are given, so both groups become bare layouts without a widget of their own.
    ColorEditor::Look look;
    look.panelName = QStringLiteral("colorPickerEditPanel");
    look.centredRgbColumn = true;
    m_editor = new ColorEditor(labels, look, this);
    root->addWidget(m_editor);
    m_oklch = new OklchEditor(this);
    root->addWidget(m_oklch);
    root->addStretch();
}

void ColorPicker::retranslate()
{
    m_hintLabel->setText(tr("Ctrl+点击复制HEX\nShift+点击复制RGB\nCtrl+Shift+点击复制为OKLCH"));
    m_eyedropperButton->setToolTip(tr("从屏幕任意位置吸取颜色到拾色器"));
}

void ColorPicker::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ColorPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_eyedropperButton->move(width() - 60, 4);
    m_eyedropperButton->raise();
}

int ColorPicker::toPercent(int component)
{
    // 128 is 50.2 per cent and gives 50; 127 is 49.8 and gives 50 too.
    return static_cast<int>(std::lround(component * 100.0 / 255.0));
}

int ColorPicker::fromPercent(int percent)
{
    // 50 per cent is 127.5 and becomes 128, which toPercent turns back into 50. A per cent
    // survives the round trip, but an 8-bit value may not: 127 gives 50 and returns as 128.
    return std::clamp(static_cast<int>(std::lround(percent * 255.0 / 100.0)), 0, 255);
}

int ColorPicker::hueOf(const QColor &color)
{
    return std::clamp(color.hsvHue(), 0, 359);
}

void ColorPicker::updateSliderStyles()
{
    int h = 0, s = 0, v = 0;
    // h can come back as -1 for a grey such as QColor(128, 128, 128) and is passed on as it is,
    // unlike in hueOf. Taken as 0, it would make a grey's saturation groove run towards red.
    m_color.getHsv(&h, &s, &v);
    m_editor->setSliderStyles(h, toPercent(s), toPercent(v), ThemeManager::instance().isDarkMode());
}

void ColorPicker::setColor(const QColor &color)
{
    // An invalid colour leaves m_color and all controls as they were.
    if (!color.isValid())
        return;
    m_color = color;
    refreshFromColor(m_color);
}

// Shows the colour without storing it. The groove styles are read from m_color, so the callers
// here assign that first.
void ColorPicker::refreshFromColor(const QColor &color)
{
    // The earlier state is restored at the end instead of plain false, so a call made while the
    // guard is already up does not lift it too soon.
    const bool wasGuarded = m_guard;
    m_guard = true;
    const int hue = hueOf(color);
    const int saturation = toPercent(color.hsvSaturation());
    const int brightness = toPercent(color.value());
    m_hueBar->setHue(hue);
    m_svArea->setHue(hue);
    // The square gets the rounded per cents the fields show: a value of 128 is placed at 0.50, not
    // 0.502.
    m_svArea->setSaturationValue(saturation / 100.0, brightness / 100.0);
    m_editor->setHsb(hue, saturation, brightness);
    m_editor->setHex(ColorText::hex(color));
    m_editor->setRgb(color);
    m_oklch->setColor(color);
    m_preview->setColor(color);
    m_contrast->setColor(color);
    updateSliderStyles();
    m_guard = wasGuarded;
}

// Expects m_color to hold the new colour already; the three numbers only position the HSB
// controls.
void ColorPicker::applyEdit(EditSource source, int hue, int saturationPercent,
                            int brightnessPercent)
{
    m_guard = true;
    // Written for a HEX edit too: this puts the typed text into the standard form and lifts an
    // invalid mark left by an earlier entry.
    m_editor->setHex(ColorText::hex(m_color));
    if (source != EditSource::HsbFields)
        m_editor->setHsb(hue, saturationPercent, brightnessPercent);
    if (source != EditSource::RgbFields)
        m_editor->setRgb(m_color);
    // The row keeps the values typed into it, even where they had to be mapped into sRGB.
    if (source != EditSource::OklchFields)
        m_oklch->setColor(m_color);
    // The strip and the square drive each other directly; only field edits move them here.
    if (source != EditSource::HueBar && source != EditSource::SVArea) {
        m_hueBar->setHue(hue);
        m_svArea->setHue(hue);
        m_svArea->setSaturationValue(saturationPercent / 100.0, brightnessPercent / 100.0);
    }
    // Styles follow the colour, then one signal.
    updateSliderStyles();
    // Lowered before the signal, so listeners find all controls up to date and edits they trigger
    // are not swallowed.
    m_guard = false;
    emit colorChanged(m_color);
}

void ColorPicker::onHueChanged(int hue)
{
    if (m_guard)
        return;
    hue = std::clamp(hue, 0, 359);
    // applyEdit leaves the strip and the square alone for this source, so the square has to be
    // given its new hue here.
    m_svArea->setHue(hue);
    // Saturation and value are read from the square; the old m_color plays no part. Hue 180 goes
    // in as 0.5.
    m_color
        = QColor::fromHsvF(hue / 360.0f, float(m_svArea->saturation()), float(m_svArea->value()));
    applyEdit(EditSource::HueBar, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onSVChanged(double s, double v)
{
    if (m_guard)
        return;
    // The hue comes from the strip, which applyEdit does not move for this source, so dragging
    // through a grey and back keeps the hue.
    m_color = QColor::fromHsvF(m_hueBar->hue() / 360.0f, float(std::clamp(s, 0.0, 1.0)),
                               float(std::clamp(v, 0.0, 1.0)));
    applyEdit(EditSource::SVArea, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onHSBChanged()
{
    if (m_guard)
        return;
    // The field allows 360 but the strip is given at most 359; the field itself keeps what was
    // typed, since applyEdit skips it.
    const int hue = std::clamp(m_editor->hueSpin()->value(), 0, 359);
    const int saturation = m_editor->saturationSpin()->value();
    const int brightness = m_editor->brightnessSpin()->value();
    m_color = QColor::fromHsv(hue, fromPercent(saturation), fromPercent(brightness));
    applyEdit(EditSource::HsbFields, hue, saturation, brightness);
}

void ColorPicker::onRGBChanged()
{
    if (m_guard)
        return;
    m_color = QColor(m_editor->redSpin()->value(), m_editor->greenSpin()->value(),
                     m_editor->blueSpin()->value(), 255);
    // Typing 128, 128, 128 makes a grey without a hue: the HSB controls then show 0, 0 and 50.
    applyEdit(EditSource::RgbFields, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onHexEdited()
{
    if (m_guard)
        return;
    const QColor parsed = ColorText::parseHex(m_editor->hexEdit()->text());
    if (!parsed.isValid()) {
        // m_color and the other controls stay at the last accepted colour, no signal goes out, and
        // the rejected text remains for correction.
        m_editor->setHexInvalid(true);
        return;
    }
    // rgb() compares 8-bit channels, so a colour held as HSV still matches its own HEX text.
    if (parsed.rgb() == m_color.rgb()) {
        // Return followed by focus loss finishes the same edit twice, and leaving the field
        // untouched is no edit at all: only tidy the text.
        m_editor->setHex(ColorText::hex(m_color));
        return;
    }
    m_color = parsed;
    applyEdit(EditSource::HexField, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onOklchEdited(const QColor &color)
{
    if (m_guard || !color.isValid())
        return;
    m_color = color;
    applyEdit(EditSource::OklchFields, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onEyedropperPicked(const QColor &color)
{
    if (!color.isValid())
        return;
    m_color = color;
    // The colour came from the screen, so no control shows it yet and all are written. That call
    // is silent, hence the separate signal.
    refreshFromColor(m_color);
    emit colorChanged(m_color);
}
