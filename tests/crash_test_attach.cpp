// A DLL whose attach aborts: a crash while the loader holds its lock.
#include <windows.h>

#include <cstdlib>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) abort();
    return TRUE;
}
