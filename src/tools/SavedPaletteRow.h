#pragma once

#include <QWidget>

// One saved palette in the wheel's saved list: colour stripes in display order. A double-click
// asks to load it, its context menu to export it; the owner adds the stripes and the delete
// button.
class SavedPaletteRow : public QWidget
{
    Q_OBJECT
public:
    explicit SavedPaletteRow(int paletteIndex, QWidget *parent = nullptr);

    int paletteIndex() const { return m_index; }

signals:
    void doubleClicked(int paletteIndex);
    void exportRequested(int paletteIndex);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_index;
};
