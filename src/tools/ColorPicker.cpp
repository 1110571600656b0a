#include "tools/ColorPicker.h"

#include "core/ThemeManager.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/EyedropperTool.h"
#include "tools/HueBar.h"
#include "tools/PickerEyedropperButton.h"
#include "tools/SVArea.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char *const GrooveTemplate
    = "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
      "stop:0 %1, stop:1 %2); border: none; border-radius: 5px; height: 10px; }";

QString upperName(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

QSpinBox *makeField(int maximum, QWidget *parent)
{
    auto *field = new QSpinBox(parent);
    field->setRange(0, maximum);
    field->setFixedWidth(60);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

void setStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    // Re-polishing a slider on every drag step is the costly part; skip identical sheets.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_svArea = new SVArea(this);
    m_hueBar = new HueBar(this);
    m_preview = new ColorPreviewWidget(this);
    m_hintLabel = new QLabel(this);
    m_hexEdit = new QLineEdit(this);
    m_hSlider = new QSlider(Qt::Horizontal, this);
    m_sSlider = new QSlider(Qt::Horizontal, this);
    m_bSlider = new QSlider(Qt::Horizontal, this);
    m_hSpin = makeField(360, this);
    m_sSpin = makeField(100, this);
    m_bSpin = makeField(100, this);
    m_rSpin = makeField(255, this);
    m_gSpin = makeField(255, this);
    m_blueSpin = makeField(255, this);
    m_eyedropperTool = new EyedropperTool(this);
    buildLayout();

    // Outside the layouts: pinned to the top-right corner in resizeEvent.
    m_eyedropperButton = new PickerEyedropperButton(this);
    m_eyedropperButton->move(width() - 60, 4);
    m_eyedropperButton->raise();

    retranslate();

    connect(m_hueBar, &HueBar::hueChanged, this, &ColorPicker::onHueChanged);
    connect(m_svArea, &SVArea::svChanged, this, &ColorPicker::onSVChanged);
    connect(m_hexEdit, &QLineEdit::editingFinished, this, &ColorPicker::onHexEdited);
    // A rejected entry shows as invalid until the text names a colour again.
    connect(m_hexEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_hexInvalid && parseHex(text).isValid())
            setHexInvalid(false);
    });
    const std::pair<QSlider *, QSpinBox *> links[]
        = {{m_hSlider, m_hSpin}, {m_sSlider, m_sSpin}, {m_bSlider, m_bSpin}};
    for (const auto &[slider, field] : links) {
        connect(slider, &QSlider::valueChanged, field, &QSpinBox::setValue);
        connect(field, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        connect(field, &QSpinBox::valueChanged, this, &ColorPicker::onHSBChanged);
    }
    for (QSpinBox *field : {m_rSpin, m_gSpin, m_blueSpin})
        connect(field, &QSpinBox::valueChanged, this, &ColorPicker::onRGBChanged);
    connect(this, &ColorPicker::colorChanged, m_preview, &ColorPreviewWidget::setColor);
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
    previewColumn->addSpacing(16);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setStyleSheet(QStringLiteral("font-size: 11px; opacity: 0.6;"));
    previewColumn->addWidget(m_hintLabel, 0, Qt::AlignHCenter);
    previewColumn->addStretch();
    top->addLayout(previewColumn);
    root->addLayout(top);

    auto *editPanel = new QWidget(this);
    editPanel->setObjectName(QStringLiteral("colorPickerEditPanel"));
    auto *editLayout = new QHBoxLayout(editPanel);
    editLayout->setContentsMargins(16, 16, 16, 16);
    editLayout->setSpacing(24);

    auto *hsbGroup = new QVBoxLayout;
    hsbGroup->setContentsMargins(0, 0, 0, 0);
    hsbGroup->setSpacing(8);
    m_hSpin->setSuffix(QStringLiteral("°"));
    m_sSpin->setSuffix(QStringLiteral("%"));
    m_bSpin->setSuffix(QStringLiteral("%"));
    m_hSlider->setRange(0, 360);
    m_sSlider->setRange(0, 100);
    m_bSlider->setRange(0, 100);
    const std::tuple<QString, QSlider *, QSpinBox *> hsbRows[] = {
        {tr("H"), m_hSlider, m_hSpin},
        {tr("S"), m_sSlider, m_sSpin},
        {tr("B"), m_bSlider, m_bSpin},
    };
    for (const auto &[text, slider, field] : hsbRows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *label = new QLabel(text, editPanel);
        label->setFixedWidth(15);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px;"));
        row->addWidget(label);
        row->addWidget(slider, 1);
        row->addWidget(field);
        hsbGroup->addLayout(row);
    }
    editLayout->addLayout(hsbGroup, 1);

    auto *rgbGroup = new QVBoxLayout;
    rgbGroup->setContentsMargins(0, 0, 0, 0);
    rgbGroup->setSpacing(12);
    rgbGroup->addStretch();
    const auto smallLabel = [editPanel](const QString &text) {
        auto *label = new QLabel(text, editPanel);
        label->setFixedWidth(35);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font-size: 11px;"));
        return label;
    };
    auto *hexRow = new QHBoxLayout;
    hexRow->setSpacing(8);
    hexRow->addWidget(smallLabel(tr("HEX")));
    m_hexEdit->setMaxLength(7);
    m_hexEdit->setPlaceholderText(QStringLiteral("#RRGGBB"));
    m_hexEdit->setFixedWidth(85);
    hexRow->addWidget(m_hexEdit);
    hexRow->addStretch();
    rgbGroup->addLayout(hexRow);
    const std::pair<QString, QSpinBox *> rgbRows[]
        = {{tr("R"), m_rSpin}, {tr("G"), m_gSpin}, {tr("B"), m_blueSpin}};
    for (const auto &[text, field] : rgbRows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(smallLabel(text));
        row->addWidget(field);
        row->addStretch();
        rgbGroup->addLayout(row);
    }
    rgbGroup->addStretch();
    editLayout->addLayout(rgbGroup);

    root->addWidget(editPanel);
    root->addStretch();
}

