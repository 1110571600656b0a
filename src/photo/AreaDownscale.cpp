#include "photo/AreaDownscale.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One source sample of a destination cell: its index along the axis and its weight.
struct Tap
{
    int source;
    float weight;
};

// The taps of every destination index along one axis, grouped: cell i uses
// taps[first[i]] .. taps[first[i + 1] - 1], in the order the sums take them. The weights are
// computed exactly as OpenCV computes its area tables (double arithmetic, rounded to float).
struct AxisTable
{
    std::vector<Tap> taps;
    std::vector<int> first;
};

AxisTable axisTable(int sourceSize, int destSize, double scale)
{
    AxisTable table;
    table.taps.reserve(size_t(sourceSize) * 2);
    table.first.reserve(size_t(destSize) + 1);
    for (int d = 0; d < destSize; ++d) {
        table.first.push_back(int(table.taps.size()));
        const double start = d * scale;
        const double end = start + scale;
        const double cellWidth = std::min(scale, sourceSize - start);
        int s1 = int(std::ceil(start));
        int s2 = int(std::floor(end));
        s2 = std::min(s2, sourceSize - 1);
        s1 = std::min(s1, s2);
        if (s1 - start > 1e-3)
            table.taps.push_back({s1 - 1, float((s1 - start) / cellWidth)});
        for (int s = s1; s < s2; ++s)
            table.taps.push_back({s, float(1.0 / cellWidth)});
        if (end - s2 > 1e-3)
            table.taps.push_back(
                {s2, float(std::min(std::min(end - s2, 1.0), cellWidth) / cellWidth)});
    }
    table.first.push_back(int(table.taps.size()));
    return table;
}

// Every cell padded to the same number of taps. A padding tap repeats the cell's last source
// with weight zero: it adds +0, which leaves a sum of non-negative terms exactly as it was.
struct PaddedTable
{
    std::vector<Tap> taps; // cell i: taps[i * perCell] .. taps[(i + 1) * perCell - 1]
    int perCell = 0;
};

PaddedTable padded(const AxisTable &table)
{
    PaddedTable out;
    const size_t cells = table.first.size() - 1;
    for (size_t i = 0; i < cells; ++i)
        out.perCell = std::max(out.perCell, table.first[i + 1] - table.first[i]);
    out.taps.reserve(cells * size_t(out.perCell));
    for (size_t i = 0; i < cells; ++i) {
        const int begin = table.first[i];
        const int end = table.first[i + 1];
        for (int k = begin; k < end; ++k)
            out.taps.push_back(table.taps[size_t(k)]);
        for (int k = end - begin; k < out.perCell; ++k)
            out.taps.push_back({table.taps[size_t(end - 1)].source, 0.0f});
    }
    return out;
}

