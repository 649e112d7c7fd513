/* Lists the top-level windows of one Win32 window class, seen from inside Wine, so a
 * real-window test can check the class name that the X side cannot see.
 *
 *   find_window.exe CLASS
 *
 * Prints one line per window, "HWND<TAB>XID<TAB>CLASS<TAB>VISIBLE<TAB>TITLE", in UTF-8, and
 * exits 0 if there was at least one, 1 if none, 2 on bad usage. XID is the X window that Wine
 * keeps for the window (0 if none), which ties the Win32 window to the one xdotool finds.
 * The e2e harness builds it into BUILD_DIR/e2e/find_window.exe when it is missing or older
 * than this file; the build may make it there too. */
#include <windows.h>
#include <wchar.h>

static const wchar_t *wanted;
static int found;

static void put(const wchar_t *text)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode, done;
    int len = (int)wcslen(text);
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, text, (DWORD)len, &done, NULL);
        return;
    }
    /* A file or pipe gets UTF-8, which the test reads back as such. */
    int n = WideCharToMultiByte(CP_UTF8, 0, text, len, NULL, 0, NULL, NULL);
    char *buf = (char *)HeapAlloc(GetProcessHeap(), 0, n > 0 ? n : 1);
    if (!buf)
        return;
    WideCharToMultiByte(CP_UTF8, 0, text, len, buf, n, NULL, NULL);
    WriteFile(out, buf, (DWORD)n, &done, NULL);
    HeapFree(GetProcessHeap(), 0, buf);
}

static BOOL CALLBACK each_window(HWND hwnd, LPARAM unused)
{
    wchar_t cls[256], title[1024], line[1400];
    (void)unused;
    if (!GetClassNameW(hwnd, cls, 256))
        return TRUE;
    /* Win32 class names compare without regard to case. */
    if (CompareStringOrdinal(cls, -1, wanted, -1, TRUE) != CSTR_EQUAL)
        return TRUE;
    title[0] = 0;
    GetWindowTextW(hwnd, title, 1024);
    for (wchar_t *p = title; *p; ++p)
        if (*p == L'\t' || *p == L'\r' || *p == L'\n')
            *p = L' ';
    /* Wine's X11 driver records the X window of each top-level in this property. */
    HANDLE xid = GetPropW(hwnd, L"__wine_x11_whole_window");
    swprintf(line, 1400, L"%08lx\t%lu\t%ls\t%d\t%ls\n", (unsigned long)(ULONG_PTR)hwnd,
             (unsigned long)(ULONG_PTR)xid, cls, IsWindowVisible(hwnd) ? 1 : 0, title);
    put(line);
    found++;
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        put(L"usage: find_window.exe CLASS\n");
        return 2;
    }
    wanted = argv[1];
    EnumWindows(each_window, 0);
    return found ? 0 : 1;
}
