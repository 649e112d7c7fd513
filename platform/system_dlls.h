#pragma once
#include <windows.h>
#include <commdlg.h>
#include <dbghelp.h>
#include <gdiplus.h>
#include <mmsystem.h>

// The functions of the DLLs that are not known DLLs, loaded from System32 at start-up and called
// through here, so that no look-alike beside the program is ever loaded in their place. comdlg32
// is a known DLL, but some systems' comdlg32 imports comctl32, whose start loads uxtheme by name:
// loaded only once the search is restricted, it can bring nothing from the program's folder.
// A pointer stays null when its DLL or function could not be loaded.
struct GdiplusFunctions {
    decltype(&Gdiplus::GdiplusStartup) startup = nullptr;
    decltype(&Gdiplus::GdiplusShutdown) shutdown = nullptr;
    decltype(&Gdiplus::DllExports::GdipLoadImageFromStream) loadImageFromStream = nullptr;
    decltype(&Gdiplus::DllExports::GdipGetImageWidth) getImageWidth = nullptr;
    decltype(&Gdiplus::DllExports::GdipGetImageHeight) getImageHeight = nullptr;
    decltype(&Gdiplus::DllExports::GdipCreateFromHDC) createFromHDC = nullptr;
    decltype(&Gdiplus::DllExports::GdipDrawImageRectI) drawImageRectI = nullptr;
    decltype(&Gdiplus::DllExports::GdipDeleteGraphics) deleteGraphics = nullptr;
    decltype(&Gdiplus::DllExports::GdipDisposeImage) disposeImage = nullptr;
};

struct SystemDlls {
    decltype(&PlaySoundW) playSound = nullptr;
    decltype(&timeBeginPeriod) timeBeginPeriod = nullptr;
    decltype(&timeEndPeriod) timeEndPeriod = nullptr;
    decltype(&GetOpenFileNameW) getOpenFileName = nullptr;
    decltype(&ChooseFontW) chooseFont = nullptr;
    GdiplusFunctions gdiplus;
    decltype(&MiniDumpWriteDump) miniDumpWriteDump = nullptr;
};

extern SystemDlls systemDlls;

// Loads winmm, comdlg32 and gdiplus from System32 and fills their part of systemDlls; loading again does
// nothing. GDI+ counts as loaded only with every one of its functions, so a picture either
// decodes or gets no bitmap.
void LoadSystemDlls();

// Loads dbghelp from System32 for miniDumpWriteDump. The crash writer's thread calls it when it
// starts, so that a crash never waits for the loader.
void LoadDumpWriterDll();
