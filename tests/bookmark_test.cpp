#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/context_menu.h"
#include "app/main_window.h"
#include "reader/bookmarks.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/text_font.h"
#include "tests/support/opened_document.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/text/viewer_text.h"

namespace {

std::wstring TempFolder() { return ::TempFolder(L"quillet-bookmark-test"); }

// A book of short source lines, one display line each, in a folder below the temporary one.
std::wstring WriteBook(const std::wstring& folder, const std::wstring& name, int lines)
{
    const std::wstring directory = TempFolder() + L"\\" + folder;
    CreateDirectoryW(directory.c_str(), nullptr);
    return WriteBytes(directory + L"\\" + name, NumberedLines(lines));
}

// count 2 by 2 pixel 24-bit bitmaps p00.bmp, p01.bmp, ... in a folder; gives the first one's path.
std::wstring WritePictures(const std::wstring& folder, int count)
{
    const std::wstring directory = TempFolder() + L"\\" + folder;
    CreateDirectoryW(directory.c_str(), nullptr);
    const std::string bytes = SmallBitmap();
    for (int i = 0; i < count; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"\\p%02d.bmp", i);
        WriteBytes(directory + name, bytes);
    }
    return directory + L"\\p00.bmp";
}

void StoreRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

void Open(const std::wstring& path, HWND window)
{
    OpenDocument(path.c_str());
    UpdateWindow(window);
    PumpMessages();
    ASSERT_EQ(OpenedPath(), path);
    ASSERT_FALSE(DocumentWaiting());
}

void QuietAnimation()
{
    theReader.turn.animating = false;
    theReader.turn.progress = 1.0f;
}

std::wstring PlaceText(const std::wstring& path, int page, int position)
{
    return L"0;" + path + L";" + std::to_wstring(page) + L";" + std::to_wstring(position);
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    EndMenu();
}

}  // namespace

// These share one window and one reader, as the program does.
class Bookmarks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DeleteSettingsKey();
        window = StartTestReader();
        ResizeClient(window, 1000, 700);  // 20-pixel font: L = 660 / 28 = 23 lines
    }
    static void TearDownTestSuite() { DeleteSettingsKey(); }
    static HWND window;
};
HWND Bookmarks::window = nullptr;

TEST_F(Bookmarks, FirstRunShowsEmptySlots)
{
    DeleteSettingsKey();
    LoadBookmarks();
    const Menu menu(BuildContextMenu());
    for (UINT slot = 0; slot < 4; ++slot)
        for (UINT command : {kCmdSaveBookmark1 + slot, kCmdGoBookmark1 + slot})
            EXPECT_EQ(MenuText(menu, command), L"Empty") << command;
    EXPECT_EQ(MenuText(menu, kCmdLastPosition), L"최종 : Empty");
}

TEST_F(Bookmarks, StoredValuesAreReadWithinTheirTypeAndSize)
{
    const std::wstring head = L"0;C:\\b\\";
    const std::wstring tail = L".txt;5;77";
    auto text = [&](size_t characters) { return head + std::wstring(characters - head.size() - tail.size(), L'n') + tail; };
    const std::wstring fits = text(511), tooLong = text(512);
    const std::wstring fitsLabel = fits.substr(7, 511 - 7 - 5) + L" -> Pg(6)";
    const DWORD number = 7;
    struct Case {
        const wchar_t* name; DWORD type; const void* data; DWORD bytes; std::wstring label; int position;
    } cases[] = {
        {L"1024 bytes with the zero", REG_SZ, fits.c_str(), 1024, fitsLabel, 77},
        {L"1026 bytes", REG_SZ, tooLong.c_str(), 1026, L"Empty", 0},
        {L"REG_EXPAND_SZ", REG_EXPAND_SZ, fits.c_str(), 1024, L"Empty", 0},
        {L"REG_BINARY", REG_BINARY, fits.c_str(), 1024, L"Empty", 0},
        {L"REG_DWORD", REG_DWORD, &number, sizeof number, L"Empty", 0},
        {L"ends with its data", REG_SZ, L"0;C:\\a\\b.txt;5;789", 2 * 16, L"b.txt -> Pg(6)", 7},
        {L"ends at its first zero", REG_SZ, L"0;C:\\a\\b.txt;5;7\0 9", 2 * 19, L"b.txt -> Pg(6)", 7},
    };
    for (const Case& c : cases) {
        StoreRaw(L"N_BM01", c.type, c.data, c.bytes);
        LoadBookmarks();
        EXPECT_EQ(theReader.bookmarks[1].label, c.label) << c.name;
        EXPECT_EQ(theReader.bookmarks[1].path.empty(), c.label == L"Empty") << c.name;
        if (c.label != L"Empty") EXPECT_EQ(theReader.bookmarks[1].position, c.position) << c.name;
    }

    // 1024 bytes without a zero: the registry may count room for one and so refuse it as too
    // large; when it is read, it is exactly its 512 characters.
    const std::wstring unterminated = text(512);
    StoreRaw(L"N_BM01", REG_SZ, unterminated.c_str(), 1024);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD reported = 0;
    RegQueryValueExW(key, L"N_BM01", nullptr, nullptr, nullptr, &reported);
    RegCloseKey(key);
    LoadBookmarks();
    if (reported > 1024) EXPECT_EQ(theReader.bookmarks[1].label, L"Empty");
    else EXPECT_EQ(theReader.bookmarks[1].position, 77);
}

