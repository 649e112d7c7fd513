#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "app/full_screen.h"
#include "reader/bookmarks.h"
#include "reader/find_string.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/text_font.h"
#include "tests/support/opened_document.h"
#include "tests/support/pixels.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/text/viewer_text.h"

// The place the reader sees and the title that names it, through the real window: every test
// here starts from the program's state before any document, so the first one sees that state.

#ifndef QUILLET_SAMPLES
#error "QUILLET_SAMPLES must name the samples folder"
#endif

namespace {

std::wstring Folder() { return TempFolder(L"quillet-place-test"); }

CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

std::wstring Title()
{
    wchar_t title[1024] = L"";
    GetWindowTextW(theReader.window, title, 1024);
    return title;
}

void Open(const std::wstring& path)
{
    OpenDocument(path.c_str());
    UpdateWindow(theReader.window);
    PumpMessages();
}

void EndTurn()
{
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
}

// Full screen in and out twice, which lays the book out at the screen's size and back each time.
void ExpectKeptThroughFullScreen(int page)
{
    for (int round = 0; round < 2; ++round) {
        ToggleFullScreen(); PumpMessages();
        ToggleFullScreen(); PumpMessages();
        EXPECT_EQ(theReader.currentPage, page) << "full screen in and out, round " << round;
    }
}

// The place shown becomes bookmark 1 and the last position.
void SaveBookmarks()
{
    RunMenuCommand(kCmdSaveBookmark1);
    SaveBookmark(0);
}

// Bookmark 1 and the last position, each followed from the first page, lead to page.
void ExpectBookmarksLeadTo(int page)
{
    for (const UINT follow : {static_cast<UINT>(kCmdGoBookmark1), static_cast<UINT>(kCmdLastPosition)}) {
        TextViewer()->GoToPage(0);
        LoadBookmarks();
        RunMenuCommand(follow);
        PumpMessages();
        EXPECT_EQ(theReader.currentPage, page) << "following " << follow;
    }
}

// Long paragraphs, each followed by the added empty line, with a marker word "w<n>" in each; the
// search from the first page finds "w18" before "w180". Each line ends with lineEnd; with
// quoteLines, a line holding only a quote follows each paragraph.
std::string LongParagraphs(int count, const std::string& lineEnd = "\r\n", bool quoteLines = false)
{
    std::string text;
    unsigned seed = 777;
    for (int p = 0; p < count; ++p) {
        seed = seed * 1103515245u + 12345u;
        const int words = 60 + static_cast<int>((seed >> 16) % 80);
        const int markerAt = static_cast<int>((seed >> 8) % words);
        for (int w = 0; w < words; ++w) {
            seed = seed * 1103515245u + 12345u;
            text += w == markerAt ? "w" + std::to_string(p) : std::string(1 + (seed >> 16) % 9, static_cast<char>('a' + w % 26));
            text += ' ';
        }
        text += lineEnd;
        if (quoteLines) text += "\"" + lineEnd;
    }
    return text;
}

// The pages, from 2 on, whose first line is the empty line added after a long paragraph.
std::vector<int> PagesBeginningWithTheAddedLine(bool evenOnly)
{
    const CViewerText& viewer = *TextViewer();
    const int perPage = viewer.LinesPerPage();
    std::vector<int> pages;
    for (int page = 2; page < viewer.PageCount(); ++page) {
        const size_t first = static_cast<size_t>(page) * perPage;
        if (evenOnly && page % 2) continue;
        if (viewer.lines[first].empty() && viewer.lineEnds[first] == viewer.lineEnds[first - 1]) pages.push_back(page);
    }
    return pages;
}

// True when the marker word (not a longer one it begins) begins on the spread shown. The layout
// breaks lines between any two characters, so the word may go on in the next line or spread.
bool ShownOnTheSpread(const std::wstring& word)
{
    const CViewerText& viewer = *TextViewer();
    const size_t perPage = static_cast<size_t>(viewer.LinesPerPage());
    const size_t first = static_cast<size_t>(theReader.currentPage) * perPage;
    const size_t end = std::min(viewer.lines.size(), first + perPage * (theReader.twoPage ? 2 : 1));
    std::wstring spread;
    for (size_t line = first; line < end; ++line) spread += viewer.lines[line];
    for (size_t at = spread.find(word); at != std::wstring::npos; at = spread.find(word, at + 1))
        if (at + word.size() == spread.size() || !iswdigit(spread[at + word.size()])) return true;
    for (size_t begun = 1; begun < word.size(); ++begun)
        if (spread.size() >= begun && spread.compare(spread.size() - begun, begun, word, 0, begun) == 0) return true;
    return false;
}

}  // namespace

