// Measures the text layout on a generated 10 MB book against a loop that only sums the cached
// widths of the same text.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "reader/reader.h"
#include "viewer/text/viewer_text.h"

namespace {

// Korean and Latin paragraphs with quotes, about 10 MB of UTF-16.
std::wstring GeneratedBook()
{
    const std::wstring paragraphs[] = {
        L"그는 창가에 서서 오래도록 비 내리는 거리를 바라보았다. 골목 끝의 가로등이 하나씩 꺼져 갔다.",
        L"\u201C이제 돌아갈 수 없어.\u201D",
        L"Rain fell on the old town all night, and the river rose against the stones of the bridge.",
        L"\t\"We will wait,\" she said, \"until the morning comes.\"",
        L"",
    };
    std::wstring book;
    for (size_t i = 0; book.size() < 5 * 1024 * 1024; ++i) book += paragraphs[i % 5] + L"\r\n";
    return book;
}

}  // namespace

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
