/*
 * Finds the themes folder near the executable, reads both style sheets from it once at
 * construction, and afterwards only flips between the two. Both pass through loadStyleSheet, which
 * fills in the icons folder before the text is kept. The dark flag starts from the stored
 * settings, and toggleTheme writes it back there.
 */
#include "core/ThemeManager.h"

#include "core/SettingsManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

ThemeManager &ThemeManager::instance()
{
    // Built on first use; applicationDirPath needs a QCoreApplication, so the first call must come
    // after the application object exists.
    static ThemeManager manager(QCoreApplication::applicationDirPath());
    return manager;
}

ThemeManager::ThemeManager(const QString &applicationDir, QObject *parent)
    : QObject(parent)
    , m_applicationDir(applicationDir)
{
    m_dark = SettingsManager::instance().isDarkMode();
    if (!QFileInfo(themesDirectory(applicationDir)).isDir()) {
        // The window still works, plainly drawn.
        qWarning("tinzel: no themes, icons or templates found (looked in %s); starting with "
                 "Qt's default look",
                 qPrintable(QDir::toNativeSeparators(
                     themesCandidates(applicationDir).join(QStringLiteral(", ")))));
    }
    darkStyleSheet = loadStyleSheet(QStringLiteral("dark.qss"));
    lightStyleSheet = loadStyleSheet(QStringLiteral("light.qss"));
}

void ThemeManager::toggleTheme()
{
    // Flag and setting change before the signal, so a slot that calls currentStyleSheet already
    // gets the new sheet.
    m_dark = !m_dark;
    SettingsManager::instance().setDarkMode(m_dark);
    emit themeChanged(m_dark);
}

QStringList ThemeManager::themesCandidates(const QString &applicationDir)
{
    // The one relative path depends on the working directory, not on applicationDir.
    return {
        QDir::cleanPath(applicationDir + QStringLiteral("/resources/themes")),
        QDir::cleanPath(applicationDir + QStringLiteral("/../resources/themes")),
        QDir::cleanPath(applicationDir + QStringLiteral("/../../resources/themes")),
        QStringLiteral("resources/themes"),
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/tinzel/themes")),
    };
}

QString ThemeManager::themesDirectory(const QString &applicationDir)
{
    const QStringList candidates = themesCandidates(applicationDir);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    // Names a folder that does not exist; loadStyleSheet then fails to open its file and returns
    // an empty sheet.
    return QDir::cleanPath(candidates.first());
}

QString ThemeManager::iconsDirectory(const QString &themesDir)
{
    // A sibling of themes: /a/resources/themes gives /a/resources/icons.
    return QDir::cleanPath(themesDir + QStringLiteral("/../icons"));
}

QString ThemeManager::substituteIconsPath(QString sheet, const QString &iconsDir)
{
    return sheet.replace(QStringLiteral("%ICONS_PATH%"), iconsDir);
}

QString ThemeManager::loadStyleSheet(const QString &fileName) const
{
    QFile file(themesDirectory(m_applicationDir) + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QTextStream(&file).readAll();
    return substituteIconsPath(text, iconsDirectory(themesDirectory(m_applicationDir)));
}
