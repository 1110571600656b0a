#pragma once

#include "tools/ContrastGrid.h"

#include <QList>
#include <QRect>
#include <QWidget>

// The palette's contrast grid: a row per text colour, a column per background, each cell a
// text sample over its background with the cut ratio and its WCAG mark. Samples and headers
// are drawn as the window's colour-vision simulation shows them; numbers stay true.
class ContrastGridView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HeaderWidth = 86;
    static constexpr int HeaderHeight = 46;
    static constexpr int CellWidth = 92;
    static constexpr int CellHeight = 68;
    // The upper part of a cell, where the sample sits on the background.
    static constexpr int SampleHeight = 34;

    explicit ContrastGridView(QWidget *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    QList<ContrastCell> cells() const { return m_cells; }

    static QRect cellRect(int row, int column);
    // Index into cells() of the cell at pos among count colours; -1 outside every cell.
    static int cellAt(int count, const QPoint &pos);
    static QString markText(ContrastMark mark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void cellClicked(const ContrastCell &cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void paintHeader(QPainter &painter, const QRect &rect, const QColor &color) const;
    void paintCell(QPainter &painter, const ContrastCell &cell) const;

    QList<QColor> m_colors;
    QList<ContrastCell> m_cells;
};
