#include "core/SettingsManager.h"

#include "core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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

QString SettingsManager::storePath()
{
    // Where QSettings keeps the native user store on this platform.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(
            QStringLiteral("%1/%2.conf")
                .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName()));
}

QString SettingsManager::useOnlyARegularStore()
{
    // A few keys take a few hundred bytes; a megabyte is no settings file of this program.
    constexpr qint64 MaxStoreBytes = 1024 * 1024;
    const QString path = storePath();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    QFile file;
    QString reason;
    if (RegularFile::open(path, file, MaxStoreBytes, &reason))
        return {};
    static QTemporaryDir session; // removed when the program ends
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, session.path());
    // Said before any language is loaded, on stderr.
    return QStringLiteral("the settings file %1 %2; settings are not saved in this session")
        .arg(path, reason);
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
