#include <string>
#include <vector>

#include "reader/find_string.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/text_font.h"
#include "tests/support/opened_document.h"
#include "tests/support/address_space.h"
#include "tests/support/message_boxes.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "tests/sweep_support.h"
#include "viewer/text/viewer_text.h"

// Text files of bad bytes and hard layouts opened as a user opens them, every page turned and
// painted, then searched for a string they do not hold and for the one that ends them.

namespace {

// Documents of more pages than this are turned page by page but painted at every 97th page.
constexpr int kPaintEveryPageUpTo = 400;

CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

std::wstring TextTitle(int page, int count)
{
    return L"Quillet - " + OpenedFileName() + L" [" + std::to_wstring(page + 1) + L" / " + std::to_wstring(count) + L"]";
}

// The page is drawn over the skin, which is never black, at its corners.
void ExpectPagesPainted()
{
    EXPECT_FALSE(BackBufferBlackAt(3, 3)) << "the left page is not painted";
    EXPECT_FALSE(BackBufferBlackAt(theReader.surfaces.backBuffer.width - 4, theReader.surfaces.backBuffer.height - 4)) << "the right page is not painted";
}

void ExpectNotFound(const std::wstring& absent)
{
    const int page = theReader.currentPage;
    EXPECT_EQ(FindString(absent, theReader.window), 0);
    const std::vector<CaughtDialog> boxes = TakeCaughtDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"문자열 찾기 실패 !");
    EXPECT_EQ(theReader.currentPage, page);
}

// Opens a text fixture and checks every page, the search of an absent string from the first
// page, and the search of the marker that stands on the last line.
void WalkText(const std::wstring& file, const std::wstring& marker)
{
    SCOPED_TRACE(testing::PrintToString(file));
    theReader.currentPage = 3;
    OpenAsUser(SweepFixture(L"text\\" + file));
    EXPECT_EQ(OpenedFileName(), file);
    CViewerText* viewer = TextViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_FALSE(DocumentWaiting());
    ASSERT_GT(viewer->lines.size(), 0u);
    const long long perPage = viewer->LinesPerPage();
    ASSERT_GE(perPage, 1);
    const int count = viewer->PageCount();
    ASSERT_EQ(count, static_cast<int>((static_cast<long long>(viewer->lines.size()) + perPage - 1) / perPage));

    const bool paintEach = count <= kPaintEveryPageUpTo;
    for (int page = 0;; page += theReader.twoPage ? 2 : 1) {
        ASSERT_EQ(theReader.currentPage, page);
        EXPECT_EQ(Title(), TextTitle(page, count));
        if (paintEach || page % 97 == 0) {
            UpdateWindow(theReader.window);
            PumpMessages();
            ExpectPagesPainted();
        }
        const int step = theReader.twoPage ? 2 : 1;
        if (page + step >= count) break;
        if (paintEach) TurnAndAnimate(+1);
        else ASSERT_EQ(viewer->TurnPage(+1), 1);
    }
    const int last = theReader.currentPage;
    TurnPageBy(+1);
    EXPECT_EQ(theReader.currentPage, last) << "a turn past the last page";

    GoToPageWithSound(0);
    TurnAndAnimate(0);
    ExpectNotFound(L"\x2602 not in any fixture");
    if (marker.empty()) return;
    EXPECT_EQ(FindString(marker, theReader.window), 1);
    EXPECT_TRUE(TakeCaughtDialogs().empty());
    const int lastLinePage = static_cast<int>((viewer->lines.size() - 1) / perPage);
    EXPECT_EQ(theReader.currentPage, theReader.twoPage ? lastLinePage & ~1 : lastLinePage);
    EXPECT_NE(viewer->lines[viewer->lines.size() - 1].find(marker), std::wstring_view::npos);
}

void UseFontHeight(int height)
{
    theReader.logFont.lfHeight = -height;
    CreateTextFont();
    PumpMessages();
}

}  // namespace

TEST_F(Sweep, TextOfBadBytesOpensTurnsAndSearches)
{
    const std::wstring end(L"END\0MARK", 8);   // a zero code unit inside the string searched for
    const struct Case { const wchar_t* file; std::wstring marker; } cases[] = {
        {L"invalid_utf8.txt", end},
        {L"ansi_bytes.txt", end},
        {L"nul_ansi.txt", end},
        {L"nul_utf16.txt", L"\x2603"},
        {L"lone_breaks.txt", L"\x00A7"},
        {L"lf_breaks.txt", L"\x00A7"},
        {L"long_line.txt", L"\x00A7"},   // 10 MB without a line break
    };
    for (const Case& c : cases) WalkText(c.file, c.marker);
}

