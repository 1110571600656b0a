#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

// Round pipette button on the harmony wheel's disc; starts the screen eyedropper.
class EyedropperButton : public QPushButton
{
    Q_OBJECT
public:
    explicit EyedropperButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The canvas repaints on every drag move and this button with it; the icon is rendered once
    // per colour and pixel ratio.
    QPixmap m_icon;
    QColor m_iconColor;
};
