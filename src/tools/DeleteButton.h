#pragma once

#include <QPushButton>

// Round dark button with a white cross; turns red under the pointer. Small on swatches,
// large on saved-palette rows.
class DeleteButton : public QPushButton
{
    Q_OBJECT
public:
    enum Size { Small, Large };

    explicit DeleteButton(Size size, QWidget *parent = nullptr);

    Size buttonSize() const { return m_size; }
    bool isHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Size m_size;
    bool m_hovered = false;
};
