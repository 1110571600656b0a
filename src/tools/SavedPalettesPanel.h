#pragma once

#include "tools/SavedPalette.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QVBoxLayout;
class SavedPaletteRow;

// The palette library beside the harmony wheel: the buttons that save the current palette and
// move palettes in and out of files, a filter box, and the named palettes, reordered by drag.
// It shows what it is given and reports what the user asked for; the wheel owns the palettes
// and the texts.
class SavedPalettesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SavedPalettesPanel(QWidget *parent = nullptr);

    // Rebuilds the rows in library order, filtered as the filter box says; an empty list shows
    // the hint instead.
    void setPalettes(const QList<SavedPalette> &palettes);
    // Shown by the next rebuild of an empty list.
    // Also retitles a hint on show, so that a language switch reaches it.
    void setEmptyHint(const QString &text);

    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    QLineEdit *filterEdit() const { return m_filter; }
    // Every row, shown or filtered out.
    QList<SavedPaletteRow *> rows() const;
    QList<SavedPaletteRow *> visibleRows() const;
    QLabel *emptyLabel() const;
    QWidget *listWidget() const { return m_list; }

    // Where a row dropped between the shown rows goes in the whole list: shown holds the
    // palette indexes of the rows on screen in order, insertAt the gap among them (0 above the
    // first). -1 when the drop changes nothing.
    static int moveTarget(const QList<int> &shown, int from, int insertAt);
    // The gap among rows (their vertical centres, top down) that a drop at y falls into.
    static int insertPosition(const QList<int> &rowCentres, int y);

signals:
    void saveRequested();
    void importRequested();
    void exportRequested();
    void loadRequested(int paletteIndex);
    void deleteRequested(int paletteIndex);
    void exportPaletteRequested(int paletteIndex);
    void renameRequested(int paletteIndex, const QString &name);
    void moveRequested(int from, int to);
    void gradientRequested(int paletteIndex);
    void applyToTemplateRequested(int paletteIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    SavedPaletteRow *buildRow(int index, const SavedPalette &palette);
    void applyFilter();
    void retranslate();
    // The drop's target in the whole list, -1 for none.
    int dropTarget(const QMimeData *mime, int y) const;
    // The marker in the gap a drop at y would fill; hidden for y < 0.
    void showDropMarker(int y);

    QPushButton *m_saveButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QLineEdit *m_filter = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_noMatch = nullptr;
    QWidget *m_dropMarker = nullptr;
    QString m_emptyHint;
    QList<SavedPalette> m_palettes;
};
