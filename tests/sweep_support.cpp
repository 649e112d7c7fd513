/*
 * Gives the sweep tests their common steps: driving the reader through its window and messages,
 * looking at what it painted, and reading or writing registry values byte for byte. The fixture
 * starts one reader per suite on an emptied settings key and stores four bookmarks. After each
 * test it checks the heaps, those bookmarks and that no message box is left over.
 */
#include "tests/sweep_support.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/context_menu.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/settings.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_window.h"

namespace {

const wchar_t* const kUserBookmarks[][2] = {
    {L"N_BM01", L"0;C:\\books\\novel.txt;12;812"},
    {L"N_BM02", L"1;C:\\comics\\vol1.zip;6;0"},
    {L"N_BM03", L"0;C:\\책\\소설.txt;3;99"},
    {L"N_BM04", L"1;C:\\pictures\\a.png;0;0"},
};

// Filled by StoreUserBookmarks with the raw form of each value, type included, for the comparison
// after each test.
std::string userBookmarks[4];

}  // namespace

std::wstring SweepFixture(const std::wstring& relative) { return HostPath(QUILLET_SWEEP_FIXTURES, relative); }

// Sorted because the search promises no order. A folder that cannot be searched gives an empty
// list.
std::vector<std::wstring> FilesOf(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((SweepFixture(folder) + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool BackBufferBlackAt(int x, int y)
{
    // Without a back buffer the answer is false, the same as for a pixel that is not black.
    if (!theReader.surfaces.backBuffer.bits) return false;
    const Rgb seen = PixelOf(theReader.surfaces.backBuffer, x, y);
    return seen.r == 0 && seen.g == 0 && seen.b == 0;
}

std::wstring Title()
{
    wchar_t title[1024];
    GetWindowTextW(theReader.window, title, 1024);
    return title;
}

void OpenAsUser(const std::wstring& path)
{
    OpenDocument(path.c_str());
    UpdateWindow(theReader.window);
    PumpMessages();
}

void TurnAndAnimate(int delta)
{
    TurnPageBy(delta);
    PumpMessages();
    for (int tick = 0; tick < 10; ++tick) {
        // The timer message is sent directly, so the animation advances without waiting for real
        // time; pumping after each tick lets the window paint.
        SendMessageW(theReader.window, WM_TIMER, kAnimationTimerId, 0);
        PumpMessages();
    }
    // The tick that reaches 1.0 invalidates once more: the settled spread is painted last.
    SendMessageW(theReader.window, WM_TIMER, kAnimationTimerId, 0);
    PumpMessages();
}

void RunMenu(UINT command)
{
    RunMenuCommand(command);
    PumpMessages();
}

bool HeapsAreSound()
{
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    // GetProcessHeaps returns the number of heaps even when it exceeds the array, so the second
    // bound keeps the index inside.
    for (DWORD i = 0; i < count && i < 256; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr)) return false;
    return true;
}

// The result is the type, a colon and the bytes, so a REG_SZ without data gives "1:" and differs
// from a missing value, which gives an empty string.
std::string RawValue(const wchar_t* name)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0, bytes = 0;
    std::string raw;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
        // The extra byte keeps the buffer pointer usable for a value of zero bytes.
        std::vector<BYTE> data(bytes + 1);
        RegQueryValueExW(key, name, nullptr, &type, data.data(), &bytes);
        raw = std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(data.data()), bytes);
    }
    RegCloseKey(key);
    return raw;
}

void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

void StoreUserBookmarks()
{
    for (int i = 0; i < 4; ++i) {
        WriteSetting(kSettingsKey, kUserBookmarks[i][1], kUserBookmarks[i][0]);
        userBookmarks[i] = RawValue(kUserBookmarks[i][0]);
        ASSERT_FALSE(userBookmarks[i].empty());
    }
}

void ExpectUserBookmarksKept()
{
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RawValue(kUserBookmarks[i][0]), userBookmarks[i]) << kUserBookmarks[i][0];
}

void Sweep::SetUpTestSuite()
{
    // The key goes first, so that the reader starts without stored settings; the bookmarks are
    // written after the start.
    DeleteSettingsKey();
    StartTestReader();
    StoreUserBookmarks();
}

void Sweep::TearDownTestSuite() { DeleteSettingsKey(); }

void Sweep::SetUp()
{
    ResizeClient(theReader.window, 800, 600);
    if (!theReader.twoPage) RunMenu(kCmdTwoPage);
    TakeCaughtDialogs();
}

void Sweep::TearDown()
{
    EXPECT_TRUE(HeapsAreSound());
    ExpectUserBookmarksKept();
    EXPECT_TRUE(TakeCaughtDialogs().empty()) << "a message box nobody expected";
}
