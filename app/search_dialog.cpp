#include <string>

#include "app/dialogs.h"
#include "reader/find_string.h"
#include "res/resource.h"

namespace {

constexpr int kEditBuffer = 256;

// Gives true when the dialog may close: the text was found, or there was nothing to search.
bool SearchTypedText(HWND dialog)
{
    wchar_t buffer[kEditBuffer] = L"";
    const int length = GetDlgItemTextW(dialog, IDC_SEARCH_TEXT, buffer, kEditBuffer);
    if (length <= 0) return true;
    return FindString(std::wstring(buffer, static_cast<size_t>(length)), dialog);
}

}  // namespace

INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        // A failed search keeps the dialog open so that the text can be corrected.
        if (SearchTypedText(dialog)) EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
