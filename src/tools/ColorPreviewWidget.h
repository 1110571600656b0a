#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

// Round preview of the picker's colour. Ctrl-click copies "#RRGGBB", Shift-click
// "rgb(r, g, b)", Ctrl+Shift-click the OKLCH notation, and the context menu offers all three;
// while hovered the disc names what a click with the held modifier copies.
class ColorPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPreviewWidget(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The copy hint shown now, empty when the disc shows the colour's values.
    QString hintText() const;

    // Text a click with these modifiers copies; empty when it copies nothing.
    static QString copyText(const QColor &color, Qt::KeyboardModifiers modifiers);
    // "Copied HEX: #FF0000" and its RGB and OKLCH counterparts, after a click with modifiers.
    static QString confirmationText(const QString &text, Qt::KeyboardModifiers modifiers);
    // Dark text on light colours, white on dark ones.
    static QColor textColorFor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onModifierPoll();

    QColor m_color = QColor(255, 0, 0);
    bool m_hovered = false;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    // Modifier presses send no events to a widget without focus, so the hint polls.
    QTimer m_modifierTimer;
    // Confirmation of a copy, shown once the click is over: tooltips close on every button
    // press or release that reaches the application.
    QString m_pendingTip;
};
