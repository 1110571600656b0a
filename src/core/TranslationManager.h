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

    // Installs the stored language; runs before the first window is built, because most
    // texts are set once, in constructors.
    void loadSavedLanguage();
    // Every widget has re-read its texts when this returns.
    void switchLanguage(const QString &locale);
    QString currentLanguage() const { return m_current; }

    // ":/i18n/app_<locale>.qm"
    static QString cataloguePath(const QString &locale);

private:
    TranslationManager() = default;
    void installQtCatalogue();
    void applyLanguage(const QString &locale);

    QTranslator m_translator;
    // Qt's own texts: file dialogs, message boxes and standard buttons.
    QTranslator m_qtTranslator;
    QString m_current = SourceLanguage;
};
