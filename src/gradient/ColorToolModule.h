#pragma once

#include <QColor>
#include <QWidget>

class GradientMapView;

// The colour tools page; it hosts the gradient map editor.
class ColorToolModule : public QWidget
{
    Q_OBJECT
public:
    explicit ColorToolModule(QWidget *parent = nullptr);

    GradientMapView *gradientMapView() const { return m_view; }

    // The colour panel edited the selected stop.
    void setStopColor(int index, const QColor &color);

signals:
    void stopColorSelected(int index, const QColor &color);
    void extractedColorSelected(int index, const QColor &color);

private:
    GradientMapView *m_view = nullptr;
};
