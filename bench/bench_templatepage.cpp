// Whole-process costs of the design template page. Every iteration launches this program
// again as a child that starts the way tinzel does (same libraries, same start-up code, fresh
// settings) and times, with the wall clock:
//   BM_LaunchToFirstPaint  - process launch until the main window's first paint;
//   BM_FirstTemplateDrawn  - the first Ctrl+3 until the preview shows the first template;
//   BM_TemplatePageStartupShare - what building the template page adds to a start, in a child
//                          that has already made one (catalogue, list and layer rows; no web view).
// Run it under a display to measure what a user sees:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_templatepage
// scripts/measure-startup.sh compares the launch figure with an older build of this file.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "FirstPaint.h"
#include "templates/DesignTemplateModule.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QProcess>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

const char kFirstPaintChild[] = "--child-first-paint";
const char kFirstTemplateChild[] = "--child-first-template";
const char kTemplatePageChild[] = "--child-template-page";

// Found by class name: naming the web view's type would link the web engine into this
// program even where tinzel itself does not load it, and spoil the comparison.
QWidget *webView(const QWidget &window)
{
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (child->inherits("QWebEngineView"))
            return child;
    }
    return nullptr;
}

// The same start-up as main.cpp, up to the first paint of the window.
int runChild(int argc, char **argv, bool template_)
{
    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();

    MainWindow window;
    showUntilFirstPaint(window);
    if (!template_) {
        std::printf("painted\n");
        std::fflush(stdout);
        return 0;
    }

    // Let the window settle, then press Ctrl+3 the way the shortcut does.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QShortcut *pageKey = nullptr;
    for (QShortcut *shortcut : window.findChildren<QShortcut *>()) {
        if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_3))
            pageKey = shortcut;
    }
    if (!pageKey) {
        std::printf("no page key\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    emit pageKey->activated();
    // Drawn: the middle of the web view shows neither its empty dark nor light background.
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QWidget *view = webView(window);
        if (!view || view->property("loading").toBool() || view->width() < 10)
            continue;
        const QImage shot = view->grab().toImage();
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        if (centre != QColor(17, 17, 17) && centre != QColor(Qt::white)) {
            std::printf("drawn %lld\n", static_cast<long long>(clock.nsecsElapsed()));
            std::fflush(stdout);
            return 0;
        }
    }
    std::printf("not drawn\n");
    return 1;
}

// Times the template page's construction and first layout, as a start builds it, in a fresh
// process (the first build pays for the catalogue and the template bodies too).
int runTemplatePageChild(int argc, char **argv)
{
    Startup::prepareProcess();
    QApplication app(argc, argv);
    Startup::configureApplication();
    QElapsedTimer clock;
    clock.start();
    DesignTemplateModule page;
    page.resize(1280, 720);
    page.ensurePolished();
    QCoreApplication::processEvents();
    std::printf("built %lld\n", static_cast<long long>(clock.nsecsElapsed()));
    std::fflush(stdout);
    return 0;
}

// Launches the child and returns the line it prints, with the wall time until it arrived.
QByteArray launchChild(const char *mode, double *seconds)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    QByteArray line;
    while (!line.endsWith('\n') && child.waitForReadyRead(60000))
        line += child.readLine();
    *seconds = clock.nsecsElapsed() / 1e9;
    child.waitForFinished(60000);
    return line.trimmed();
}

void BM_LaunchToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        double seconds = 0;
        const QByteArray line = launchChild(kFirstPaintChild, &seconds);
        if (line != "painted") {
            state.SkipWithError("the child did not paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FirstTemplateDrawn(benchmark::State &state)
{
    for (auto _ : state) {
        double seconds = 0;
        const QByteArray line = launchChild(kFirstTemplateChild, &seconds);
        if (!line.startsWith("drawn ")) {
            state.SkipWithError(("no template drawn: " + line).constData());
            break;
        }
        state.SetIterationTime(line.mid(6).toLongLong() / 1e9);
    }
}

void BM_TemplatePageStartupShare(benchmark::State &state)
{
    for (auto _ : state) {
        double seconds = 0;
        const QByteArray line = launchChild(kTemplatePageChild, &seconds);
        if (!line.startsWith("built ")) {
            state.SkipWithError(("the page was not built: " + line).constData());
            break;
        }
        state.SetIterationTime(line.mid(6).toLongLong() / 1e9);
    }
}

} // namespace

BENCHMARK(BM_LaunchToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstTemplateDrawn)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TemplatePageStartupShare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kFirstPaintChild) == 0)
        return runChild(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], kFirstTemplateChild) == 0)
        return runChild(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], kTemplatePageChild) == 0)
        return runTemplatePageChild(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
