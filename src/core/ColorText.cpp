#include "core/ColorText.h"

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

QColor parseHex(const QString &text)
{
    QString name = text.trimmed();
    if (!name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    if (name.size() != 7 || !QColor::isValidColorName(name))
        return {};
    return QColor::fromString(name);
}

} // namespace ColorText
