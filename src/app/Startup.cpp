#include "app/Startup.h"

#include "core/SettingsManager.h"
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
    // OpenCV's loops run on one worker per processor it may use unless told otherwise. Telling
    // it the count it has already would start its thread pool now, and with it the threading
    // runtime and the libraries that runtime loads, all before the first paint.
    const int hardwareThreads = int(std::thread::hardware_concurrency());
    if (hardwareThreads > 0 && hardwareThreads != cv::getNumberOfCPUs())
        cv::setNumThreads(hardwareThreads);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void Startup::configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
    QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    // Lets the desktop match the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tinzel.Tinzel"));
    const QString storeProblem = SettingsManager::useOnlyARegularStore();
    if (!storeProblem.isEmpty())
        qWarning("tinzel: %s", qPrintable(storeProblem));

    QFont font(QStringLiteral("Source Han Sans SC"));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    QApplication::setFont(font);

    // Before the window: most texts are set once, when their widgets are built.
    TranslationManager::instance().loadSavedLanguage();

    qRegisterMetaType<QList<QColor>>();
    qRegisterMetaType<QList<QList<QColor>>>();
}
