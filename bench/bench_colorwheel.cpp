// Costs behind a fluid wheel drag: rendering the disc (only on resize), painting the canvas from
// the cached disc (every move), one drag move with its repaint, and re-arranging a full palette.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_colorwheel
#include "tools/ColorWheelDraft.h"
#include "tools/HarmonyPalette.h"
#include "tools/WheelGeometry.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "WidgetBenchmarkMain.h"

#include <cmath>

namespace {

void BM_RenderDisc(benchmark::State &state)
{
    // Each pass builds a new disc and frees it again, so the time includes allocating and
    // releasing the image.
    for (auto _ : state) {
        QImage disc = WheelGeometry::renderDisc();
        benchmark::DoNotOptimize(disc.constBits());
    }
}

void BM_CanvasPaintFromCache(benchmark::State &state)
{
    ColorWheelDraft wheel;
    wheel.resize(572, 1000);
    QImage target(WheelGeometry::CanvasSize, WheelGeometry::CanvasSize,
                  QImage::Format_ARGB32_Premultiplied);
    // Rendered once outside the loop, so that the cost of filling the cache stays out of the
    // timings.
    wheel.canvas()->render(&target); // first paint fills the cache
    for (auto _ : state) {
        // DrawChildren alone leaves out the window background, which the default flags of the
        // first render include.
        wheel.canvas()->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_DragMoveWithRepaint(benchmark::State &state)
{
    ColorWheelDraft wheel;
    wheel.resize(572, 1000);
    QWidget *canvas = wheel.canvas();
    QImage target(WheelGeometry::CanvasSize, WheelGeometry::CanvasSize,
                  QImage::Format_ARGB32_Premultiplied);
    const QPointF node = WheelGeometry::nodePosition(wheel.model().node(2), QSizeF(canvas->size()));
    QMouseEvent press(QEvent::MouseButtonPress, node, node, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes to the position of node 2 before the loop, because the moves below report the
    // left button as held.
    QApplication::sendEvent(canvas, &press);
    int step = 0;
    for (auto _ : state) {
        // The angle steps through 200 to 279 degrees, then jumps back to 200, so successive moves
        // differ in position. At 200 degrees the point is about (67.5, 195.7); the sine is
        // subtracted because widget y grows downwards.
        const double a = (200 + (step++ % 80)) * M_PI / 180.0;
        const QPointF pos(161.5 + std::cos(a) * 100, 161.5 - std::sin(a) * 100);
        QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        // Painted directly, since no event loop runs between the moves to deliver a scheduled
        // repaint.
        canvas->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ApplyRuleTwelveNodes(benchmark::State &state)
{
    HarmonyPalette palette;
    // Adds nodes until addNode() refuses, so the loop ends only if the palette has a limit.
    while (palette.addNode()) { }
    palette.setRule(HarmonyRule::Compound);
    for (auto _ : state) {
        // The palette is not reset between passes: from the second on, the rule is applied to its
        // own previous result.
        palette.applyHarmonyRule();
        benchmark::DoNotOptimize(palette.nodes().constData());
    }
}

} // namespace

BENCHMARK(BM_RenderDisc)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CanvasPaintFromCache)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DragMoveWithRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ApplyRuleTwelveNodes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    // The macros above only register the functions; the widgets are built once this call has
    // created the QApplication they need.
    return runWidgetBenchmarks(argc, argv);
}
