#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class ContrastGridView;
class QLabel;
class QPushButton;
struct ContrastCell;

// The contrast grid of a palette in its own window. A click on a cell copies
// "fg on bg: ratio" and says so in the window.
class ContrastGridDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ContrastGridDialog(const QList<QColor> &colors, QWidget *parent = nullptr);

    // Opens a grid for colors that closes itself and goes away when closed.
    static ContrastGridDialog *showFor(const QList<QColor> &colors, QWidget *parent);

    ContrastGridView *view() const { return m_view; }
    QLabel *confirmationLabel() const { return m_confirmation; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void onCellClicked(const ContrastCell &cell);

    ContrastGridView *m_view = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_confirmation = nullptr;
    QPushButton *m_closeButton = nullptr;
};
