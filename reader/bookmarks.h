#pragma once
#include <string>

#include "reader/bookmark_text.h"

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
