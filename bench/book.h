#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kBookSyllables = 2350;

// The Hangul syllables the book is written in: as many as a real novel uses, spread over the
// whole block, so that a cold width cache has that many glyphs to measure.
inline std::vector<wchar_t> BookSyllables()
{
    std::vector<wchar_t> syllables(kBookSyllables);
    for (int k = 0; k < kBookSyllables; ++k) syllables[k] = static_cast<wchar_t>(0xAC00 + k * 11172 / kBookSyllables);
    return syllables;
}

// About 10 MB of UTF-16 in the shape of a Korean novel: paragraphs of sentences of words of one
// to four syllables, common syllables far more frequent than rare ones (every one of the 2,350
// occurs), dialogue in quotes, now and then a Latin phrase, a number or a tab.
inline std::wstring GeneratedBook()
{
    const std::vector<wchar_t> syllables = BookSyllables();
    uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // A cubed uniform variate favours the first syllables, as word frequencies do.
    auto syllable = [&] {
        const double u = (next() & 0xFFFFFF) / 16777216.0;
        return syllables[static_cast<size_t>(u * u * u * kBookSyllables)];
    };
    const wchar_t* latin[] = {L"Seoul", L"radio", L"OK", L"coffee", L"taxi", L"piano"};
    const wchar_t* ends[] = {L".", L".", L".", L"?", L"!", L"..."};

    std::wstring book;
    book.reserve(5 * 1024 * 1024 + 4096);
    size_t rare = 0;  // walks the whole set once, so that every syllable occurs
    while (book.size() < 5 * 1024 * 1024) {
        const uint32_t kind = next() % 10;
        if (kind == 0) {
            book += L"\r\n";
            continue;
        }
        const bool dialogue = kind <= 2;
        if (kind == 3) book += L'\t';
        if (dialogue) book += L'\u201C';
        const int sentences = 1 + static_cast<int>(next() % 5);
        for (int s = 0; s < sentences; ++s) {
            const int words = 3 + static_cast<int>(next() % 9);
            for (int w = 0; w < words; ++w) {
                if (w) book += L' ';
                const uint32_t pick = next() % 40;
                if (pick == 0) {
                    book += latin[next() % 6];
                } else if (pick == 1) {
                    book += std::to_wstring(next() % 2000);
                } else {
                    const int length = 1 + static_cast<int>(next() % 4);
                    for (int k = 0; k < length; ++k) book += syllable();
                    if (rare < syllables.size() && pick == 2) book += syllables[rare++];
                }
            }
            book += ends[next() % 6];
            if (s + 1 < sentences) book += L' ';
        }
        if (dialogue) book += L'\u201D';
        book += L"\r\n";
    }
    while (rare < syllables.size()) book += syllables[rare++];
    return book;
}

// How many of the book's syllables occur in the text.
inline int DistinctSyllables(const std::wstring& text)
{
    std::vector<bool> seen(65536, false);
    int count = 0;
    for (wchar_t c : text) {
        if (c >= 0xAC00 && c <= 0xD7A3 && !seen[c]) {
            seen[c] = true;
            ++count;
        }
    }
    return count;
}
