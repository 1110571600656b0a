/*
 * Adds a colour count box to the shared export panel and passes its choice on as a signal. The box
 * holds the counts in ascending order from MinColorCount, so index and count differ by that
 * constant, and both the constructor and setColorCount() rely on it.
 */
#include "gradient/GradientExportPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A free function, because the base class needs the finished setup before this object's members
// exist.
ExportOptionsPanel::Setup gradientSetup()
{
    ExportOptionsPanel::Setup setup;
    setup.objectName = QStringLiteral("gradientExportOptionsPanel");
    setup.namePrefix = QStringLiteral("gradient");
    setup.toggleName.clear();
    setup.context = "GradientMapView";
    setup.offersImageOnly = true;
    setup.hasHexBox = false;
    setup.autoLengthText = false;
    setup.margins = {};
    setup.lineSpacing = 6;
    return setup;
}

} // namespace

GradientExportPanel::GradientExportPanel(QWidget *parent)
    : ExportOptionsPanel(gradientSetup(), parent)
    , m_colorCountLabel(new QLabel(this))
    , m_colorCountCombo(new QComboBox(this))
{
    m_colorCountCombo->setObjectName(QStringLiteral("gradientColorCountCombo"));
    m_colorCountCombo->setFixedWidth(60);
    for (int count = MinColorCount; count <= MaxColorCount; ++count)
        m_colorCountCombo->addItem(QString::number(count), count);
    // Preselects 5 colours: 5 - 3 is index 2. Done before the connection below, so it emits
    // nothing.
    m_colorCountCombo->setCurrentIndex(5 - MinColorCount);
    connect(m_colorCountCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the box has no selection, and there is no count to report then.
        if (index >= 0)
            emit colorCountChanged(m_colorCountCombo->itemData(index).toInt());
    });
    addToRow(labelled(m_colorCountLabel, m_colorCountCombo));
    // Called here because the base constructor cannot reach this class's override.
    retranslate();
}

int GradientExportPanel::colorCount() const
{
    return m_colorCountCombo->currentData().toInt();
}

void GradientExportPanel::setColorCount(int count)
{
    const QSignalBlocker blocker(m_colorCountCombo);
    // A count of 20 is clamped to 12 and selects index 9.
    m_colorCountCombo->setCurrentIndex(std::clamp(count, MinColorCount, MaxColorCount)
                                       - MinColorCount);
}

ExportOptions GradientExportPanel::options(bool showHex) const
{
    ExportOptions options = ExportOptionsPanel::options();
    options.showHex = showHex;
    return options;
}

void GradientExportPanel::onExportModeChanged(const QVariant &mode)
{
    // The panel takes on the new mode first, so listeners find it up to date.
    applyExportMode();
    emit exportModeChanged(mode);
}

void GradientExportPanel::retranslate()
{
    ExportOptionsPanel::retranslate();
    m_colorCountLabel->setText(translated("提取颜色:"));
}
