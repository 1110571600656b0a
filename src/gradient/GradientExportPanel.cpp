#include "gradient/GradientExportPanel.h"

#include "core/ThemeManager.h"
#include "photo/PhotoColorModule.h"
#include "tools/FlowLayout.h"
#include "tools/SegmentedToggle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

const QString GradientExportPanel::ImageOnly = QStringLiteral("imageOnly");
const QString GradientExportPanel::WithImage = QStringLiteral("withImage");
const QString GradientExportPanel::ColorBarOnly = QStringLiteral("colorBarOnly");

namespace {

// A label and its control stay together when the row wraps.
QWidget *pair(QWidget *parent, QLabel *label, QWidget *control)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label->setParent(box);
    control->setParent(box);
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

} // namespace

GradientExportPanel::GradientExportPanel(QWidget *parent)
    : QWidget(parent)
    , m_modeToggle(new SegmentedToggle(this))
    , m_barPositionLabel(new QLabel(this))
    , m_barPositionCombo(new QComboBox(this))
    , m_barThicknessLabel(new QLabel(this))
    , m_barThicknessSpinBox(new QSpinBox(this))
    , m_barLengthLabel(new QLabel(this))
    , m_barLengthSpinBox(new QSpinBox(this))
    , m_colorCountLabel(new QLabel(this))
    , m_colorCountCombo(new QComboBox(this))
{
    setObjectName(QStringLiteral("gradientExportOptionsPanel"));

    // The same icon folder as the photo page's export switch.
    const QString icons = PhotoColorModule::iconsDirectory();
    const auto icon = [&icons](const QString &file) {
        // A missing icon leaves a text-only option rather than a warning on every repaint.
        return QFileInfo::exists(icons + file) ? QIcon(icons + file) : QIcon();
    };
    m_modeToggle->setFixedHeight(36);
    m_modeToggle->addOption(ImageOnly, QString(), icon(QStringLiteral("/export-image-only.svg")));
    m_modeToggle->addOption(WithImage, QString(), icon(QStringLiteral("/export-with-image.svg")));
    m_modeToggle->addOption(ColorBarOnly, QString(),
                            icon(QStringLiteral("/export-colorbar-only.svg")));
    {
        const QSignalBlocker blocker(m_modeToggle);
        m_modeToggle->setCurrentValue(WithImage);
    }
    m_modeToggle->setDarkMode(ThemeManager::instance().isDarkMode());
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, m_modeToggle,
            &SegmentedToggle::setDarkMode);
    connect(m_modeToggle, &SegmentedToggle::valueChanged, this,
            &GradientExportPanel::onExportModeChanged);

    m_barPositionCombo->setObjectName(QStringLiteral("gradientBarPositionCombo"));
    for (int position = 0; position < 4; ++position)
        m_barPositionCombo->addItem(QString(), position);
    m_barPositionCombo->setCurrentIndex(1);

    const auto setUpSpinBox = [](QSpinBox *box, const char *name, int low, int high, int value) {
        box->setObjectName(QLatin1String(name));
        box->setRange(low, high);
        box->setValue(value);
        box->setSuffix(QStringLiteral(" px"));
        box->setFixedWidth(80);
    };
    setUpSpinBox(m_barThicknessSpinBox, "gradientBarThicknessSpinBox", 10, 200, 50);
    setUpSpinBox(m_barLengthSpinBox, "gradientBarLengthSpinBox", 100, 4000, 600);

    m_colorCountCombo->setObjectName(QStringLiteral("gradientColorCountCombo"));
    m_colorCountCombo->setFixedWidth(60);
    for (int count = MinColorCount; count <= MaxColorCount; ++count)
        m_colorCountCombo->addItem(QString::number(count), count);
    m_colorCountCombo->setCurrentIndex(5 - MinColorCount);
    connect(m_colorCountCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit colorCountChanged(m_colorCountCombo->itemData(index).toInt());
    });

    auto *layout = new FlowLayout(this, 0, 16, 6);
    layout->addWidget(m_modeToggle);
    layout->addWidget(pair(this, m_barPositionLabel, m_barPositionCombo));
    layout->addWidget(pair(this, m_barThicknessLabel, m_barThicknessSpinBox));
    layout->addWidget(pair(this, m_barLengthLabel, m_barLengthSpinBox));
    layout->addWidget(pair(this, m_colorCountLabel, m_colorCountCombo));

    retranslate();
    applyEnabling();
}

QString GradientExportPanel::mode() const
{
    return m_modeToggle->currentValue().toString();
}

void GradientExportPanel::setMode(const QString &mode)
{
    m_modeToggle->setCurrentValue(mode);
}

int GradientExportPanel::colorCount() const
{
    return m_colorCountCombo->currentData().toInt();
}

void GradientExportPanel::setColorCount(int count)
{
    const QSignalBlocker blocker(m_colorCountCombo);
    m_colorCountCombo->setCurrentIndex(std::clamp(count, MinColorCount, MaxColorCount)
                                       - MinColorCount);
}

ExportOptions GradientExportPanel::options(bool showHex) const
{
    const QString current = mode();
    ExportOptions options;
    options.imageOnly = current == ImageOnly;
    options.withImage = current == WithImage;
    options.colorBarOnly = current == ColorBarOnly;
    options.barPosition = m_barPositionCombo->currentData().toInt();
    options.barThickness = m_barThicknessSpinBox->value();
    options.barLength = m_barLengthSpinBox->isEnabled() ? m_barLengthSpinBox->value() : -1;
    options.showHex = showHex;
    return options;
}

void GradientExportPanel::onExportModeChanged(const QVariant &mode)
{
    applyEnabling();
    emit exportModeChanged(mode);
}

void GradientExportPanel::applyEnabling()
{
    const QString current = mode();
    const bool withImage = current == WithImage;
    const bool bar = withImage || current == ColorBarOnly;
    const bool barOnly = current == ColorBarOnly;
    m_barPositionLabel->setEnabled(withImage);
    m_barPositionCombo->setEnabled(withImage);
    m_barThicknessLabel->setEnabled(bar);
    m_barThicknessSpinBox->setEnabled(bar);
    m_barLengthLabel->setEnabled(barOnly);
    m_barLengthSpinBox->setEnabled(barOnly);
}

void GradientExportPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void GradientExportPanel::retranslate()
{
    m_modeToggle->setOptionText(ImageOnly, QCoreApplication::translate("GradientMapView", "仅图"));
    m_modeToggle->setOptionText(WithImage, QCoreApplication::translate("GradientMapView", "带图"));
    m_modeToggle->setOptionText(ColorBarOnly,
                                QCoreApplication::translate("GradientMapView", "仅色条"));
    m_barPositionLabel->setText(QCoreApplication::translate("GradientMapView", "色条位置:"));
    const QString positions[] = {QCoreApplication::translate("GradientMapView", "上方"),
                                 QCoreApplication::translate("GradientMapView", "下方"),
                                 QCoreApplication::translate("GradientMapView", "左侧"),
                                 QCoreApplication::translate("GradientMapView", "右侧")};
    for (int i = 0; i < 4; ++i)
        m_barPositionCombo->setItemText(i, positions[i]);
    m_barThicknessLabel->setText(QCoreApplication::translate("GradientMapView", "色条宽度:"));
    m_barLengthLabel->setText(QCoreApplication::translate("GradientMapView", "色条长度:"));
    m_colorCountLabel->setText(QCoreApplication::translate("GradientMapView", "提取颜色:"));
}
