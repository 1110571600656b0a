#pragma once

#include <QFile>
#include <QSet>

// How many distinct shared libraries the process has mapped, read from /proc/self/maps;
// -1 where that cannot be read.
inline int loadedSharedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QSet<QByteArray> libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash);
        if (path.contains(".so"))
            libraries.insert(path);
    }
    return int(libraries.size());
}
