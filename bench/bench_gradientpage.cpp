// Dragging a gradient stop on the gradient page with a 24-megapixel photo loaded.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gradientpage
//
// The page is shown at 1000 x 900 (its size beside the colour panel on a 1920 x 1080 screen),
// a 6000 x 4000 JPEG is loaded and one stop is added; then, per run, a handle is dragged across
// the bar by real mouse events sent from timers in the page's own event loop.
//
// BM_DragStopPaced24MP: each move waits for the preview it produces; counters preview_median_ms
// and preview_worst_ms are the move-to-preview latencies (the preview is what the page shows,
// its display included).
// BM_DragStop60Hz24MP: moves every 16 ms, as a pointer sends them; renders coalesce. For every
// move, first_preview_ms is the wait until the next preview arrives and covered_ms the wait
// until the second one, which must include the move (median and worst of each).
// full_res_after_release_ms: release to the full-resolution result on screen.
// gui_block_max_ms: the longest the GUI thread went without returning to its event loop during
// the drag (a 1 ms timer's longest late arrival); after_release_block_ms the same from release
// until the full-resolution result and its colours are on screen.
#include "WidgetBenchmarkMain.h"

#include "gradient/GradientBar.h"
#include "gradient/GradientMapView.h"
#include "gradient/GradientMapper.h"
#include "photo/ColorBar.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

cv::Mat sourcePhoto()
{
    for (const char *path : {"/usr/share/wallpapers/Autumn/contents/images/2560x1600.jpg",
                             "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg"}) {
        cv::Mat image = cv::imread(path, cv::IMREAD_COLOR);
        if (!image.empty())
            return image;
    }
    // Smooth colour fields with grain: photographic enough for the decoder and the maps.
    cv::Mat image(1600, 2400, CV_8UC3);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<cv::Vec3b>(y, x)
                = cv::Vec3b(uchar(x * 255 / image.cols), uchar(y * 255 / image.rows),
                            uchar(128 + 100 * std::sin((x + 2 * y) / 150.0)));
    cv::Mat noise(image.size(), CV_8UC3);
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(12));
    image += noise;
    cv::GaussianBlur(image, image, cv::Size(3, 3), 1);
    return image;
}

// Times how late a 1 ms timer fires: the longest stretch the GUI thread spent elsewhere.
class BlockMeter : public QObject
{
public:
    BlockMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return m_worst / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// Mouse events as the window system delivers them, without the test library.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double worst(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QTemporaryDir &photoDir()
{
    static QTemporaryDir dir;
    return dir;
}

struct Page
{
    GradientMapView view;
    QString path;
    bool ready = false;

    Page()
    {
        path = photoDir().filePath(QStringLiteral("p24.jpg"));
        cv::Mat scaled;
        cv::resize(sourcePhoto(), scaled, cv::Size(6000, 4000), 0, 0, cv::INTER_CUBIC);
        cv::imwrite(QFile::encodeName(path).toStdString(), scaled, {cv::IMWRITE_JPEG_QUALITY, 92});
        view.resize(1000, 900);
        view.show();
        view.loadImage(path);
        // A look that uses the hue channels and both blends, as a designer's would.
        view.findChild<QSlider *>(QStringLiteral("blendStrengthSlider"))->setValue(60);
        view.findChild<QSlider *>(QStringLiteral("lumStrengthSlider"))->setValue(30);
        GradientBar *bar = view.gradientBar();
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(bar->width() / 2, 10));
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() / 2, 10));
        bar->setStopColor(1, QColor(220, 90, 40));
        view.selectChannel(5);
        view.gradientBar()->setStops({ColorStop {0.0, QColor(10, 20, 80), true},
                                      ColorStop {1.0, QColor(200, 240, 255), true}});
        view.selectChannel(0);
        ready = waitFullRes(60000) >= 0;
    }

    // Milliseconds until the next full-resolution result, -1 on time-out.
    double waitFullRes(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        QMetaObject::Connection c = QObject::connect(
            view.mapper(), &GradientMapper::previewReady, &view,
            [&](const QImage &, bool full) { done = done || full; }, Qt::QueuedConnection);
        while (!done && clock.elapsed() < timeoutMs)
            spin(1);
        QObject::disconnect(c);
        return done ? clock.nsecsElapsed() / 1e6 : -1;
    }
};

Page &page()
{
    // Widgets must not outlive the application object, which is gone before statics are
    // destroyed; the page is left to the end of the process.
    static Page *p = new Page;
    return *p;
}

// The x of the stop at index 1 on the bar.
int handleX(GradientBar *bar)
{
    return 8 + qRound((bar->width() - 16) * bar->stops().at(1).position);
}

