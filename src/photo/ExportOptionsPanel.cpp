#include "photo/ExportOptionsPanel.h"

#include "core/ThemeManager.h"
#include "tools/FlowLayout.h"
#include "tools/SegmentedToggle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

const QString ExportOptionsPanel::WithImage = QStringLiteral("withImage");
const QString ExportOptionsPanel::ColorBarOnly = QStringLiteral("colorBarOnly");

namespace {

// A label and its control, kept on one line when the row wraps.
QWidget *pair(QWidget *parent, QLabel *label, QWidget *control)
{
    auto *group = new QWidget(parent);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label->setParent(group);
    control->setParent(group);
    layout->addWidget(label);
    layout->addWidget(control);
    return group;
}

// Wide enough for its longest text ("4000 px"), never narrower than the usual 80 pixels.
void fitToLongestText(QSpinBox *box)
{
    box->setMinimumWidth(80);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

ExportOptionsPanel::ExportOptionsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("exportOptionsPanel"));
    auto *panelLayout = new QVBoxLayout(this);
    panelLayout->setContentsMargins(0, 4, 0, 4);
    panelLayout->setSpacing(4);
    auto *row = new FlowLayout(nullptr, 0, 16, 8);
    panelLayout->addLayout(row);

    const QString icons = ThemeManager::iconsDirectory(
        ThemeManager::themesDirectory(QCoreApplication::applicationDirPath()));
    auto icon = [&icons](const QString &file) {
        return QIcon(icons.isEmpty() ? file : icons + QLatin1Char('/') + file);
    };
    m_modeToggle = new SegmentedToggle(this);
    m_modeToggle->setObjectName(QStringLiteral("exportModeToggle"));
    m_modeToggle->setFixedHeight(36);
    m_modeToggle->addOption(WithImage, QCoreApplication::translate("PhotoColorModule", "带图"),
                            icon(QStringLiteral("export-with-image.svg")));
    m_modeToggle->addOption(ColorBarOnly, QCoreApplication::translate("PhotoColorModule", "仅色条"),
                            icon(QStringLiteral("export-colorbar-only.svg")));
    m_modeToggle->setCurrentValue(WithImage);
    m_modeToggle->setDarkMode(ThemeManager::instance().isDarkMode());
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, m_modeToggle,
            &SegmentedToggle::setDarkMode);
    row->addWidget(m_modeToggle);

    m_barPositionLabel = new QLabel;
    m_barPositionCombo = new QComboBox;
    m_barPositionCombo->setObjectName(QStringLiteral("barPositionCombo"));
    for (int position = 0; position < 4; ++position)
        m_barPositionCombo->addItem(QString(), position);
    m_barPositionCombo->setCurrentIndex(1);
    row->addWidget(pair(this, m_barPositionLabel, m_barPositionCombo));

    m_barThicknessLabel = new QLabel;
    m_barThicknessSpinBox = new QSpinBox;
    m_barThicknessSpinBox->setObjectName(QStringLiteral("barThicknessSpinBox"));
    m_barThicknessSpinBox->setRange(10, 200);
    m_barThicknessSpinBox->setValue(50);
    m_barThicknessSpinBox->setSuffix(QStringLiteral(" px"));
    fitToLongestText(m_barThicknessSpinBox);
    row->addWidget(pair(this, m_barThicknessLabel, m_barThicknessSpinBox));

    m_barLengthLabel = new QLabel;
    m_barLengthSpinBox = new QSpinBox;
    m_barLengthSpinBox->setObjectName(QStringLiteral("barLengthSpinBox"));
    m_barLengthSpinBox->setRange(100, 4000);
    m_barLengthSpinBox->setValue(600);
    m_barLengthSpinBox->setSuffix(QStringLiteral(" px"));
    fitToLongestText(m_barLengthSpinBox);
    row->addWidget(pair(this, m_barLengthLabel, m_barLengthSpinBox));

    m_showHexCheck = new QCheckBox(this);
    m_showHexCheck->setObjectName(QStringLiteral("showHexCheck"));
    m_showHexCheck->setChecked(true);
    row->addWidget(m_showHexCheck);

    retranslate();
    applyExportMode();
}

// The texts stay in the photo page's catalogue context, beside the page's other export texts.
void ExportOptionsPanel::retranslate()
{
    m_barPositionLabel->setText(QCoreApplication::translate("PhotoColorModule", "色条位置:"));
    m_barThicknessLabel->setText(QCoreApplication::translate("PhotoColorModule", "色条宽度:"));
    m_barLengthLabel->setText(QCoreApplication::translate("PhotoColorModule", "色条长度:"));
    m_showHexCheck->setText(QCoreApplication::translate("PhotoColorModule", "带HEX"));
    m_barLengthSpinBox->setSpecialValueText(
        QCoreApplication::translate("PhotoColorModule", "自动"));
    m_barPositionCombo->setItemText(0, QCoreApplication::translate("PhotoColorModule", "上方"));
    m_barPositionCombo->setItemText(1, QCoreApplication::translate("PhotoColorModule", "下方"));
    m_barPositionCombo->setItemText(2, QCoreApplication::translate("PhotoColorModule", "左侧"));
    m_barPositionCombo->setItemText(3, QCoreApplication::translate("PhotoColorModule", "右侧"));
    m_modeToggle->setOptionText(WithImage, QCoreApplication::translate("PhotoColorModule", "带图"));
    m_modeToggle->setOptionText(ColorBarOnly,
                                QCoreApplication::translate("PhotoColorModule", "仅色条"));
}

void ExportOptionsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ExportOptionsPanel::applyExportMode()
{
    const bool withImage = m_modeToggle->currentValue().toString() == WithImage;
    m_barPositionLabel->setEnabled(withImage);
    m_barPositionCombo->setEnabled(withImage);
    m_barLengthLabel->setEnabled(!withImage);
    m_barLengthSpinBox->setEnabled(!withImage);
}

ExportOptions ExportOptionsPanel::options() const
{
    ExportOptions options;
    const QString mode = m_modeToggle->currentValue().toString();
    options.withImage = mode == WithImage;
    options.colorBarOnly = mode == ColorBarOnly;
    options.imageOnly = false;
    options.barPosition = m_barPositionCombo->currentData().toInt();
    options.barThickness = m_barThicknessSpinBox->value();
    options.barLength = m_barLengthSpinBox->isEnabled() ? m_barLengthSpinBox->value() : -1;
    options.showHex = m_showHexCheck->isChecked();
    return options;
}
