#pragma once

#include <QWidget>

class GradientMapView;

// The colour tools page; it hosts the gradient map editor.
class ColorToolModule : public QWidget
{
    Q_OBJECT
public:
    explicit ColorToolModule(QWidget *parent = nullptr);

    GradientMapView *gradientMapView() const { return m_view; }

private:
    GradientMapView *m_view = nullptr;
};