void BM_DragStopPaced24MP(benchmark::State &state)
{
    Page &p = page();
    if (!p.ready) {
        state.SkipWithError("the photo did not render");
        return;
    }
    GradientBar *bar = p.view.gradientBar();
    QList<double> latencies;
    BlockMeter meter;
    double block = 0;
    double fullRes = 0;
    for (auto _ : state) {
        QPoint at(handleX(bar), 34);
        sendMouse(bar, QEvent::MouseButtonPress, at);
        meter.start();
        for (int i = 0; i < 30; ++i) {
            at += QPoint(i < 15 ? 12 : -12, 0);
            bool arrived = false;
            QElapsedTimer clock;
            auto c = QObject::connect(
                p.view.mapper(), &GradientMapper::previewReady, &p.view,
                [&](const QImage &, bool full) { arrived = !full; }, Qt::QueuedConnection);
            clock.start();
            sendMouse(bar, QEvent::MouseMove, at);
            while (!arrived && clock.elapsed() < 10000)
                spin(0);
            latencies.append(clock.nsecsElapsed() / 1e6);
            QObject::disconnect(c);
        }
        block = std::max(block, meter.stopMs());
        sendMouse(bar, QEvent::MouseButtonRelease, at);
        fullRes = std::max(fullRes, p.waitFullRes(20000));
    }
    state.counters["preview_median_ms"] = median(latencies);
    state.counters["preview_worst_ms"] = worst(latencies);
    state.counters["gui_block_max_ms"] = block;
    state.counters["full_res_after_release_ms"] = fullRes;
}
BENCHMARK(BM_DragStopPaced24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DragStop60Hz24MP(benchmark::State &state)
{
    Page &p = page();
    if (!p.ready) {
        state.SkipWithError("the photo did not render");
        return;
    }
    GradientBar *bar = p.view.gradientBar();
    QList<double> first;
    QList<double> covered;
    BlockMeter meter;
    double block = 0;
    double afterRelease = 0;
    double fullRes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QList<qint64> moves;
        QList<qint64> previews;
        auto c = QObject::connect(
            p.view.mapper(), &GradientMapper::previewReady, &p.view,
            [&](const QImage &, bool full) {
                if (!full)
                    previews.append(clock.nsecsElapsed());
            },
            Qt::QueuedConnection);
        QPoint at(handleX(bar), 34);
        sendMouse(bar, QEvent::MouseButtonPress, at);
        meter.start();
        QTimer pointer;
        pointer.setTimerType(Qt::PreciseTimer);
        int step = 0;
        const int steps = 120; // two seconds of dragging
        QObject::connect(&pointer, &QTimer::timeout, &p.view, [&] {
            at += QPoint(step < steps / 2 ? 4 : -4, 0);
            moves.append(clock.nsecsElapsed());
            sendMouse(bar, QEvent::MouseMove, at);
            if (++step == steps)
                pointer.stop();
        });
        pointer.start(16);
        while (pointer.isActive())
            spin(1);
        spin(400); // let the last previews arrive (less than the 500 ms full-resolution pause)
        block = std::max(block, meter.stopMs());
        meter.start();
        sendMouse(bar, QEvent::MouseButtonRelease, at);
        fullRes = std::max(fullRes, p.waitFullRes(20000));
        // The result's colours are extracted off the GUI thread; wait for them too.
        auto *colors = p.view.findChild<ColorBar *>(QStringLiteral("gradientColorBar"));
        QElapsedTimer wait;
        wait.start();
        while (colors->colors().isEmpty() && wait.elapsed() < 10000)
            spin(1);
        spin(200);
        afterRelease = std::max(afterRelease, meter.stopMs());
        QObject::disconnect(c);
        for (qint64 m : moves) {
            const auto next = std::upper_bound(previews.begin(), previews.end(), m);
            if (next != previews.end())
                first.append((*next - m) / 1e6);
            if (next != previews.end() && next + 1 != previews.end())
                covered.append((*(next + 1) - m) / 1e6);
        }
        state.counters["previews"] = double(previews.size());
    }
    state.counters["first_preview_median_ms"] = median(first);
    state.counters["first_preview_worst_ms"] = worst(first);
    state.counters["covered_median_ms"] = median(covered);
    state.counters["covered_worst_ms"] = worst(covered);
    state.counters["gui_block_max_ms"] = block;
    state.counters["after_release_block_ms"] = afterRelease;
    state.counters["full_res_after_release_ms"] = fullRes;
}
BENCHMARK(BM_DragStop60Hz24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// What the GUI thread itself spends showing one result: a preview (1500 x 1000) or the
// full-resolution image, display and the start of colour extraction included.
void BM_ShowResultGuiThread24MP(benchmark::State &state)
{
    Page &p = page();
    const bool full = state.range(0) != 0;
    const QImage result
        = full ? p.view.mappedImage().scaled(6000, 4000) : p.view.mappedImage().scaled(1500, 1000);
    for (auto _ : state) {
        p.view.onPreviewReady(result, full);
        state.PauseTiming();
        spin(full ? 1500 : 5); // let the copy and the colours finish between runs
        state.ResumeTiming();
    }
    state.SetLabel(full ? "full resolution" : "preview");
}
BENCHMARK(BM_ShowResultGuiThread24MP)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
