/*
 * Loads the template bodies from disk and turns them into complete HTML pages coloured through CSS
 * variables. The constructor reads each body once, takes out its contrast pairs and notes which
 * roles it refers to, so later queries are map lookups. buildHtml settles one colour per role,
 * folds them to the chosen number of layers and hands the declarations to buildDocument, which
 * fills the page template. Roles are 0-based in the code and 1-based in the bodies, where role 6
 * is the variable --c7.
 */
#include "templates/TemplateEngine.h"

#include "core/ThemeManager.h"
#include "templates/TemplateCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Percent signs of the CSS are literal; the numbered markers are filled in one pass, so markers
// that happen to occur in a body (URL-encoded SVG) are left alone.
const char kDocumentTemplate[] = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<style>
* { margin: 0; padding: 0; box-sizing: border-box; }
html, body { width: 100%; height: 100%; overflow: hidden; background: %1; display: flex; align-items: center; justify-content: center; }
#tpl-wrap { %2position: relative; overflow: hidden; flex-shrink: 0; }
#tpl-wrap > div { width: 100%; height: 100%; zoom: %6; }
.img-placeholder { display: flex; flex-direction: column; align-items: center; justify-content: center; padding: 16px; position: relative; overflow: hidden; font-family: ui-sans-serif, system-ui, -apple-system, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif; min-height: 60px; }
.img-placeholder::before { content: ''; position: absolute; inset: 0; background: rgba(0,0,0,0.1); mix-blend-mode: multiply; pointer-events: none; }
.img-placeholder::after { content: ''; position: absolute; inset: 0; background-image: linear-gradient(45deg, transparent 25%, rgba(255,255,255,0.1) 50%, transparent 75%); background-size: 10px 10px; pointer-events: none; }
</style>
<script>
var RATIO_W = %3;
var RATIO_H = %4;
function fitTemplate() {
    var wrap = document.getElementById('tpl-wrap');
    var winW = window.innerWidth, winH = window.innerHeight;
    if (!wrap || winW <= 0 || winH <= 0) return;
    var w, h;
    if (winW / winH > RATIO_W / RATIO_H) { h = winH; w = h * RATIO_W / RATIO_H; }
    else { w = winW; h = w * RATIO_H / RATIO_W; }
    wrap.style.width = w + 'px';
    wrap.style.height = h + 'px';
}
window.addEventListener('resize', fitTemplate);
window.addEventListener('load', fitTemplate);
document.addEventListener('DOMContentLoaded', fitTemplate);
</script>
</head>
<body><div id="tpl-wrap">%5</div></body>
</html>
)HTML";

