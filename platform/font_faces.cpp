#include "platform/font_faces.h"

#include <windows.h>

#include <cwchar>

#include "platform/owners.h"

namespace {

int CALLBACK StopAtFirstFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

bool FaceInstalled(const std::wstring& face)
{
    // An empty face would enumerate every family.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    const WindowDc screen(nullptr);
    if (!screen.Get()) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(screen.Get(), &wanted, StopAtFirstFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring MessageFontFace()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return L"";
    metrics.lfMessageFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return metrics.lfMessageFont.lfFaceName;
}
