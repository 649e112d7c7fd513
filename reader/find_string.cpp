#include "reader/find_string.h"

#include <windows.h>

#include "reader/reader.h"
#include "viewer/viewer.h"

int FindString(std::wstring text, HWND boxOwner)
{
    if (theReader.viewer && theReader.viewer->Find(std::move(text))) return 1;
    MessageBoxW(boxOwner, L"문자열 찾기 실패 !", L"Quillet", MB_OK);
    return 0;
}