// An empty string stands for every failure, and the constructor replaces it with the placeholder.
// Each cause is logged here, where the path and the error are known.
QString readBody(const QString &templatesDir, const QString &id)
{
    const QString path = templatesDir + QLatin1Char('/') + id + QStringLiteral(".html");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Template body %s could not be read: %s",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a half-read body would
    // pass as whole.
    if (file.error() != QFileDevice::NoError) {
        qWarning("Template body %s could not be read: %s",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
        return QString();
    }
    const QString body = QString::fromUtf8(bytes);
    if (body.trimmed().isEmpty()) {
        qWarning("Template body %s is empty", qPrintable(QDir::toNativeSeparators(path)));
        return QString();
    }
    return body;
}

QSet<int> referencedRoles(const QString &body)
{
    // Matches the plain form only: var(--c7) gives role 6, while a variable with a fallback value
    // inside the parentheses is not counted.
    static const QRegularExpression variable(QStringLiteral("var\\(--c(\\d+)\\)"));
    QSet<int> used;
    for (auto it = variable.globalMatch(body); it.hasNext();) {
        const int index = it.next().captured(1).toInt() - 1;
        // Drops numbers outside the roles, such as c0, which becomes -1. A number too large for
        // int converts to 0 and is dropped the same way.
        if (index >= 0 && index < TemplateEngine::RoleCount)
            used.insert(index);
    }
    return used;
}

// "c7" -> 6; -1 for anything else.
int roleIndex(const QString &name)
{
    // The anchors and the limit of two digits refuse names such as "c123"; c0 and numbers past the
    // last role end as -1 below.
    static const QRegularExpression pattern(QStringLiteral("^c(\\d{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    const int index = match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
    return index >= 0 && index < TemplateEngine::RoleCount ? index : -1;
}

// Takes the contrast-pairs block out of body and reads it: each text role with the background
// roles it sits on. What cannot be read is said and left out; the design still shows.
QMap<int, QList<int>> takeTextBackgrounds(QString &body, const QString &id)
{
    // The lazy group stops at the first closing tag, and the dot has to match line breaks because
    // the JSON may span lines.
    static const QRegularExpression block(
        QStringLiteral(
            "<script type=\"application/json\" id=\"contrast-pairs\">(.*?)</script>\\s*"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = block.match(body);
    if (!match.hasMatch())
        return {};
    const QByteArray json = match.captured(1).toUtf8();
    // Removed before the JSON is judged, so an unreadable block does not stay in the page either.
    body.remove(match.capturedStart(), match.capturedLength());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON with another root, such as an array, also lands here; it has no parse error,
    // hence the separate wording in the message.
    if (!document.isObject()) {
        qWarning("Template %s: its contrast pairs cannot be read: %s", qPrintable(id),
                 qPrintable(error.error == QJsonParseError::NoError
                                ? QStringLiteral("not an object")
                                : error.errorString()));
        return {};
    }
    QMap<int, QList<int>> pairs;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const int text = roleIndex(it.key());
        // A bad entry is skipped by itself, and the other pairs of the design still count.
        if (text < 0 || !it.value().isArray()) {
            qWarning("Template %s: contrast pairs: %s is not a text role with a list",
                     qPrintable(id), qPrintable(it.key()));
            continue;
        }
        QList<int> backgrounds;
        for (const QJsonValue &value : it.value().toArray()) {
            // toString gives an empty string for a value that is not a string, so a bare 7 is
            // refused; the message uses toVariant to be able to print it.
            const int background = roleIndex(value.toString());
            if (background < 0 || background == text) {
                qWarning("Template %s: contrast pairs: %s cannot be a background of %s",
                         qPrintable(id), qPrintable(value.toVariant().toString()),
                         qPrintable(it.key()));
                continue;
            }
            if (!backgrounds.contains(background))
                backgrounds.append(background);
        }
        // A text role left without a background is omitted, so the lists in the map have at least
        // one entry.
        if (!backgrounds.isEmpty())
            pairs.insert(text, backgrounds);
    }
    return pairs;
}

} // namespace

TemplateEngine &TemplateEngine::instance()
{
    // Built on the first call, which reads all bodies from disk. The application object must exist
    // by then, because the path depends on it.
    static TemplateEngine engine(templatesDirectory(QCoreApplication::applicationDirPath()));
    return engine;
}

TemplateEngine::TemplateEngine(const QString &templatesDir)
    : m_templates(builtInTemplates())
{
    // A missing folder is said once, not once per template. Without any of the program's
    // files (ThemeManager has said so at start) it is not said again.
    const bool folderFound = QFileInfo(templatesDir).isDir();
    if (!folderFound && QFileInfo(QFileInfo(templatesDir).absolutePath()).isDir())
        qWarning("Template folder %s not found",
                 qPrintable(QDir::toNativeSeparators(templatesDir)));
    for (const TemplateInfo &info : std::as_const(m_templates)) {
        QString body = folderFound ? readBody(templatesDir, info.id) : QString();
        if (body.isEmpty())
            body = notFoundBody();
        // The order matters: takeTextBackgrounds edits body, so it has to run before the roles are
        // collected and the body is stored. The placeholder goes through the same steps and yields
        // no pairs and no roles.
        m_textBackgrounds.insert(info.id, takeTextBackgrounds(body, info.id));
        m_usedRoles.insert(info.id, referencedRoles(body));
        m_bodies.insert(info.id, body);
    }
}

// The pointer refers into m_templates and holds as long as that list is not changed; null means
// the id is unknown.
const TemplateInfo *TemplateEngine::findTemplate(const QString &id) const
{
    for (const TemplateInfo &info : m_templates) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

QString TemplateEngine::templateBody(const QString &id) const
{
    // An unknown id gets the placeholder, whereas buildHtml returns an empty string for it.
    return m_bodies.value(id, notFoundBody());
}

QSet<int> TemplateEngine::usedRoleIndices(const QString &id) const
{
    return m_usedRoles.value(id);
}

QMap<int, QList<int>> TemplateEngine::textBackgrounds(const QString &id) const
{
    return m_textBackgrounds.value(id);
}

QString TemplateEngine::buildHtml(const QString &id, int layerCount, const QList<QColor> &colors,
                                  bool dark) const
{
    const TemplateInfo *info = findTemplate(id);
    if (!info)
        return QString();

    QStringList css;
    // Each role takes the caller's colour, else the design's default, else grey, so a short colour
    // list is fine and css ends with one entry per role.
    for (int j = 0; j < RoleCount; ++j) {
        if (colors.size() > j)
            css.append(colorToCss(colors.at(j)));
        else if (info->roles.size() > j)
            css.append(info->roles.at(j).defaultColor);
        else
            css.append(QStringLiteral("#888888"));
    }
    // Folding comes after the gaps are filled, since applyLayerMapping leaves a list shorter than
    // the role count unfolded.
    css = applyLayerMapping(css, layerCount);

    QString variables;
    // Each declaration ends with a semicolon because the page template puts its own "position"
    // property directly behind them.
    for (int j = 0; j < RoleCount; ++j)
        variables += QStringLiteral("--c%1: %2; ").arg(j + 1).arg(css.at(j));
    return buildDocument(id, variables, dark);
}

QString TemplateEngine::buildDocument(const QString &id, const QString &declarations,
                                      bool dark) const
{
    const TemplateInfo *info = findTemplate(id);
    if (!info)
        return QString();
    // The ratio reaches the page as two numbers, and its script fits the largest box of that shape
    // into the window, again on every resize.
    const QSizeF ratio = aspectRatio(info->aspect);
    // Web is tested first, so a category naming both Web and Landscape gets 0.8; one with neither
    // keeps 1.3.
    double zoom = 1.3;
    if (info->category.contains(QLatin1String("Web")))
        zoom = 0.8;
    else if (info->category.contains(QLatin1String("Landscape")))
        zoom = 1.0;

    // The declarations land in the rule for the wrapper, from which the body inherits the
    // variables. dark changes just the page colour around the design. QString::number writes a
    // decimal point in any locale, as CSS and the script require.
    return QString::fromUtf8(kDocumentTemplate)
        .arg(dark ? QStringLiteral("#111111") : QStringLiteral("#ffffff"), declarations,
             QString::number(ratio.width(), 'f', 4), QString::number(ratio.height(), 'f', 4),
             templateBody(id), QString::number(zoom, 'f', 2));
}

int TemplateEngine::controllingRole(int layerCount, int role)
{
    // Keeps the tables below from being read out of bounds; an index that is no role is returned
    // as it came.
    if (role < 0 || role >= RoleCount)
        return role;
    // Five layers: base, container, border, text and action; ten: roles 1-10, the rest follow.
    static const int five[RoleCount] = {0, 0, 0, 0, 4, 5, 6, 6, 9, 9, 0, 0, 9, 9, 5};
    // In both tables a controlling role maps to itself, as 9 does. Keep that when editing: colours
    // that are already folded are folded again elsewhere, which must change nothing.
    static const int ten[RoleCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 4, 8, 9, 5};
    if (layerCount == 5)
        return five[role];
    if (layerCount == 10)
        return ten[role];
    // Any other count, 15 among them, leaves each role in control of itself.
    return role;
}

QStringList TemplateEngine::applyLayerMapping(const QStringList &colors, int layerCount)
{
    // A shorter list could lack a controlling role's entry, so it is returned unfolded.
    if (colors.size() < RoleCount)
        return colors;
    QStringList mapped = colors;
    // Reads from the untouched input, so the order of the roles does not matter. With five layers,
    // role 13 takes the colour of role 9.
    for (int role = 0; role < RoleCount; ++role)
        mapped[role] = colors.at(controllingRole(layerCount, role));
    return mapped;
}

QString TemplateEngine::colorToCss(const QColor &color)
{
    // Opaque colours use the short hex form, others rgba with two decimals: alpha 128 is written
    // as 0.50.
    if (color.alpha() > 254)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 2);
}

QColor TemplateEngine::parseColor(const QString &text)
{
    // Qt reads names and hex forms; the rgba notation that colorToCss writes is parsed by hand
    // below.
    QColor color = QColor::fromString(text);
    if (!color.isValid()) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1String("rgba(")) && trimmed.size() > 5) {
            // Cuts the five characters of "rgba(" and the last one: "rgba(0,0,0,0.1)" has 15, and
            // the 9 from position 5 are "0,0,0,0.1".
            const QStringList parts = trimmed.mid(5, trimmed.size() - 6).split(QLatin1Char(','));
            if (parts.size() > 3) {
                bool okR = false, okG = false, okB = false, okA = false;
                const int r = parts.at(0).trimmed().toInt(&okR);
                const int g = parts.at(1).trimmed().toInt(&okG);
                const int b = parts.at(2).trimmed().toInt(&okB);
                const double a = parts.at(3).trimmed().toDouble(&okA);
                const auto inRange = [](int v) {
                    return v >= 0 && v <= 255;
                };
                // A channel outside 0 to 255 rejects the whole text, but alpha is clamped: 1.5
                // becomes 255, and 0.5 is cut to 127.
                if (okR && okG && okB && okA && inRange(r) && inRange(g) && inRange(b))
                    color = QColor(r, g, b, std::clamp(int(a * 255), 0, 255));
            }
        } else if (trimmed.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
            color = QColor(0, 0, 0, 0);
        }
    }
    // Unreadable text turns into mid-grey, so callers get a valid colour in every case.
    if (!color.isValid())
        color = QColor(128, 128, 128);
    return color;
}

