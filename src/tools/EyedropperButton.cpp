/*
 * Passes the parent through to PickerEyedropperButton and adds no behaviour here.
 */
#include "tools/EyedropperButton.h"

EyedropperButton::EyedropperButton(QWidget *parent)
    : PickerEyedropperButton(parent)
{ }