TEST_F(Bookmarks, OpeningTheMenuReloadsTheSlots)
{
    DeleteSettingsKey();
    LoadBookmarks();
    WriteSetting(kSettingsKey, L"0;C:\\books\\late.txt;1;30", L"N_BM03");
    EXPECT_EQ(theReader.bookmarks[3].label, L"Empty");
    SetTimer(nullptr, 0, 100, CloseMenu);
    SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(theReader.bookmarks[3].label, L"late.txt -> Pg(2)");
    EXPECT_EQ(theReader.bookmarks[3].position, 30);
}

TEST_F(Bookmarks, SavedSlotShowsUnderBothMenus)
{
    DeleteSettingsKey();
    const std::wstring book = WriteBook(L"plain", L"novel.txt", 600);
    Open(book, window);
    theReader.twoPage = 0;
    ASSERT_EQ(theReader.viewer->GoToPage(12), 1);
    const int position = theReader.viewer->GetPosition();
    EXPECT_EQ(position, TextViewer()->lineEnds[12 * 23]);
    RunMenuCommand(kCmdSaveBookmark1 + 1);
    EXPECT_EQ(StoredText(L"N_BM02"), PlaceText(book, 12, position));
    EXPECT_EQ(StoredText(L"N_BM01"), L"(none)");
    EXPECT_EQ(theReader.bookmarks[2].label, L"Empty") << "the slots catch up at the next load";

    LoadBookmarks();
    const Menu menu(BuildContextMenu());
    EXPECT_EQ(MenuText(menu, kCmdSaveBookmark1 + 1), L"novel.txt -> Pg(13)");
    EXPECT_EQ(MenuText(menu, kCmdGoBookmark1 + 1), L"novel.txt -> Pg(13)");
    EXPECT_EQ(MenuText(menu, kCmdSaveBookmark1), L"Empty");
    EXPECT_EQ(MenuText(menu, kCmdLastPosition), L"최종 : Empty");
}

