/*
 * Splits a length in pixels among the colours of a palette and decides which blocks need an
 * outline. The screen and export rules start from the same base widths and differ in where the
 * rounding remainder goes. The outline functions all rest on one relative luminance.
 */
#include "photo/ColorBlocks.h"

#include <algorithm>
#include <cmath>

namespace ColorBlocks {

namespace {

// Width of one block before any remainder is handed out.
QList<int> baseWidths(const QList<ColorInfo> &colors, int total)
{
    const int n = int(colors.size());
    double sum = 0.0;
    for (const ColorInfo &c : colors)
        sum += std::max(c.ratio, 0.001);
    QList<int> result;
    result.reserve(n);
    for (const ColorInfo &c : colors) {
        const double share = std::max(c.ratio, 0.001) / sum;
        // Ratios 0.9 and 0.1 over 100 px give 80 and 20. Rounding and the 1 px minimum can make
        // the sum miss the total.
        result.append(std::max(1, roundHalfAway((share * 0.75 + 0.25 / n) * total)));
    }
    return result;
}

int sumOf(const QList<int> &values)
{
    int sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

} // namespace

int roundHalfAway(double value)
{
    return int(std::round(value));
}

QList<int> widths(const QList<ColorInfo> &colors, int total)
{
    if (colors.isEmpty() || total <= 0)
        return {};
    QList<int> result = baseWidths(colors, total);

    const int diff = total - sumOf(result);
    if (diff != 0) {
        int largest = 0;
        for (int i = 1; i < colors.size(); ++i) {
            if (colors.at(i).ratio > colors.at(largest).ratio)
                largest = i;
        }
        result[largest] += diff;
        if (result[largest] < 1) {
            result[largest] = 1;
            // Take the excess from the last blocks first, keeping each at least 1 px wide; only a
            // strip narrower than the number of blocks leaves some of it to the last block.
            int excess = sumOf(result) - total;
            for (int i = int(result.size()) - 1; i >= 0 && excess > 0; --i) {
                const int take = std::min(excess, result.at(i) - 1);
                result[i] -= take;
                excess -= take;
            }
            // Five equal colours in 3 px start as five 1 px blocks; none can give way, so the last
            // becomes -1 and the sum is still 3.
            result.last() -= excess;
        }
    }
    return result;
}

int hitTest(const QList<int> &widths, int x)
{
    int start = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // Half-open spans never overlap, and a block of zero or negative width matches nothing.
        if (x >= start && x < start + widths.at(i))
            return i;
        start += widths.at(i);
    }
    return -1;
}

QList<int> exportLengths(const QList<ColorInfo> &colors, int length)
{
    if (colors.isEmpty() || length <= 0)
        return {};
    QList<int> result = baseWidths(colors, length);
    result.removeLast();
    // The last block must be removed first, so that the sum covers only the blocks before it.
    result.append(length - sumOf(result));
    return result;
}

namespace {

double relativeLuminance(const QColor &color)
{
    auto linear = [](double channel) {
        // Undoes the sRGB gamma curve, as luminance weights apply to linear light.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
}

} // namespace

bool needsEdge(const QColor &fill, const QColor &background)
{
    const double a = relativeLuminance(fill) + 0.05;
    const double b = relativeLuminance(background) + 0.05;
    // The larger value goes on top, so the order of the colours does not matter; the added 0.05
    // keeps the divisor above zero.
    return std::max(a, b) / std::min(a, b) < 1.3;
}

bool isLight(const QColor &background)
{
    // Luminance is linear, so a mid grey of 128 comes to about 0.22 and counts as dark.
    return relativeLuminance(background) > 0.5;
}

QColor edgeColor(const QColor &background)
{
    return isLight(background) ? QColor(0, 0, 0, 56) : QColor(255, 255, 255, 64);
}

} // namespace ColorBlocks
