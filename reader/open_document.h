#pragma once
#include <string>

enum class DocumentClass { None, Text, Pictures };

// The class a file's extension (all of the path after its last ".") gives; A-Z compare
// without case, and the whole extension must match.
DocumentClass ClassOfExtension(const std::wstring& extension);

// Records the document a path names and raises newDocument; a text file is read and decoded
// here. A path without "." or "\", an unknown extension, or a text file that cannot be read
// whole leaves the reader exactly as it was.
void OpenDocument(const wchar_t* path);
