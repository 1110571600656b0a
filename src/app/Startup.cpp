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
#include <future>
#include <thread>

#if defined(TINZEL_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace {

#if defined(TINZEL_HAVE_FONTCONFIG)
// Reading the system's font configuration (dozens of XML files) is the largest single step of
// the first text layout. A worker does it while the application object connects to the
// display; the font database then finds it done.
std::future<void> fontConfiguration;
#endif

} // namespace

void Startup::prepareProcess()
{
    AllocatorTuning::keepLargeFreedBlocks();
    // Building and first painting the window allocates several megabytes in small blocks.
    AllocatorTuning::reserveHugePageHeap(std::size_t(64) << 20);
#if defined(TINZEL_HAVE_FONTCONFIG)
    if (!fontConfiguration.valid())
        fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
#endif
    cv::setNumThreads(int(std::thread::hardware_concurrency()));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void Startup::configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TinzelApp"));
    QCoreApplication::setApplicationName(QStringLiteral("TinzelAppV2"));
    // Lets the desktop match the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tinzel.Tinzel"));

    QFont font(QStringLiteral("Source Han Sans SC"));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    QApplication::setFont(font);

    // Before the window: most texts are set once, when their widgets are built.
    // Stored back by the window once it has painted (MainWindow).
    TranslationManager::instance().loadSavedLanguage(TranslationManager::Store::AfterStart);

    qRegisterMetaType<QList<QColor>>();
    qRegisterMetaType<QList<QList<QColor>>>();

#if defined(TINZEL_HAVE_FONTCONFIG)
    // Done before the window measures its first text, so the configuration is read once.
    if (fontConfiguration.valid())
        fontConfiguration.get();
#endif
}
