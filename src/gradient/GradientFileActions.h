#pragma once

#include <QObject>
#include <QString>

class GradientCompareView;
class GradientEditController;
class GradientExportPanel;
class GradientExporter;
class GradientImageSource;
class GradientPaletteStrips;
class QCheckBox;
class QPushButton;
class QWidget;

// What the gradient page writes and reads as files: the result and the original exported as
// images with their palettes, and the editing settings as profiles. It works the page's buttons;
// the page lays them out.
class GradientFileActions : public QObject
{
    Q_OBJECT
public:
    struct Buttons
    {
        QPushButton *exportMapped = nullptr;
        QPushButton *exportOriginal = nullptr;
        QPushButton *exportProfile = nullptr;
        QPushButton *importProfile = nullptr;
        QCheckBox *showHex = nullptr;
    };

    GradientFileActions(GradientEditController *editor, GradientImageSource *source,
                        GradientCompareView *view, GradientPaletteStrips *strips,
                        const Buttons &buttons, QWidget *dialogParent);

    // The export options, shown by the page under the strengths.
    GradientExportPanel *exportPanel() const { return m_exportPanel; }
    GradientExporter *exporter() const { return m_exporter; }
    // Replaces the exporter the export buttons use (this takes it); tests answer its dialogs
    // this way.
    void setExporter(GradientExporter *exporter);
    // Export buttons on only with a photo and while no export runs.
    void updateButtons();

    // The profile buttons after their dialogs. A file that cannot be read or written changes
    // nothing and is reported as a warning; false then.
    bool exportProfileTo(const QString &path);
    bool importProfileFrom(const QString &path);

private:
    void startExport(bool original);

    GradientEditController *m_editor = nullptr;
    GradientImageSource *m_source = nullptr;
    GradientCompareView *m_view = nullptr;
    GradientPaletteStrips *m_strips = nullptr;
    Buttons m_buttons;
    QWidget *m_dialogParent = nullptr;
    GradientExportPanel *m_exportPanel = nullptr;
    GradientExporter *m_exporter = nullptr;
};