QSizeF TemplateEngine::aspectRatio(const QString &aspect)
{
    const QStringList parts = aspect.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const double w = parts.at(0).trimmed().toDouble(&okW);
        const double h = parts.at(1).trimmed().toDouble(&okH);
        // Both sides must be positive and finite, because the page script divides by each of them.
        // "16:9" passes; "0:9" or a text without a colon falls back to 16 by 9.
        if (okW && okH && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
            return QSizeF(w, h);
    }
    return QSizeF(16, 9);
}

// cleanPath resolves the ".." in the text of the path, so "themes/../templates" becomes
// "templates" beside the themes folder, whether or not it exists.
QString TemplateEngine::templatesDirectory(const QString &applicationDir)
{
    // The bodies are installed and copied beside the themes, so the themes' search finds them.
    return QDir::cleanPath(ThemeManager::themesDirectory(applicationDir)
                           + QStringLiteral("/../templates"));
}

QString TemplateEngine::notFoundBody()
{
    // Uses fixed colours instead of role variables, so it looks the same under any palette.
    return QStringLiteral(
        "<div style='width:100%;height:100%;display:flex;align-items:center;justify-content:"
        "center;color:#888;font-family:ui-sans-serif,system-ui,-apple-system,'Segoe UI',Roboto,"
        "'Helvetica Neue',Arial,sans-serif;'>Template not found</div>");
}
