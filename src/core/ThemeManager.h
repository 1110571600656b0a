#pragma once

#include <QObject>
#include <QString>

// Knows the current theme, holds both style sheets read from disk, and announces switches.
class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager &instance();

    // The shared instance looks for its files around the executable; tests point
    // a private instance at a directory of their own.
    explicit ThemeManager(const QString &applicationDir, QObject *parent = nullptr);

    bool isDarkMode() const { return m_dark; }
    QString currentStyleSheet() const { return m_dark ? darkStyleSheet : lightStyleSheet; }
    void toggleTheme();

    // Where a program in applicationDir looks for its themes, in order: <app>/resources/themes
    // (the build tree), <app>/../resources/themes, <app>/../../resources/themes,
    // ./resources/themes, and the installed <app>/../share/tinzel/themes. Icons and template
    // bodies sit beside the themes folder that is found.
    static QStringList themesCandidates(const QString &applicationDir);
    // The first existing candidate; the first when none exists.
    static QString themesDirectory(const QString &applicationDir);
    static QString iconsDirectory(const QString &themesDir);
    static QString substituteIconsPath(QString sheet, const QString &iconsDir);

    QString darkStyleSheet;
    QString lightStyleSheet;

signals:
    void themeChanged(bool isDark);

private:
    QString loadStyleSheet(const QString &fileName) const;

    QString m_applicationDir;
    bool m_dark = true;
};
