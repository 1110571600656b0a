#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "core/TranslationManager.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>

#include <opencv2/core.hpp>

#include <thread>

int main(int argc, char *argv[])
{
    // "tinzel extract …" and the like run without a window, before any window set-up.
    if (CommandLine::wanted(argc, argv))
        return CommandLine::run(argc, argv);

    cv::setNumThreads(int(std::thread::hardware_concurrency()));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication app(argc, argv);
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

    MainWindow window;
    window.show();
    window.activateWindow();
    return app.exec();
}
