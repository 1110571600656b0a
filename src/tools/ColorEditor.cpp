/*
 * Builds a panel of paired sliders and number fields plus a HEX entry, and draws the slider
 * grooves as style-sheet gradients. User input on a slider passes through its field, and the
 * field's change is what emits the edit signal. Values written by the owner go in with signals
 * blocked, so they neither travel along those links nor come back as edits. The last groove values
 * are kept in m_grooves, which lets a change of the vision simulation redraw the tracks without
 * the owner's help.
 */
#include "tools/ColorEditor.h"

#include "core/ColorText.h"
#include "core/VisionSimulation.h"

#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Stops of a groove's gradient. Between its ends a saturation or brightness track is a
// straight line in sRGB, and the hue track one between neighbouring primaries; simulated
// colour vision bends both, so a simulated track takes more stops to stay close.
constexpr int EndStops = 2;
// 25 stops leave 24 steps of 15 degrees, so each multiple of 60 degrees, where the hue track
// bends, falls exactly on a stop: stop 4 is 60 degrees.
constexpr int HueStops = 25;
constexpr int SimulatedStops = 9;

// A horizontal groove whose colour at t (0 at the left end, 1 at the right) is colorAt(t), as
// the window's colour-vision simulation shows it.
QString grooveStyle(int stops, const std::function<QColor(double)> &colorAt)
{
    const VisionSimulation &simulation = VisionSimulation::instance();
    // The simulation only ever raises the count: a track with 2 stops gets 9, while the hue track
    // keeps its 25.
    if (simulation.isActive())
        stops = std::max(stops, SimulatedStops);
    QStringList gradient;
    for (int i = 0; i < stops; ++i) {
        // Needs at least two stops, or the divisor would be zero. With 9 stops, i = 2 gives 0.25
        // and i = 8 gives exactly 1.
        const double t = double(i) / (stops - 1);
        gradient.append(QStringLiteral("stop:%1 %2")
                            .arg(QString::number(t, 'g', 4), simulation.apply(colorAt(t)).name()));
    }
    return QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, "
                          "x2:1, y2:0, %1); border: none; border-radius: 5px; height: 10px; }")
        .arg(gradient.join(QStringLiteral(", ")));
}

QSpinBox *makeField(int maximum, const QString &suffix, QWidget *parent)
{
    auto *field = new QSpinBox(parent);
    // The range also clamps values set from code: with a maximum of 360, setValue(400) stores 360.
    field->setRange(0, maximum);
    field->setSuffix(suffix);
    field->setFixedWidth(60);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

QLabel *makeLabel(const QString &text, int width, const QString &style, Qt::Alignment alignment,
                  QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(width);
    label->setStyleSheet(style);
    // An empty alignment keeps QLabel's default instead of overwriting it with no flags at all.
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

// A group is a named widget when the theme addresses it, else a bare layout.
QVBoxLayout *addGroup(QHBoxLayout *row, const QString &name, int stretch, QWidget *panel)
{
    QVBoxLayout *group = nullptr;
    if (name.isEmpty()) {
        group = new QVBoxLayout;
        row->addLayout(group, stretch);
    } else {
        auto *widget = new QWidget(panel);
        widget->setObjectName(name);
        // Passing the widget installs the layout on it; the bare layout above gets its parent from
        // addLayout instead.
        group = new QVBoxLayout(widget);
        row->addWidget(widget, stretch);
    }
    group->setContentsMargins(0, 0, 0, 0);
    return group;
}

void setStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    // Re-polishing a slider on every drag step is the costly part; skip identical sheets.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Hue of a groove end: greys (-1) stay grey, anything else is taken round the circle.
int grooveHue(int hue)
{
    // The hue field goes up to 360, one past the range QColor documents; 360 becomes 0, which is
    // the same red. The -1 must survive, because fromHsv reads it as a colour without hue.
    return hue < 0 ? -1 : hue % 360;
}

} // namespace

ColorEditor::ColorEditor(const Labels &labels, const Look &look, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(look.panelName);
    // A QWidget subclass paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    buildLayout(labels, look);

    // The two-way link settles by itself, because setValue with an unchanged value emits nothing.
    // Moving a slider to 40 sets the field to 40, the field writes 40 back without effect, and one
    // hsbEdited goes out because only the field is tied to that signal.
    const std::pair<QSlider *, QSpinBox *> links[]
        = {{m_hSlider, m_hSpin}, {m_sSlider, m_sSpin}, {m_bSlider, m_bSpin}};
    for (const auto &[slider, field] : links) {
        connect(slider, &QSlider::valueChanged, field, &QSpinBox::setValue);
        connect(field, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        // Slots run in the order they were connected, so the slider already agrees with the field
        // when the owner hears of the edit.
        connect(field, &QSpinBox::valueChanged, this, &ColorEditor::hsbEdited);
    }
    for (QSpinBox *field : {m_rSpin, m_gSpin, m_blueSpin})
        connect(field, &QSpinBox::valueChanged, this, &ColorEditor::rgbEdited);
    // editingFinished comes on Return or focus loss, so a half-typed entry is not reported at
    // every key.
    connect(m_hexEdit, &QLineEdit::editingFinished, this, &ColorEditor::hexEdited);
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this, [this] {
        // Empty until the first setSliderStyles call; before that there is no colour to redraw.
        if (m_grooves)
            setSliderStyles(m_grooves->hue, m_grooves->saturationPercent,
                            m_grooves->brightnessPercent, m_grooves->dark);
    });
    // Typing can only lift the mark, as soon as the text parses. Setting it is left to the caller
    // of setHexInvalid.
    connect(m_hexEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_hexInvalid && ColorText::parseHex(text).isValid())
            setHexInvalid(false);
    });
}

