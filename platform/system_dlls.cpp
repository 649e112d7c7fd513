#include "platform/system_dlls.h"

#include <cstring>

#include "platform/dll_search.h"
#include "platform/owners.h"

SystemDlls systemDlls;

namespace {

template <typename Function>
bool Find(HMODULE module, const char* name, Function* function)
{
    const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    static_assert(sizeof *function == sizeof found, "function pointers of one size");
    std::memcpy(function, &found, sizeof *function);
    return found != nullptr;
}

GdiplusFunctions LoadGdiplus()
{
    HMODULE module = LoadSystem32Dll(L"gdiplus.dll");
    GdiplusFunctions found;
    const bool whole = Find(module, "GdiplusStartup", &found.startup) &&
                       Find(module, "GdiplusShutdown", &found.shutdown) &&
                       Find(module, "GdipLoadImageFromStream", &found.loadImageFromStream) &&
                       Find(module, "GdipGetImageWidth", &found.getImageWidth) &&
                       Find(module, "GdipGetImageHeight", &found.getImageHeight) &&
                       Find(module, "GdipCreateFromHDC", &found.createFromHDC) &&
                       Find(module, "GdipDrawImageRectI", &found.drawImageRectI) &&
                       Find(module, "GdipDeleteGraphics", &found.deleteGraphics) &&
                       Find(module, "GdipDisposeImage", &found.disposeImage);
    return whole ? found : GdiplusFunctions{};
}

}  // namespace

void LoadSystemDlls()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    HMODULE multimedia = LoadSystem32Dll(L"winmm.dll");
    Find(multimedia, "PlaySoundW", &systemDlls.playSound);
    Find(multimedia, "timeBeginPeriod", &systemDlls.timeBeginPeriod);
    Find(multimedia, "timeEndPeriod", &systemDlls.timeEndPeriod);
    HMODULE dialogs = LoadSystem32Dll(L"comdlg32.dll");
    Find(dialogs, "GetOpenFileNameW", &systemDlls.getOpenFileName);
    Find(dialogs, "ChooseFontW", &systemDlls.chooseFont);
    systemDlls.gdiplus = LoadGdiplus();
}

void LoadDumpWriterDll()
{
    Find(LoadSystem32Dll(L"dbghelp.dll"), "MiniDumpWriteDump", &systemDlls.miniDumpWriteDump);
}

void DisposeGdiplusImage(Gdiplus::GpImage* image)
{
    if (systemDlls.gdiplus.disposeImage) systemDlls.gdiplus.disposeImage(image);
}
