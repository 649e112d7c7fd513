#pragma once
#include <string>

#include <windows.h>

// Asks the viewer to find the text from the current page on; when it is not found the user is
// told in a box owned by boxOwner, and false is given. The Search dialog owns the box: closing a box
// enables its owner again, and the main window must stay disabled while the dialog is up.
bool FindString(std::wstring text, HWND boxOwner);
