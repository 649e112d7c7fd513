#pragma once
#include <optional>
#include <string>

#include "viewer/opened_document.h"

// The class a file's extension (all of the path after its last ".") gives; A-Z compare
// without case, and the whole extension must match.
DocumentClass ClassOfExtension(const std::wstring& extension);

// The document a path names, a text file read and decoded, with the room for its layout; none
// for a path without "." or "\", an unknown extension, or a text file that cannot be read whole
// or is too big to be held.
std::optional<OpenedDocument> ReadDocument(const wchar_t* path);

// Reads the document a path names and makes it the one the next paint shows, replacing one
// that still waits; a path ReadDocument refuses leaves the reader exactly as it was.
bool OpenDocument(const wchar_t* path);
