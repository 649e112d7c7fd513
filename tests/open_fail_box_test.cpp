// "zip open fail" is a box without owner: while it is up the user can go on with the window behind
// it. These tests run in the order a user meets them, on one window, and the last one closes it.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "app/main_window.h"
#include "reader/bookmarks.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/startup.h"
#include "res/resource.h"
#include "tests/support/message_boxes.h"
#include "tests/support/opened_document.h"
#include "tests/support/pixels.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

// At 1000 x 700 with the 20-pixel font a page holds 23 lines: the book has 24 pages.
constexpr int kLinesPerPage = 23;
constexpr int kBookPages = 24;
// The explorer-style open dialog's file name box, and the old style's.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

std::wstring TestFolder() { return TempFolder(L"quillet-open-fail-box-test"); }

std::wstring Title()
{
    wchar_t title[1024] = L"";
    GetWindowTextW(theReader.window, title, 1024);
    return title;
}

std::wstring TextOf(HWND window, int id)
{
    wchar_t text[1024] = L"";
    GetDlgItemTextW(window, id, text, 1024);
    return text;
}

std::wstring BookTitle(int page)
{
    return L"Quillet - novel.txt [" + std::to_wstring(page + 1) + L" / " + std::to_wstring(kBookPages) + L"]";
}

CViewerText* Book() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

