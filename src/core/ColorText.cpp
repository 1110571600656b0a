/*
 * Formats colours as HEX, rgb() and read-out texts and parses a typed HEX entry, keeping no state;
 * readout is composed of the other formatters, so its parts match what they give alone.
 */
#include "core/ColorText.h"

#include "core/ColorInfo.h"

namespace ColorText {

QString hex(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

QString rgb(int red, int green, int blue)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(red).arg(green).arg(blue);
}

QString rgb(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

QString rgbLabel(const QColor &color)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QString share(double ratio)
{
    return QStringLiteral("%1%").arg(ratio * 100.0, 0, 'f', 1);
}

QString readout(const ColorInfo &color)
{
    const QColor rgb = color.color();
    return QStringLiteral("%1 | %2 | %3").arg(hex(rgb), rgbLabel(rgb), share(color.ratio));
}

QColor parseHex(const QString &text)
{
    QString name = text.trimmed();
    if (!name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    // QColor also accepts "#RGB" and longer forms, so the length is checked first; the "#" put in
    // front already rules out colour names.
    if (name.size() != 7 || !QColor::isValidColorName(name))
        return {};
    return QColor::fromString(name);
}

} // namespace ColorText
