#include "core/ShadeScale.h"

#include "core/ColorScience.h"
#include "core/ColorText.h"

#include <array>
#include <cmath>

namespace ColorScience {

namespace {

constexpr std::array<int, 11> StepNames = {50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 950};
constexpr double Lightest = 0.97;
constexpr double Darkest = 0.27;

// Even in the step's number, so that 50 and 950 sit half a step beyond 100 and 900.
double ladder(int index)
{
    return Lightest - (Lightest - Darkest) * (StepNames[size_t(index)] - 50) / 900.0;
}

// The share of the base chroma a step keeps at distance 0 (the base) to 1 (the end of its
// side). Tints lose chroma quickly, as pale tints of saturated colours look garish otherwise;
// shades keep most of it until near the dark end.
double lightSideChroma(double distance)
{
    return 1.0 - 0.88 * std::pow(distance, 0.8);
}

double darkSideChroma(double distance)
{
    return 1.0 - 0.55 * distance * distance;
}

// Into sRGB by chroma alone: the most chroma that fits at this lightness and hue. The CSS
// mapping would clip within a just noticeable difference instead, which turns the hue of a pale
// tint by several degrees; a scale must hold its hue.
QColor fitChroma(const OkLch &target)
{
    if (inGamut(toOkLab(target)))
        return fromOkLch(target).color;
    double low = 0.0;
    double high = target.C;
    while (high - low > 1e-5) {
        const double chroma = (low + high) / 2.0;
        (inGamut(toOkLab(OkLch {target.L, chroma, target.h})) ? low : high) = chroma;
    }
    return fromOkLch({target.L, low, target.h}).color;
}

} // namespace

QList<ShadeStep> shadeScale(const QColor &base)
{
    const QColor rgb = base.toRgb();
    const OkLch origin = toOkLch(rgb);
    const int last = int(StepNames.size()) - 1;
    int baseIndex = 0;
    for (int i = 1; i <= last; ++i) {
        if (std::abs(ladder(i) - origin.L) < std::abs(ladder(baseIndex) - origin.L))
            baseIndex = i;
    }

    QList<ShadeStep> steps;
    for (int i = 0; i <= last; ++i) {
        const QString name = QString::number(StepNames[size_t(i)]);
        if (i == baseIndex) {
            steps.append({name, QColor(rgb.red(), rgb.green(), rgb.blue()), true});
            continue;
        }
        // The ladder from the end to the base step, stretched to end at the base's lightness.
        const int end = i < baseIndex ? 0 : last;
        const double span = ladder(baseIndex) - ladder(end);
        const double along = (ladder(i) - ladder(end)) / span; // 0 at the end, 1 at the base
        const double lightness = ladder(end) + along * (origin.L - ladder(end));
        const double distance = 1.0 - along;
        const double share = i < baseIndex ? lightSideChroma(distance) : darkSideChroma(distance);
        const OkLch target {lightness, origin.C * share, origin.h};
        steps.append({name, fitChroma(target), false});
    }
    return steps;
}

QString shadeScaleCss(const QList<ShadeStep> &steps, const QString &name)
{
    QString text = QStringLiteral(":root {\n");
    for (const ShadeStep &step : steps)
        text += QStringLiteral("  --%1-%2: %3;\n").arg(name, step.name, ColorText::hex(step.color));
    return text + QStringLiteral("}\n");
}

QString shadeScaleTailwind(const QList<ShadeStep> &steps, const QString &name)
{
    QString text = QStringLiteral("'%1': {\n").arg(name);
    for (const ShadeStep &step : steps)
        text += QStringLiteral("  %1: '%2',\n").arg(step.name, ColorText::hex(step.color));
    return text + QStringLiteral("},\n");
}

} // namespace ColorScience
