#pragma once
#include <cstdint>
#include <string>

#include "viewer/text/document_text.h"

// True when the bytes are well-formed UTF-8 holding at least one multi-byte sequence.
bool IsPlainUtf8WithMultibyte(const unsigned char* bytes, uint32_t count);

// Replaces text with the decoded bytes of a whole text file: UTF-16 with either byte-order
// mark, UTF-8 with its signature or plainly UTF-8, otherwise the ANSI code page. Gives false,
// with text empty, when the decoded text is too big to be held.
bool DecodeText(const unsigned char* bytes, uint32_t count, std::wstring& text);
// The same into the reader's kind of text, which may be longer than a std::wstring can be.
bool DecodeText(const unsigned char* bytes, uint32_t count, DocumentText& text);
