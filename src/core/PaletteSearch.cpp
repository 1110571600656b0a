/*
 * Tests a palette against typed filter text: the name is tried first, and only when that fails is
 * the text parsed as HEX and compared with the palette's colours in OKLab.
 */
#include "core/PaletteSearch.h"

#include "core/ColorScience.h"

#include <QRegularExpression>

namespace PaletteSearch {

QColor queryColor(const QString &query)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = hex.match(query.trimmed());
    if (!match.hasMatch())
        return {};
    QString digits = match.captured(1);
    // Doubles each digit of the short form, so "1af" becomes "11aaff".
    if (digits.size() == 3)
        digits = QString(digits.at(0)) + digits.at(0) + digits.at(1) + digits.at(1) + digits.at(2)
            + digits.at(2);
    return QColor::fromString(QLatin1Char('#') + digits);
}

bool matches(const QString &name, const QList<QColor> &colors, const QString &query)
{
    const QString text = query.trimmed();
    if (text.isEmpty() || name.contains(text, Qt::CaseInsensitive))
        return true;
    const QColor wanted = queryColor(text);
    if (!wanted.isValid())
        return false;
    const ColorScience::OkLab target = ColorScience::toOkLab(wanted);
    // One colour at or under the limit is enough; an empty list falls through to false.
    for (const QColor &color : colors) {
        if (ColorScience::deltaEOk(ColorScience::toOkLab(color), target) <= MaxDeltaE)
            return true;
    }
    return false;
}

} // namespace PaletteSearch