class Place : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DeleteSettingsKey();
        window = StartTestReader();
        ResizeClient(window, 1000, 700);
    }
    static HWND window;
};
HWND Place::window = nullptr;

// Before any document, and after an open that failed, nothing names a document: not a resize,
// full screen, the two-page toggle, Go Page, a font change nor saving a bookmark.
TEST_F(Place, BeforeAnyDocumentTheTitleStaysAndNothingIsStored)
{
    const std::function<void()> steps[] = {
        [] { ResizeClient(theReader.window, 900, 650); },
        [] { ToggleFullScreen(); PumpMessages(); ToggleFullScreen(); PumpMessages(); },
        [] { RunMenuCommand(kCmdTwoPage); RunMenuCommand(kCmdTwoPage); },
        [] { GoToPageWithSound(0); },
        [] { theReader.logFont.lfHeight = -24; CreateTextFont(); theReader.logFont.lfHeight = -20; CreateTextFont(); },
        [] { RunMenuCommand(kCmdSaveBookmark1); },
        [] { RunMenuCommand(kCmdNextPage); RunMenuCommand(kCmdPreviousPage); },
    };
    for (const bool afterFailedOpen : {false, true}) {
        if (afterFailedOpen) Open(Folder() + L"\\missing.txt");
        for (size_t i = 0; i < std::size(steps); ++i) {
            steps[i]();
            PumpMessages();
            EXPECT_EQ(Title(), L"Quillet") << "step " << i << (afterFailedOpen ? " after a failed open" : "");
        }
    }
    EXPECT_EQ(StoredText(L"N_BM01"), L"(none)");
    SaveBookmark(0);
    EXPECT_EQ(StoredText(L"N_BM00"), L"(none)");
    ResizeClient(window, 1000, 700);
}

// A page that begins with the added empty line is shown again after full screen, a minimised
// window, a bookmark and the last position, in both modes.
TEST_F(Place, APageBeginningWithTheAddedLineIsFoundAgain)
{
    const std::wstring book = WriteBytes(Folder() + L"\\paragraphs.txt", LongParagraphs(300));
    Open(book);
    for (const bool twoPage : {true, false}) {
        theReader.twoPage = twoPage ? 1 : 0;
        const std::vector<int> pages = PagesBeginningWithTheAddedLine(twoPage);
        ASSERT_GE(pages.size(), 3u) << "the book must have such pages";
        for (size_t n = 0; n < 3; ++n) {
            const int page = pages[n];
            SCOPED_TRACE((twoPage ? "two-page, page " : "single-page, page ") + std::to_string(page));
            TextViewer()->GoToPage(0);
            GoToPageWithSound(page);
            ASSERT_EQ(theReader.currentPage, page);
            ExpectKeptThroughFullScreen(page);
            ShowWindow(window, SW_MINIMIZE); PumpMessages();
            ShowWindow(window, SW_RESTORE); PumpMessages();
            EXPECT_EQ(theReader.currentPage, page) << "minimised and restored";

            SaveBookmarks();
            const std::wstring stored = StoredText(L"N_BM01");
            EXPECT_EQ(stored.substr(0, 2 + book.size() + 1 + std::to_wstring(page).size() + 1),
                      L"0;" + book + L";" + std::to_wstring(page) + L";");
            ExpectBookmarksLeadTo(page);
            EndTurn();
        }
    }
}

// In a book with LF line ends, a quote alone on its line ends on the unit just behind the line
// end that the added empty line before it shares. A page that begins with that added line is
// shown again after full screen, a resize, a bookmark and the last position, in both modes.
TEST_F(Place, APageBeginningWithTheAddedLineBeforeALoneQuoteIsFoundAgain)
{
    const std::wstring book = WriteBytes(Folder() + L"\\quotes.txt", LongParagraphs(300, "\n", true));
    Open(book);
    for (const bool twoPage : {true, false}) {
        theReader.twoPage = twoPage ? 1 : 0;
        std::vector<int> pages;
        const CViewerText& viewer = *TextViewer();
        for (const int page : PagesBeginningWithTheAddedLine(twoPage)) {
            const size_t first = static_cast<size_t>(page) * viewer.LinesPerPage();
            if (viewer.lines[first + 1] == L"\"" && viewer.lineEnds[first + 1] == viewer.lineEnds[first] + 1)
                pages.push_back(page);
        }
        ASSERT_GE(pages.size(), 3u) << "the book must have such pages";
        for (size_t n = 0; n < 3; ++n) {
            const int page = pages[n];
            SCOPED_TRACE((twoPage ? "two-page, page " : "single-page, page ") + std::to_string(page));
            TextViewer()->GoToPage(0);
            GoToPageWithSound(page);
            ASSERT_EQ(theReader.currentPage, page);
            ExpectKeptThroughFullScreen(page);
            ResizeClient(window, 800, 600);
            ResizeClient(window, 1000, 700);
            EXPECT_EQ(theReader.currentPage, page) << "resized and back";

            SaveBookmarks();
            ExpectBookmarksLeadTo(page);
            EndTurn();
        }
    }
}