ColorEditor::~ColorEditor()
{
    // Destroying the fields moves focus away from the HEX field, which then reports a finished
    // edit; by that time only the QWidget part of this editor is left to receive it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void ColorEditor::buildLayout(const Labels &labels, const Look &look)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);

    QVBoxLayout *hsbGroup = addGroup(layout, look.hsbGroupName, 1, this);
    hsbGroup->setSpacing(8);
    m_hSlider = new QSlider(Qt::Horizontal, this);
    m_sSlider = new QSlider(Qt::Horizontal, this);
    m_bSlider = new QSlider(Qt::Horizontal, this);
    m_hSpin = makeField(360, QStringLiteral("°"), this);
    m_sSpin = makeField(100, QStringLiteral("%"), this);
    m_bSpin = makeField(100, QStringLiteral("%"), this);
    const QString hsbStyle = QStringLiteral("font-weight: bold; font-size: 12px;");
    // The table copies the pointers, so the sliders and fields must be created before it.
    const std::tuple<QString, const char *, QSlider *, QSpinBox *> hsbRows[] = {
        {labels.hue, "labelH", m_hSlider, m_hSpin},
        {labels.saturation, "labelS", m_sSlider, m_sSpin},
        {labels.brightness, "labelB", m_bSlider, m_bSpin},
    };
    for (const auto &[text, name, slider, field] : hsbRows) {
        // Slider and field share one range, 0 to 360 for the hue and 0 to 100 for the others, so
        // neither clamps a value the other passes on.
        slider->setRange(0, field->maximum());
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel *label = makeLabel(text, 15, hsbStyle, Qt::AlignRight | Qt::AlignVCenter, this);
        label->setObjectName(QLatin1String(name));
        row->addWidget(label);
        // Only the slider stretches; the label and the field have fixed widths.
        row->addWidget(slider, 1);
        row->addWidget(field);
        hsbGroup->addLayout(row);
    }

    QVBoxLayout *rgbGroup = addGroup(layout, look.rgbGroupName, 0, this);
    rgbGroup->setSpacing(12);
    // Works with the matching stretch at the end of this function: the two split the spare height
    // and hold the rows in the middle.
    if (look.centredRgbColumn)
        rgbGroup->addStretch();
    const QString rgbStyle = QStringLiteral("font-size: 11px;");
    const Qt::Alignment rgbAlignment
        = look.centredRgbColumn ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment();
    auto *hexRow = new QHBoxLayout;
    hexRow->setSpacing(8);
    QLabel *hexLabel = makeLabel(labels.hex, 35, rgbStyle, rgbAlignment, this);
    hexLabel->setObjectName(QStringLiteral("labelHex"));
    hexRow->addWidget(hexLabel);
    m_hexEdit = new QLineEdit(this);
    // The limit applies to setText as well, so a longer string passed to setHex would be cut after
    // seven characters.
    m_hexEdit->setMaxLength(7);
    m_hexEdit->setPlaceholderText(QStringLiteral("#RRGGBB"));
    m_hexEdit->setFixedWidth(85);
    hexRow->addWidget(m_hexEdit);
    if (look.centredRgbColumn)
        hexRow->addStretch();
    rgbGroup->addLayout(hexRow);
    m_rSpin = makeField(255, QString(), this);
    m_gSpin = makeField(255, QString(), this);
    m_blueSpin = makeField(255, QString(), this);
    // labelB already names the brightness label, so the blue one is labelBlue; object names are
    // how style sheets tell the two apart.
    const std::tuple<QString, const char *, QSpinBox *> rgbRows[] = {
        {labels.red, "labelR", m_rSpin},
        {labels.green, "labelG", m_gSpin},
        {labels.blue, "labelBlue", m_blueSpin},
    };
    for (const auto &[text, name, field] : rgbRows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *label = makeLabel(text, 35, rgbStyle, rgbAlignment, this);
        label->setObjectName(QLatin1String(name));
        row->addWidget(label);
        row->addWidget(field);
        row->addStretch();
        rgbGroup->addLayout(row);
    }
    if (look.centredRgbColumn)
        rgbGroup->addStretch();
}

