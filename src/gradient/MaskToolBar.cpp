/*
 * Builds the mask tools and turns the user's input into signals. A click runs through
 * onToolClicked, which sets the tool and then emits toolChanged; the size and hardness sliders
 * update the value texts and emit their own signals, while opacity has no signal and must be read
 * when needed. The public setters change what is shown without emitting this class's signals, so
 * an owner can mirror outside changes without a loop. Translated texts are set in retranslate, at
 * construction and again on a language change.
 */
#include "gradient/MaskToolBar.h"

#include "gradient/MaskStroke.h"
#include "tools/FlowLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The page's texts share one catalogue context.
QString text(const char *source)
{
    // The context here must match the one in the QT_TRANSLATE_NOOP marks below, as Qt looks a text
    // up by context and source together.
    return QCoreApplication::translate("GradientMapView", source);
}

// A label, a slider and its value that wrap as one piece.
QWidget *group(QWidget *parent, QLabel *label, QSlider *slider, QLabel *value)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Adding a widget to the layout makes box its parent, so the three parts move, hide and are
    // deleted with box.
    layout->addWidget(label);
    layout->addWidget(slider);
    layout->addWidget(value);
    return box;
}

QSlider *slider(QWidget *parent, const QString &name, int minimum, int maximum, int value)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // Range before value: a new slider runs from 0 to 99, so an initial 130 set first would be cut
    // to 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    s->setFixedWidth(110);
    return s;
}

QLabel *valueLabel(QWidget *parent, int width)
{
    auto *label = new QLabel(parent);
    // A fixed width keeps the neighbours in place when the number gains or loses a digit.
    label->setFixedWidth(width);
    return label;
}

} // namespace

MaskToolBar::MaskToolBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("maskToolBar"));
    auto *flow = new FlowLayout(this, 0, 8, 6);
    m_brushButton = new QPushButton(this);
    m_brushButton->setObjectName(QStringLiteral("maskBrushButton"));
    m_brushButton->setCheckable(true);
    m_eraserButton = new QPushButton(this);
    m_eraserButton->setObjectName(QStringLiteral("maskEraserButton"));
    m_eraserButton->setCheckable(true);
    m_sizeLabel = new QLabel(this);
    m_sizeSlider = slider(this, QStringLiteral("maskSizeSlider"), MaskStroke::MinSize,
                          MaskStroke::MaxSize, 130);
    m_sizeValue = valueLabel(this, 52);
    m_hardnessLabel = new QLabel(this);
    m_hardnessSlider = slider(this, QStringLiteral("maskHardnessSlider"), 0, 100, 50);
    m_hardnessValue = valueLabel(this, 36);
    m_opacityLabel = new QLabel(this);
    // Starts at 1 because a stroke begun with opacity 0 changes no pixel.
    m_opacitySlider = slider(this, QStringLiteral("maskOpacitySlider"), 1, 100, 100);
    m_opacityValue = valueLabel(this, 36);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("maskToolHint"));

    flow->addWidget(m_brushButton);
    flow->addWidget(m_eraserButton);
    flow->addWidget(group(this, m_sizeLabel, m_sizeSlider, m_sizeValue));
    flow->addWidget(group(this, m_hardnessLabel, m_hardnessSlider, m_hardnessValue));
    flow->addWidget(group(this, m_opacityLabel, m_opacitySlider, m_opacityValue));
    flow->addWidget(m_hint);

    // clicked, unlike toggled, is not emitted by setChecked, so setTool can update the buttons
    // without coming back here.
    connect(m_brushButton, &QPushButton::clicked, this, [this] { onToolClicked(Brush); });
    connect(m_eraserButton, &QPushButton::clicked, this, [this] { onToolClicked(Eraser); });
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int value) {
        refreshValues();
        emit brushSizeChanged(value);
    });
    connect(m_hardnessSlider, &QSlider::valueChanged, this, [this](int value) {
        refreshValues();
        emit hardnessChanged(value);
    });
    connect(m_opacitySlider, &QSlider::valueChanged, this, [this] { refreshValues(); });
    retranslate();
    // The sliders got their values before they were connected, so the value labels are still blank
    // at this point.
    refreshValues();
}

int MaskToolBar::brushSize() const
{
    // The slider itself holds the size; there is no second copy to keep in step.
    return m_sizeSlider->value();
}

int MaskToolBar::hardness() const
{
    return m_hardnessSlider->value();
}

int MaskToolBar::opacity() const
{
    return m_opacitySlider->value();
}

void MaskToolBar::setTool(Tool tool)
{
    m_tool = tool;
    // The buttons are not an exclusive group, so both are set here: at most one ends up checked,
    // and NoTool clears both.
    m_brushButton->setChecked(tool == Brush);
    m_eraserButton->setChecked(tool == Eraser);
}

void MaskToolBar::setBrushSize(int size)
{
    // Blocking valueChanged also skips the handler that updates the label, hence the direct
    // refreshValues call. The slider limits the value to its range, so 800 shows as 750.
    const QSignalBlocker blocker(m_sizeSlider);
    m_sizeSlider->setValue(size);
    refreshValues();
}

void MaskToolBar::setHardness(int hardness)
{
    const QSignalBlocker blocker(m_hardnessSlider);
    m_hardnessSlider->setValue(hardness);
    refreshValues();
}

void MaskToolBar::onToolClicked(Tool clicked)
{
    // A second click on the active tool puts it down.
    setTool(m_tool == clicked ? NoTool : clicked);
    // Emitted after setTool, so a listener calling tool() sees the new choice; putting a tool down
    // reports NoTool.
    emit toolChanged(m_tool);
}

void MaskToolBar::refreshValues()
{
    m_sizeValue->setText(QStringLiteral("%1 px").arg(m_sizeSlider->value()));
    // arg replaces only %1, and the last percent sign stays as text: 50 shows as 50%.
    m_hardnessValue->setText(QStringLiteral("%1%").arg(m_hardnessSlider->value()));
    m_opacityValue->setText(QStringLiteral("%1%").arg(m_opacitySlider->value()));
}

void MaskToolBar::retranslate()
{
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and returns it unchanged;
    // the lookup happens in text() at run time, so calling this again picks up the new language.
    m_brushButton->setText(text(QT_TRANSLATE_NOOP("GradientMapView", "画笔")));
    m_brushButton->setToolTip(
        text(QT_TRANSLATE_NOOP("GradientMapView", "在预览上绘制当前通道的蒙版")));
    m_eraserButton->setText(text(QT_TRANSLATE_NOOP("GradientMapView", "橡皮擦")));
    m_eraserButton->setToolTip(
        text(QT_TRANSLATE_NOOP("GradientMapView", "在预览上擦除当前通道的蒙版")));
    m_sizeLabel->setText(text(QT_TRANSLATE_NOOP("GradientMapView", "大小:")));
    m_hardnessLabel->setText(text(QT_TRANSLATE_NOOP("GradientMapView", "硬度:")));
    m_opacityLabel->setText(text(QT_TRANSLATE_NOOP("GradientMapView", "蒙版画笔不透明度:")));
    m_opacitySlider->setToolTip(
        text(QT_TRANSLATE_NOOP("GradientMapView", "蒙版画笔不透明度 (1-100%)")));
    m_hint->setText(
        text(QT_TRANSLATE_NOOP("GradientMapView", "Alt：绘制蒙版 · Alt + 右键：擦除 · [ ]：大小")));
}

void MaskToolBar::changeEvent(QEvent *event)
{
    // The value labels need no refresh here, since they hold only numbers and units that are not
    // translated.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
