#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientBarModel.h"

#include <QColor>
#include <QList>
#include <QWidget>

// Edits one gradient: a colour strip with a round handle per stop below it. Clicking the strip
// adds a stop, dragging a handle moves it, dragging it far off the bar removes it, clicking a
// handle selects it; Delete or the handle's context menu removes the selected stop. Every
// change is reported as the whole new list.
class GradientBar : public QWidget
{
    Q_OBJECT
public:
    explicit GradientBar(QWidget *parent = nullptr);

    void setStops(const QList<ColorStop> &stops);
    QList<ColorStop> stops() const { return m_model.stops(); }
    void setStopColor(int index, const QColor &color);
    // How the strip mixes colours between stops, and which colour a stop added there takes.
    void setInterpolation(GradientInterpolation interpolation);
    GradientInterpolation interpolation() const { return m_model.interpolation(); }
    // The selected stop (see GradientBarModel::currentIndex), -1 for none.
    int selectedStop() const { return m_model.currentIndex(); }
    // False when nothing is selected or the selection is an endpoint.
    bool removeSelectedStop();
    QColor colorAt(double t) const { return m_model.colorAt(t); }
    double positionAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The strip's gradient; stops sharing a position keep a hard edge. QGradient mixes in RGB,
    // so an OKLab gradient is drawn through colours sampled along each segment.
    static QGradientStops paintStops(const QList<ColorStop> &stops,
                                     GradientInterpolation interpolation
                                     = GradientInterpolation::Rgb);

signals:
    void stopsChanged(const QList<ColorStop> &stops);
    void stopSelected(int index, const QColor &color);
    void dragStarted();
    void dragFinished();
    // A removal is about to change the stops (the moment to keep an undo step).
    void editStarted();
    // The selected stop is no longer selected: removed, or the whole list was replaced.
    void selectionCleared();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void emitAll(const GradientBarModel::Signals &collected);

    GradientBarModel m_model;
};
