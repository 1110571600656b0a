#pragma once

#include "core/ColorInfo.h"

#include <QColor>
#include <QList>
#include <QWidget>

// A bare strip of proportional colour blocks: tooltips, copy on Control-click and a single
// selected block.
class ColorBar : public QWidget
{
    Q_OBJECT
public:
    explicit ColorBar(QWidget *parent = nullptr);

    void setColors(const QList<ColorInfo> &colors);
    QList<ColorInfo> colors() const { return m_colors; }
    int selectedIndex() const { return m_selected; }

    // Text put on the clipboard for a copy with the given modifiers, empty when the press
    // selects instead.
    static QString copyText(const ColorInfo &color, Qt::KeyboardModifiers modifiers);
    static QString tooltipText(const ColorInfo &color);

signals:
    void blockSelected(int index, const QColor &color);
    void blockDeselected();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<ColorInfo> m_colors;
    int m_selected = -1;
};
