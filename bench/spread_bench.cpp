// Measures a text book in the real window at 1920x1080: opening the generated 10 MB book up to
// the end of its first spread, one page turn (turn, compose and present) and one animation frame.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "bench/book.h"
#include "bench/timing.h"
#include "reader/open_document.h"
#include "reader/navigation.h"
#include "reader/paint.h"
#include "reader/reader.h"
#include "reader/startup.h"
#include "viewer/text/viewer_text.h"

namespace {

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Windows may not grow past the screen, so the track size is lifted for this program.
LRESULT CALLBACK LargeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxTrackSize = {4000, 4000};
        return 0;
    }
    return MainWindowProc(window, message, wParam, lParam);
}

bool WriteBook(const std::wstring& path, const std::wstring& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const unsigned short bom = 0xFEFF;
    DWORD written = 0;
    bool ok = WriteFile(file, &bom, 2, &written, nullptr) &&
              WriteFile(file, text.data(), static_cast<DWORD>(text.size() * 2), &written, nullptr);
    CloseHandle(file);
    return ok;
}

}  // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterMainWindowClass(instance);
    HWND window = CreateMainWindow(instance);
    if (!window) return 1;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LargeWindowProc));
    RECT frame{0, 0, 1920, 1080};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    StartGdiplus();
    ReaderStartUp();
    Pump();
    RECT client{};
    GetClientRect(window, &client);

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quillet-bench-book.txt";
    const std::wstring book = GeneratedBook();
    if (!WriteBook(path, book)) return 1;

    HDC dc = GetDC(window);
    const double openMs = MedianMs(5, [&] {
        OpenDocument(path.c_str());
        Paint(dc);
    });
    theReader.currentPage = 0;
    const double turnMs = MedianMs(21, [&] {
        TurnPageBy(1);
        Paint(dc);
    });
    const double composeMs = MedianMs(21, [&] {
        static_cast<CViewerText*>(theReader.viewer)->needsRender = 1;
        theReader.turnProgress = 1.0f;
        Paint(dc);
    });
    const double soundMs = MedianMs(21, [&] { StartTurnEffect(); });
    const double frameMs = MedianMs(21, [&] {
        theReader.turnProgress = 0.5f;
        theReader.animating = true;
        Paint(dc);
    });
    ReleaseDC(window, dc);
    DeleteFileW(path.c_str());

    std::printf("| case at %ldx%ld | ms | goal ms |\n|---|---|---|\n", client.right, client.bottom);
    std::printf("| open %.1f MB book to the end of its first spread | %.1f | 100 |\n", book.size() * 2 / 1048576.0, openMs);
    std::printf("| one page turn (turn, compose, present) | %.2f | 16 |\n", turnMs);
    std::printf("| of which compose and present | %.2f | |\n", composeMs);
    std::printf("| of which the turn sound starting | %.2f | |\n", soundMs);
    std::printf("| one animation frame | %.2f | 2 |\n", frameMs);
    return 0;
}
