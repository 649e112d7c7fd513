#pragma once

// The code units the layout treats apart from the others.
constexpr wchar_t kTab = 9;
constexpr wchar_t kSpace = 32;
constexpr wchar_t kCR = 13;
constexpr wchar_t kLF = 10;

inline bool IsBlank(wchar_t c) { return c == kTab || c == kSpace; }

// The six quotes; U+201A and U+201B between them are ordinary characters.
inline bool IsQuote(wchar_t c)
{
    return c == 0x0022 || c == 0x0027 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D;
}
