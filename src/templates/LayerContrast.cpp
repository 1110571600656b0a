/*
 * Measures how readable each text layer is by folding roles to their controlling role, flattening
 * translucent colours and keeping the lowest contrast ratio per layer. The base is flattened over
 * white first, because every background is then laid over it and composite needs an opaque
 * backdrop.
 */
#include "templates/LayerContrast.h"

#include "core/ColorScience.h"
#include "templates/TemplateEngine.h"

#include <cmath>

bool LayerContrast::passesAA() const
{
    return ColorScience::verdicts(worst).aa;
}

QColor composite(const QColor &color, const QColor &backdrop)
{
    const double a = color.alphaF();
    // Blends one channel: 255 at alpha 0.2 over 0 gives 51.
    const auto mix = [a](int top, int bottom) {
        return int(std::lround(top * a + bottom * (1.0 - a)));
    };
    return QColor(mix(color.red(), backdrop.red()), mix(color.green(), backdrop.green()),
                  mix(color.blue(), backdrop.blue()));
}

QList<LayerContrast> layerContrasts(int layerCount, const QList<QColor> &roleColors,
                                    const QMap<int, QList<int>> &textBackgrounds)
{
    const auto shown = [&](int role) {
        return roleColors.value(TemplateEngine::controllingRole(layerCount, role), Qt::gray);
    };
    const QColor base = composite(shown(0), Qt::white);

    QMap<int, LayerContrast> layers;
    for (auto it = textBackgrounds.cbegin(); it != textBackgrounds.cend(); ++it) {
        const int layer = TemplateEngine::controllingRole(layerCount, it.key());
        // Text roles folded to the same layer share this entry, so their pairs compete for one
        // worst ratio.
        LayerContrast &entry = layers[layer];
        entry.role = layer;
        for (const int background : it.value()) {
            const QColor under = composite(shown(background), base);
            const double ratio
                = ColorScience::contrastRatio(composite(shown(it.key()), under), under);
            // A negative text role means nothing is measured yet; ties keep the earlier pair.
            if (entry.text < 0 || ratio < entry.worst) {
                entry.worst = ratio;
                entry.text = it.key();
                entry.background = background;
            }
        }
    }
    return layers.values();
}
