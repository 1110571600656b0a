#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class GradientMapView;

// The colour tools page as the main window sees it: a frame around the gradient map editor that
// passes its stop and palette selections on.
class ColorToolModule : public QWidget
{
    Q_OBJECT
public:
    explicit ColorToolModule(QWidget *parent = nullptr);

    GradientMapView *gradientMapView() const { return m_view; }

    // A palette as the current channel's gradient, evenly spaced; one undo step.
    void applyPaletteAsStops(const QList<QColor> &colors);
    // The colour panel edited the selected stop.
    void setStopColor(int index, const QColor &color);

signals:
    void stopColorSelected(int index, const QColor &color);
    void extractedColorSelected(int index, const QColor &color);
    void stopSelectionCleared();

private:
    GradientMapView *m_view = nullptr;
};
