#pragma once
#include <string>

// Scans a decimal integer at the start of text as "%d" does: leading blanks skipped, an optional
// sign, digits up to the first other character. Gives false, leaving value as it was, when the
// text does not start with a number or the number lies outside the int range.
bool ScanDecimal(const std::wstring& text, int* value);
