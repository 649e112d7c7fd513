#include "reader/font_setting.h"

#include "reader/scan_decimal.h"
#include "viewer/dpi_scale.h"

FontSetting DefaultFontSetting(int size) { return {size, L"굴림", 600}; }

FontSetting ParseFontSetting(const std::wstring& text, const FontSetting& defaults)
{
    FontSetting setting = defaults;
    const size_t first = text.find(L';');
    if (first == std::wstring::npos) return setting;

    ScanDecimal(text.substr(0, first), &setting.size);
    if (setting.size < kMinFontSize) setting.size = kMinFontSize;
    if (setting.size > kMaxFontSize) setting.size = kMaxFontSize;

    const size_t second = text.find(L';', first + 1);
    if (second == std::wstring::npos) return setting;
    const std::wstring face = text.substr(first + 1, second - first - 1);
    if (face.size() <= static_cast<size_t>(kFaceNameLimit)) setting.face = face;
    ScanDecimal(text.substr(second + 1), &setting.weight);
    if (setting.weight < kMinFontWeight) setting.weight = kMinFontWeight;
    return setting;
}

int LineHeightFor(int size) { return 4 + static_cast<int>(static_cast<float>(size) * 1.2f); }

int LineHeightAt(int size, int dpi)
{
    return ScaleToDpi(4, dpi) + static_cast<int>(static_cast<float>(ScaleToDpi(size, dpi)) * 1.2f);
}