void ColorPicker::retranslate()
{
    m_hintLabel->setText(tr("Ctrl+点击复制HEX\nShift+点击复制RGB"));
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
    return static_cast<int>(std::lround(component * 100.0 / 255.0));
}

int ColorPicker::fromPercent(int percent)
{
    return std::clamp(static_cast<int>(std::lround(percent * 255.0 / 100.0)), 0, 255);
}

int ColorPicker::hueOf(const QColor &color)
{
    return std::clamp(color.hsvHue(), 0, 359);
}

QString ColorPicker::handleStyle(bool dark)
{
    return QStringLiteral("QSlider::handle:horizontal { background: white; border: 2px solid %1; "
                          "width: 15px; height: 15px; margin: -5px 0; border-radius: 9px; }")
        .arg(dark ? QStringLiteral("#cae0ff") : QStringLiteral("#20233B"));
}

QString ColorPicker::hueSliderStyle(bool dark)
{
    return QStringLiteral(
               "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
               "stop:0 #ff0000, stop:0.17 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
               "stop:0.67 #0000ff, stop:0.83 #ff00ff, stop:1 #ff0000); border: none; "
               "border-radius: 5px; height: 10px; }")
        + handleStyle(dark);
}

QString ColorPicker::saturationSliderStyle(const QColor &color, bool dark)
{
    int h = 0, s = 0, v = 0;
    color.getHsv(&h, &s, &v);
    const int brightness = toPercent(v) * 255 / 100;
    return QString::fromLatin1(GrooveTemplate)
               .arg(QColor::fromHsv(h, 0, brightness).name(),
                    QColor::fromHsv(h, 255, brightness).name())
        + handleStyle(dark);
}

QString ColorPicker::brightnessSliderStyle(const QColor &color, bool dark)
{
    int h = 0, s = 0, v = 0;
    color.getHsv(&h, &s, &v);
    const int saturation = toPercent(s) * 255 / 100;
    return QString::fromLatin1(GrooveTemplate)
               .arg(QColor::fromHsv(h, saturation, 0).name(),
                    QColor::fromHsv(h, saturation, 255).name())
        + handleStyle(dark);
}

void ColorPicker::updateSliderStyles()
{
    const bool dark = ThemeManager::instance().isDarkMode();
    setStyleSheetIfChanged(m_hSlider, hueSliderStyle(dark));
    setStyleSheetIfChanged(m_sSlider, saturationSliderStyle(m_color, dark));
    setStyleSheetIfChanged(m_bSlider, brightnessSliderStyle(m_color, dark));
}

void ColorPicker::setControlSignalsBlocked(bool blocked)
{
    for (QObject *control :
         std::initializer_list<QObject *> {m_hexEdit, m_hSpin, m_sSpin, m_bSpin, m_rSpin, m_gSpin,
                                           m_blueSpin, m_hSlider, m_sSlider, m_bSlider}) {
        control->blockSignals(blocked);
    }
}

void ColorPicker::writeHsbFields(int hue, int saturationPercent, int brightnessPercent)
{
    m_hSpin->setValue(hue);
    m_hSlider->setValue(hue);
    m_sSpin->setValue(saturationPercent);
    m_sSlider->setValue(saturationPercent);
    m_bSpin->setValue(brightnessPercent);
    m_bSlider->setValue(brightnessPercent);
}

void ColorPicker::writeRgbFields(const QColor &color)
{
    m_rSpin->setValue(color.red());
    m_gSpin->setValue(color.green());
    m_blueSpin->setValue(color.blue());
}

