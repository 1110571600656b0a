#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

// One colour role of a design: numbered name ("1. Base Background") and its default CSS colour
// ("#RRGGBB", "rgba(r,g,b,a)" or "transparent").
struct TemplateRole
{
    QString name;
    QString defaultColor;
};

struct TemplateInfo
{
    QString id;
    QString name; // English, shown as is
    QString category; // display group, English
    QString aspect; // "W:H", for example "16:9" or "9:19.5"
    QList<TemplateRole> roles;
};

// The catalogue of design templates and the HTML documents built from them. Every colour of a
// body is a CSS custom property --c1 ... --c15, so a palette can be swapped in by variables.
// Bodies are HTML files beside the executable (resources/templates/<id>.html), read once.
class TemplateEngine
{
public:
    static constexpr int RoleCount = 15;

    static TemplateEngine &instance();

    // Reads the bodies from `templatesDir`; the shared instance finds it around the executable.
    explicit TemplateEngine(const QString &templatesDir);
    TemplateEngine(const TemplateEngine &) = delete;
    TemplateEngine &operator=(const TemplateEngine &) = delete;

    QList<TemplateInfo> templates() const { return m_templates; }
    // Null for an unknown id.
    const TemplateInfo *findTemplate(const QString &id) const;
    // The body fragment; the "not found" fragment for an unknown id or an unreadable file.
    QString templateBody(const QString &id) const;
    // 0-based indices of the roles the body references.
    QSet<int> usedRoleIndices(const QString &id) const;
    // The background roles each text role of the design sits on, 0-based, as its body declares
    // them; empty when it declares none.
    QMap<int, QList<int>> textBackgrounds(const QString &id) const;
    // The complete document; empty for an unknown id. Missing colours take the role defaults.
    QString buildHtml(const QString &id, int layerCount, const QList<QColor> &colors,
                      bool dark) const;
    // The document with `declarations` on the element that holds the body; they must set
    // --c1 ... --c15. Empty for an unknown id.
    QString buildDocument(const QString &id, const QString &declarations, bool dark) const;

    // Folds 15 CSS colour texts onto 5 or 10 editable layers (any other count keeps them).
    static QStringList applyLayerMapping(const QStringList &colors, int layerCount);
    // The role whose colour role `role` (0-based) follows with `layerCount` layers.
    static int controllingRole(int layerCount, int role);
    // "#rrggbb" when opaque, else "rgba(r,g,b,0.50)".
    static QString colorToCss(const QColor &color);
    // A default colour text as a colour; grey when it cannot be read.
    static QColor parseColor(const QString &text);
    // Width and height of "W:H"; 16:9 when malformed.
    static QSizeF aspectRatio(const QString &aspect);
    // resources/templates beside the resources/themes that the theme manager finds around
    // the executable.
    static QString templatesDirectory(const QString &applicationDir);
    static QString notFoundBody();

private:
    QList<TemplateInfo> m_templates;
    QHash<QString, QString> m_bodies;
    QHash<QString, QSet<int>> m_usedRoles;
    QHash<QString, QMap<int, QList<int>>> m_textBackgrounds;
};
