#pragma once

#include <QColor>
#include <QList>
#include <QMap>

// The contrast of a text layer of the template page: the lowest WCAG ratio among the text
// roles it colours against the backgrounds they sit on.
struct LayerContrast
{
    int role = 0; // the layer's controlling role, 0-based
    double worst = 21.0;
    int text = -1; // the pair giving the lowest ratio, 0-based roles
    int background = -1;

    bool passesAA() const;
};

// The text layers for `layerCount` layers, in role order: every controlling role that governs
// a text role of `textBackgrounds`, measured in the colours the folded layers give each role.
// Translucent colours are laid over what is under them as the page paints them: backgrounds
// over the base role, text over its background.
QList<LayerContrast> layerContrasts(int layerCount, const QList<QColor> &roleColors,
                                    const QMap<int, QList<int>> &textBackgrounds);

// color painted over an opaque backdrop, as the browser blends it.
QColor composite(const QColor &color, const QColor &backdrop);
