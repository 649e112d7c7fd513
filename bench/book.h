#pragma once
#include <string>

// Korean and Latin paragraphs with quotes, about 10 MB of UTF-16.
inline std::wstring GeneratedBook()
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
