// Start-up cost of the main window: construct, show and wait for the first paint.
// A bare QWidget measured the same way is the baseline.
//
// BM_ProcessFirstPaint does the same as whole processes, launch to first paint, taking turns
// between bare_qt_window (a program linking only Qt Widgets) and first_paint_probe (the
// program's own start-up, linking what it links). Its counters: the medians of both, their
// ratio, and how many shared libraries each had mapped at its first paint. BM_CodecModuleFirstLoad:
// in a fresh process, the first use of the image codec module, which loads OpenCV's codecs and what
// they link.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup
//
// On a desktop a session bus runs; on a bare virtual screen there is none, and the accessibility
// bridge, which the program's first widget text starts (the bare window shows no text), then
// launches one: some 7 ms on a 2-core machine. Run under dbus-run-session to measure the start a
// desktop user gets; both figures are worth reporting.
#include "FirstPaint.h"
#include "app/MainWindow.h"
#include "photo/ImageCodecs.h"

#include "ProcessLibraries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "WidgetBenchmarkMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kCodecsChild[] = "--child-codecs";

template<typename Window> void showUntilPainted(benchmark::State &state)
{
    for (auto _ : state) {
        {
            Window window;
            showUntilFirstPaint(window);
        }
        state.PauseTiming();
        // Let deferred deletions and pending timers of the closed window run outside the clock.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_BareWindowFirstPaint(benchmark::State &state)
{
    showUntilPainted<QWidget>(state);
}

void BM_MainWindowFirstPaint(benchmark::State &state)
{
    showUntilPainted<MainWindow>(state);
}

int runCodecsChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int before = loadedSharedLibraries();
    QElapsedTimer clock;
    clock.start();
    const bool loaded = ImageCodecs::instance().isLoaded();
    const qint64 elapsed = clock.nsecsElapsed();
    std::printf("%s %lld %d\n", loaded ? "loaded" : "failed", static_cast<long long>(elapsed),
                loadedSharedLibraries() - before);
    std::fflush(stdout);
    return loaded ? 0 : 1;
}

// Launches program and returns the first line it prints, with the wall time until it arrived.
QByteArray launch(const QString &program, const QStringList &args, double *seconds)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    QByteArray line;
    while (!line.endsWith('\n') && child.waitForReadyRead(60000))
        line += child.readLine();
    *seconds = clock.nsecsElapsed() / 1e9;
    child.waitForFinished(60000);
    return line.trimmed();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "painted N": the number of libraries; -1 for any other line.
int paintedLibraries(const QByteArray &line)
{
    if (!line.startsWith("painted "))
        return -1;
    bool ok = false;
    const int count = line.mid(8).toInt(&ok);
    return ok ? count : -1;
}

void BM_ProcessFirstPaint(benchmark::State &state)
{
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt_window");
    const QString probe
        = QCoreApplication::applicationDirPath() + QStringLiteral("/first_paint_probe");
    std::vector<double> bareTimes, tinzelTimes;
    int bareLibraries = 0, tinzelLibraries = 0;
    for (auto _ : state) {
        double bareSeconds = 0, tinzelSeconds = 0;
        bareLibraries = paintedLibraries(launch(bare, {}, &bareSeconds));
        tinzelLibraries = paintedLibraries(launch(probe, {}, &tinzelSeconds));
        if (bareLibraries < 0 || tinzelLibraries < 0) {
            state.SkipWithError("a child did not paint");
            break;
        }
        bareTimes.push_back(bareSeconds);
        tinzelTimes.push_back(tinzelSeconds);
        state.SetIterationTime(tinzelSeconds);
    }
    const double bareMedian = median(bareTimes) * 1e3;
    const double tinzelMedian = median(tinzelTimes) * 1e3;
    state.counters["bare_ms"] = bareMedian;
    state.counters["tinzel_ms"] = tinzelMedian;
    state.counters["ratio"] = bareMedian > 0 ? tinzelMedian / bareMedian : 0;
    state.counters["bare_libs"] = bareLibraries;
    state.counters["tinzel_libs"] = tinzelLibraries;
}

void BM_CodecModuleFirstLoad(benchmark::State &state)
{
    int libraries = 0;
    for (auto _ : state) {
        double seconds = 0;
        const QByteArray line = launch(QCoreApplication::applicationFilePath(),
                                       {QString::fromLatin1(kCodecsChild)}, &seconds);
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || fields.at(0) != "loaded") {
            state.SkipWithError(("the codec module did not load: " + line).constData());
            break;
        }
        libraries = fields.at(2).toInt();
        state.SetIterationTime(fields.at(1).toLongLong() / 1e9);
    }
    state.counters["libs_loaded"] = libraries;
}

} // namespace

BENCHMARK(BM_ProcessFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_CodecModuleFirstLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWindowFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MainWindowFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kCodecsChild) == 0)
        return runCodecsChild(argc, argv);
    return runWidgetBenchmarks(argc, argv);
}
