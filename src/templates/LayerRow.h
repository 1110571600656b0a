#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One row of the template page's layer list: the role its swatch edits and its label text.
struct LayerRow
{
    int role = 0; // the controlling role (0-based)
    int source = 0; // the first role it controls, whose folded colour text the row shows
    QString label; // "3. Outline/Border (Border)"
};

// The rows for `layerCount` layers: one per controlling role, in role order, for the
// controlling roles that govern at least one role in `usedRoles`; numbered from 1.
QList<LayerRow> layerRows(int layerCount, const QSet<int> &usedRoles, const QStringList &roleNames);

// Role `role`'s name as a layer row shows it: the five-layer suffix appended, the catalogue's
// "N. " prefix removed, "Layer N" when the role has no name.
QString layerDisplayName(int layerCount, int role, const QStringList &roleNames);
