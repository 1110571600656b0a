/*
 * Moves the gradient page's settings between the view and profile files on disk. The two buttons
 * ask for a path and pass it on; an empty path, as after a cancelled dialog, does nothing. Export
 * packs the model and both check boxes into one profile, while import merges the file's profile
 * with such a snapshot and writes the outcome back to model and widgets. A failure in either
 * direction is reported as a warning and returned as false, with the model unchanged.
 */
#include "gradient/GradientMapView.h"

#include "core/ErrorHandler.h"
#include "core/UndoManager.h"
#include "gradient/GradientBar.h"
#include "gradient/GradientProfileFile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

GradientProfile profileOf(const GradientEditModel &model, bool hueMode, bool preserveHue)
{
    GradientProfile profile;
    profile.hueMode = hueMode;
    profile.preserveHue = preserveHue;
    profile.globalStops = model.globalStops;
    profile.satInfluence = model.satInfluence;
    profile.colorStrength = model.colorStrength;
    profile.lumStrength = model.lumStrength;
    // value(i) gives a default entry where a list is too short, so one channel is appended for
    // each index.
    for (int i = 0; i < GradientEditModel::HueChannelCount; ++i)
        profile.channels.append({model.channelStops.value(i), model.channelSatInfluence.value(i)});
    return profile;
}

} // namespace

void GradientMapView::setupProfiles()
{
    const QString filter = tr("JSON Files (*.json);;All Files (*)");
    connect(m_exportProfileButton, &QPushButton::clicked, this, [this, filter] {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("导出配置"), GradientProfileFile::suggestedPath(), filter);
        if (!path.isEmpty())
            exportProfileTo(path);
    });
    connect(m_importProfileButton, &QPushButton::clicked, this, [this, filter] {
        const QString path = QFileDialog::getOpenFileName(this, tr("导入配置"), QString(), filter);
        if (!path.isEmpty())
            importProfileFrom(path);
    });
}

bool GradientMapView::exportProfileTo(const QString &path)
{
    const GradientProfile profile
        = profileOf(m_model, m_hueModeCheck->isChecked(), m_preserveHueCheck->isChecked());
    if (GradientProfileFile::writeFile(path, profile))
        return true;
    ErrorHandler::instance().report(ErrorHandler::Warning,
                                    GradientProfileFile::writeErrorMessage(path));
    return false;
}

bool GradientMapView::importProfileFrom(const QString &path)
{
    // The read is checked before the undo state is pushed, so a rejected file adds no undo step.
    const ProfileReadResult result = GradientProfileFile::readFile(path);
    if (!result.ok()) {
        ErrorHandler::instance().report(ErrorHandler::Warning,
                                        GradientProfileFile::errorMessage(result));
        return false;
    }
    const GradientProfile merged = GradientProfile::merged(
        profileOf(m_model, m_hueModeCheck->isChecked(), m_preserveHueCheck->isChecked()),
        result.profile);
    // The whole import is one step back.
    UndoManager::instance().pushState(QStringLiteral("gradient"));
    m_model.globalStops = merged.globalStops;
    m_model.satInfluence = merged.satInfluence;
    m_model.colorStrength = merged.colorStrength;
    m_model.lumStrength = merged.lumStrength;
    // Bounded by both counts: channels beyond a shorter merged list keep their present values.
    for (int i = 0; i < merged.channels.size() && i < GradientEditModel::HueChannelCount; ++i) {
        m_model.channelStops[i] = merged.channels.at(i).stops;
        m_model.channelSatInfluence[i] = merged.channels.at(i).satInfluence;
    }
    {
        // Blocked so that setChecked does not set off the boxes' own handlers while the import is
        // half applied.
        const QSignalBlocker hueBlocker(m_hueModeCheck);
        m_hueModeCheck->setChecked(merged.hueMode);
        const QSignalBlocker preserveBlocker(m_preserveHueCheck);
        m_preserveHueCheck->setChecked(merged.preserveHue);
    }
    showChannel(m_model.currentChannel);
    refreshValueLabels();
    updatePreview();
    return true;
}
