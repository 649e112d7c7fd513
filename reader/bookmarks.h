#pragma once
#include <string>

#include "reader/reader.h"

// The registry value of a slot: "N_BM%02d", N_BM00 being the last position.
std::wstring BookmarkValueName(int slot);

// "name -> Pg(n)" with the part of the path after its last backslash and the 1-based page;
// "Empty" when the path holds no backslash.
std::wstring BookmarkLabel(const std::wstring& path, int page);

// A stored "kind;path;page;position" text as a record with its label. A text of the written
// shape keeps every ";" of its path; any other text is cut at its semicolons from the left, and
// the parts that do not start with a number are 0.
BookmarkRecord ParseBookmark(const std::wstring& text);

// Reloads the five slots from the registry; a slot whose value is missing, not REG_SZ or larger
// than 1024 bytes has no path and reads "Empty".
void LoadBookmarks();

// Stores the current document and place into the slot's value; does nothing before a document
// was opened, and leaves the value as it was when the text would not fit 511 characters.
void SaveBookmark(int slot);

// Opens the slot's document again and goes to its place, with the page-turn sound when the place
// is not the first page. Nothing moves when the slot is empty, or when its document could not be
// opened and another one is still shown.
void GoToBookmark(int slot);