TEST_F(Sweep, FontTallerThanThePageShowsOneLinePerPage)
{
    // A small book first: the relayout for the new font measures every character of the book
    // shown, and glyphs this wide are measured again at every use.
    OpenAsUser(SweepFixture(L"text\\tall.txt"));
    UseFontHeight(1638);
    WalkText(L"tall.txt", L"\x00A7");
    CViewerText* viewer = TextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->LinesPerPage(), 1);
    for (const std::wstring_view line : viewer->lines) EXPECT_LE(line.size(), 1u) << "each character is wider than a line";
    UseFontHeight(20);
}

TEST_F(Sweep, CharactersWiderThanALineStandOnePerLine)
{
    OpenAsUser(SweepFixture(L"text\\tall.txt"));
    ResizeClient(theReader.window, 400, 600);   // pages of the least width, 200
    UseFontHeight(200);
    WalkText(L"narrow.txt", L"\x2603");
    CViewerText* viewer = TextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->LinesPerPage(), (600 - 40) / theReader.surfaces.lineHeight);
    EXPECT_GE(viewer->lines.size(), 43u);
    for (const std::wstring_view line : viewer->lines) EXPECT_LE(line.size(), 1u);
    UseFontHeight(20);
}

TEST_F(Sweep, BookTooBigForTheMemoryLeftKeepsTheShownBookAtItsPlace)
{
    // long_line.txt is 10 MB of ANSI: its bytes take 10 MB and its text 20 MB; its lines are views
    // into the text and take little more. tabs.txt is 10.5 MB of short lines that each hold a tab,
    // so each of its lines keeps characters of its own: its lines need more room than its bytes.
    // With only a hole of the address space left free, each row lets the open get one step
    // further before the memory runs out; the last holes hold all of it.
    std::string tabbed;
    for (int i = 0; i < 1'500'000; ++i) tabbed += "ab\tcd\r\n";
    const std::wstring tabs = WriteBytes(TempFolder(L"quillet-sweep-memory") + L"\\tabs.txt", tabbed);
    tabbed = std::string();
    const std::wstring longLine = SweepFixture(L"text\\long_line.txt");
    const struct Case { const char* runsOutAt; const std::wstring& book; size_t holeMb; bool opens; } cases[] = {
        {"reading the file", longLine, 6, false},
        {"decoding the text", longLine, 20, false},
        {"nothing: the room its copied lines took before holds the book", longLine, 34, true},
        {"nothing: the book opens", longLine, 64, true},
        {"taking room for the lines", tabs, 40, false},
        {"nothing: the book of tabs opens", tabs, 96, true},
    };
    for (const Case& c : cases) {
        const std::wstring& big = c.book;
        SCOPED_TRACE(c.runsOutAt);
        OpenAsUser(SweepFixture(L"text\\nul_ansi.txt"));
        GoToPageWithSound(4);
        TurnAndAnimate(0);
        ASSERT_EQ(theReader.currentPage, 4);
        const CViewer* shown = theReader.viewer.get();
        const std::wstring text = OpenedText(), path = OpenedPath(), title = Title();
        const int position = theReader.viewer->GetPosition();

        const size_t hole = c.holeMb << 20;
        bool holeFree = false, moreFree = true;
        {
            AddressSpaceSqueeze squeeze(hole);
            holeFree = CanReserve(hole);
            moreFree = CanReserve(hole + kAllocationGranularity);
            OpenDocument(big.c_str());
        }
        EXPECT_TRUE(holeFree);
        EXPECT_FALSE(moreFree) << "the squeeze left more room than the hole";
        InvalidateRect(theReader.window, nullptr, FALSE);
        UpdateWindow(theReader.window);
        PumpMessages();
        ExpectPagesPainted();
        EXPECT_FALSE(DocumentWaiting());

        if (c.opens) {
            const bool tabbed = &c.book == &tabs;
            EXPECT_EQ(OpenedFileName(), tabbed ? L"tabs.txt" : L"long_line.txt");
            EXPECT_EQ(OpenedText().size(), tabbed ? 10'500'000u : 10'000'001u);
            ASSERT_NE(TextViewer(), nullptr);
            EXPECT_GT(TextViewer()->lines.size(), 1000u);
            EXPECT_EQ(theReader.currentPage, 0);
            EXPECT_EQ(Title(), TextTitle(0, TextViewer()->PageCount()));
            continue;
        }
        EXPECT_EQ(OpenedPath(), path);
        EXPECT_EQ(theReader.viewer.get(), shown);
        EXPECT_TRUE(OpenedText() == text);
        EXPECT_EQ(theReader.currentPage, 4);
        EXPECT_EQ(theReader.viewer->GetPosition(), position);
        EXPECT_EQ(Title(), title);
        // The reader goes on from the same place.
        TurnAndAnimate(+1);
        EXPECT_EQ(theReader.currentPage, 6);
    }
}
