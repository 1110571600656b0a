#pragma once

#include <QColor>
#include <QPixmap>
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

private:
    // Buttons on the wheel repaint on every drag move; render the icon once per colour and
    // pixel ratio instead of parsing the drawing each time.
    QPixmap m_icon;
    QColor m_iconColor;
};
