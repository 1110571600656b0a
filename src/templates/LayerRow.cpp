/*
 * Builds the numbered rows of the layer list and their labels. layerRows folds the roles to
 * controlling roles, drops layers that govern no used role, and has layerDisplayName tidy each
 * name.
 */
#include "templates/LayerRow.h"

#include "templates/TemplateEngine.h"

#include <QCoreApplication>

namespace {

QString fiveLayerSuffix(int role)
{
    switch (role) {
    case 0:
        return QCoreApplication::translate("LayerRow", " (底色)");
    case 4:
        return QCoreApplication::translate("LayerRow", " (容器)");
    case 5:
        return QCoreApplication::translate("LayerRow", " (边框)");
    case 6:
        return QCoreApplication::translate("LayerRow", " (文字)");
    case 9:
        return QCoreApplication::translate("LayerRow", " (操作)");
    default:
        return QString();
    }
}

QString withoutLeadingNumber(const QString &text)
{
    // Strips a prefix of one or two characters before the dot, so "12. Shadow" becomes "Shadow".
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (text.size() > 2 && text.at(0).isDigit() && (dot == 1 || dot == 2))
        return text.mid(dot + 1).trimmed();
    return text;
}

} // namespace

QString layerDisplayName(int layerCount, int role, const QStringList &roleNames)
{
    QString name = role >= 0 && role < roleNames.size() ? roleNames.at(role)
                                                        : QStringLiteral("Layer %1").arg(role + 1);
    // Names that already say their role ("Paper White (Base)") are not told it twice.
    const QString suffix = layerCount == 5 ? fiveLayerSuffix(role) : QString();
    // Outside five layers the suffix is empty, and since every string contains the empty string,
    // nothing is appended.
    if (!name.contains(suffix.trimmed(), Qt::CaseInsensitive))
        name += suffix;
    return withoutLeadingNumber(name);
}

QList<LayerRow> layerRows(int layerCount, const QSet<int> &usedRoles, const QStringList &roleNames)
{
    QList<LayerRow> rows;
    QSet<int> seen;
    for (int j = 0; j < TemplateEngine::RoleCount; ++j) {
        const int q = TemplateEngine::controllingRole(layerCount, j);
        if (seen.contains(q))
            continue;
        // The first role to reach a layer becomes the row's source; with five layers, layer 9 is
        // first met at role 8.
        seen.insert(q);
        bool governsUsedRole = false;
        // Looks at all roles, since the used one may come long after j.
        for (int k = 0; k < TemplateEngine::RoleCount && !governsUsedRole; ++k)
            governsUsedRole
                = TemplateEngine::controllingRole(layerCount, k) == q && usedRoles.contains(k);
        if (!governsUsedRole)
            continue;
        // Numbering counts the rows kept, so a dropped layer leaves no gap.
        const QString label = QStringLiteral("%1. %2")
                                  .arg(rows.size() + 1)
                                  .arg(layerDisplayName(layerCount, q, roleNames));
        rows.append({q, j, label});
    }
    return rows;
}
