#pragma once

#include <QWidget>

// The gradient map editor shown on the colour tools page.
class GradientMapView : public QWidget
{
    Q_OBJECT
public:
    explicit GradientMapView(QWidget *parent = nullptr);
};
