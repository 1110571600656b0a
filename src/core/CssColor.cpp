/*
 * Parses hex, rgb(), oklch() and oklab() text into an 8-bit colour and writes colours out as
 * oklch(), oklab() and hsl() text. parse chooses the form by the leading "#" or the function name;
 * parseFunction then splits the arguments, reads them as numbers, checks their ranges and leaves
 * gamut mapping to ColorScience. A failure travels up as an empty optional, with its reason stored
 * where it was found. Apart from the compiled patterns in static locals, calls share nothing.
 */
#include "core/CssColor.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace CssColor {

namespace {

// A CSS number, optionally a percentage; no NaN, no infinities, no units.
struct Number
{
    // The number as written: "50%" is held as 50 with percent set, and the caller scales it, since
    // the full range differs by component.
    double value = 0.0;
    bool percent = false;
};

std::optional<Number> number(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?(%?)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool percent = !match.captured(3).isEmpty();
    bool ok = false;
    const double value = text.left(text.size() - (percent ? 1 : 0)).toDouble(&ok);
    // Text such as 1e999 fits the pattern but not a double, and is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Number {value, percent};
}

std::optional<Parsed> fail(QString *error, const QString &why)
{
    // error may be null when the caller wants no reason. The return value lets functions yielding
    // Parsed write "return fail(...)"; the others call it for the message and return their own
    // empty optional.
    if (error)
        *error = why;
    return std::nullopt;
}

std::optional<Parsed> parseHex(const QString &digits, QString *error)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (!hexDigits.match(digits).hasMatch() || (digits.size() != 3 && digits.size() != 6))
        return fail(error, QStringLiteral("a hex color has 3 or 6 hexadecimal digits"));
    // Each digit of the short form is doubled: "f80" becomes "ff8800".
    const QString full = digits.size() == 3
        ? QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2]
        : digits;
    // Cannot fail, as the text is known to be six hexadecimal digits. "ff8800" splits into 255,
    // 136 and 0.
    const uint value = full.toUInt(nullptr, 16);
    return Parsed {QColor(int(value >> 16), int((value >> 8) & 0xff), int(value & 0xff)), false};
}

// The three arguments of a function: separated by blanks, or (legacy rgb() only) by commas.
std::optional<QStringList> arguments(const QString &inside, bool commasAllowed, QString *error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList parts;
    // One comma anywhere makes the whole list a comma list; the two separators cannot be mixed.
    if (inside.contains(QLatin1Char(','))) {
        if (!commasAllowed) {
            fail(error, QStringLiteral("separate the values with spaces, not commas"));
            return std::nullopt;
        }
        parts = inside.split(QLatin1Char(','));
        for (QString &part : parts) {
            part = part.trimmed();
            // A blank left inside a trimmed part means mixed separators, as in "1, 2 3"; an empty
            // part comes from a doubled or trailing comma.
            if (part.contains(blanks) || part.isEmpty()) {
                fail(error,
                     QStringLiteral("separate the values either with commas or with "
                                    "spaces"));
                return std::nullopt;
            }
        }
    } else {
        parts = inside.trimmed().split(blanks, Qt::SkipEmptyParts);
    }
    // This also refuses an alpha value: "1 2 3 / 0.5" splits into five parts.
    if (parts.size() != 3) {
        fail(error, QStringLiteral("three values are needed, not %1").arg(parts.size()));
        return std::nullopt;
    }
    return parts;
}

// The lightness of oklch() and oklab(): 0-1, or 0%-100%.
std::optional<double> lightness(const Number &n, QString *error)
{
    // "40%" becomes 0.4. Values out of range are refused rather than clamped.
    const double value = n.percent ? n.value / 100.0 : n.value;
    if (value < 0.0 || value > 1.0) {
        fail(error, QStringLiteral("lightness must lie in 0-1 or 0%-100%"));
        return std::nullopt;
    }
    return value;
}

// a, b and C: percentages are of 0.4.
double okComponent(const Number &n)
{
    // "50%" becomes 0.2. The sign is kept, since a and b may be negative; parseFunction rejects a
    // negative chroma itself.
    return n.percent ? n.value * 0.4 / 100.0 : n.value;
}

