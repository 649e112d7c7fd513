#include "app/document_dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <cwchar>
#include <string>

#include "reader/open_document.h"
#include "reader/reader.h"
#include "platform/system_dlls.h"
#include "platform/window_dpi.h"
#include "reader/text_font.h"
#include "viewer/dpi_scale.h"

static_assert(sizeof(OPENFILENAMEW) == 88, "the open-file dialog takes the 88-byte record");
static_assert(sizeof(CHOOSEFONTW) == 60, "the font dialog takes the 60-byte record");

void OpenChosenDocument()
{
    static const wchar_t kFilter[] = L"All File(*.*)\0*.*\0Text File\0*.txt\0Zip File\0*.zip\0";
    wchar_t file[260] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = theReader.window;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = 256;
    dialog.lpstrInitialDir = L"c:\\";
    if (systemDlls.getOpenFileName && systemDlls.getOpenFileName(&dialog)) OpenDocument(file);
}

// The dialog measures heights in pixels of the system's DPI (its point sizes come from the
// screen's LOGPIXELSY), while logFont holds the user's font at 96 DPI: the dialog is shown the
// font at the system's DPI, so that it names the size the user sees, and what it gives is taken
// back to 96. It is shown the face the text is made with: given a face that is not installed, the
// dialog would pick some other face and size of its list, which OK would then store.
void ChooseAndStoreFont()
{
    CReader& r = theReader;
    const int systemDpi = SystemDpi();
    LOGFONTW shown = r.logFont;
    shown.lfHeight = ScaleToDpi(r.logFont.lfHeight, systemDpi);
    const std::wstring face = FaceToMake(r.logFont.lfFaceName);
    wcsncpy(shown.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    shown.lfFaceName[LF_FACESIZE - 1] = 0;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = r.window;
    dialog.lpLogFont = &shown;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    if (!systemDlls.chooseFont || !systemDlls.chooseFont(&dialog)) return;
    LOGFONTW chosen = shown;
    chosen.lfHeight = ScaleFromDpi(shown.lfHeight, systemDpi);
    UseChosenFont(chosen);
}
