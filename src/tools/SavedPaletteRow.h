#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// One palette of the library beside the wheel: its name over colour stripes in display order.
// A double-click on the stripes asks to load it, one on the name renames it in place; dragging
// the row offers its index to the list; the context menu asks for the rest. The owner fills the
// stripe area and adds the delete button.
class SavedPaletteRow : public QWidget
{
    Q_OBJECT
public:
    // What a dragged row carries: its palette index, as text.
    static const QString MimeType;

    SavedPaletteRow(int paletteIndex, const QString &name, QWidget *parent = nullptr);

    int paletteIndex() const { return m_index; }
    QString name() const { return m_name; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QWidget *stripeArea() const { return m_stripes; }
    // The inline name editor while a rename is under way, else null.
    QLineEdit *nameEditor() const { return m_editor; }
    void startRename();

signals:
    void doubleClicked(int paletteIndex);
    void exportRequested(int paletteIndex);
    void renameRequested(int paletteIndex, const QString &name);
    void gradientRequested(int paletteIndex);
    void deleteRequested(int paletteIndex);
    void applyToTemplateRequested(int paletteIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void showName();
    void finishRename(bool keep);

    int m_index;
    QString m_name;
    QLabel *m_nameLabel = nullptr;
    QWidget *m_stripes = nullptr;
    QLineEdit *m_editor = nullptr;
    QPoint m_pressPos;
    bool m_pressed = false;
};