void ColorEditor::setHsb(int hue, int saturationPercent, int brightnessPercent)
{
    const std::pair<int, std::pair<QSpinBox *, QSlider *>> writes[] = {
        {hue, {m_hSpin, m_hSlider}},
        {saturationPercent, {m_sSpin, m_sSlider}},
        {brightnessPercent, {m_bSpin, m_bSlider}},
    };
    for (const auto &[value, controls] : writes) {
        // Blocking the signals also cuts the link between slider and field, so both have to be
        // written here. Each blocker restores the earlier state when the pass ends.
        const QSignalBlocker fieldBlocker(controls.first);
        const QSignalBlocker sliderBlocker(controls.second);
        controls.first->setValue(value);
        controls.second->setValue(value);
    }
}

// red(), green() and blue() convert a colour held as HSV, so the caller need not turn it into RGB
// first.
void ColorEditor::setRgb(const QColor &color)
{
    const std::pair<int, QSpinBox *> writes[]
        = {{color.red(), m_rSpin}, {color.green(), m_gSpin}, {color.blue(), m_blueSpin}};
    for (const auto &[value, field] : writes) {
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
}

void ColorEditor::setHex(const QString &text)
{
    const QSignalBlocker blocker(m_hexEdit);
    m_hexEdit->setText(text);
    // The blocked textChanged never reaches the handler that lifts the mark, so it is lifted here.
    setHexInvalid(false);
}

void ColorEditor::setHexInvalid(bool invalid)
{
    // Polishing evaluates the style sheet again, so an unchanged state returns before that work.
    if (m_hexInvalid == invalid)
        return;
    m_hexInvalid = invalid;
    m_hexEdit->setProperty("invalid", invalid);
    // Property selectors are matched at polish time only.
    m_hexEdit->style()->unpolish(m_hexEdit);
    m_hexEdit->style()->polish(m_hexEdit);
    m_hexEdit->update();
}

QString ColorEditor::handleStyle(bool dark)
{
    // The negative margin lets the handle reach 5px past the 10px groove above and below. With its
    // borders the handle is 19px wide, so a radius of 9px makes it practically round.
    return QStringLiteral("QSlider::handle:horizontal { background: white; border: 2px solid %1; "
                          "width: 15px; height: 15px; margin: -5px 0; border-radius: 9px; }")
        .arg(dark ? QStringLiteral("#cae0ff") : QStringLiteral("#20233B"));
}

QString ColorEditor::hueSliderStyle(bool dark)
{
    // Without a simulation seven fixed stops are enough, one for each 60 degrees: 0.17 is 60/360
    // rounded, 0.33 is 120/360.
    if (!VisionSimulation::instance().isActive())
        return QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, "
                              "y1:0, x2:1, y2:0, stop:0 #ff0000, stop:0.17 #ffff00, stop:0.33 "
                              "#00ff00, stop:0.5 #00ffff, stop:0.67 #0000ff, stop:0.83 #ff00ff, "
                              "stop:1 #ff0000); border: none; border-radius: 5px; height: 10px; }")
            + handleStyle(dark);
    // fmod folds t = 1 back to hue 0, so the right end is the same red as the left.
    return grooveStyle(
               HueStops,
               [](double t) { return QColor::fromHsvF(float(std::fmod(t, 1.0)), 1.0f, 1.0f); })
        + handleStyle(dark);
}

QString ColorEditor::saturationSliderStyle(int hue, int brightnessPercent, bool dark)
{
    const int h = grooveHue(hue);
    // Integer division rounds down, so 50 per cent gives 127. This value stays fixed along the
    // track, which runs from a grey of that brightness to the fully saturated hue.
    const int v = brightnessPercent * 255 / 100;
    return grooveStyle(
               EndStops,
               [h, v](double t) { return QColor::fromHsv(h, int(std::lround(t * 255.0)), v); })
        + handleStyle(dark);
}

// Mirrors the saturation track: hue and saturation stay fixed while the value runs from black at
// the left to 255 at the right.
QString ColorEditor::brightnessSliderStyle(int hue, int saturationPercent, bool dark)
{
    const int h = grooveHue(hue);
    const int s = saturationPercent * 255 / 100;
    return grooveStyle(
               EndStops,
               [h, s](double t) { return QColor::fromHsv(h, s, int(std::lround(t * 255.0))); })
        + handleStyle(dark);
}

void ColorEditor::setSliderStyles(int hue, int saturationPercent, int brightnessPercent, bool dark)
{
    // Stored first, so a later simulation change redraws the latest colour. Each track depends
    // only on the other components: a drag that alters just the saturation rebuilds the brightness
    // sheet, while the hue and saturation sheets come out identical and are skipped.
    m_grooves = {hue, saturationPercent, brightnessPercent, dark};
    setStyleSheetIfChanged(m_hSlider, hueSliderStyle(dark));
    setStyleSheetIfChanged(m_sSlider, saturationSliderStyle(hue, brightnessPercent, dark));
    setStyleSheetIfChanged(m_bSlider, brightnessSliderStyle(hue, saturationPercent, dark));
}
