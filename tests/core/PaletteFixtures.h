#pragma once

// Small palettes for the palette-format tests, and their colours as upper-case hex.

#include "core/PaletteFormats.h"

#include <QColor>
#include <QStringList>

Q_DECLARE_METATYPE(Palette)

inline Palette paletteOf(const QString &name, const QStringList &hexes)
{
    QList<QColor> colors;
    for (const QString &hex : hexes)
        colors.append(QColor(hex));
    return Palette::fromColors(name, colors);
}

inline QStringList hexesOf(const Palette &palette)
{
    QStringList out;
    for (const QColor &color : palette.colors())
        out.append(color.name().toUpper());
    return out;
}
