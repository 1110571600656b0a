#pragma once

#include <QPushButton>

// A title-bar button whose icon is drawn in code in the palette's button-text colour,
// so it follows the theme without image files.
class TitleBarButton : public QPushButton
{
    Q_OBJECT
public:
    enum IconType {
        Sun = 0,
        Moon = 1,
        Minimize = 2,
        Maximize = 3,
        Restore = 4,
        Close = 5,
        Eye = 6
    };

    explicit TitleBarButton(int iconType, QWidget *parent = nullptr);

    int iconType() const { return m_iconType; }
    void setIconType(int iconType);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_iconType = Sun;
};
