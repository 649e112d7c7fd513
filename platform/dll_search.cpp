#include "platform/dll_search.h"

#include <cstring>
#include <string>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Systems before Windows 8 without its loader update lack SetDefaultDllDirectories and the
// LOAD_LIBRARY_SEARCH_ flags, so the function is looked up rather than imported.
SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories()
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return nullptr;
    const FARPROC found = GetProcAddress(kernel, "SetDefaultDllDirectories");
    SetDefaultDllDirectoriesFunction function = nullptr;
    static_assert(sizeof function == sizeof found, "function pointers of one size");
    std::memcpy(&function, &found, sizeof function);
    return function;
}

// Each is loaded by name, on some Windows version, when the Open or Font dialog opens, the shell
// lists a folder, or OLE creates an object.
const wchar_t* const kDialogDlls[] = {
    L"uxtheme.dll",        // themed parts of the dialogs and their controls
    L"dwmapi.dll",         // the frames of the dialogs under desktop composition
    L"comctl32.dll",       // the controls of the dialogs, where no manifest names another
    L"propsys.dll",        // the property system behind the items of the Open dialog
    L"windowscodecs.dll",  // the icons and thumbnails the Open dialog shows
    L"oleacc.dll",         // accessibility of the controls
    L"version.dll",        // the version records the shell reads from files
    L"userenv.dll",        // the profile folders the shell names
    L"profapi.dll",        // the same, on later versions
    L"setupapi.dll",       // the drives the shell lists
    L"apphelp.dll",        // compatibility checks when the shell loads extensions
    L"clbcatq.dll",        // the COM class catalog OLE consults on creation
    L"cryptbase.dll",      // the random numbers of RPC, which OLE uses
    L"sspicli.dll",        // the security calls of RPC
    L"ntmarta.dll",        // access checks on the files the dialogs open
    L"mpr.dll",            // the network drives of the Open dialog
};

}  // namespace

bool RestrictDllSearchToSystem32()
{
    const SetDefaultDllDirectoriesFunction restrict = FindSetDefaultDllDirectories();
    if (restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
    SetDllDirectoryW(L"");
    return false;
}

HMODULE LoadSystem32Dll(const wchar_t* name)
{
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Without the search flags, the full path makes the DLL's own imports resolve from System32.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void PreloadDialogDlls()
{
    for (const wchar_t* name : kDialogDlls) LoadSystem32Dll(name);
}
