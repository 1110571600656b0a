/*
 * Paints a colour's shade scale as a strip of clickable cells and sets it in a panel with buttons
 * to copy, save and apply it. The strip holds the steps: setBase generates them and hands them
 * over, and the colour list, the CSS text and the Tailwind text are read back from the strip
 * whenever they are asked for. A press on a cell either copies its colour or chooses the step,
 * which the row passes on as a colour. Choosing, saving and applying leave as signals, while
 * copying is done here through ColorCopy.
 */
#include "tools/ShadeScaleRow.h"

#include "core/ColorText.h"
#include "core/LegibleText.h"
#include "core/VisionSimulation.h"
#include "tools/ColorCopy.h"
#include "tools/DeleteButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int StripHeight = 46;
}

ShadeScaleStrip::ShadeScaleStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shadeScaleStrip"));
    setFixedHeight(StripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events arrive only while a button is held, and the tooltip set in
    // mouseMoveEvent would not follow a plain hover.
    setMouseTracking(true);
    // The simulation is applied while painting and not stored in the steps, so a repaint is enough
    // when it changes. QWidget::update is overloaded; qOverload<>() picks the one without
    // arguments.
    connect(&VisionSimulation::instance(), &VisionSimulation::changed, this,
            qOverload<>(&QWidget::update));
}

QSize ShadeScaleStrip::sizeHint() const
{
    // Room for eleven cells of 44 px, 484 px in all. It is only a preference: painting and hit
    // testing divide the actual width by the actual number of steps.
    return QSize(11 * 44, StripHeight);
}

void ShadeScaleStrip::setSteps(const QList<ColorScience::ShadeStep> &steps)
{
    m_steps = steps;
    // An index or tooltip kept from the old steps would describe a colour that may no longer be
    // there, so both go with them.
    m_selected = -1;
    setToolTip(QString());
    update();
}

void ShadeScaleStrip::setSelectedStep(int index)
{
    // Anything out of range clears the choice, so m_selected is either -1 or an index into
    // m_steps. No signal is sent; stepClicked comes from mousePressEvent alone.
    m_selected = index >= 0 && index < m_steps.size() ? index : -1;
    update();
}

int ShadeScaleStrip::cellAt(int x, int width, int count)
{
    if (count <= 0 || width <= 0 || x < 0 || x >= width)
        return -1;
    // Multiplying before dividing keeps the fraction: at 100 px and 11 cells, x = 50 gives 550 /
    // 100 = cell 5.
    return std::min(count - 1, x * count / width);
}

QRect ShadeScaleStrip::cellRect(int index, int count, const QSize &size)
{
    if (count <= 0 || index < 0 || index >= count)
        return {};
    // Both edges come from the index, so neighbours meet without gaps and the rounding is spread
    // over the row. At 100 px and 11 cells, cell 0 spans 0 to 9 and cell 10 spans 90 to 100,
    // ending flush with the strip.
    const int left = index * size.width() / count;
    const int right = (index + 1) * size.width() / count;
    return QRect(left, 0, right - left, size.height());
}

void ShadeScaleStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(10);
    painter.setFont(font);
    const int count = int(m_steps.size());
    for (int i = 0; i < count; ++i) {
        const ColorScience::ShadeStep &step = m_steps.at(i);
        const QRect cell = cellRect(i, count, size());
        const QColor shown = VisionSimulation::instance().apply(step.color);
        painter.fillRect(cell, shown);
        // The ink is chosen against the simulated colour, since that is the one the text is read
        // on.
        const QColor ink = LegibleText::on(shown, QColor(32, 35, 59), QColor(Qt::white));
        painter.setPen(ink);
        painter.drawText(cell.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, step.name);
        if (step.isBase) {
            const int cx = cell.center().x();
            // QRect::bottom() is the last row inside the cell: 45 at a height of 46, which puts
            // the notch's tip at 33 and its foot at 41.
            const int bottom = cell.bottom();
            const QPointF notch[3] = {QPointF(cx, bottom - 12), QPointF(cx - 6, bottom - 4),
                                      QPointF(cx + 6, bottom - 4)};
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPolygon(notch, 3);
        }
        if (i == m_selected) {
            painter.setPen(QPen(ink, 2));
            // The notch leaves the brush filled with ink; without this reset the ring on a chosen
            // base step would be painted solid over the cell.
            painter.setBrush(Qt::NoBrush);
            // The 2 px pen straddles its path, so an inset of 2 keeps the ring within the cell,
            // where the next cell's fill cannot cover it.
            painter.drawRect(QRectF(cell).adjusted(2, 2, -2, -2));
        }
    }
}

