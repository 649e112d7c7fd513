#pragma once
#include <windows.h>

// Makes every later load of a DLL by name search System32 only, never the program's folder or
// the current directory. False when the system cannot restrict the search that way; the current
// directory is then at least taken out of it.
bool RestrictDllSearchToSystem32();

// Loads, from System32, the DLLs that the common dialogs, the shell and OLE load by bare name,
// so that a look-alike beside the program is never the one they get.
void PreloadDialogDlls();

// Loads one DLL by name from System32; null when it cannot be loaded.
HMODULE LoadSystem32Dll(const wchar_t* name);
