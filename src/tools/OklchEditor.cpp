#include "tools/OklchEditor.h"

#include "core/ColorScience.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Chroma beyond 0.4 lies outside every display gamut in use; a little room lets a user push
// past it and see the mapping at work.
constexpr double MaxChroma = 0.5;

QDoubleSpinBox *makeField(double maximum, int decimals, double step, const QString &suffix,
                          QWidget *parent)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setRange(0.0, maximum);
    field->setDecimals(decimals);
    field->setSingleStep(step);
    field->setSuffix(suffix);
    field->setFixedWidth(76);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The CSS notation reads a point whatever the interface language.
    field->setLocale(QLocale::c());
    return field;
}

QLabel *makeLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("font-size: 11px;"));
    return label;
}

} // namespace

OklchEditor::OklchEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("oklchEditor"));
    // A QWidget subclass paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(6);

    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px;"));
    row->addWidget(m_title);
    row->addSpacing(4);
    m_lightness = makeField(100.0, 2, 1.0, QStringLiteral(" %"), this);
    m_chroma = makeField(MaxChroma, 4, 0.01, QString(), this);
    m_hue = makeField(360.0, 2, 1.0, QStringLiteral("°"), this);
    m_hue->setWrapping(true);
    for (QDoubleSpinBox *field : {m_lightness, m_chroma, m_hue}) {
        m_fieldLabels.append(makeLabel(this));
        row->addWidget(m_fieldLabels.last());
        row->addWidget(field);
        connect(field, &QDoubleSpinBox::valueChanged, this, &OklchEditor::onFieldEdited);
    }
    m_lightness->setObjectName(QStringLiteral("oklchLightness"));
    m_chroma->setObjectName(QStringLiteral("oklchChroma"));
    m_hue->setObjectName(QStringLiteral("oklchHue"));

    m_clippedLabel = new QLabel(this);
    m_clippedLabel->setObjectName(QStringLiteral("oklchClipped"));
    m_clippedLabel->setStyleSheet(QStringLiteral("font-size: 11px; font-style: italic;"));
    // Hidden, yet holding its place, so that the row does not move when the mark comes and goes.
    QSizePolicy policy = m_clippedLabel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_clippedLabel->setSizePolicy(policy);
    m_clippedLabel->hide();
    row->addWidget(m_clippedLabel);
    row->addStretch();
    retranslate();
}

void OklchEditor::setColor(const QColor &color)
{
    if (!color.isValid())
        return;
    const QColor rgb(color.red(), color.green(), color.blue());
    if (m_color.isValid() && rgb == m_color)
        return;
    m_color = rgb;
    const ColorScience::OkLch lch = ColorScience::toOkLch(rgb);
    const std::pair<QDoubleSpinBox *, double> writes[]
        = {{m_lightness, lch.L * 100.0}, {m_chroma, lch.C}, {m_hue, lch.h}};
    for (const auto &[field, value] : writes) {
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
    setClipped(false);
}

void OklchEditor::onFieldEdited()
{
    const ColorScience::OkLch lch {m_lightness->value() / 100.0, m_chroma->value(), m_hue->value()};
    const ColorScience::Mapped mapped = ColorScience::fromOkLch(lch);
    setClipped(mapped.clipped);
    const QColor rgb(mapped.color.red(), mapped.color.green(), mapped.color.blue());
    if (rgb == m_color)
        return; // a step too small to change a byte
    m_color = rgb;
    emit edited(rgb);
}

void OklchEditor::setClipped(bool clipped)
{
    m_clipped = clipped;
    m_clippedLabel->setVisible(clipped);
}

void OklchEditor::retranslate()
{
    // The notation's own letters, translated only where a language writes them otherwise.
    m_title->setText(tr("OKLCH"));
    m_fieldLabels.at(0)->setText(tr("L"));
    m_fieldLabels.at(1)->setText(tr("C"));
    m_fieldLabels.at(2)->setText(tr("h"));
    m_clippedLabel->setText(tr("已裁剪"));
    m_clippedLabel->setToolTip(
        tr("此颜色超出 sRGB 色域，已映射到色域内：明度与色相不变，彩度降低"));
    m_lightness->setToolTip(tr("明度"));
    m_chroma->setToolTip(tr("彩度"));
    m_hue->setToolTip(tr("色相"));
}

void OklchEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
