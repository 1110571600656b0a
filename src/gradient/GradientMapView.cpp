#include "gradient/GradientMapView.h"

GradientMapView::GradientMapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GradientMapView"));
}
