#pragma once

#include "photo/ExportEngine.h"

#include <QObject>
#include <QString>
#include <QStringList>

class PhotoPageDialogs;

// The photo page's two export buttons: checks what is selected, asks where to write, runs the
// export engine and reports how it went. The page hands it the photos and the options; the
// engine does the drawing and writing.
class PhotoExportController : public QObject
{
    Q_OBJECT
public:
    PhotoExportController(PhotoPageDialogs &dialogs, QObject *parent = nullptr);

    ExportEngine *engine() const { return m_engine; }
    // An export of images is running; another one waits for it.
    bool isExporting() const { return m_exporting; }

    // The selected photos as images with their colour bars: one file asked for by name, or
    // several into a folder. photoCount is how many photos the page shows.
    void exportImages(int photoCount, const QStringList &selected, const ExportOptions &options);
    // The selected photos' palettes in the one file the user names, in the format its suffix
    // (or else the dialog's filter) names.
    void exportPalettes(const QStringList &selected);

    // The palette dialog's filters, one per palette format, and its title, which says that
    // several photos go into one file.
    static QStringList paletteFilters();
    static QString paletteDialogTitle(int photoCount);

signals:
    void exportingChanged(bool exporting);

private:
    void exportSingle(const QString &path, const ExportOptions &options, const QString &folder);
    void exportMany(const QStringList &paths, const ExportOptions &options, const QString &folder);
    void setExporting(bool exporting);
    void onImageExported(bool success);
    void onExportProgress(int current, int total);
    void onExportComplete(int successCount);

    PhotoPageDialogs &m_dialogs;
    ExportEngine *m_engine;
    bool m_exporting = false;
};
