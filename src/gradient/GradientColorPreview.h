#pragma once

#include "core/ColorInfo.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// The read-out under the gradient page's colour bars: the hovered colour with its HEX, RGB and
// share, or a hint while nothing is hovered. Ctrl-click copies HEX, Shift-click RGB.
class GradientColorPreview : public QWidget
{
    Q_OBJECT
public:
    explicit GradientColorPreview(QWidget *parent = nullptr);

    void setColor(const std::optional<ColorInfo> &color);
    std::optional<ColorInfo> color() const { return m_color; }

    // Light text on dark colours, dark text on light ones (299 R + 587 G + 114 B < 129000).
    static QColor textColorFor(const QColor &background);
    // "#RRGGBB | RGB(r,g,b) | 12.3%"
    static QString valueText(const ColorInfo &color);
    // Ctrl: "#RRGGBB"; else Shift: "rgb(r, g, b)"; else empty (nothing to copy).
    static QString copyText(const ColorInfo &color, Qt::KeyboardModifiers modifiers);
    QString hintText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::optional<ColorInfo> m_color;
};
