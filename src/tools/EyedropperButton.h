#pragma once

#include "tools/PickerEyedropperButton.h"

// Round pipette button on the harmony wheel's disc; starts the screen eyedropper.
// It looks exactly like the picker's button.
class EyedropperButton : public PickerEyedropperButton
{
    Q_OBJECT
public:
    explicit EyedropperButton(QWidget *parent = nullptr);
};
