/*
 * Forwards each colour edit and reset unchanged to the ColorDataStore singleton; it keeps no
 * palette and emits nothing itself, so bounds checks and change signals are the store's.
 */
#include "core/ColorAdjuster.h"

#include "core/ColorDataStore.h"

ColorAdjuster &ColorAdjuster::instance()
{
    static ColorAdjuster adjuster;
    return adjuster;
}

void ColorAdjuster::setColor(const QString &imagePath, int index, const QColor &color)
{
    ColorDataStore::instance().setColor(imagePath, index, color);
}

void ColorAdjuster::resetColor(const QString &imagePath, int index)
{
    ColorDataStore::instance().resetColor(imagePath, index);
}

void ColorAdjuster::resetAllColors(const QString &imagePath)
{
    ColorDataStore::instance().resetAllColors(imagePath);
}
