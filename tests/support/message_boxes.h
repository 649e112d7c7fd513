#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Modal dialogs and message boxes of the thread are caught as they activate: each is recorded
// and then handed to the current driver, which by default presses OK.
struct CaughtDialog {
    std::wstring caption;
    std::wstring text;   // the message text of a message box, empty for other dialogs
    UINT style;
};

using DialogDriver = std::function<void(HWND dialog)>;

void StartCatchingDialogs();
// Gives the dialogs caught since the last call and forgets them.
std::vector<CaughtDialog> TakeCaughtDialogs();
// Replaces the driver for the dialogs that follow; an empty driver restores pressing OK.
void SetDialogDriver(DialogDriver driver);
