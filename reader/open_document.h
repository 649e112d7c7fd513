#pragma once
#include <optional>
#include <string>

#include "viewer/opened_document.h"

// The class a file's extension (all of the path after its last ".") gives; A-Z compare
// without case, and the whole extension must match.
DocumentClass ClassOfExtension(const std::wstring& extension);

// The document a path names: a text file read and decoded, with the room for its layout, or the
// pictures of an archive or folder listed, the archive held open; none for a path without "." or
// "\", an unknown extension, or a text file that cannot be read whole or is too big to be held.
// An archive that cannot be opened gives an archive document without pictures, marked so.
std::optional<OpenedDocument> ReadDocument(const wchar_t* path);

// Reads the document a path names and makes it the one the next paint shows, replacing one
// that still waits; a path ReadDocument refuses leaves the reader exactly as it was. An archive
// that cannot be opened says "zip open fail" first, and while the box is up the reader stays as
// it was; once it is closed the empty archive waits, unless another document was opened
// meanwhile. True when the document now waits.
bool OpenDocument(const wchar_t* path);
