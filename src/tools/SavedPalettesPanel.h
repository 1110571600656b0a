#pragma once

#include "tools/HarmonyPalette.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SavedPaletteRow;

// The list of saved palettes beside the harmony wheel, with the buttons that save the current
// palette and move palettes in and out of files. It shows what it is given and reports what
// the user asked for; the wheel owns the palettes and the texts.
class SavedPalettesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SavedPalettesPanel(QWidget *parent = nullptr);

    // Rebuilds the rows, oldest first; an empty list shows the hint instead.
    void setPalettes(const QList<SavedPalette> &palettes);
    // Shown by the next rebuild of an empty list.
    // Also retitles a hint on show, so that a language switch reaches it.
    void setEmptyHint(const QString &text);

    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    QList<SavedPaletteRow *> rows() const;
    QLabel *emptyLabel() const;

signals:
    void saveRequested();
    void importRequested();
    void exportRequested();
    void loadRequested(int paletteIndex);
    void deleteRequested(int paletteIndex);
    void exportPaletteRequested(int paletteIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SavedPaletteRow *buildRow(int index, const SavedPalette &palette);

    QPushButton *m_saveButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QString m_emptyHint;
};
