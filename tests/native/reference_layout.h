#pragma once
#include <functional>
#include <string>
#include <vector>

// The layout rules written out plainly, one code unit at a time, to hold the program's layout to.
struct ReferenceLines {
    std::vector<std::wstring> lines;
    std::vector<int> lineEnds;
};

ReferenceLines ReferenceLayOut(const std::wstring& text, int pageWidth, const std::function<int(wchar_t)>& widthOf);