// A menu item shows a single '&' only when its text holds "&&"; the stored value, the label and
// the path that is followed keep the name as it is.
TEST_F(Bookmarks, AmpersandsOfFileNamesShowInTheMenu)
{
    DeleteSettingsKey();
    theReader.twoPage = 0;
    const std::wstring book = WriteBook(L"R&D", L"Tom & Jerry.txt", 100);
    Open(book, window);
    RunMenuCommand(kCmdSaveBookmark1);
    EXPECT_EQ(StoredText(L"N_BM01"), PlaceText(book, 0, theReader.viewer->GetPosition()));
    WriteSetting(kSettingsKey, L"0;C:\\a\\&&x&.txt;2;0", L"N_BM03");
    WriteSetting(kSettingsKey, L"1;C:\\b&\\&Co.zip;4;0", L"N_BM00");

    LoadBookmarks();
    const struct {
        int slot;
        UINT saveCommand, goCommand;
        std::wstring label, item;
    } cases[] = {
        {1, kCmdSaveBookmark1, kCmdGoBookmark1, L"Tom & Jerry.txt -> Pg(1)", L"Tom && Jerry.txt -> Pg(1)"},
        {3, kCmdSaveBookmark1 + 2, kCmdGoBookmark1 + 2, L"&&x&.txt -> Pg(3)", L"&&&&x&&.txt -> Pg(3)"},
        {0, 0, kCmdLastPosition, L"&Co.zip -> Pg(5)", L"최종 : &&Co.zip -> Pg(5)"},
    };
    const Menu menu(BuildContextMenu());
    for (const auto& c : cases) {
        EXPECT_EQ(theReader.bookmarks[c.slot].label, c.label) << c.slot;
        if (c.saveCommand) EXPECT_EQ(MenuText(menu, c.saveCommand), c.item) << c.slot;
        EXPECT_EQ(MenuText(menu, c.goCommand), c.item) << c.slot;
    }
    EXPECT_EQ(MenuText(menu, kCmdSaveBookmark1 + 1), L"Empty");

    Open(WriteBook(L"plain", L"other.txt", 50), window);
    RunMenuCommand(kCmdGoBookmark1);
    EXPECT_EQ(OpenedPath(), book);
    EXPECT_EQ(OpenedFileName(), L"Tom & Jerry.txt");
}

// The stored text position, not the stored page, finds the place under a larger font; a path
// holding ";" opens as it was saved.
TEST_F(Bookmarks, TextSlotLandsOnItsPositionAfterTheFontGrew)
{
    DeleteSettingsKey();
    theReader.twoPage = 0;
    theReader.logFont.lfHeight = -10;  // lines of 16 pixels: 41 to a page
    CreateTextFont();
    const std::wstring book = WriteBook(L"old;new", L"one;two.txt", 900);
    Open(book, window);
    ASSERT_EQ(TextViewer()->LinesPerPage(), 41);
    ASSERT_EQ(theReader.viewer->GoToPage(10), 1);
    const int position = theReader.viewer->GetPosition();
    RunMenuCommand(kCmdSaveBookmark1);
    EXPECT_EQ(StoredText(L"N_BM01"), PlaceText(book, 10, position));

    Open(WriteBook(L"plain", L"other.txt", 50), window);
    theReader.logFont.lfHeight = -30;  // lines of 40 pixels: 16 to a page
    CreateTextFont();
    LoadBookmarks();
    EXPECT_EQ(theReader.bookmarks[1].path, book);
    QuietAnimation();
    RunMenuCommand(kCmdGoBookmark1);
    EXPECT_EQ(OpenedPath(), book);
    EXPECT_EQ(OpenedFileName(), L"one;two.txt");
    ASSERT_EQ(TextViewer()->LinesPerPage(), 16);
    EXPECT_EQ(theReader.currentPage, 410 / 16);
    EXPECT_EQ(theReader.viewer->GetPosition(), position) << "the bookmarked place lies on the page shown";
    EXPECT_GE(position, TextViewer()->lineEnds[(410 / 16) * 16]);
    EXPECT_TRUE(theReader.turn.animating) << "the turn sound and the fold follow";
    EXPECT_EQ(theReader.turn.progress, 0.0f);

    theReader.twoPage = 1;
    QuietAnimation();
    RunMenuCommand(kCmdGoBookmark1);
    EXPECT_EQ(theReader.currentPage, 24) << "two-page mode shows the spread holding the place";

    theReader.logFont.lfHeight = -20;
    CreateTextFont();
}

TEST_F(Bookmarks, FollowingTheFirstPageMakesNoSound)
{
    DeleteSettingsKey();
    theReader.twoPage = 1;
    const std::wstring book = WriteBook(L"plain", L"first.txt", 300);
    Open(book, window);
    RunMenuCommand(kCmdSaveBookmark1 + 3);
    ASSERT_EQ(theReader.viewer->GoToPage(4), 1);
    LoadBookmarks();
    QuietAnimation();
    RunMenuCommand(kCmdGoBookmark1 + 3);
    EXPECT_EQ(OpenedPath(), book);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_FALSE(theReader.turn.animating);
    EXPECT_EQ(theReader.turn.progress, 1.0f);
}

