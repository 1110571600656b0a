#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ColorScience {

// One step of a shade scale: its name ("50" ... "950") and colour.
struct ShadeStep
{
    QString name;
    QColor color;
    bool isBase = false; // the base colour itself, unchanged
};

// Eleven shades of base, named 50, 100, 200, ... 900, 950, from light to dark. Their OKLab
// lightness falls evenly along a ladder from 0.97 to 0.27; base takes the step whose ladder
// lightness is nearest its own, unchanged, and the steps on either side spread evenly between
// it and the ends. Every step keeps base's OKLCH hue; the chroma is base's at the base step and
// falls toward both ends (faster toward white), and each step is mapped into sRGB. Greys give
// greys.
QList<ShadeStep> shadeScale(const QColor &base);

// The scale as CSS custom properties, ":root {\n  --brand-50: #F5F8FF;\n  ...}\n", and as a
// Tailwind colour object, "'brand': {\n  50: '#F5F8FF',\n  ...},\n". name is used as given.
QString shadeScaleCss(const QList<ShadeStep> &steps, const QString &name);
QString shadeScaleTailwind(const QList<ShadeStep> &steps, const QString &name);

} // namespace ColorScience