void ColorPicker::finishEdit()
{
    setControlSignalsBlocked(false);
    updateSliderStyles();
    m_guard = false;
    emit colorChanged(m_color);
}

void ColorPicker::setColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_color = color;
    refreshFromColor(m_color);
}

void ColorPicker::refreshFromColor(const QColor &color)
{
    const bool wasGuarded = m_guard;
    m_guard = true;
    const int hue = hueOf(color);
    const int saturation = toPercent(color.hsvSaturation());
    const int brightness = toPercent(color.value());
    m_hueBar->setHue(hue);
    m_svArea->setHue(hue);
    m_svArea->setSaturationValue(saturation / 100.0, brightness / 100.0);
    setControlSignalsBlocked(true);
    writeHsbFields(hue, saturation, brightness);
    m_hexEdit->setText(upperName(color));
    setHexInvalid(false);
    writeRgbFields(color);
    setControlSignalsBlocked(false);
    m_preview->setColor(color);
    updateSliderStyles();
    m_guard = wasGuarded;
}

void ColorPicker::applyEdit(EditSource source, int hue, int saturationPercent,
                            int brightnessPercent)
{
    m_guard = true;
    setControlSignalsBlocked(true);
    m_hexEdit->setText(upperName(m_color));
    setHexInvalid(false);
    if (source != EditSource::HsbFields)
        writeHsbFields(hue, saturationPercent, brightnessPercent);
    if (source != EditSource::RgbFields)
        writeRgbFields(m_color);
    // The strip and the square drive each other directly; only field edits move them here.
    if (source != EditSource::HueBar && source != EditSource::SVArea) {
        m_hueBar->setHue(hue);
        m_svArea->setHue(hue);
        m_svArea->setSaturationValue(saturationPercent / 100.0, brightnessPercent / 100.0);
    }
    finishEdit();
}

void ColorPicker::onHueChanged(int hue)
{
    if (m_guard)
        return;
    hue = std::clamp(hue, 0, 359);
    m_svArea->setHue(hue);
    m_color
        = QColor::fromHsvF(hue / 360.0f, float(m_svArea->saturation()), float(m_svArea->value()));
    applyEdit(EditSource::HueBar, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onSVChanged(double s, double v)
{
    if (m_guard)
        return;
    m_color = QColor::fromHsvF(m_hueBar->hue() / 360.0f, float(std::clamp(s, 0.0, 1.0)),
                               float(std::clamp(v, 0.0, 1.0)));
    applyEdit(EditSource::SVArea, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onHSBChanged()
{
    if (m_guard)
        return;
    const int hue = std::clamp(m_hSpin->value(), 0, 359);
    const int saturation = m_sSpin->value();
    const int brightness = m_bSpin->value();
    m_color = QColor::fromHsv(hue, fromPercent(saturation), fromPercent(brightness));
    applyEdit(EditSource::HsbFields, hue, saturation, brightness);
}

void ColorPicker::onRGBChanged()
{
    if (m_guard)
        return;
    m_color = QColor(m_rSpin->value(), m_gSpin->value(), m_blueSpin->value(), 255);
    applyEdit(EditSource::RgbFields, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

QColor ColorPicker::parseHex(const QString &entry)
{
    QString text = entry.trimmed();
    if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    const QColor parsed(text);
    if (text.size() != 7 || !parsed.isValid())
        return {};
    return parsed;
}

void ColorPicker::setHexInvalid(bool invalid)
{
    if (m_hexInvalid == invalid)
        return;
    m_hexInvalid = invalid;
    m_hexEdit->setProperty("invalid", invalid);
    // Property selectors are matched at polish time only.
    m_hexEdit->style()->unpolish(m_hexEdit);
    m_hexEdit->style()->polish(m_hexEdit);
    m_hexEdit->update();
}

void ColorPicker::onHexEdited()
{
    if (m_guard)
        return;
    const QColor parsed = parseHex(m_hexEdit->text());
    if (!parsed.isValid()) {
        setHexInvalid(true);
        return;
    }
    setHexInvalid(false);
    if (parsed.rgb() == m_color.rgb()) {
        // Return followed by focus loss finishes the same edit twice, and leaving the field
        // untouched is no edit at all: only tidy the text.
        const QSignalBlocker blocker(m_hexEdit);
        m_hexEdit->setText(upperName(m_color));
        return;
    }
    m_color = parsed;
    applyEdit(EditSource::HexField, hueOf(m_color), toPercent(m_color.hsvSaturation()),
              toPercent(m_color.value()));
}

void ColorPicker::onEyedropperPicked(const QColor &color)
{
    if (!color.isValid())
        return;
    m_color = color;
    refreshFromColor(m_color);
    emit colorChanged(m_color);
}
