#include "core/TranslationManager.h"

#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>

const QString TranslationManager::SourceLanguage = QStringLiteral("zh_CN");

TranslationManager &TranslationManager::instance()
{
    static TranslationManager manager;
    return manager;
}

QString TranslationManager::cataloguePath(const QString &locale)
{
    return QStringLiteral(":/i18n/app_%1.qm").arg(locale);
}

void TranslationManager::loadSavedLanguage()
{
    applyLanguage(SettingsManager::instance().language());
}

void TranslationManager::switchLanguage(const QString &locale)
{
    applyLanguage(locale);
}

void TranslationManager::applyLanguage(const QString &locale)
{
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::removeTranslator(&m_qtTranslator);

    bool failed = false;
    if (locale == SourceLanguage) {
        m_current = SourceLanguage;
    } else {
        const QString path = cataloguePath(locale);
        // QTranslator::load would quietly try shorter names ("app_en" for "app_en_GB");
        // only the exact catalogue counts.
        if (QFileInfo(path).isFile() && m_translator.load(path)) {
            QCoreApplication::installTranslator(&m_translator);
            m_current = locale;
        } else {
            m_current = SourceLanguage;
            failed = true;
        }
    }
    installQtCatalogue();
    SettingsManager::instance().setLanguage(m_current);

    if (QCoreApplication *app = QCoreApplication::instance()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &change);
        // The application posts the change on to each window; deliver it now, so the
        // switch has taken effect when this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    if (failed) {
        // Queued: at start-up nobody listens yet, and a window retranslating later in this
        // event round would otherwise overwrite the message with its resting text.
        // The text is shown only in the source language, so it has no catalogue entry.
        const QString message
            = QStringLiteral("无法加载 %1 语言文件，界面使用简体中文").arg(locale);
        QMetaObject::invokeMethod(
            this, [message] { ErrorHandler::instance().report(ErrorHandler::Warning, message); },
            Qt::QueuedConnection);
    }
}

void TranslationManager::installQtCatalogue()
{
    // Qt's own texts are written in English.
    if (m_current == QStringLiteral("en"))
        return;
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_qtTranslator.load(QStringLiteral("qtbase_") + m_current, directory))
        QCoreApplication::installTranslator(&m_qtTranslator);
}
