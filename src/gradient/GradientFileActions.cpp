/*
 * Connects the gradient page's export and profile buttons to the objects that do the work. An
 * image export gathers its options and colour count at the moment of the click and hands them to
 * the exporter, whose busy state in turn decides whether the two export buttons are enabled.
 * Profiles pass directly between the edit controller and a JSON file, and failures there are
 * reported as warnings. The source's signals are not connected here, so updateButtons has to be
 * called whenever a photo is loaded or cleared.
 */
#include "gradient/GradientFileActions.h"

#include "core/ErrorHandler.h"
#include "gradient/GradientCompareView.h"
#include "gradient/GradientEditController.h"
#include "gradient/GradientExportPanel.h"
#include "gradient/GradientExporter.h"
#include "gradient/GradientImageSource.h"
#include "gradient/GradientPaletteStrips.h"
#include "gradient/GradientProfileFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

GradientFileActions::GradientFileActions(GradientEditController *editor,
                                         GradientImageSource *source, GradientCompareView *view,
                                         GradientPaletteStrips *strips, const Buttons &buttons,
                                         QWidget *dialogParent)
    : QObject(dialogParent)
    , m_editor(editor)
    , m_source(source)
    , m_view(view)
    , m_strips(strips)
    , m_buttons(buttons)
    , m_dialogParent(dialogParent)
    , m_exportPanel(new GradientExportPanel(dialogParent))
{
    m_exportPanel->setColorCount(m_strips->colorCount());
    connect(m_buttons.exportMapped, &QPushButton::clicked, this, [this] { startExport(false); });
    connect(m_buttons.exportOriginal, &QPushButton::clicked, this, [this] { startExport(true); });
    setExporter(new GradientExporter(dialogParent, this));

    connect(m_buttons.exportProfile, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            m_dialogParent, QCoreApplication::translate("GradientMapView", "导出配置"),
            GradientProfileFile::suggestedPath(),
            QCoreApplication::translate("GradientMapView", "JSON Files (*.json);;All Files (*)"));
        // A cancelled dialog returns an empty path, which ends the command without a warning.
        if (!path.isEmpty())
            exportProfileTo(path);
    });
    connect(m_buttons.importProfile, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            m_dialogParent, QCoreApplication::translate("GradientMapView", "导入配置"), QString(),
            QCoreApplication::translate("GradientMapView", "JSON Files (*.json);;All Files (*)"));
        if (!path.isEmpty())
            importProfileFrom(path);
    });
}

void GradientFileActions::setExporter(GradientExporter *exporter)
{
    // Passing the current exporter again must stop here, or the delete below would destroy the
    // object about to be stored. Refusing null keeps m_exporter set once the constructor has run,
    // which startExport relies on.
    if (!exporter || exporter == m_exporter)
        return;
    delete m_exporter;
    m_exporter = exporter;
    m_exporter->setParent(this);
    // The signal's bool is dropped and updateButtons asks isBusy() again, so an exporter has to
    // change its state before it emits busyChanged.
    connect(m_exporter, &GradientExporter::busyChanged, this, &GradientFileActions::updateButtons);
    updateButtons();
}

void GradientFileActions::updateButtons()
{
    const bool ready = m_source->hasImage() && m_exporter && !m_exporter->isBusy();
    m_buttons.exportMapped->setEnabled(ready);
    m_buttons.exportOriginal->setEnabled(ready);
}

void GradientFileActions::startExport(bool original)
{
    if (m_exporter->isBusy())
        return;
    const ExportOptions options = m_exportPanel->options(m_buttons.showHex->isChecked());
    const int count = m_strips->colorCount();
    if (original)
        m_exporter->exportOriginal(m_source->path(), m_source->original(), options, count);
    else
        m_exporter->exportMapped(m_view->mappedImage(), options, count);
}

bool GradientFileActions::exportProfileTo(const QString &path)
{
    QString error;
    if (GradientProfileFile::writeFile(path, m_editor->profile(), &error))
        return true;
    ErrorHandler::instance().report(ErrorHandler::Warning,
                                    GradientProfileFile::writeErrorMessage(path, error));
    return false;
}

bool GradientFileActions::importProfileFrom(const QString &path)
{
    // The result is checked before the editor is touched, so a failed import leaves the current
    // settings as they were.
    const ProfileReadResult result = GradientProfileFile::readFile(path);
    if (!result.ok()) {
        ErrorHandler::instance().report(ErrorHandler::Warning,
                                        GradientProfileFile::errorMessage(result));
        return false;
    }
    m_editor->applyProfile(result.profile);
    return true;
}