// The place after a search is the text found: a resize and full screen keep it on the spread.
TEST_F(Place, TheTextFoundStaysShownThroughResizesAndFullScreen)
{
    theReader.twoPage = 1;
    Open(WriteBytes(Folder() + L"\\search.txt", LongParagraphs(300)));
    // Markers on the last lines of a right page, where a narrower layout moves them past the spread.
    std::vector<std::wstring> markers;
    const CViewerText& viewer = *TextViewer();
    const size_t perPage = static_cast<size_t>(viewer.LinesPerPage());
    for (size_t page = 3; page < static_cast<size_t>(viewer.PageCount()) && markers.size() < 4; page += 2) {
        for (size_t line = (page + 1) * perPage - 2; line < (page + 1) * perPage && line < viewer.lines.size(); ++line) {
            const std::wstring_view shown = viewer.lines[line];
            const size_t at = shown.find(L'w');
            if (at == std::wstring_view::npos || (at > 0 && shown[at - 1] != L' ')) continue;
            const size_t end = shown.find(L' ', at);
            const std::wstring word(shown.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at));
            if (word.size() > 1 && iswdigit(word[1])) markers.push_back(word);
        }
    }
    ASSERT_GE(markers.size(), 3u);
    for (const std::wstring& marker : markers) {
        SCOPED_TRACE(testing::PrintToString(marker));
        TextViewer()->GoToPage(0);
        ASSERT_EQ(FindString(marker, window), 1);
        ASSERT_TRUE(ShownOnTheSpread(marker));
        ResizeClient(window, 800, 700);
        EXPECT_TRUE(ShownOnTheSpread(marker)) << "narrower";
        ToggleFullScreen(); PumpMessages();
        EXPECT_TRUE(ShownOnTheSpread(marker)) << "full screen";
        ToggleFullScreen(); PumpMessages();
        ResizeClient(window, 1000, 700);
        EXPECT_TRUE(ShownOnTheSpread(marker)) << "back";
    }
}

// A document opened but not yet painted has no place: the last position and a bookmark saved
// before that paint store the document shown, and the title keeps naming it.
TEST_F(Place, BeforeTheNewDocumentsFirstPaintTheShownOneIsStoredAndNamed)
{
    theReader.twoPage = 0;
    const std::wstring shown = WriteBytes(Folder() + L"\\shown.txt", NumberedLines(300));
    const std::wstring next = WriteBytes(Folder() + L"\\next.txt", NumberedLines(40));
    Open(shown);
    ASSERT_EQ(TextViewer()->GoToPage(6), 1);
    const std::wstring place = L"0;" + shown + L";6;" + std::to_wstring(TextViewer()->GetPosition());

    OpenDocument(next.c_str());  // its viewer is built at the next paint
    ASSERT_TRUE(DocumentWaiting());
    SaveBookmark(0);
    RunMenuCommand(kCmdSaveBookmark1 + 1);
    EXPECT_EQ(StoredText(L"N_BM00"), place);
    EXPECT_EQ(StoredText(L"N_BM02"), place);
    // A key before that paint turns the book shown, which the title names.
    SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Title(), L"Quillet - shown.txt [8 / 14]");

    PumpMessages();
    UpdateWindow(window);
    EXPECT_EQ(Title(), L"Quillet - next.txt [1 / 2]");
    SaveBookmark(0);
    EXPECT_EQ(StoredText(L"N_BM00"), L"0;" + next + L";0;" + std::to_wstring(TextViewer()->GetPosition()));
    EndTurn();
}

// The samples a newcomer opens first show as a book and as a comic.
TEST_F(Place, TheSamplesOpenAsABookAndAComic)
{
    theReader.twoPage = 1;
    Open(HostPath(QUILLET_SAMPLES, L"book.txt"));
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_GE(TextViewer()->PageCount(), 2);
    EXPECT_EQ(Title().rfind(L"Quillet - book.txt [1 / ", 0), 0u) << testing::PrintToString(Title());
    EXPECT_EQ(TextViewer()->lines[0], L"제1장  등대지기의 편지");

    Open(HostPath(QUILLET_SAMPLES, L"comic.zip"));
    EXPECT_EQ(Title(), L"Quillet - comic.zip [1 / 8] =>  \"page01.png\"  \"page02.png\"");
}