// The three channels of a BGR pixel as floats in lanes 0-2. The wide load also reads the byte
// after the pixel, so it is used only where that byte lies inside the row.
inline __m128 pixelWide(const uchar *p)
{
    int v;
    std::memcpy(&v, p, sizeof v);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(v);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

inline __m128 pixelExact(const uchar *p)
{
    return _mm_setr_ps(float(p[0]), float(p[1]), float(p[2]), 0.0f);
}

// One source row's contribution to a group of Cells neighbouring cells: each cell's sum is
// built in its own register, tap after tap in table order, so the additions happen in exactly
// the library's order while the cells' independent chains overlap.
template<int Cells, bool Exact>
inline void cellGroup(const uchar *row, const Tap *taps, int perCell, __m128 *cells)
{
    for (int c = 0; c < Cells; ++c)
        cells[c] = _mm_setzero_ps();
    for (int k = 0; k < perCell; ++k) {
        for (int c = 0; c < Cells; ++c) {
            const Tap &tap = taps[c * perCell + k];
            const uchar *p = row + size_t(tap.source) * 3;
            const __m128 pixel = Exact ? pixelExact(p) : pixelWide(p);
            cells[c] = _mm_add_ps(cells[c], _mm_mul_ps(pixel, _mm_set1_ps(tap.weight)));
        }
    }
}

// Destination rows [rowBegin, rowEnd) of a BGR image.
void reduceRows(const cv::Mat &src, cv::Mat &dst, const PaddedTable &xs, const AxisTable &ys,
                int rowBegin, int rowEnd)
{
    constexpr int Group = 4;
    const int width = dst.cols;
    // Cells from the first one whose taps reach the last column read exactly; the cells
    // before it may read wide. Taps run left to right, so the first such tap decides.
    const auto lastColumn = std::find_if(xs.taps.cbegin(), xs.taps.cend(), [&](const Tap &tap) {
        return tap.source >= src.cols - 1;
    });
    const int wideCells = int((lastColumn - xs.taps.cbegin()) / xs.perCell);
    std::vector<float> sums(size_t(width) * 4); // one four-lane sum per cell
    __m128 cells[Group];
    for (int dy = rowBegin; dy < rowEnd; ++dy) {
        bool firstRow = true;
        for (int j = ys.first[size_t(dy)]; j < ys.first[size_t(dy) + 1]; ++j) {
            const __m128 beta = _mm_set1_ps(ys.taps[size_t(j)].weight);
            const uchar *row = src.ptr<uchar>(ys.taps[size_t(j)].source);
            int dx = 0;
            const auto add = [&](int count) {
                for (int c = 0; c < count; ++c) {
                    const __m128 term = _mm_mul_ps(beta, cells[c]);
                    // The first source row of a cell starts its sum from zero (0 + x is x).
                    float *sum = &sums[size_t(dx + c) * 4];
                    _mm_storeu_ps(sum, firstRow ? term : _mm_add_ps(_mm_loadu_ps(sum), term));
                }
                dx += count;
            };
            for (; dx + Group <= wideCells;) {
                cellGroup<Group, false>(row, &xs.taps[size_t(dx) * size_t(xs.perCell)], xs.perCell,
                                        cells);
                add(Group);
            }
            while (dx < width) {
                if (dx < wideCells)
                    cellGroup<1, false>(row, &xs.taps[size_t(dx) * size_t(xs.perCell)], xs.perCell,
                                        cells);
                else
                    cellGroup<1, true>(row, &xs.taps[size_t(dx) * size_t(xs.perCell)], xs.perCell,
                                       cells);
                add(1);
            }
            firstRow = false;
        }
        uchar *out = dst.ptr<uchar>(dy);
        for (int dx = 0; dx < width; ++dx) {
            // Round half to even, as the library's conversion does, then saturate.
            alignas(16) int rounded[4];
            _mm_store_si128(reinterpret_cast<__m128i *>(rounded),
                            _mm_cvtps_epi32(_mm_loadu_ps(&sums[size_t(dx) * 4])));
            for (int c = 0; c < 3; ++c)
                out[dx * 3 + c] = uchar(std::clamp(rounded[c], 0, 255));
        }
    }
}

} // namespace

cv::Mat AreaDownscale::reduce(const cv::Mat &src, const cv::Size &size)
{
    const bool supported
        = src.type() == CV_8UC3 && !src.empty() && size.width > 0 && size.height > 0;
    // The library's own choice of method, reproduced: its scale is the reciprocal of the
    // inverse ratio, and integer ratios take its exact integer path.
    const double scaleX = supported ? 1.0 / (double(size.width) / src.cols) : 0;
    const double scaleY = supported ? 1.0 / (double(size.height) / src.rows) : 0;
    const int integerX = cv::saturate_cast<int>(scaleX);
    const int integerY = cv::saturate_cast<int>(scaleY);
    const bool integerRatio
        = std::abs(scaleX - integerX) < DBL_EPSILON && std::abs(scaleY - integerY) < DBL_EPSILON;
    if (!supported || scaleX < 1 || scaleY < 1 || integerRatio || size == src.size()) {
        cv::Mat dst;
        cv::resize(src, dst, size, 0, 0, cv::INTER_AREA);
        return dst;
    }

    const PaddedTable xs = padded(axisTable(src.cols, size.width, scaleX));
    const AxisTable ys = axisTable(src.rows, size.height, scaleY);
    cv::Mat dst(size, src.type());
    const int stripes = std::min(size.height, std::max(1, cv::getNumThreads()) * 4);
    cv::parallel_for_(
        cv::Range(0, size.height),
        [&](const cv::Range &rows) { reduceRows(src, dst, xs, ys, rows.start, rows.end); },
        stripes);
    return dst;
}
