#pragma once

#include <QByteArray>
#include <QString>

// Writes files through a temporary file in the same folder, so that a failed or partial write
// never replaces what was there.
class AtomicFileWriter
{
public:
    // True when all of bytes (at least one) reached path.
    static bool write(const QString &path, const QByteArray &bytes);
};
