#pragma once
#include <string>
#include <utility>

// The text of a layout case written in words: CRLF, TAB, LF and Q (a double quote) stand for
// their units, and spaces only part the words.
inline std::wstring Expand(std::wstring text)
{
    const std::pair<std::wstring, std::wstring> words[] = {
        {L"CRLF", L"\r\n"}, {L"TAB", L"\t"}, {L"LF", L"\n"}, {L"Q", L"\""}, {L" ", L""}};
    for (const auto& [word, unit] : words)
        for (size_t at; (at = text.find(word)) != std::wstring::npos;) text.replace(at, word.size(), unit);
    return text;
}
