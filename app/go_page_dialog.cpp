#include <string>

#include "app/dialogs.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "reader/scan_decimal.h"
#include "res/resource.h"

namespace {

constexpr int kEditBuffer = 256;

void ShowCurrentPage(HWND dialog)
{
    SetDlgItemTextW(dialog, IDC_PAGE_NUMBER, std::to_wstring(theReader.currentPage + 1).c_str());
}

// The number typed, as "%d" reads it; text that does not scan, or a number outside the int
// range, stays 0 so that no page is asked for.
int TypedPageNumber(const wchar_t* text)
{
    int number = 0;
    ScanDecimal(text, &number);
    return number;
}

void GoToTypedPage(HWND dialog)
{
    wchar_t buffer[kEditBuffer] = L"";
    if (GetDlgItemTextW(dialog, IDC_PAGE_NUMBER, buffer, kEditBuffer) > 0) {
        const int n = TypedPageNumber(buffer);
        if (n > 0) GoToPageWithSound(n - 1);
    }
}

}  // namespace

INT_PTR CALLBACK GoPageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        ShowCurrentPage(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        GoToTypedPage(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
