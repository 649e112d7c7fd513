#include "reader/find_string.h"

#include <windows.h>

#include "reader/reader.h"
#include "viewer/viewer.h"

bool FindString(std::wstring text, HWND boxOwner)
{
    if (theReader.viewer && theReader.viewer->Find(std::move(text))) return true;
    MessageBoxW(boxOwner, L"문자열 찾기 실패 !", L"Quillet", MB_OK);
    return false;
}
