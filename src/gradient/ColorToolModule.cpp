/*
 * Fills a margin-free frame with one gradient map view and relays between that view and the
 * outside: selections made in the view leave again as the frame's own signals, while palettes go
 * to the view's editor and colour edits to the view itself, with no checks made here.
 */
#include "gradient/ColorToolModule.h"

#include "gradient/GradientEditController.h"
#include "gradient/GradientMapView.h"

#include <QVBoxLayout>

ColorToolModule::ColorToolModule(QWidget *parent)
    : QWidget(parent)
    , m_view(new GradientMapView(this))
{
    setObjectName(QStringLiteral("ColorToolModule"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    connect(m_view, &GradientMapView::stopColorSelected, this, &ColorToolModule::stopColorSelected);
    connect(m_view, &GradientMapView::extractedColorSelected, this,
            &ColorToolModule::extractedColorSelected);
    connect(m_view, &GradientMapView::stopSelectionCleared, this,
            &ColorToolModule::stopSelectionCleared);
}

void ColorToolModule::applyPaletteAsStops(const QList<QColor> &colors)
{
    m_view->editor()->applyColors(colors);
}

void ColorToolModule::setStopColor(int index, const QColor &color)
{
    m_view->setStopColor(index, color);
}