void ShadeScaleStrip::mouseMoveEvent(QMouseEvent *event)
{
    const int index = cellAt(event->position().toPoint().x(), width(), int(m_steps.size()));
    if (index < 0) {
        setToolTip(QString());
        return;
    }
    const ColorScience::ShadeStep &step = m_steps.at(index);
    const QString hex = ColorText::hex(step.color);
    setToolTip(step.isBase ? tr("%1：%2（基色）").arg(step.name, hex)
                           : QStringLiteral("%1: %2").arg(step.name, hex));
}

void ShadeScaleStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = cellAt(event->position().toPoint().x(), width(), int(m_steps.size()));
    if (index < 0)
        return;
    // Modifiers that name a format turn the press into a copy, which leaves the ring where it was
    // and sends no stepClicked.
    if (const std::optional<ColorCopy::Format> format = ColorCopy::formatFor(event->modifiers())) {
        ColorCopy::copy(ColorCopy::text(m_steps.at(index).color, *format), this,
                        event->globalPosition().toPoint());
        return;
    }
    // The ring moves before the signal goes out, so a slot sees the new selectedStep(), and one
    // that replaces the steps does not have its reset overwritten.
    setSelectedStep(index);
    emit stepClicked(index);
}

const QString ShadeScaleRow::ScaleName = QStringLiteral("brand");

ShadeScaleRow::ShadeScaleRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shadeScaleRow"));
    // A subclass of plain QWidget paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("shadeScaleTitle"));
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px;"));
    top->addWidget(m_title, 1);
    m_close = new DeleteButton(DeleteButton::Small, this);
    m_close->setObjectName(QStringLiteral("shadeScaleClose"));
    top->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addLayout(top);

    m_strip = new ShadeScaleStrip(this);
    layout->addWidget(m_strip);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_copyCss = new QPushButton(this);
    m_copyCss->setObjectName(QStringLiteral("scaleCopyCssButton"));
    m_copyTailwind = new QPushButton(this);
    m_copyTailwind->setObjectName(QStringLiteral("scaleCopyTailwindButton"));
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("scaleSaveButton"));
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("scaleApplyButton"));
    for (QPushButton *button : {m_copyCss, m_copyTailwind, m_save, m_apply}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_strip, &ShadeScaleStrip::stepClicked, this,
            [this](int index) { emit stepChosen(m_strip->steps().at(index).color); });
    connect(m_copyCss, &QPushButton::clicked, this, [this] {
        // A button's clicked signal carries no position and may come from the keyboard, so the
        // button's centre is passed in global coordinates.
        ColorCopy::copy(cssText(), m_copyCss, m_copyCss->mapToGlobal(m_copyCss->rect().center()));
    });
    connect(m_copyTailwind, &QPushButton::clicked, this, [this] {
        ColorCopy::copy(tailwindText(), m_copyTailwind,
                        m_copyTailwind->mapToGlobal(m_copyTailwind->rect().center()));
    });
    connect(m_save, &QPushButton::clicked, this, [this] { emit saveRequested(colors()); });
    connect(m_apply, &QPushButton::clicked, this,
            [this] { emit applyToTemplateRequested(colors()); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    // Needs the labels and buttons created above. No base is set yet, so the title stays empty
    // until setBase.
    retranslate();
}

void ShadeScaleRow::setBase(const QColor &base)
{
    // Rebuilding the colour from its red, green and blue drops any alpha, so the title and the
    // scale start from an opaque colour.
    m_base = QColor(base.red(), base.green(), base.blue());
    m_strip->setSteps(ColorScience::shadeScale(m_base));
    retranslate();
}

QList<QColor> ShadeScaleRow::colors() const
{
    QList<QColor> colors;
    for (const ColorScience::ShadeStep &step : m_strip->steps())
        colors.append(step.color);
    return colors;
}

QString ShadeScaleRow::cssText() const
{
    return ColorScience::shadeScaleCss(m_strip->steps(), ScaleName);
}

QString ShadeScaleRow::tailwindText() const
{
    return ColorScience::shadeScaleTailwind(m_strip->steps(), ScaleName);
}

void ShadeScaleRow::retranslate()
{
    m_title->setText(m_base.isValid() ? tr("%1 的色阶").arg(ColorText::hex(m_base)) : QString());
    m_copyCss->setText(tr("复制 CSS"));
    m_copyTailwind->setText(tr("复制 Tailwind"));
    m_save->setText(tr("存为色组"));
    m_apply->setText(tr("应用到模板"));
    m_close->setToolTip(tr("关闭色阶"));
}

void ShadeScaleRow::changeEvent(QEvent *event)
{
    // Texts from tr() are plain strings once set, so they have to be fetched again when the
    // language changes.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
