#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

// Installs the catalogue of the chosen interface language, falls back to the source language
// (Simplified Chinese) when a catalogue cannot be loaded, and stores the choice.
class TranslationManager : public QObject
{
    Q_OBJECT
public:
    static const QString SourceLanguage; // "zh_CN"

    static TranslationManager &instance();

    // When loadSavedLanguage stores the language it installs.
    enum class Store {
        Now,
        // Left pending until storePendingLanguage: the program's start stores it once its window
        // has painted, since writing the settings file (with its syncs to disk) would hold up the
        // first paint. The value is the stored language or the source language a failed
        // catalogue falls back to, so a start cut short before the store changes nothing.
        AfterStart,
    };
    // Installs the stored language; runs before the first window is built, because most
    // texts are set once, in constructors.
    void loadSavedLanguage(Store store = Store::Now);
    // Stores the language loadSavedLanguage left pending; nothing when none is (a switch made
    // meanwhile has stored its own).
    void storePendingLanguage();
    // Every widget has re-read its texts when this returns.
    void switchLanguage(const QString &locale);
    QString currentLanguage() const { return m_current; }

    // ":/i18n/app_<locale>.qm"
    static QString cataloguePath(const QString &locale);

private:
    TranslationManager() = default;
    void installQtCatalogue();
    void applyLanguage(const QString &locale, Store store);

    QTranslator m_translator;
    // Qt's own texts: file dialogs, message boxes and standard buttons.
    QTranslator m_qtTranslator;
    QString m_current = SourceLanguage;
    bool m_storePending = false;
};
