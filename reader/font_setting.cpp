#include "reader/font_setting.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include "reader/reader.h"
#include "reader/settings.h"

namespace {

// Scans a decimal integer like "%d": leading blanks skipped, stops at the first character that
// does not fit. A number outside the int range does not scan.
bool ScanDecimal(const std::wstring& text, int* value)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long long scanned = std::wcstoll(start, &end, 10);
    if (end == start || errno == ERANGE || scanned < INT_MIN || scanned > INT_MAX) return false;
    *value = static_cast<int>(scanned);
    return true;
}

}  // namespace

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

FontSetting ReadStoredFontSetting()
{
    const FontSetting defaults = DefaultFontSetting(fontSize);
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    if (!ReadSetting(kSettingsKey, L"FONT", &size, buffer)) return defaults;
    return ParseFontSetting(SettingText(buffer, size, sizeof buffer), defaults);
}

int LineHeightFor(int size) { return 4 + static_cast<int>(static_cast<float>(size) * 1.2f); }
