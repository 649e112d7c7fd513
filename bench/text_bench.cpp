// Measures the text layout core on the generated 10 MB book against a loop that only sums the
// cached widths of the same text, in interleaved rounds, and the layout of the same book saved
// with LF line ends, which must first be read whole to learn that it holds no CR LF pair. No
// window and no viewer take part.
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

    std::wstring lineFeedText;
    lineFeedText.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p)
        if (!(text[p] == L'\r' && p + 1 < text.size() && text[p + 1] == L'\n')) lineFeedText += text[p];

    // The texts are shared with their lines, as the reader's text is; making them is not timed.
    const DocumentText book(text), lineFeedBook(lineFeedText);
    NoMeasure measure;
    DisplayLines lines, lineFeedLines;
    std::vector<int> lineEnds, lineFeedEnds;
    volatile uint32_t sink = 0;
    std::vector<double> layoutMs, sumMs, shares, lineFeedMs;
    for (int round = 0; round < 9; ++round) {
        layoutMs.push_back(TimeMs([&] { LayOutText(book, kWrapLimit, WidthSource{widths, measure}, lines, lineEnds); }));
        sumMs.push_back(TimeMs([&] { sink = SumOfWidths(text.data(), text.size(), widths.data()); }));
        shares.push_back(100.0 * sumMs.back() / layoutMs.back());
        lineFeedMs.push_back(TimeMs([&] {
            LayOutText(lineFeedBook, kWrapLimit, WidthSource{widths, measure}, lineFeedLines, lineFeedEnds);
        }));
    }
    const double units = static_cast<double>(text.size());
    const double layout = Median(layoutMs), sum = Median(sumMs);
    std::printf("| case (%.1f M code units, %d distinct syllables) | ms | M code units/s | goal |\n|---|---|---|---|\n",
                units / 1e6, DistinctSyllables(text));
    std::printf("| layout (%zu lines) | %.1f | %.0f | |\n", lines.size(), layout, units / layout / 1e3);
    std::printf("| 32-bit sum of cached widths | %.1f | %.0f | |\n", sum, units / sum / 1e3);
    const double lineFeed = Median(lineFeedMs);
    bool same = lineFeedLines.size() == lines.size();
    for (size_t i = 0; same && i < lines.size(); ++i) same = lineFeedLines[i] == lines[i];
    std::printf("| layout of the book with LF line ends (%zu lines, %s) | %.1f | %.0f | |\n", lineFeedLines.size(),
                same ? "the same" : "OTHER LINES", lineFeed, static_cast<double>(lineFeedText.size()) / lineFeed / 1e3);
    std::printf("| layout speed against the width-sum loop, median of %zu rounds | %.0f %% (%.0f-%.0f %%) | | >= 60 %% |\n",
                shares.size(), Median(shares), *std::min_element(shares.begin(), shares.end()),
                *std::max_element(shares.begin(), shares.end()));
    std::printf("checksum %u\n", static_cast<unsigned>(sink));
    return 0;
}
