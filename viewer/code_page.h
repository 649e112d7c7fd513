#pragma once
#include <windows.h>

#include <string>

#include "archive/unzipper.h"

// The conversions between the system ANSI code page (CP_ACP, flags 0) and UTF-16, each in two
// calls, one measuring and one converting.

// Converts count bytes of the system ANSI code page into dest (resized to fit) and gives the
// number of code units made; a negative count stops at the first zero byte. Empty input, bytes
// that cannot be converted, or a result too big to be held give an empty dest and 0.
int AnsiBytesToWide(std::wstring& dest, const char* bytes, int count);

// Whole-string conversions through the ANSI code page; what the code page cannot represent
// becomes its default character.
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);

// The name of a listed archive entry: UTF-8 when the entry's flag says so, otherwise the ANSI code
// page, as the archive's writer meant it.
std::wstring NameOfEntry(const ZipEntryInfo& entry);

// Makes text length code units long; false, with text empty, when they cannot be held.
bool SizeText(std::wstring& text, size_t length);

// Converts count bytes of codePage into dest, which ends up empty when nothing converts; false
// (dest empty) only when the converted text cannot be held. A negative count stops at the first
// zero byte.
bool ConvertMultiByte(UINT codePage, std::wstring& dest, const char* bytes, int count);
