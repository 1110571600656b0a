/*
 * Connects the export panel and the two export buttons of the view to an exporter, and enables the
 * image actions to match the view's state. A click goes to startExport, which reads the panel's
 * options and hands over either the original photo or the mapped result; busyChanged then leads
 * back to updateImageActions. setupExport has to run before startExport, which relies on both the
 * panel and the exporter.
 */
#include "gradient/GradientMapView.h"

#include "gradient/GradientExportPanel.h"
#include "gradient/GradientExporter.h"
#include "gradient/MaskToolBar.h"

#include <QCheckBox>
#include <QPushButton>

void GradientMapView::setupExport()
{
    m_exportPanel = new GradientExportPanel(this);
    // Set before the connection below, so nothing emitted by this call can reach
    // onColorCountChanged.
    m_exportPanel->setColorCount(m_colorCount);
    setExportOptionsPanel(m_exportPanel);
    connect(m_exportPanel, &GradientExportPanel::colorCountChanged, this,
            &GradientMapView::onColorCountChanged);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { startExport(false); });
    connect(m_exportOriginalButton, &QPushButton::clicked, this, [this] { startExport(true); });
    setExporter(new GradientExporter(this));
}

void GradientMapView::setExporter(GradientExporter *exporter)
{
    // Passing the current exporter again must stop here, or the delete below would destroy the
    // object about to be kept.
    if (!exporter || exporter == m_exporter)
        return;
    delete m_exporter;
    m_exporter = exporter;
    m_exporter->setParent(this);
    connect(m_exporter, &GradientExporter::busyChanged, this, &GradientMapView::updateImageActions);
    updateImageActions();
}

void GradientMapView::updateImageActions()
{
    // Without a photo there is nothing to export, delete or paint a mask on.
    const bool hasImage = !m_imagePath.isEmpty();
    // Having no exporter yet counts as idle. A running export disables only the two export
    // buttons; deleting and masking depend on the photo alone.
    const bool idle = !m_exporter || !m_exporter->isBusy();
    m_exportButton->setEnabled(hasImage && idle);
    m_exportOriginalButton->setEnabled(hasImage && idle);
    m_deleteButton->setEnabled(hasImage);
    m_maskTools->setEnabled(hasImage);
}

void GradientMapView::startExport(bool original)
{
    if (m_exporter->isBusy())
        return;
    const ExportOptions options = m_exportPanel->options(m_showHexCheck->isChecked());
    if (original)
        m_exporter->exportOriginal(m_imagePath, m_originalImage, options, m_colorCount);
    else
        m_exporter->exportMapped(m_mappedImage, options, m_colorCount);
}