TEST_F(Bookmarks, SlotsWhoseDocumentDoesNotOpenMoveNothing)
{
    DeleteSettingsKey();
    theReader.twoPage = 0;
    const std::wstring gone = WriteBook(L"plain", L"gone.txt", 300);
    Open(gone, window);
    ASSERT_EQ(theReader.viewer->GoToPage(5), 1);
    RunMenuCommand(kCmdSaveBookmark1);
    const std::wstring locked = WriteBook(L"plain", L"locked.txt", 300);
    Open(locked, window);
    ASSERT_EQ(theReader.viewer->GoToPage(6), 1);
    RunMenuCommand(kCmdSaveBookmark1 + 1);
    DeleteFileW(gone.c_str());

    const std::wstring shown = WriteBook(L"plain", L"shown.txt", 300);
    Open(shown, window);
    ASSERT_EQ(theReader.viewer->GoToPage(3), 1);
    LoadBookmarks();
    QuietAnimation();
    for (UINT command : {kCmdGoBookmark1 + 0u, kCmdGoBookmark1 + 2u, +kCmdLastPosition}) {  // a deleted file, an empty slot, no last position
        RunMenuCommand(command);
        EXPECT_EQ(OpenedPath(), shown) << command;
        EXPECT_EQ(theReader.currentPage, 3) << command;
        EXPECT_FALSE(theReader.turn.animating) << command;
    }

    // The document shown is the slot's own: its place is still found in the text in memory.
    Open(locked, window);
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    RunMenuCommand(kCmdGoBookmark1 + 1);
    CloseHandle(holder);
    EXPECT_EQ(theReader.currentPage, 6);
    EXPECT_TRUE(theReader.turn.animating);
}

TEST_F(Bookmarks, PictureSlotGoesToTheSpreadOfItsPage)
{
    DeleteSettingsKey();
    const std::wstring first = WritePictures(L"pictures", 10);
    theReader.twoPage = 0;
    Open(first, window);
    ASSERT_FALSE(theReader.viewer->KeepsPlaceAsPosition());
    ASSERT_EQ(theReader.viewer->GoToPage(7), 1);
    RunMenuCommand(kCmdSaveBookmark1);
    EXPECT_EQ(StoredText(L"N_BM01"), L"1;" + first + L";7;0");

    Open(WriteBook(L"plain", L"between.txt", 50), window);
    LoadBookmarks();
    EXPECT_EQ(theReader.bookmarks[1].label, L"p00.bmp -> Pg(8)");
    theReader.twoPage = 1;
    QuietAnimation();
    RunMenuCommand(kCmdGoBookmark1);
    EXPECT_EQ(OpenedPath(), first);
    ASSERT_FALSE(theReader.viewer->KeepsPlaceAsPosition());
    EXPECT_EQ(theReader.currentPage, 6) << "the spread of pages 6 and 7";
    EXPECT_TRUE(theReader.turn.animating);
    EXPECT_EQ(theReader.turn.progress, 0.0f);
}

// A picture document that cannot be listed is stored as "1;path;0;0", 6 characters more than its
// path; 511 characters are the most that fit the 512 of the text with its terminating zero.
TEST_F(Bookmarks, PlaceWhoseTextDoesNotFitLeavesTheSlotAsItWas)
{
    const std::wstring earlier = L"1;C:\\comics\\vol1.zip;6;0";
    const struct {
        size_t pathLength;
        bool stored;
    } cases[] = {{300, true}, {504, true}, {505, true}, {506, false}, {507, false}, {1000, false}};
    for (const auto& c : cases) {
        const std::wstring folder = L"Z:\\no\\such\\";
        const std::wstring path = folder + std::wstring(c.pathLength - folder.size() - 4, L'p') + L".bmp";
        WriteSetting(kSettingsKey, earlier.c_str(), L"N_BM02");
        Open(path, window);
        ASSERT_EQ(OpenedKind(), DocumentClass::Pictures);
        RunMenuCommand(kCmdSaveBookmark1 + 1);
        const std::wstring whole = L"1;" + path + L";0;0";
        EXPECT_EQ(StoredText(L"N_BM02"), c.stored ? whole : earlier) << c.pathLength;
        LoadBookmarks();
        EXPECT_EQ(theReader.bookmarks[2].path, c.stored ? path : L"C:\\comics\\vol1.zip") << c.pathLength;
    }
}
