#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class TitleBarButton;

// Title bar of the frameless main window: product name, drag to move, double-click to
// maximise, and four buttons. It only emits requests; the window acts on them.
class CustomTitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 36;

    explicit CustomTitleBar(QWidget *parent = nullptr);

    TitleBarButton *themeButton() const { return m_themeButton; }
    TitleBarButton *visionButton() const { return m_visionButton; }
    TitleBarButton *maximizeButton() const { return m_maximizeButton; }

signals:
    void minimizeRequested();
    void maximizeRequested();
    void closeRequested();
    void themeToggleRequested();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void retranslate();

    QLabel *m_titleLabel = nullptr;
    TitleBarButton *m_visionButton = nullptr;
    TitleBarButton *m_themeButton = nullptr;
    TitleBarButton *m_minimizeButton = nullptr;
    TitleBarButton *m_maximizeButton = nullptr;
    TitleBarButton *m_closeButton = nullptr;
    bool m_dragging = false;
    QPoint m_lastDragPosition;
};
