#pragma once
#include <cstdint>
#include <string>

// Converts count bytes of the system ANSI code page into dest (resized to fit) and gives the
// number of code units made; a negative count stops at the first zero byte. Empty input, bytes
// that cannot be converted, or a result too big to be held give an empty dest and 0.
int AnsiBytesToWide(std::wstring& dest, const char* bytes, int count);

// True when the bytes are well-formed UTF-8 holding at least one multi-byte sequence.
bool IsPlainUtf8WithMultibyte(const unsigned char* bytes, uint32_t count);

// Replaces text with the decoded bytes of a whole text file: UTF-16 with either byte-order
// mark, UTF-8 with its signature or plainly UTF-8, otherwise the ANSI code page. Gives false,
// with text empty, when the decoded text is too big to be held.
bool DecodeText(const unsigned char* bytes, uint32_t count, std::wstring& text);
