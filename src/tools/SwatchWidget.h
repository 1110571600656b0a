#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class DeleteButton;
class QTimer;

// One colour of the wheel's palette row. Click selects, double-click makes it the base colour,
// dragging onto another swatch swaps their places, Ctrl-, Shift- or Ctrl+Shift-click copies the
// colour (HEX, RGB, OKLCH), and a hover reveals a small delete button. It only reports; the
// wheel acts.
class SwatchWidget : public QWidget
{
    Q_OBJECT
public:
    SwatchWidget(int nodeIndex, const QColor &color, bool baseMark, bool selected,
                 QWidget *parent = nullptr);

    int nodeIndex() const { return m_nodeIndex; }
    QColor color() const { return m_color; }
    bool hasBaseMark() const { return m_baseMark; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    DeleteButton *deleteButton() const { return m_deleteButton; }

    // True while any swatch runs a drag; the owner must not destroy swatches meanwhile.
    static bool dragInProgress();
    // Dark text on light colours (relative luminance above 0.4), white otherwise.
    static QColor textColorFor(const QColor &background);

signals:
    void clicked(int nodeIndex);
    void doubleClicked(int nodeIndex);
    void deleteRequested(int nodeIndex);
    void swapRequested(int fromIndex, int toIndex);
    void dragFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onModifierTick();

    int m_nodeIndex;
    QColor m_color;
    bool m_baseMark;
    bool m_selected;
    bool m_hovered = false;
    QPoint m_pressPos;
    DeleteButton *m_deleteButton = nullptr;
    QTimer *m_modifierTimer = nullptr;
    Qt::KeyboardModifiers m_modifiers;
};
