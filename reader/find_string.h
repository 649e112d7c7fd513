#pragma once
#include <string>

// Asks the viewer to find the text from the current page on; when it is not found the user is
// told, and 0 is given.
int FindString(std::wstring text);
