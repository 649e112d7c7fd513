#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/startup.h"
#include "tests/support/blocked_decodes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/picture/picture_read_ahead.h"

namespace {

// A small 24-bit picture, grey in a shade of its own.
void WriteBitmap(const std::wstring& path, int width, int height, uint8_t shade)
{
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + static_cast<size_t>(stride) * height, shade);
    const uint32_t header[] = {static_cast<uint32_t>(bytes.size()), 0, 54, 40, static_cast<uint32_t>(width),
                               static_cast<uint32_t>(height), 1 | 24 << 16, 0, 0, 0, 0, 0, 0};
    bytes[0] = 'B';
    bytes[1] = 'M';
    std::memcpy(&bytes[2], header, sizeof header);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

// The exit ends the reader, so it has a program of its own: a worker inside a decode that does
// not return holds up no exit, and GDI+ is not shut down under it.
TEST(ReadAheadExit, ADecodeThatDoesNotReturnHoldsUpNoExit)
{
    HWND window = StartTestReader();
    ResizeClient(window, 801, 603);
    theReader.twoPage = 1;
    const std::wstring folder = TempFolder(L"quillet-read-ahead-exit");
    for (int i = 0; i < 4; ++i)
        WriteBitmap(folder + L"\\" + std::wstring(1, static_cast<wchar_t>(L'a' + i)) + L".bmp", 300, 500,
                    static_cast<uint8_t>(40 * i));
    ASSERT_NE(theReader.gdiplusToken, 0u) << "the reader started GDI+";

    PictureReadAhead::BlockDecodes(true);
    OpenDocument((folder + L"\\a.bmp").c_str());
    UpdateWindow(window);
    ASSERT_TRUE(PictureReadAhead::WaitForBlockedDecode(10000)) << "the worker decodes the second spread";
    BlockWatchdog watchdog(10000);
    ShutDownReader();
    EXPECT_TRUE(WorkerStillBlocked()) << "the exit waited for the worker";
    EXPECT_NE(theReader.gdiplusToken, 0u) << "GDI+ was shut down under a worker inside a decode";
    watchdog.Finish();

    // Let go, the worker left to itself ends and gives its picture back.
    PictureReadAhead::BlockDecodes(false);
    for (int i = 0; i < 1000 && PictureReadAhead::WorkersHoldingPictures() > 0; ++i) Sleep(10);
    EXPECT_EQ(PictureReadAhead::WorkersHoldingPictures(), 0);
    DeleteSettingsKey();
}
