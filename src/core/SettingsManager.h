#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The one place that knows the persistent settings: keys, types and defaults.
// Holds no state; every call opens the platform store, touches one key and closes it.
class SettingsManager : public QObject
{
    Q_OBJECT
public:
    static SettingsManager &instance();

    // Keys live in the platform store of every user who ever ran the program:
    // never rename an existing one, add new entries at the end.
    static const QString KeyDarkMode;
    static const QString KeyLanguage;
    static const QString KeyLastExportDir;
    static const QString KeyLastActiveModule;
    static const QString KeyWindowGeometry;
    static const QString KeyDefaultColorCount; // reserved
    static const QString KeyLastActiveTemplate; // reserved

    // Call once the application's names are set, before any setting is read. When the store's
    // file is not a regular file of a sane size (a FIFO would stop start-up, waiting for a
    // writer), this session uses a store of its own, left empty, and the returned text says
    // why; empty when the store is fine.
    static QString useOnlyARegularStore();
    // The file the platform store reads and writes.
    static QString storePath();

    bool isDarkMode() const;
    void setDarkMode(bool dark);

    QString language() const;
    // Synced to disk at once; nothing is written when locale is the stored value already.
    void setLanguage(const QString &locale);

    QString lastExportDir() const;
    void setLastExportDir(const QString &path);

    void setLastActiveModule(int index);
    void setWindowGeometry(const QByteArray &geometry);

private:
    SettingsManager() = default;
};
