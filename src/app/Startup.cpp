#include "app/Startup.h"

#include "core/AllocatorTuning.h"
#include "core/TranslationManager.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>

#include <opencv2/core.hpp>

#include <cstddef>
#include <thread>

void Startup::prepareProcess()
{
    AllocatorTuning::keepLargeFreedBlocks();
    // Building and first painting the window allocates several megabytes in small blocks.
    AllocatorTuning::reserveHugePageHeap(std::size_t(64) << 20);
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
