// Measures the text layout core on the generated 10 MB book against a loop that only sums the
// cached widths of the same text, in interleaved rounds. No window and no viewer take part.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/book.h"
#include "bench/timing.h"
#include "viewer/text/layout_core.h"

namespace {

// Every width is in the cache, so the layout never asks for one.
class NoMeasure final : public UnitMeasure {
public:
    int Measure(wchar_t) override { std::abort(); }
};

// The fairest loop that reads every width once: a 32-bit sum kept in a register, so that each code
// unit costs a load of the unit, a load of its width and an add (tools/bench shows the loop's code).
__attribute__((noinline)) uint32_t SumOfWidths(const wchar_t* text, size_t count, const unsigned char* widths)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += widths[static_cast<uint16_t>(text[i])];
    return sum;
}

}  // namespace

int main()
{
    const std::wstring text = GeneratedBook();
    std::vector<unsigned char> widths(65536, 8);
    for (wchar_t c = 0xAC00; c < 0xD7A4; ++c) widths[c] = 16;
    constexpr int kWrapLimit = 960 - 40;  // a half of a 1920-pixel window

    NoMeasure measure;
    DisplayLines lines;
    std::vector<int> lineEnds;
    volatile uint32_t sink = 0;
    std::vector<double> layoutMs, sumMs, shares;
    for (int round = 0; round < 9; ++round) {
        layoutMs.push_back(TimeMs([&] { LayOutText(text, kWrapLimit, WidthSource{widths, measure}, lines, lineEnds); }));
        sumMs.push_back(TimeMs([&] { sink = SumOfWidths(text.data(), text.size(), widths.data()); }));
        shares.push_back(100.0 * sumMs.back() / layoutMs.back());
    }
    const double units = static_cast<double>(text.size());
    const double layout = Median(layoutMs), sum = Median(sumMs);
    std::printf("| case (%.1f M code units, %d distinct syllables) | ms | M code units/s | goal |\n|---|---|---|---|\n",
                units / 1e6, DistinctSyllables(text));
    std::printf("| layout (%zu lines) | %.1f | %.0f | |\n", lines.size(), layout, units / layout / 1e3);
    std::printf("| 32-bit sum of cached widths | %.1f | %.0f | |\n", sum, units / sum / 1e3);
    std::printf("| layout speed against the width-sum loop, median of %zu rounds | %.0f %% (%.0f-%.0f %%) | | >= 60 %% |\n",
                shares.size(), Median(shares), *std::min_element(shares.begin(), shares.end()),
                *std::max_element(shares.begin(), shares.end()));
    std::printf("checksum %u\n", static_cast<unsigned>(sink));
    return 0;
}
