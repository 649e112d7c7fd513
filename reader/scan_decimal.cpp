#include "reader/scan_decimal.h"

#include <cerrno>
#include <climits>
#include <cwchar>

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
