/*
 * Drives the reader's real main window with messages, menu commands and direct calls, then checks
 * the result in the global reader state, the window title, stored values and back buffer pixels. A
 * document that is opened first waits, and the next paint builds its viewer, so tests either go
 * through a helper that opens and paints or force the paint themselves. Modal boxes and menus
 * block their caller, so whatever answers them is installed beforehand, as a dialog driver or a
 * timer. Window, font and page mode are shared by the suite, and most expected numbers rest on 23
 * lines to a page.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "app/full_screen.h"
#include "app/main_window.h"
#include "reader/bookmarks.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/text_font.h"
#include "res/resource.h"
#include "platform/owners.h"
#include "tests/support/opened_document.h"
#include "tests/support/message_boxes.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

// The leading :: reaches the helper of the same name at global scope, which this function would
// otherwise hide from its own body.
std::wstring TempFolder() { return ::TempFolder(L"quillet-input-test"); }

// Writes the bytes unchanged and returns the full path. CREATE_ALWAYS empties a file left under
// the same name, so names can be reused. The handle shares nothing, so it has to be closed before
// the reader can open the file.
std::wstring WriteTestFile(const std::wstring& name, const std::string& bytes)
{
    const std::wstring path = TempFolder() + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

// A genuine drop handle, laid out as the shell hands it to WM_DROPFILES.
HDROP MakeDrop(const std::vector<std::wstring>& paths)
{
    // Each path ends in its own null and one more null ends the list, so two paths give "a", null,
    // "b", null, null.
    std::wstring list;
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // The zeroed block leaves the drop point and the other header fields at 0. Movable memory has
    // to be locked to get a pointer, and unlocked before the handle is passed on.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset of the names counts from the start of the header, so they follow it directly;
    // fWide says that they are UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Null when no viewer exists or when the one shown is of another kind, so tests also use it to
// check that a text is up.
CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

// Lines short enough to fill one display line each at the window sizes used here, so a line number
// divided by the lines per page gives its page. The break after the last one adds no further line:
// Lines(3) is counted as 3.
std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Paragraphs of words of many lengths, so that every width and font breaks them differently.
std::string Paragraphs(int count)
{
    std::string text;
    // A fixed seed gives the same text on every run, and the unsigned arithmetic wraps by
    // definition. Paragraphs get 1 to 90 words and words 1 to 11 letters.
    unsigned seed = 12345;
    for (int p = 0; p < count; ++p) {
        seed = seed * 1103515245u + 12345u;
        const int words = 1 + static_cast<int>((seed >> 16) % 90);
        for (int w = 0; w < words; ++w) {
            seed = seed * 1103515245u + 12345u;
            text += std::string(1 + (seed >> 16) % 11, static_cast<char>('a' + w % 26)) + ' ';
        }
        text += "\r\n";
    }
    return text;
}

std::wstring Title(HWND window)
{
    wchar_t title[1024] = L"";
    GetWindowTextW(window, title, 1024);
    return title;
}

// Runs from the menu's own message loop while the caller is still blocked in it. The timer belongs
// to no window, so it is stopped by its id alone, and stopping it first keeps it from firing
// again.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    EndMenu();
}

// Opening only leaves the document waiting. The forced paint builds its viewer, and the pump then
// handles whatever messages that left in the queue.
void Open(const std::wstring& path, HWND window)
{
    OpenDocument(path.c_str());
    UpdateWindow(window);
    PumpMessages();
}

// Starts as true, so the check for a disabled window also fails when the timer below never ran.
bool mainWindowEnabledAfterTheBox = true;

// The second attempt of the search test, run once by a timer on the dialog. It notes whether the
// dialog's owner takes input, then types the spelling that the text really has.
void CALLBACK SearchAgainInLowerCase(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(dialog, timer);
    mainWindowEnabledAfterTheBox = IsWindowEnabled(GetWindow(dialog, GW_OWNER)) != FALSE;
    SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, L"needle");
    // Posted, not sent, so that this callback has returned before the dialog acts on OK and
    // possibly closes.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace

// The suite shares one reader and one window, so every test inherits the state of those before it.
// A test that changes the size or the font puts back 1000 by 700 and a height of -20, because the
// others count on 23 lines to a page.
class Input : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Comes before the start, so that the reader does not begin with settings stored by an
        // earlier run.
        DeleteSettingsKey();
        window = StartTestReader();
        ResizeClient(window, 1000, 700);  // 20-pixel font: L = 660 / 28 = 23 lines
    }
    static HWND window;
};
HWND Input::window = nullptr;

// The folder at the head of the drop is passed over, the first file opens and the second is
// ignored. The path and name change at once, while the lines exist only after the paint.
TEST_F(Input, DropOpensTheFirstFileThatIsNoFolder)
{
    const std::wstring first = WriteTestFile(L"first.txt", Lines(3));
    const std::wstring second = WriteTestFile(L"second.txt", Lines(5));
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({TempFolder(), first, second})), 0);
    EXPECT_EQ(OpenedPath(), first);
    EXPECT_EQ(OpenedFileName(), L"first.txt");
    EXPECT_TRUE(DocumentWaiting());
    UpdateWindow(window);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(TextViewer()->lines.size(), 3u);
    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    EXPECT_STREQ(title, L"Quillet - first.txt [1 / 1]");

    // Empties the waiting slot, so that a document found waiting afterwards could only come from
    // the second drop.
    theReader.pending.reset();
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({TempFolder()})), 0);
    EXPECT_FALSE(DocumentWaiting()) << "a drop of folders only opens nothing";
}

// Asked into the 260 characters of the drop buffer, a longer path comes back cut; here the cut
// names another book of the folder, which must not open in its place.
TEST_F(Input, DroppedPathTooLongForTheBufferIsPassedOver)
{
    const std::wstring folder = TempFolder() + L"\\";
    // Folder, stem and ".txt" come to 259 characters, which with the closing null fill a buffer of
    // 260 exactly.
    const std::wstring stem = folder + std::wstring(259 - folder.size() - 4, L'c');
    const std::wstring cut = WriteTestFile(stem.substr(folder.size()) + L".txt", Lines(4));
    ASSERT_EQ(cut.size(), 259u);
    // 267 characters long, and its first 259 spell the file just written. Cutting the path would
    // therefore open a real book and not merely fail.
    const std::wstring dropped = cut + L".old.txt";
    const std::wstring next = WriteTestFile(L"next.txt", Lines(6));
    // Gives the opened path a known value that differs from both dropped names.
    Open(WriteTestFile(L"shown.txt", Lines(2)), window);

    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped, next})), 0);
    EXPECT_EQ(OpenedPath(), next);
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dropped})), 0);
    EXPECT_EQ(OpenedPath(), next) << "a drop of only a path too long opens nothing";
    UpdateWindow(window);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(TextViewer()->lines.size(), 6u);
}

// A refused document must leave the shown one, its path and the waiting slot alone. The cases are
// a missing file, an unknown extension, a bare name without a folder, a path with no dot, and one
// whose only dot is in a folder name.
TEST_F(Input, DocumentsThatDoNotOpenKeepTheNames)
{
    const std::wstring book = WriteTestFile(L"kept.txt", Lines(2));
    Open(book, window);
    struct Case { std::wstring path; } cases[] = {
        {TempFolder() + L"\\missing.txt"}, {TempFolder() + L"\\notes.text"}, {L"story.txt"}, {L"C:\\no\\dot"},
        {TempFolder() + L"\\my.books\\story"},
    };
    for (const Case& c : cases) {
        OpenDocument(c.path.c_str());
        EXPECT_EQ(OpenedPath(), book) << testing::PrintToString(c.path);
        EXPECT_FALSE(DocumentWaiting());
    }
    // A share mode of 0 makes every other attempt to open the file fail until this handle is
    // closed, so the same book that opened before is now refused.
    HANDLE locked = CreateFileW(book.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const std::wstring shown = OpenedText();
    OpenDocument(book.c_str());
    EXPECT_EQ(OpenedText(), shown) << "a file held without sharing does not open";
    EXPECT_FALSE(DocumentWaiting());
    CloseHandle(locked);

    // No such archive is made by the test: the kind follows from the extension in any mix of case,
    // and the names change before the archive is read. The waiting document is dropped below,
    // before a paint would try to build it.
    OpenDocument(L"C:\\comics\\Vol1.ZiP");
    EXPECT_EQ(OpenedKind(), DocumentClass::Pictures);
    EXPECT_EQ(OpenedFileName(), L"Vol1.ZiP");
    theReader.pending.reset();
    Open(book, window);
    EXPECT_EQ(OpenedKind(), DocumentClass::Text);
}

// A spread starts on an even page, so switching to two pages takes page 3 back to 2, and switching
// back does not return to 3. The title counts from 1, hence [3 / 5] for page 2. The last toggle
// leaves two pages on.
TEST_F(Input, TwoPageToggleMakesThePageEven)
{
    Open(WriteTestFile(L"toggle.txt", Lines(23 * 5)), window);
    theReader.twoPage = 0;
    ASSERT_EQ(TextViewer()->GoToPage(3), 1);
    RunMenuCommand(kCmdTwoPage);
    EXPECT_EQ(theReader.twoPage, 1);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(Title(window), L"Quillet - toggle.txt [3 / 5]") << "the title counts the spread now shown";
    RunMenuCommand(kCmdTwoPage);
    EXPECT_EQ(theReader.twoPage, 0);
    EXPECT_EQ(theReader.currentPage, 2);
    RunMenuCommand(kCmdTwoPage);
}

// A touchpad's pinch comes as the wheel with Ctrl held: it turns nothing and adds nothing to a
// part of a notch. The parts of a notch add up only while they come without a rest of half a
// second; posted messages carry the time they were posted, as the system stamps wheel input.
TEST_F(Input, CtrlWheelTurnsNothingAndARestedPartOfANotchIsLetGo)
{
    Open(WriteTestFile(L"wheel.txt", Lines(23 * 9)), window);
    theReader.twoPage = 0;
    ASSERT_EQ(TextViewer()->GoToPage(4), 1);
    // The delta travels in the high word as 16 bits, so the cast keeps the bits of a negative
    // value: -120 becomes 0xFF88.
    const auto wheel = [](WORD keys, int delta) { return MAKEWPARAM(keys, static_cast<WORD>(delta)); };
    // The order matters, since each case starts from the page and the part of a notch left by the
    // one before. Had the half pinch been added, the first half notch would already have made -120
    // and turned to page 5.
    struct Case { const char* name; WPARAM wParam; int page; } sent[] = {
        {"a pinch of a notch", wheel(MK_CONTROL, -120), 4},
        {"a pinch the other way", wheel(MK_CONTROL, 240), 4},
        {"half a pinch", wheel(MK_CONTROL, -60), 4},
        {"half a notch after it waits", wheel(0, -60), 4},
        {"the other half makes the notch", wheel(0, -60), 5},
        {"Shift does not stop a notch", wheel(MK_SHIFT, 120), 4},
        {"a pinch with a button down", wheel(MK_CONTROL | MK_LBUTTON, 120), 4},
    };
    for (const Case& c : sent) {
        SendMessageW(window, WM_MOUSEWHEEL, c.wParam, 0);
        EXPECT_EQ(theReader.currentPage, c.page) << c.name;
    }

    // Each message is handled before the next is posted, so the turns can be checked one by one
    // and the pause falls between two separate wheel events.
    const auto post = [&](int delta) {
        PostMessageW(window, WM_MOUSEWHEEL, wheel(0, delta), 0);
        PumpMessages();
    };
    post(-60);
    post(-60);
    EXPECT_EQ(theReader.currentPage, 5) << "two halves in a row";
    post(-60);
    // Longer than the half second after which a waiting part is dropped.
    Sleep(600);
    post(-60);
    EXPECT_EQ(theReader.currentPage, 5) << "the half before the rest was let go";
    post(-60);
    EXPECT_EQ(theReader.currentPage, 6) << "the half after the rest is kept";
    post(120);
    EXPECT_EQ(theReader.currentPage, 5) << "a whole notch still turns";
}

// With no pages at all the current page is still 0, and the title shows it as 1 of 0. The full
// book comes first, so that a title left unchanged would be noticed.
TEST_F(Input, AnEmptyBookNamesItselfInTheTitle)
{
    Open(WriteTestFile(L"full.txt", Lines(23 * 3)), window);
    ASSERT_EQ(Title(window), L"Quillet - full.txt [1 / 3]");
    Open(WriteTestFile(L"empty.txt", ""), window);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(TextViewer()->PageCount(), 0);
    EXPECT_EQ(Title(window), L"Quillet - empty.txt [1 / 0]");
}

// A box that the building of a viewer shows runs its own message loop, in which the user can open
// another document. Whether or not a paint builds that one inside the box, it is the one shown.
TEST_F(Input, TheDocumentOpenedWhileZipOpenFailIsUpIsShown)
{
    const std::wstring novel = WriteTestFile(L"novel.txt", Lines(23 * 8));
    const std::wstring broken = WriteTestFile(L"broken.zip", "this is not an archive");
    for (const bool paintInsideTheBox : {true, false}) {
        SCOPED_TRACE(paintInsideTheBox ? "painted inside the box" : "painted after the box");
        theReader.twoPage = 1;
        Open(novel, window);
        // Leaves the first spread, so that page 0 at the end can only come from opening the novel
        // anew.
        TurnPageBy(+1);
        // Discards boxes caught earlier, so that the count below covers this round alone.
        TakeCaughtDialogs();
        // Runs while the box is up and the building of the broken archive's viewer is still on the
        // call stack. OK is posted last, so the novel is already opened when the box closes.
        SetDialogDriver([&](HWND box) {
            OpenDocument(novel.c_str());
            if (paintInsideTheBox) UpdateWindow(window);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        Open(broken, window);
        SetDialogDriver(nullptr);
        const auto boxes = TakeCaughtDialogs();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"zip open fail");

        ASSERT_NE(TextViewer(), nullptr) << "the novel, opened last, is shown";
        EXPECT_FALSE(DocumentWaiting());
        EXPECT_EQ(TextViewer()->PageCount(), 8);
        EXPECT_EQ(theReader.currentPage, 0);
        EXPECT_EQ(Title(window), L"Quillet - novel.txt [1 / 8]");
        TurnPageBy(+1);
        EXPECT_EQ(theReader.currentPage, 2) << "its pages turn";
        SaveBookmark(0);
        // The stored place is where page 2 begins: entry 46 of lineEnds is the end of the first 46
        // lines, and so the start of the line after them.
        EXPECT_EQ(StoredText(L"N_BM00"),
                  L"0;" + novel + L";2;" + std::to_wstring(TextViewer()->lineEnds[2 * 23]));
        // Ends the turn by hand, so that the next round or test does not start in the middle of an
        // animation.
        theReader.turn.progress = 1.0f;
        theReader.turn.animating = false;
    }
}

// WM_SIZE marks the page size changed; a document opened before the paint that follows is still
// the one shown, at its first page, laid out for the new size.
TEST_F(Input, ADocumentOpenedRightAfterAResizeIsShown)
{
    const std::wstring pictures = TempFolder() + L"\\pictures";
    CreateDirectoryW(pictures.c_str(), nullptr);
    const std::wstring picture = pictures + L"\\pic.png";
    // The extension alone has to lead to the picture viewer, as the content is no image. A folder
    // of its own makes it the only picture, hence [1 / 1], and an existing copy is overwritten.
    CopyFileW(WriteTestFile(L"not-a-picture.bin", "bytes").c_str(), picture.c_str(), FALSE);
    const std::wstring first = WriteTestFile(L"first-book.txt", Lines(23 * 6));
    const std::wstring second = WriteTestFile(L"second-book.txt", Lines(200));
    theReader.twoPage = 0;

    Open(first, window);
    ASSERT_EQ(TextViewer()->GoToPage(3), 1);
    SetClientSize(window, 900, 600);
    // Has to come before the forced paint, so that a single paint meets both the new size and the
    // new document.
    OpenDocument(picture.c_str());
    UpdateWindow(window);
    PumpMessages();
    EXPECT_NE(dynamic_cast<CViewerPicture*>(theReader.viewer.get()), nullptr) << "the picture is shown";
    EXPECT_EQ(theReader.currentPage, 0);
    // rfind from position 0 matches only at the start, so whatever follows the arrow in the title
    // is left open.
    EXPECT_EQ(Title(window).rfind(L"Quillet - pic.png [1 / 1] =>", 0), 0u) << testing::PrintToString(Title(window));

    Open(first, window);
    ASSERT_EQ(TextViewer()->GoToPage(3), 1);
    SetClientSize(window, 1000, 700);
    OpenDocument(second.c_str());
    UpdateWindow(window);
    PumpMessages();
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(TextViewer()->lines.size(), 200u);
    EXPECT_EQ(TextViewer()->LinesPerPage(), 23) << "laid out for the new size";
    // 200 lines at 23 to a page fill 8 pages and part of a ninth.
    EXPECT_EQ(Title(window), L"Quillet - second-book.txt [1 / 9]");
}

// The place is what the reader went to; every re-layout shows the spread that holds it, so any
// round trip through other geometries comes back to the same spread, however often it is made.
TEST_F(Input, RoundTripsOfTheLayoutKeepThePlace)
{
    theReader.twoPage = 1;
    Open(WriteTestFile(L"drift.txt", Paragraphs(800)), window);
    // Each trip ends in the size, font and mode it began with, so the page and the place can be
    // compared exactly.
    auto viaSize = [] { ResizeClient(window, 760, 530); ResizeClient(window, 1000, 700); };
    auto viaFullScreen = [] { ToggleFullScreen(); PumpMessages(); ToggleFullScreen(); PumpMessages(); };
    auto viaFont = [] {
        theReader.logFont.lfHeight = -27;
        CreateTextFont();
        theReader.logFont.lfHeight = -20;
        CreateTextFont();
    };
    // Mixes the changes: the font changes at a small size, and a resize comes during full screen.
    // The last resize restores 1000 by 700 whatever size leaving full screen gave back.
    auto viaAll = [&] {
        ResizeClient(window, 640, 480);
        viaFont();
        ToggleFullScreen(); PumpMessages();
        ResizeClient(window, 1100, 800);
        ToggleFullScreen(); PumpMessages();
        ResizeClient(window, 1000, 700);
    };
    struct Case { const char* name; std::function<void()> trip; } cases[] = {
        {"size", viaSize}, {"full screen", viaFullScreen}, {"font", viaFont}, {"all of them", viaAll},
    };
    for (const bool fromBookmark : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromBookmark ? ", from a bookmark" : ", from a turn"));
            TextViewer()->GoToPage(0);
            // Twelve turns of two pages lead to page 24, whose first line is number 23 x 24 = 552.
            for (int i = 0; i < 12; ++i) TurnPageBy(+1);
            int place = TextViewer()->GetPosition();
            EXPECT_EQ(place, TextViewer()->lineEnds[23 * 24]) << "after a turn, the first line shown";
            if (fromBookmark) {
                // A place in the middle of the right page, as a bookmark of a finer layout holds it.
                place = TextViewer()->lineEnds[23 * 25 + 11] - 3;
                GoToPositionWithSound(place);
                EXPECT_EQ(TextViewer()->GetPosition(), place);
            }
            const int page = theReader.currentPage;
            // Several rounds, because a small shift per trip might stay within the spread once and
            // leave it only when repeated.
            for (int round = 0; round < 3; ++round) {
                c.trip();
                EXPECT_EQ(theReader.currentPage, page) << "round " << round;
                EXPECT_EQ(TextViewer()->GetPosition(), place) << "round " << round;
            }
        }
    }
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
}

TEST_F(Input, GoPageDialogShowsThePageAndGoesToTheTypedOne)
{
    Open(WriteTestFile(L"gopage.txt", Lines(23 * 10)), window);
    theReader.twoPage = 1;
    ASSERT_EQ(TextViewer()->GoToPage(4), 1);
    std::wstring shown;
    // Typed numbers count from 1 and the cases run in order. "4" means page 3, which the spread
    // takes back to 2; then zero, nothing, a number past the 10 pages and one too large for 32
    // bits all leave page 2 in place.
    struct Case { const wchar_t* typed; int page; } cases[] = {
        {L"1", 0}, {L"4", 2}, {L"0", 2}, {L"", 2}, {L"99", 2}, {L"99999999999", 2}, {L"9", 8},
    };
    for (const Case& c : cases) {
        SetDialogDriver([&](HWND dialog) {
            wchar_t text[256];
            GetDlgItemTextW(dialog, IDC_PAGE_NUMBER, text, 256);
            shown = text;
            SetDlgItemTextW(dialog, IDC_PAGE_NUMBER, c.typed);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        const int before = theReader.currentPage;
        RunMenuCommand(kCmdGoPage);
        EXPECT_EQ(shown, std::to_wstring(before + 1));
        EXPECT_EQ(theReader.currentPage, c.page) << testing::PrintToString(std::wstring(c.typed));
    }
    // The driver holds references to locals of this test, so it has to go before they do.
    SetDialogDriver(nullptr);
    TakeCaughtDialogs();
}

// The search heeds case: "Needle" fails and brings up the message box, after which the dialog must
// still be open for "needle" to succeed. The whole exchange happens inside the one menu command.
TEST_F(Input, SearchDialogStaysOpenUntilFound)
{
    std::string text = Lines(100);
    text += "the needle\r\n";
    Open(WriteTestFile(L"search.txt", text), window);
    theReader.twoPage = 0;
    int attempt = 0;
    HWND searchDialog = nullptr, boxOwner = nullptr;
    SetDialogDriver([&](HWND dialog) {
        // The driver is called for the dialog and for the message box alike, and the caption tells
        // them apart.
        wchar_t caption[64];
        GetWindowTextW(dialog, caption, 64);
        if (std::wstring(caption) == L"Quillet") {  // the failure message
            boxOwner = GetWindow(dialog, GW_OWNER);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        // Closing the box activates its owner, the dialog, again: it is driven only once.
        if (dialog == searchDialog) return;
        searchDialog = dialog;
        SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, L"Needle");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // After the failure message the dialog is still there; try the right case.
        SetTimer(dialog, 1, 50, SearchAgainInLowerCase);
        ++attempt;
    });
    TakeCaughtDialogs();
    RunMenuCommand(kCmdSearch);
    SetDialogDriver(nullptr);
    const auto dialogs = TakeCaughtDialogs();
    ASSERT_GE(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].caption, L"Search");
    EXPECT_EQ(dialogs[1].text, L"문자열 찾기 실패 !");
    EXPECT_EQ(dialogs[1].caption, L"Quillet");
    for (size_t i = 2; i < dialogs.size(); ++i)
        EXPECT_EQ(dialogs[i].caption, L"Search") << "only the dialog, activated again after the box";
    EXPECT_EQ(boxOwner, searchDialog) << "the dialog owns the box";
    EXPECT_FALSE(mainWindowEnabledAfterTheBox) << "the main window stays disabled under the dialog";
    EXPECT_EQ(attempt, 1);
    EXPECT_EQ(theReader.currentPage, 100 / 23);
}

TEST_F(Input, ResizeAndFontChangeKeepTheTextPosition)
{
    Open(WriteTestFile(L"relayout.txt", Lines(600)), window);
    theReader.twoPage = 0;
    ASSERT_EQ(TextViewer()->GoToPage(10), 1);
    ResizeClient(window, 800, 500);
    EXPECT_EQ(TextViewer()->LinesPerPage(), (500 - 40) / 28);
    // Each source line is one display line, so the old page's first line (10 x 23) is found again.
    EXPECT_EQ(theReader.currentPage, (10 * 23) / 16);

    theReader.logFont.lfHeight = -30;  // lines of 40 pixels: 11 to a page
    CreateTextFont();
    EXPECT_EQ(TextViewer()->LinesPerPage(), 11);
    EXPECT_EQ(theReader.currentPage, (16 * 14) / 11);
    EXPECT_TRUE(theReader.charWidths[L'l'] != 0xFF) << "the new font was measured";

    theReader.logFont.lfHeight = -20;
    CreateTextFont();
    ResizeClient(window, 1000, 700);
}

// Fills the old and the new spread with flat values and checks the columns on both sides of the
// fold's edge, once in each half of the turn.
TEST_F(Input, FoldWidthsDuringAForwardTurn)
{
    theReader.twoPage = 1;
    Open(WriteTestFile(L"fold.txt", Lines(23 * 6)), window);
    // Paint the spread being left red and the new one blue, so the fold shows in the pixels.
    theReader.surfaces.leftPage.Clear(0x000000FF);
    theReader.surfaces.rightPage.Clear(0x000000FF);
    // Has to come between the two fillings: what the page surfaces hold now becomes the spread
    // being left, and what they are given next is the new one.
    ASSERT_EQ(TextViewer()->TurnPage(+1), 1);
    // Keeps the next paint from drawing the text over the flat values.
    theReader.turn.needsRender = 0;
    theReader.surfaces.leftPage.Clear(0x00FF0000);
    theReader.surfaces.rightPage.Clear(0x00FF0000);
    auto pixel = [](int x, int y) { return *reinterpret_cast<uint32_t*>(theReader.surfaces.backBuffer.bits + y * theReader.surfaces.backBuffer.stride + 4 * x); };
    // The widths agree with halves of 500 pixels. At 0.3 the right page has 500 x (1 - 0.6) left,
    // which is 199 once cut to a whole number, because 0.3f is slightly above 0.3. At 0.8 the left
    // one has opened 500 x (1.6 - 1) = 300.
    struct Case { float progress; int foldedRight, foldedLeft; } cases[] = {{0.3f, 199, 0}, {0.8f, 0, 300}};
    for (const Case& c : cases) {
        theReader.turn.progress = c.progress;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        ASSERT_EQ(theReader.surfaces.backBuffer.width, 1000);
        const int y = 350;
        if (c.foldedRight) {
            EXPECT_EQ(pixel(100, y) & 0xFFFFFF, 0x0000FFu) << "the old left page stays";
            // Column 698 is the last of the folding page and 699 the first behind it, so an edge
            // off by one pixel fails.
            EXPECT_EQ(pixel(500 + c.foldedRight - 1, y) & 0xFFFFFF, 0x0000FFu) << "old right page folding";
            EXPECT_EQ(pixel(500 + c.foldedRight, y) & 0xFFFFFF, 0xFF0000u) << "new right page behind it";
        } else {
            EXPECT_EQ(pixel(500 - c.foldedLeft, y) & 0xFFFFFF, 0xFF0000u) << "new left page opening";
            EXPECT_EQ(pixel(500 - c.foldedLeft - 1, y) & 0xFFFFFF, 0x0000FFu) << "old left page behind it";
        }
    }
    theReader.turn.progress = 1.0f;
}

// Every owner counts what it holds. Once the surfaces have their sizes, two hundred rounds of
// opening a book and a picture folder, turning with the fold, and opening the context menu leave
// every count where it was.
TEST_F(Input, TwoHundredRoundsOfTurningAndReopeningLeakNothing)
{
    const std::wstring book = WriteTestFile(L"rounds.txt", Lines(200));
    const std::wstring broken = WriteTestFile(L"rounds-broken.zip", "this is not an archive");
    const std::wstring folder = TempFolder() + L"\\rounds";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"\\a.bmp", L"\\b.bmp", L"\\c.bmp"}) WriteBytes(folder + name, SmallBitmap());
    theReader.twoPage = 1;
    ResizeClient(window, 480, 320);  // small pages paint fast; the rounds count, not the pixels
    auto animate = [] {
        // The ticks are sent directly, so the fold moves on without waiting for the real timer,
        // and each step is painted.
        for (int tick = 0; tick < 10; ++tick) {
            SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
            UpdateWindow(window);
        }
    };
    auto turn = [&](int delta, bool fold) {
        TurnPageBy(delta);
        if (fold) animate();
        else UpdateWindow(window);
    };
    // Every tenth round shows each fold whole; the frames between reuse the same surfaces.
    auto pictures = [] { return dynamic_cast<CViewerPicture*>(theReader.viewer.get()); };
    auto round = [&](int i) {
        const bool fold = i % 10 == 0;
        Open(book, window);
        turn(+1, fold);
        turn(-1, fold);
        // The next spread is read ahead from here on: the viewer goes while it is read, for an
        // archive that cannot be opened; a mode change reads it again; the turn waits for it, or
        // finds it made.
        Open(folder + L"\\a.bmp", window);
        Open(broken, window);
        Open(folder + L"\\a.bmp", window);
        theReader.twoPage = 0;
        theReader.viewer->Refresh();
        UpdateWindow(window);
        theReader.twoPage = 1;
        theReader.viewer->Refresh();
        UpdateWindow(window);
        // Odd rounds find the next spread finished, while even ones may turn while it is still
        // being read, so both paths are run.
        if (i % 2) pictures()->readAhead.WaitUntilIdle();
        turn(+1, fold);
        // Set before the click, since the message does not return until the menu has closed.
        SetTimer(nullptr, 0, 1, CloseMenu);
        SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    };
    // A first round with the fold creates what is made once and then kept, so that the counts
    // taken next already include it.
    round(0);
    constexpr OwnedKind kinds[] = {OwnedKind::GdiObject, OwnedKind::DeviceContext, OwnedKind::UserObject,
                                   OwnedKind::KernelHandle, OwnedKind::RegistryKey, OwnedKind::FindHandle,
                                   OwnedKind::ComObject};
    long before[std::size(kinds)];
    for (size_t k = 0; k < std::size(kinds); ++k) before[k] = OwnedCount(kinds[k]);
    EXPECT_GE(before[0], 6) << "the skin, the page surfaces and the back buffer hold bitmaps";
    for (int i = 0; i < 200; ++i) round(i);
    for (size_t k = 0; k < std::size(kinds); ++k) EXPECT_EQ(OwnedCount(kinds[k]), before[k]) << "kind " << k;
    ASSERT_NE(dynamic_cast<CViewerPicture*>(theReader.viewer.get()), nullptr);
    EXPECT_EQ(theReader.currentPage, 2);
    // The last round is number 199, an odd one, so the spread was sure to be ready. The count is 1
    // because the viewer was made anew in that round.
    EXPECT_EQ(pictures()->readAhead.taken, 1) << "the last turn took the spread read ahead";
    TakeCaughtDialogs();
    ResizeClient(window, 1000, 700);
}
