#pragma once

#include "core/ColorScience.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// One line of the read-out: the colour's contrast against one background.
struct ContrastLine
{
    QString label; // "White", "Black" or the background's "#RRGGBB"
    QColor background;
    double ratio = 1.0;
    ColorScience::ContrastVerdicts verdicts;
};

// Compact WCAG read-out under the picker's preview: the colour's contrast against white and
// black, or against a background the user took from the panel, with AA and AAA badges.
// Clicking the swatch takes the current colour as the background; the line below it goes back
// to white and black.
class ContrastReadout : public QWidget
{
    Q_OBJECT
public:
    explicit ContrastReadout(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Invalid while the read-out compares with white and black.
    QColor background() const { return m_background; }
    void setBackground(const QColor &background);
    void clearBackground() { setBackground(QColor()); }

    QList<ContrastLine> lines() const { return lines(m_color, m_background); }
    // Against background, or against white and black when background is invalid.
    static QList<ContrastLine> lines(const QColor &color, const QColor &background);

    // Where the swatch and the way back to white and black sit; the latter is empty while no
    // background is chosen.
    QRect swatchRect() const;
    QRect resetRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void backgroundChanged(const QColor &background);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect lineRect(int line) const;
    int badgeWidth() const;

    QColor m_color = QColor(255, 0, 0);
    QColor m_background;
};