HDROP MakeDrop(const std::wstring& path)
{
    const std::wstring list = path + L'\0' + L'\0';
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void EndTurn()
{
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
}

std::vector<uint8_t> BackBufferBytes()
{
    GdiFlush();
    const CDIB& buffer = theReader.surfaces.backBuffer;
    if (!buffer.bits) return {};
    return std::vector<uint8_t>(buffer.bits, buffer.bits + static_cast<size_t>(buffer.stride) * buffer.height);
}

void Repaint()
{
    InvalidateRect(theReader.window, nullptr, FALSE);
    UpdateWindow(theReader.window);
}

// Drives the dialogs of a sitting: the open dialog takes a path, Go Page and the search dialog
// what the test gives them, and the first activation of "zip open fail" runs whileUp, after which
// the box is answered. The search's failure message is answered and the search given up.
struct Sitting {
    std::wstring chosenFile;
    std::wstring typedPage;
    std::wstring pageShown;
    std::wstring searched;
    std::function<void(HWND box)> whileUp;
    bool answerTheBox = true;
    bool boxSeen = false;
    bool searchFailed = false;

    void Drive(HWND dialog)
    {
        const HWND text = GetDlgItem(dialog, 0xFFFF);
        if (text && TextOf(dialog, 0xFFFF) == L"zip open fail") {
            // A box activated again (when a dialog over the window closes) is left to its loop.
            if (boxSeen) return;
            boxSeen = true;
            if (whileUp) whileUp(dialog);
            if (answerTheBox) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        if (text) {
            searchFailed = true;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            PostMessageW(GetWindow(dialog, GW_OWNER), WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (GetDlgItem(dialog, IDC_PAGE_NUMBER)) {
            pageShown = TextOf(dialog, IDC_PAGE_NUMBER);
            SetDlgItemTextW(dialog, IDC_PAGE_NUMBER, typedPage.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        if (GetDlgItem(dialog, IDC_SEARCH_TEXT)) {
            SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, searched.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        if (GetDlgItem(dialog, kFileNameCombo) || GetDlgItem(dialog, kFileNameEdit)) {
            SetDlgItemTextW(dialog, kFileNameCombo, chosenFile.c_str());
            SetDlgItemTextW(dialog, kFileNameEdit, chosenFile.c_str());
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
    }
};

}  // namespace

class OpenFailBox : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DeleteSettingsKey();
        StartCatchingDialogs();
        window = StartTestReader();
        ResizeClient(window, 1000, 700);
        theReader.twoPage = true;
        novel = WriteBytes(TestFolder() + L"\\novel.txt", NumberedLines(kLinesPerPage * kBookPages));
        broken = WriteBytes(TestFolder() + L"\\bad.zip", "PK\3\4 a local header and nothing after it");
        other = WriteBytes(TestFolder() + L"\\other.txt", NumberedLines(kLinesPerPage * 10));
    }

    void TearDown() override
    {
        SetDialogDriver(nullptr);
        EndTurn();
    }

    // The book shown at the spread of pages 9 and 10, painted.
    static void ShowTheBook()
    {
        OpenDocument(novel.c_str());
        UpdateWindow(window);
        PumpMessages();
        ASSERT_NE(Book(), nullptr);
        ASSERT_EQ(Book()->PageCount(), kBookPages);
        ASSERT_TRUE(Book()->GoToPage(8));
        EndTurn();
        Repaint();
        PumpMessages();
        ASSERT_EQ(Title(), BookTitle(8));
        bookLineEnds = Book()->lineEnds;
    }

    // Where a page of the book begins: the end of its first line.
    static int PositionOfPage(int page) { return bookLineEnds.at(static_cast<size_t>(page * kLinesPerPage)); }

    static void UseDriver(Sitting& sitting)
    {
        TakeCaughtDialogs();
        SetDialogDriver([&sitting](HWND dialog) { sitting.Drive(dialog); });
    }

    static HWND window;
    static std::wstring novel, broken, other;
    static std::vector<int> bookLineEnds;
};
HWND OpenFailBox::window = nullptr;
std::wstring OpenFailBox::novel, OpenFailBox::broken, OpenFailBox::other;
std::vector<int> OpenFailBox::bookLineEnds;

// However the damaged archive is opened, the book is the document shown while the box is up: its
// pages turn by key, Go Page shows its page and goes to another, a search finds its text, a
// bookmark stores its place and a paint shows its spread under its title. Once the box is answered
// the archive shows empty.
TEST_F(OpenFailBox, WhileTheBoxIsUpTheBookIsTheDocumentShown)
{
    WriteSetting(kSettingsKey, (L"1;" + broken + L";3;0").c_str(), L"N_BM04");
    struct Way { const char* name; std::function<void()> open; } ways[] = {
        {"the open dialog", [] { RunMenuCommand(kCmdOpen); }},
        {"a drop", [] { SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(broken)), 0); }},
        {"a bookmark", [] { LoadBookmarks(); RunMenuCommand(kCmdGoBookmark1 + 3); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ShowTheBook();
        const std::vector<uint8_t> spread = BackBufferBytes();
        ASSERT_FALSE(spread.empty());
        Sitting sitting;
        sitting.chosenFile = broken;
        sitting.typedPage = L"5";
        sitting.searched = L"line 300";
        std::wstring titleAtFirst, titleAfterKey, bookmark;
        int pageAfterKey = -1, pageAfterGoPage = -1, pageAfterSearch = -1;
        bool paintedTheSpread = false;
        sitting.whileUp = [&](HWND) {
            titleAtFirst = Title();
            Repaint();
            paintedTheSpread = BackBufferBytes() == spread;
            SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
            EndTurn();
            pageAfterKey = theReader.currentPage;
            titleAfterKey = Title();
            RunMenuCommand(kCmdGoPage);
            pageAfterGoPage = theReader.currentPage;
            EndTurn();
            RunMenuCommand(kCmdSaveBookmark1);
            bookmark = StoredText(L"N_BM01");
            RunMenuCommand(kCmdSearch);
            pageAfterSearch = theReader.currentPage;
            EndTurn();
        };
        UseDriver(sitting);
        way.open();
        // Until the next paint the book is still the document shown.
        EXPECT_EQ(Title(), BookTitle(pageAfterSearch));
        UpdateWindow(window);
        PumpMessages();
        SetDialogDriver(nullptr);

        ASSERT_TRUE(sitting.boxSeen) << "\"zip open fail\" was shown";
        EXPECT_EQ(titleAtFirst, BookTitle(8));
        EXPECT_TRUE(paintedTheSpread) << "a paint while the box is up shows the book's spread";
        EXPECT_EQ(pageAfterKey, 10) << "Right turns the book by a spread";
        EXPECT_EQ(titleAfterKey, BookTitle(10));
        EXPECT_EQ(sitting.pageShown, L"11") << "Go Page shows the book's page";
        EXPECT_EQ(pageAfterGoPage, 4) << "and goes to the typed page of the book";
        EXPECT_EQ(bookmark, L"0;" + novel + L";4;" + std::to_wstring(PositionOfPage(4)));
        EXPECT_FALSE(sitting.searchFailed) << "the search looks in the book";
        EXPECT_EQ(pageAfterSearch, 300 / kLinesPerPage / 2 * 2);
        const std::vector<CaughtDialog> dialogs = TakeCaughtDialogs();
        int boxes = 0;
        for (const CaughtDialog& dialog : dialogs) boxes += dialog.text == L"zip open fail";
        EXPECT_EQ(boxes, 1);

        // Answered, the archive shows with no pictures: two white halves.
        auto* pictures = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
        ASSERT_NE(pictures, nullptr);
        EXPECT_EQ(pictures->PageCount(), 0);
        EXPECT_EQ(pictures->shown.path, broken);
        EXPECT_EQ(theReader.currentPage, 0);
        EXPECT_EQ(Title(), L"Quillet - bad.zip [1 / 0] =>");
        EXPECT_TRUE(BackBufferAt(250, 350, kWhite));
        EXPECT_TRUE(BackBufferAt(750, 350, kWhite));
    }
}

// A document opened while the box is up is newer than the archive, and is the one shown, whether
// a paint inside the box shows it or the paint after.
TEST_F(OpenFailBox, ADocumentOpenedWhileTheBoxIsUpWins)
{
    ShowTheBook();
    // The other book's first lines are the novel's, and so are the places of its pages.
    WriteSetting(kSettingsKey, (L"0;" + other + L";6;" + std::to_wstring(PositionOfPage(6))).c_str(), L"N_BM03");
    struct Way { const char* name; std::function<void()> open; int page; } ways[] = {
        {"dropped", [] { SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(other)), 0); }, 0},
        {"from a bookmark", [] { LoadBookmarks(); RunMenuCommand(kCmdGoBookmark1 + 2); }, 6},
    };
    for (const Way& way : ways) {
        for (const bool paintInside : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (paintInside ? ", painted inside the box" : ", painted after it"));
            ShowTheBook();
            Sitting sitting;
            sitting.whileUp = [&](HWND) {
                way.open();
                if (paintInside) UpdateWindow(window);
            };
            UseDriver(sitting);
            SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(broken)), 0);
            UpdateWindow(window);
            PumpMessages();
            SetDialogDriver(nullptr);
            ASSERT_TRUE(sitting.boxSeen);
            EXPECT_FALSE(DocumentWaiting());
            ASSERT_NE(Book(), nullptr) << "the document opened last is shown";
            EXPECT_EQ(Book()->shown.path, other);
            EXPECT_EQ(theReader.currentPage, way.page);
            EXPECT_EQ(Title(), L"Quillet - other.txt [" + std::to_wstring(way.page + 1) + L" / 10]");
            EndTurn();
        }
    }
}

// Closing the window while the box is up ends the box and the program; the last position is the
// book's place, as the archive was never shown.
TEST_F(OpenFailBox, ClosingTheWindowWhileTheBoxIsUpStoresTheBook)
{
    ShowTheBook();
    const int position = Book()->GetPosition();
    Sitting sitting;
    sitting.answerTheBox = false;
    sitting.whileUp = [&](HWND) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); };
    UseDriver(sitting);
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(broken)), 0);
    UpdateWindow(window);
    RunMessageLoop(nullptr);
    SetDialogDriver(nullptr);
    EXPECT_TRUE(sitting.boxSeen);
    EXPECT_FALSE(IsWindow(window)) << "the window was closed";
    ShutDownReader();
    EXPECT_EQ(StoredText(L"N_BM00"), L"0;" + novel + L";8;" + std::to_wstring(position));
}
