// Colour-vision simulation of a 24-megapixel photo and WCAG contrast ratios.
//
//   bench_colorscience [benchmark flags]
//
// Families:
//   simulate_24mp            simulateImage on 6000 x 4000 BGR, OpenCV's default thread count
//   simulate_24mp_1thread    the same on one thread
//   simulate_24mp_pow        the textbook loop on one thread: decode and encode by pow() per
//                            channel, in double; the yardstick for the decode and encode tables
//   copy_24mp                copying the image, the memory traffic's floor
//   contrast_10k             10,000 contrast ratios of colour pairs
//   contrast_verdicts_10k    the same with the five verdicts and the shown ratio text
// Run with --benchmark_repetitions=5 for a spread; compare families within one run.

#include "core/ColorScience.h"
#include "core/ColorScienceImage.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>

#include <cmath>
#include <random>
#include <vector>

using namespace ColorScience;

namespace {

// Smooth fields with grain, like a photo, so no branch or table access is trivially predictable.
const cv::Mat &photo24mp()
{
    static const cv::Mat image = [] {
        cv::Mat mat(4000, 6000, CV_8UC3);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> grain(-12, 12);
        for (int y = 0; y < mat.rows; ++y) {
            auto *p = mat.ptr<uchar>(y);
            for (int x = 0; x < mat.cols; ++x, p += 3) {
                p[0] = cv::saturate_cast<uchar>(x * 255 / mat.cols + grain(random));
                p[1] = cv::saturate_cast<uchar>(y * 255 / mat.rows + grain(random));
                p[2] = cv::saturate_cast<uchar>(((x / 50) ^ (y / 40)) * 3 + grain(random));
            }
        }
        return mat;
    }();
    return image;
}

void setMegapixels(benchmark::State &state)
{
    state.counters["Mpx/s"]
        = benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void simulateWithThreads(benchmark::State &state, int threads)
{
    const int previous = cv::getNumThreads();
    if (threads > 0)
        cv::setNumThreads(threads);
    cv::Mat work;
    for (auto _ : state) {
        state.PauseTiming();
        photo24mp().copyTo(work);
        state.ResumeTiming();
        simulateImage(work, Vision::Deutan, 0.8);
        benchmark::DoNotOptimize(work.data);
    }
    cv::setNumThreads(previous);
    setMegapixels(state);
}

void simulate_24mp(benchmark::State &state)
{
    simulateWithThreads(state, 0);
}

void simulate_24mp_1thread(benchmark::State &state)
{
    simulateWithThreads(state, 1);
}

void simulate_24mp_pow(benchmark::State &state)
{
    const Matrix3 m = visionMatrix(Vision::Deutan, 0.8);
    cv::Mat work;
    for (auto _ : state) {
        state.PauseTiming();
        photo24mp().copyTo(work);
        state.ResumeTiming();
        for (int y = 0; y < work.rows; ++y) {
            auto *p = work.ptr<uchar>(y);
            for (int x = 0; x < work.cols; ++x, p += 3) {
                const double r = decode(p[2] / 255.0);
                const double g = decode(p[1] / 255.0);
                const double b = decode(p[0] / 255.0);
                p[2] = uchar(encodeByte(m[0] * r + m[1] * g + m[2] * b));
                p[1] = uchar(encodeByte(m[3] * r + m[4] * g + m[5] * b));
                p[0] = uchar(encodeByte(m[6] * r + m[7] * g + m[8] * b));
            }
        }
        benchmark::DoNotOptimize(work.data);
    }
    setMegapixels(state);
}

void copy_24mp(benchmark::State &state)
{
    cv::Mat work(photo24mp().size(), photo24mp().type());
    for (auto _ : state) {
        photo24mp().copyTo(work);
        benchmark::DoNotOptimize(work.data);
    }
    setMegapixels(state);
}

std::vector<std::pair<QColor, QColor>> colorPairs()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::pair<QColor, QColor>> pairs;
    for (int i = 0; i < 10000; ++i)
        pairs.emplace_back(QColor(byte(random), byte(random), byte(random)),
                           QColor(byte(random), byte(random), byte(random)));
    return pairs;
}

void contrast_10k(benchmark::State &state)
{
    const auto pairs = colorPairs();
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto &pair : pairs)
            sum += contrastRatio(pair.first, pair.second);
        benchmark::DoNotOptimize(sum);
    }
}

void contrast_verdicts_10k(benchmark::State &state)
{
    const auto pairs = colorPairs();
    for (auto _ : state) {
        int passes = 0;
        qsizetype length = 0;
        for (const auto &pair : pairs) {
            const double ratio = contrastRatio(pair.first, pair.second);
            passes += verdicts(ratio).aa ? 1 : 0;
            length += ratioText(ratio).size();
        }
        benchmark::DoNotOptimize(passes);
        benchmark::DoNotOptimize(length);
    }
}

} // namespace

BENCHMARK(simulate_24mp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(simulate_24mp_1thread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(simulate_24mp_pow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(copy_24mp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(contrast_10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(contrast_verdicts_10k)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