std::optional<Parsed> parseFunction(const QString &name, const QString &inside, QString *error)
{
    // name must arrive in lower case and be one of the three that parse lets through: whatever is
    // neither rgb nor oklch is read as oklab below.
    const bool isRgb = name == QLatin1String("rgb");
    const std::optional<QStringList> parts = arguments(inside, isRgb, error);
    if (!parts)
        return std::nullopt;
    Number values[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<Number> n = number(parts->at(i));
        if (!n)
            return fail(error, QStringLiteral("'%1' is not a number").arg(parts->at(i)));
        values[i] = *n;
    }

    if (isRgb) {
        static const char *const Channels[3] = {"red", "green", "blue"};
        int bytes[3];
        for (int i = 0; i < 3; ++i) {
            // Each channel is scaled on its own, so numbers and percentages may be mixed.
            const double value
                = values[i].percent ? values[i].value * 255.0 / 100.0 : values[i].value;
            // Tested before rounding, so 255.4 is an error and does not slip in as 255.
            if (value < 0.0 || value > 255.0)
                return fail(error,
                            QStringLiteral("%1 %2 is outside %3")
                                .arg(QLatin1String(Channels[i]), parts->at(i),
                                     values[i].percent ? QStringLiteral("0%-100%")
                                                       : QStringLiteral("0-255")));
            // lround rounds halves away from zero: "50%" is 127.5 and becomes 128.
            bytes[i] = int(std::lround(value));
        }
        return Parsed {QColor(bytes[0], bytes[1], bytes[2]), false};
    }

    const std::optional<double> l = lightness(values[0], error);
    if (!l)
        return std::nullopt;
    if (name == QLatin1String("oklch")) {
        if (values[2].percent)
            return fail(error, QStringLiteral("the hue is in degrees, not a percentage"));
        const double chroma = okComponent(values[1]);
        if (chroma < 0.0)
            return fail(error, QStringLiteral("chroma cannot be negative"));
        // fmod brings 750 degrees down to 30 and keeps the sign, so -90 stays -90, which the
        // conversion to a and b treats like 270.
        const ColorScience::Mapped mapped
            = ColorScience::fromOkLch({*l, chroma, std::fmod(values[2].value, 360.0)});
        return Parsed {mapped.color, mapped.clipped};
    }
    const ColorScience::Mapped mapped
        = ColorScience::fromOkLab({*l, okComponent(values[1]), okComponent(values[2])});
    return Parsed {mapped.color, mapped.clipped};
}

// x rounded to decimals, without a minus sign on zero.
QString fixed(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Adding 0.0 turns a negative zero into a plain one: -0.00001 at four decimals prints "0.0000"
    // instead of "-0.0000".
    return QString::number(std::round(x * scale) / scale + 0.0, 'f', decimals);
}

// One decimal, dropped when it is zero.
QString brief(double x)
{
    // 120.04 gives "120" and 12.34 gives "12.3".
    QString text = fixed(x, 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

} // namespace

std::optional<Parsed> parse(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fail(error, QStringLiteral("empty color"));
    if (trimmed.startsWith(QLatin1Char('#')))
        return parseHex(trimmed.mid(1), error);
    // Anchored at both ends, so text after the closing parenthesis is refused; the dot option lets
    // the arguments span line breaks.
    static const QRegularExpression function(QStringLiteral("^([A-Za-z]+)\\s*\\((.*)\\)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = function.match(trimmed);
    if (match.hasMatch()) {
        // Lowered for comparison only; the error message quotes the name as typed.
        const QString name = match.captured(1).toLower();
        if (name != QLatin1String("rgb") && name != QLatin1String("oklch")
            && name != QLatin1String("oklab"))
            return fail(error,
                        QStringLiteral("unknown color function '%1'; use rgb(), oklch() "
                                       "or oklab()")
                            .arg(match.captured(1)));
        return parseFunction(name, match.captured(2), error);
    }
    // Without "#" only the six-digit form is taken, so "fff" ends in the general error below,
    // while a six-letter word such as "orange" gets the hex error.
    if (trimmed.size() == 6)
        return parseHex(trimmed, error);
    return fail(error,
                QStringLiteral("not a color; use #RRGGBB, #RGB, RRGGBB, rgb(), oklch() "
                               "or oklab()"));
}

QString oklch(const ColorScience::OkLch &lch)
{
    QString hue = fixed(lch.h, 2);
    // A hue of 359.996 rounds up to 360.00, which is the same direction as 0 and is written so.
    if (hue == QLatin1String("360.00"))
        hue = QStringLiteral("0.00");
    return QStringLiteral("oklch(%1% %2 %3)").arg(fixed(lch.L * 100.0, 2), fixed(lch.C, 4), hue);
}

QString oklab(const ColorScience::OkLab &lab)
{
    return QStringLiteral("oklab(%1% %2 %3)")
        .arg(fixed(lab.L * 100.0, 2), fixed(lab.a, 4), fixed(lab.b, 4));
}

Hsl toHsl(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const double r = rgb.red() / 255.0;
    const double g = rgb.green() / 255.0;
    const double b = rgb.blue() / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double l = (high + low) / 2.0;
    const double chroma = high - low;
    // Greys have no hue, and black and white would make the divisor below zero. With some chroma,
    // l lies strictly between 0 and 1 and the division is sound.
    if (chroma == 0.0)
        return {0.0, 0.0, l * 100.0};
    const double s = chroma / (1.0 - std::abs(2.0 * l - 1.0));
    // The largest channel picks the 120-degree sector and the other two give the offset within it.
    // For (255, 0, 128) red leads and g - b is negative, so h comes to about -30.1 degrees and is
    // lifted to 329.9 below.
    double h = high == r ? std::fmod((g - b) / chroma, 6.0)
        : high == g      ? (b - r) / chroma + 2.0
                         : (r - g) / chroma + 4.0;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    return {h, s * 100.0, l * 100.0};
}

QString hsl(const QColor &color)
{
    const Hsl value = toHsl(color);
    QString hue = brief(value.h);
    // Compared with "360" and not "360.0", because brief has already dropped the zero decimal.
    if (hue == QLatin1String("360"))
        hue = QStringLiteral("0");
    return QStringLiteral("hsl(%1, %2%, %3%)").arg(hue, brief(value.s), brief(value.l));
}

} // namespace CssColor
