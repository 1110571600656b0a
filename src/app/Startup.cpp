#include "app/Startup.h"

#include "core/TranslationManager.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>

#include <opencv2/core.hpp>

#include <thread>

void Startup::prepareProcess()
{
    cv::setNumThreads(int(std::thread::hardware_concurrency()));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void Startup::configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
    QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));

    QFont font(QStringLiteral("Source Han Sans SC"));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    QApplication::setFont(font);

    // Before the window: most texts are set once, when their widgets are built.
    TranslationManager::instance().loadSavedLanguage();

    qRegisterMetaType<QList<QColor>>();
    qRegisterMetaType<QList<QList<QColor>>>();
}
