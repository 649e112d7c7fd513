// Measures the text layout on a generated 10 MB book against a loop that only sums the cached
// widths of the same text.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/book.h"
#include "bench/timing.h"
#include "reader/reader.h"
#include "viewer/text/viewer_text.h"

int main()
{
    theReader.text = GeneratedBook();
    theReader.charWidths.assign(65536, 8);
    for (wchar_t c = 0xAC00; c < 0xD7A4; ++c) theReader.charWidths[c] = 16;
    pageWidth = 960;
    pageHeight = 1080;

    CViewerText viewer(&theReader);
    const double layoutMs = MedianMs(5, [&] {
        theReader.newDocument = 1;
        viewer.Layout();
    });
    long long sum = 0;
    const double sumMs = MedianMs(5, [&] {
        for (wchar_t c : theReader.text) sum += theReader.charWidths[c];
    });
    const double units = static_cast<double>(theReader.text.size());
    std::printf("| case | ms | M code units/s |\n|---|---|---|\n");
    std::printf("| layout of %.1f M code units (%zu lines) | %.1f | %.0f |\n", units / 1e6, viewer.lines.size(), layoutMs,
                units / layoutMs / 1e3);
    std::printf("| sum of cached widths | %.1f | %.0f |\n", sumMs, units / sumMs / 1e3);
    std::printf("layout speed is %.0f %% of the width-sum loop (checksum %lld)\n", 100.0 * sumMs / layoutMs, sum);
    return 0;
}
