#pragma once

#include <QPushButton>

// Round pipette button on the harmony wheel's disc; starts the screen eyedropper.
class EyedropperButton : public QPushButton
{
    Q_OBJECT
public:
    explicit EyedropperButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
