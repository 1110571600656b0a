#pragma once

#include <QPushButton>

// Round button with a pipette that starts the colour picker's screen eyedropper.
class PickerEyedropperButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PickerEyedropperButton(QWidget *parent = nullptr);

    // The pipette outline (24 x 24 view box, 2-pixel round strokes) in the given colour.
    static QByteArray pipetteSvg(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
};
