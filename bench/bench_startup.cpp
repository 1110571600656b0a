// Start-up cost of the main window: construct, show and wait for the first paint.
// A bare QWidget measured the same way is the baseline.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup
#include "app/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "WidgetBenchmarkMain.h"

namespace {

class FirstPaintWatcher : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

template<typename Window> void showUntilPainted(benchmark::State &state)
{
    for (auto _ : state) {
        FirstPaintWatcher watcher;
        {
            Window window;
            window.installEventFilter(&watcher);
            window.show();
            while (!watcher.painted)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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

} // namespace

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
    return runWidgetBenchmarks(argc, argv);
}
