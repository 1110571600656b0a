#include "core/SettingsManager.h"

#include <QSettings>

const QString SettingsManager::KeyDarkMode = QStringLiteral("appearance/isDarkMode");
const QString SettingsManager::KeyLanguage = QStringLiteral("language/locale");
const QString SettingsManager::KeyLastExportDir = QStringLiteral("export/lastExportDir");
const QString SettingsManager::KeyLastActiveModule = QStringLiteral("session/lastActiveModule");
const QString SettingsManager::KeyWindowGeometry = QStringLiteral("window/geometry");
const QString SettingsManager::KeyDefaultColorCount
    = QStringLiteral("extraction/defaultColorCount");
const QString SettingsManager::KeyLastActiveTemplate = QStringLiteral("session/lastActiveTemplate");

SettingsManager &SettingsManager::instance()
{
    static SettingsManager manager;
    return manager;
}

bool SettingsManager::isDarkMode() const
{
    return QSettings().value(KeyDarkMode, true).toBool();
}

void SettingsManager::setDarkMode(bool dark)
{
    QSettings().setValue(KeyDarkMode, dark);
}

QString SettingsManager::language() const
{
    return QSettings().value(KeyLanguage, QStringLiteral("en")).toString();
}

void SettingsManager::setLanguage(const QString &locale)
{
    QSettings settings;
    // Every start stores the language it installed; rewriting and syncing an unchanged file
    // would only hold up the first paint.
    if (settings.contains(KeyLanguage) && settings.value(KeyLanguage).toString() == locale)
        return;
    settings.setValue(KeyLanguage, locale);
    // The language must survive even if the process dies right after a switch.
    settings.sync();
}

QString SettingsManager::lastExportDir() const
{
    return QSettings().value(KeyLastExportDir, QString()).toString();
}

void SettingsManager::setLastExportDir(const QString &path)
{
    QSettings().setValue(KeyLastExportDir, path);
}

void SettingsManager::setLastActiveModule(int index)
{
    QSettings().setValue(KeyLastActiveModule, index);
}

void SettingsManager::setWindowGeometry(const QByteArray &geometry)
{
    QSettings().setValue(KeyWindowGeometry, geometry);
}
