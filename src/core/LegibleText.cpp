/*
 * Compares both text colours' contrast with the background and returns dark on a tie.
 */
#include "core/LegibleText.h"

#include "core/ColorScience.h"

QColor LegibleText::on(const QColor &background, const QColor &dark, const QColor &light)
{
    return ColorScience::contrastRatio(dark, background)
            >= ColorScience::contrastRatio(light, background)
        ? dark
        : light;
}
