/*
 * Turns a template and its role colours into CSS, HTML or PNG data. properties() is the common
 * step for the two text formats: it groups the used roles by the layer that controls them and
 * gives each group a unique CSS name and a value, which rootRule() writes out. html() also points
 * the numbered --cN variables at those names, so one property serves all the roles of its layer.
 */
#include "templates/DesignExport.h"

#include "templates/TemplateEngine.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int MaxWidth = 1280;
constexpr int MaxHeight = 720;

} // namespace

std::optional<DesignExport::Format> DesignExport::formatForPath(const QString &path)
{
    // Only the last suffix counts, in either letter case: "a.css.PNG" is a Png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Format::Html;
    if (suffix == QLatin1String("css"))
        return Format::Css;
    return std::nullopt;
}

QSize DesignExport::cssSize(const QString &aspect)
{
    const QSizeF ratio = TemplateEngine::aspectRatio(aspect);
    // "9:19.5" is 18:39 in whole numbers.
    long long w = 0;
    long long h = 0;
    // Tries the scales 1, 10, 100 and 1000 until both sides are whole. For 9 by 19.5, scale 1
    // fails on 19.5 and scale 10 gives 90 and 195, which the common divisor 15 reduces to 6 by 13.
    for (double scale = 1; scale <= 1000; scale *= 10) {
        const double sw = ratio.width() * scale;
        const double sh = ratio.height() * scale;
        if (std::abs(sw - std::round(sw)) < 1e-6 && std::abs(sh - std::round(sh)) < 1e-6) {
            w = std::llround(sw);
            h = std::llround(sh);
            break;
        }
    }
    if (w > 0 && h > 0) {
        const long long divisor = std::gcd(w, h);
        w /= divisor;
        h /= divisor;
        // For 6 by 13 the divisions give 213 and 55, so 55 is taken and the size is 330 by 715.
        // When the reduced ratio is itself larger than the limits, times is 0 and the rounded fit
        // below is used.
        const long long times = std::min(MaxWidth / w, MaxHeight / h);
        if (times > 0)
            return QSize(int(w * times), int(h * times));
    }
    // A ratio with no small whole form: fitted and rounded.
    const QSizeF fitted = ratio.scaled(MaxWidth, MaxHeight, Qt::KeepAspectRatio);
    // At least one pixel a side, as an extreme ratio could round to 0.
    return QSize(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
}

QString DesignExport::propertyName(const QString &roleName)
{
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\.\\s*"));
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString name = roleName;
    name.remove(number);
    // Lower case has to come first, since the pattern would otherwise turn capitals into hyphens.
    // A name with no a-z or 0-9 left ends up empty and becomes "color".
    name = name.toLower().replace(separators, QStringLiteral("-"));
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("color") : name;
}

QList<DesignExport::Property> DesignExport::properties(const TemplateEngine &engine,
                                                       const QString &id, int layerCount,
                                                       const QList<QColor> &colors)
{
    QList<Property> result;
    const TemplateInfo *info = engine.findTemplate(id);
    if (!info)
        return result;
    // A set has no fixed order. Sorting gives the same names and suffixes on each export and makes
    // roles.first() the lowest role of its layer.
    QList<int> used = engine.usedRoleIndices(id).values();
    std::sort(used.begin(), used.end());

    QHash<int, int> propertyOfLayer;
    QSet<QString> taken;
    for (const int role : std::as_const(used)) {
        const int layer = TemplateEngine::controllingRole(layerCount, role);
        if (!propertyOfLayer.contains(layer)) {
            Property property;
            const QString base = propertyName(info->roles.value(layer).name);
            property.name = base;
            // Layers that share the name "border" become "border", "border-2" and "border-3".
            for (int n = 2; taken.contains(property.name); ++n)
                property.name = QStringLiteral("%1-%2").arg(base).arg(n);
            taken.insert(property.name);
            // A missing entry yields an invalid colour, and the role's default text from the
            // template is used instead.
            const QColor color = colors.value(layer);
            property.value = color.isValid() ? TemplateEngine::colorToCss(color)
                                             : info->roles.value(layer).defaultColor;
            // Holds the position in result, which stays right while entries are only appended; the
            // sort comes after the last lookup.
            propertyOfLayer.insert(layer, int(result.size()));
            result.append(property);
        }
        result[propertyOfLayer.value(layer)].roles.append(role);
    }
    // Layers in the order of the page's rows.
    std::stable_sort(result.begin(), result.end(), [](const Property &a, const Property &b) {
        return a.roles.first() < b.roles.first();
    });
    return result;
}

namespace {

QString rootRule(const QList<DesignExport::Property> &properties)
{
    QString rule = QStringLiteral(":root {\n");
    for (const DesignExport::Property &property : properties)
        rule += QStringLiteral("  --%1: %2;\n").arg(property.name, property.value);
    return rule + QStringLiteral("}\n");
}

// The design's name for a comment or a title; never able to end the comment.
QString designTitle(const TemplateInfo &info)
{
    return QStringLiteral("%1 (%2)")
        .arg(info.name, info.id)
        .replace(QLatin1String("*/"), QLatin1String("* /"));
}

} // namespace

QString DesignExport::css(const TemplateEngine &engine, const QString &id, int layerCount,
                          const QList<QColor> &colors)
{
    const TemplateInfo *info = engine.findTemplate(id);
    if (!info)
        return QString();
    return QStringLiteral("/* %1 */\n").arg(designTitle(*info))
        + rootRule(properties(engine, id, layerCount, colors));
}

QString DesignExport::html(const TemplateEngine &engine, const QString &id, int layerCount,
                           const QList<QColor> &colors, bool dark)
{
    const TemplateInfo *info = engine.findTemplate(id);
    if (!info)
        return QString();
    const QList<Property> layers = properties(engine, id, layerCount, colors);
    QString declarations;
    for (const Property &property : layers) {
        // Roles are 0-based and the variables 1-based, so role 0 writes --c1.
        for (const int role : property.roles)
            declarations += QStringLiteral("--c%1: var(--%2); ").arg(role + 1).arg(property.name);
    }
    QString document = engine.buildDocument(id, declarations, dark);
    const QString head = QStringLiteral("<meta charset=\"utf-8\">\n");
    const qsizetype at = document.indexOf(head);
    if (at < 0)
        return document;
    // The name is plain text, and escaping keeps a "<" or "&" in it from being read as markup.
    QString title = designTitle(*info).toHtmlEscaped();
    document.insert(
        at + head.size(),
        QStringLiteral("<title>%1</title>\n<style>\n%2</style>\n").arg(title, rootRule(layers)));
    return document;
}

QByteArray DesignExport::encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image))
        return QByteArray();
    return bytes;
}
