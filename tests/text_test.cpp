#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/context_menu.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/text_font.h"
#include "res/resource.h"
#include "tests/support/opened_document.h"
#include "tests/support/address_space.h"
#include "tests/support/layout_words.h"
#include "tests/support/message_boxes.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/code_page.h"
#include "viewer/text/decode_text.h"
#include "viewer/text/layout_storage.h"
#include "viewer/text/viewer_text.h"

namespace {

// Every code unit measures 16 pixels and pages are 200 wide: a display line holds 9 characters.
std::unique_ptr<CViewerText> LaidOut(const std::wstring& text)
{
    StartTestReader();
    theReader.charWidths.assign(65536, 16);
    theReader.surfaces.pageWidth = 200;
    auto viewer = std::make_unique<CViewerText>(theReader.host, TextDocument(text));
    EXPECT_FALSE(DocumentWaiting());
    return viewer;
}

// A novel with CR LF line ends: paragraphs of one line, of two (which the layout joins) and of
// many (followed by an empty line), blank lines, paragraphs opened by a tab, and dialogue in
// straight and curly quotes, in Latin and Hangul; a paragraph near the end begins with a lighthouse.
std::wstring NovelWithPairs()
{
    std::wstring text;
    unsigned seed = 20261221;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int p = 0; p < 260; ++p) {
        const unsigned kind = next(8);
        if (kind == 0) {
            text += L"\r\n";
            continue;
        }
        // After a blank line a paragraph begins a display line, so that its first word is
        // never broken.
        if (p == 200) text += L"\r\nlighthouse ";
        if (kind == 1) text += L'\t';
        const wchar_t* open[] = {L"", L"", L"\"", L"\x201C"};
        const wchar_t* close[] = {L"", L"", L"\"", L"\x201D"};
        const unsigned quote = kind == 2 ? 2 : kind == 3 ? 3 : 0;
        text += open[quote];
        const unsigned words = 1 + next(kind >= 6 ? 90 : 14);
        for (unsigned w = 0; w < words; ++w) {
            if (w) text += L' ';
            if (next(6) == 0) text += std::wstring(1 + next(3), static_cast<wchar_t>(0xAC00 + next(2000)));
            else text += std::wstring(1 + next(9), static_cast<wchar_t>(L'a' + next(26)));
        }
        text += close[quote];
        text += L"\r\n";
    }
    return text;
}

// The same novel with each CR LF pair written as lineEnd alone.
std::wstring WithLineEnds(const std::wstring& text, const std::wstring& lineEnd)
{
    std::wstring out;
    for (size_t at = 0, pair; at < text.size(); at = pair + 2) {
        pair = std::min(text.find(L"\r\n", at), text.size());
        out.append(text, at, pair - at);
        if (pair < text.size()) out += lineEnd;
    }
    return out;
}

// A book as the window shows it: its pages, each as its lines, the title, the spread that a
// search for the lighthouse from the first page goes to, and the pixels of that spread.
struct ShownBook {
    std::vector<std::vector<std::wstring>> pages;
    std::wstring title;
    int foundPage = -1;
    std::vector<uint8_t> foundSpread;
};

ShownBook ReadInTheWindow(HWND window, const std::wstring& path)
{
    ShownBook shown;
    OpenDocument(path.c_str());
    UpdateWindow(window);
    PumpMessages();
    const auto* viewer = dynamic_cast<CViewerText*>(theReader.viewer.get());
    EXPECT_EQ(OpenedPath(), path);
    if (!viewer) {
        ADD_FAILURE() << "no text viewer";
        return shown;
    }
    const size_t perPage = static_cast<size_t>(viewer->LinesPerPage());
    for (size_t first = 0; first < viewer->lines.size(); first += perPage) {
        std::vector<std::wstring> page;
        for (size_t i = first; i < std::min(first + perPage, viewer->lines.size()); ++i) page.emplace_back(viewer->lines[i]);
        shown.pages.push_back(page);
    }
    EXPECT_EQ(static_cast<size_t>(viewer->PageCount()), shown.pages.size());
    wchar_t title[1024] = L"";
    GetWindowTextW(window, title, 1024);
    shown.title = title;

    bool driven = false;
    SetDialogDriver([&driven](HWND dialog) {
        wchar_t caption[64] = L"";
        GetWindowTextW(dialog, caption, 64);
        if (std::wstring(caption) != L"Search") {  // the failure box: the search is over
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            if (HWND search = GetWindow(dialog, GW_OWNER)) PostMessageW(search, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (driven) return;
        driven = true;
        SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, L"lighthouse");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    TakeCaughtDialogs();
    RunMenuCommand(kCmdSearch);
    SetDialogDriver(nullptr);
    const std::vector<CaughtDialog> dialogs = TakeCaughtDialogs();
    EXPECT_EQ(dialogs.size(), 1u) << "the Search dialog alone, no failure box";
    shown.foundPage = theReader.currentPage;
    UpdateWindow(window);
    PumpMessages();
    for (const CDIB* page : {&theReader.surfaces.leftPage, &theReader.surfaces.rightPage})
        if (page->bits) shown.foundSpread.insert(shown.foundSpread.end(), page->bits, page->bits + page->stride * page->height);
    return shown;
}

}  // namespace

TEST(TextLayout, WidthsAreMeasuredOnceAndWideOnesKeptOutOfTheCache)
{
    StartTestReader();
    theReader.charWidths.assign(65536, 0xFF);
    theReader.surfaces.pageWidth = 500;
    auto viewer = std::make_unique<CViewerText>(theReader.host, TextDocument(L"aaa"));
    EXPECT_NE(theReader.charWidths[L'a'], 0xFF) << "a measured width is kept";
    EXPECT_EQ(theReader.charWidths[L'b'], 0xFF) << "an unused character is not measured";

    // A glyph 255 pixels or wider is laid out by its real width but never stored in one byte.
    GdiObject<HFONT> normal(std::move(theReader.textFont));
    theReader.textFont.Attach(CreateFontW(-400, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                                          CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
    SelectObject(theReader.surfaces.pageCanvas.dc, theReader.textFont);
    SIZE wide{};
    GetTextExtentPoint32W(theReader.surfaces.pageCanvas.dc, L"W", 1, &wide);
    ASSERT_GE(wide.cx, 255);
    theReader.surfaces.pageWidth = 40 + 5 * wide.cx;  // five W reach the width exactly, so four fit a line
    viewer = std::make_unique<CViewerText>(theReader.host, TextDocument(std::wstring(12, L'W')));
    EXPECT_EQ(theReader.charWidths[L'W'], 0xFF);
    ASSERT_EQ(viewer->lines.size(), 3u);
    EXPECT_EQ(viewer->lines[0], L"WWWW");
    EXPECT_EQ(viewer->lines[2], L"WWWW");
    SelectObject(theReader.surfaces.pageCanvas.dc, normal);
    theReader.textFont = std::move(normal);
}

TEST(TextPages, CountTurnsAndPositions)
{
    theReader.surfaces.pageHeight = 950;
    theReader.surfaces.lineHeight = 28;
    auto viewer = LaidOut(L"");
    for (int i = 0; i < 65; ++i) {
        viewer->lines.push_back(L"x");
        viewer->lineEnds.push_back(3 * i + 1);
    }
    EXPECT_EQ(viewer->LinesPerPage(), 32);
    EXPECT_EQ(viewer->PageCount(), 3);

    theReader.twoPage = 0;
    theReader.currentPage = 0;
    EXPECT_EQ(viewer->TurnPage(-1), 0);
    EXPECT_EQ(viewer->TurnPage(+1), 1);
    EXPECT_EQ(viewer->GetPosition(), 3 * 32 + 1);
    EXPECT_EQ(viewer->TurnPage(+1), 1);
    wchar_t title[256];
    GetWindowTextW(theReader.window, title, 256);
    EXPECT_STREQ(title, (L"Quillet - " + OpenedFileName() + L" [3 / 3]").c_str());
    EXPECT_EQ(viewer->TurnPage(+1), 0);
    EXPECT_EQ(viewer->GoToPosition(0), 1);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(viewer->GoToPosition(3 * 64 + 2), 0) << "beyond the last line's end";
    EXPECT_EQ(viewer->GoToPosition(3 * 64 + 1), 1);
    EXPECT_EQ(theReader.currentPage, 2);

    theReader.twoPage = 1;
    theReader.currentPage = 0;
    EXPECT_EQ(viewer->TurnPage(+1), 1);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(viewer->TurnPage(+1), 0);
    EXPECT_EQ(viewer->GoToPage(1), 1);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(viewer->GoToPage(1), 0) << "page 1 is on the spread shown";
    EXPECT_EQ(viewer->GoToPage(3), 1) << "page 3 shows the spread of pages 2 and 3";
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(viewer->GoToPage(4), 0) << "page 4 does not exist";
    EXPECT_EQ(theReader.currentPage, 2);
}

TEST(TextPages, FontTallerThanThePageGivesOneLinePerPage)
{
    theReader.surfaces.pageHeight = 200;
    theReader.surfaces.lineHeight = 400;
    auto viewer = LaidOut(Expand(L"ab CRLF cd CRLF ef"));
    EXPECT_EQ(viewer->LinesPerPage(), 1);
    ASSERT_EQ(viewer->lines.size(), 3u) << testing::PrintToString(viewer->lines);
    EXPECT_EQ(viewer->PageCount(), 3);
    theReader.currentPage = 0;
    EXPECT_EQ(viewer->Find(L"ef"), 1);
    EXPECT_EQ(theReader.currentPage, 2);
    theReader.surfaces.lineHeight = 28;
}

TEST(TextDecoding, MarksSignaturesAndCodePages)
{
    struct Case { const char* name; std::vector<unsigned char> bytes; std::wstring text; } cases[] = {
        {"UTF-16 LE", {0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, L"AB"},
        {"UTF-16 LE odd byte", {0xFF, 0xFE, 0x41, 0x00, 0x42}, L"A"},
        {"UTF-16 LE mark alone", {0xFF, 0xFE}, L""},
        {"UTF-16 LE keeps zero", {0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, std::wstring(L"A\0B", 3)},
        {"UTF-16 BE", {0xFE, 0xFF, 0x00, 0x41, 0xAC, 0x00}, L"A\xAC00"},
        {"UTF-8 signature", {0xEF, 0xBB, 0xBF, 0x41, 0xEA, 0xB0, 0x80}, L"A\xAC00"},
        {"UTF-8 signature alone", {0xEF, 0xBB, 0xBF}, L""},
        {"plain UTF-8", {0xED, 0x95, 0x9C, 0x0D, 0x0A, 0x41}, L"\xD55C\r\nA"},
        {"ASCII", {0x41, 0x0D, 0x0A, 0x42, 0x0A, 0x43, 0x0D, 0x44}, L"A\r\nB\nC\rD"},
        {"empty", {}, L""},
        {"single FF through the code page", {0xFF}, L"\x00FF"},
        {"invalid UTF-8 through the code page", {0x41, 0xE9, 0x42}, L"A\x00E9" L"B"},
        {"overlong UTF-8 through the code page", {0xC0, 0xAF}, L"\x00C0\x00AF"},
    };
    for (const Case& c : cases) {
        std::wstring text = L"old";
        EXPECT_TRUE(DecodeText(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(TextDecoding, AnsiConversionMeasuresThenConverts)
{
    std::wstring text = L"previous";
    EXPECT_EQ(AnsiBytesToWide(text, "abc\0def", -1), 3);
    EXPECT_EQ(text, L"abc");
    EXPECT_EQ(AnsiBytesToWide(text, "abc\0def", 7), 7);
    EXPECT_EQ(text, std::wstring(L"abc\0def", 7));
    EXPECT_EQ(AnsiBytesToWide(text, "", 0), 0);
    EXPECT_TRUE(text.empty());
}

TEST(TextMemory, DecodingWithoutRoomGivesAnEmptyTextAndFalse)
{
    // Each file decodes into 8 MB of text, which a hole of 2 MB cannot hold.
    std::vector<unsigned char> utf16(8u << 20, 0x41);
    utf16[0] = 0xFF, utf16[1] = 0xFE;
    std::vector<unsigned char> utf8;
    for (size_t i = 0; i < (4u << 20); ++i) utf8.insert(utf8.end(), {0xC3, 0xA9});
    const struct Case { const char* name; std::vector<unsigned char> bytes; size_t units; } cases[] = {
        {"ANSI", std::vector<unsigned char>(4u << 20, 'a'), 4u << 20},
        {"UTF-16", utf16, (4u << 20) - 1},
        {"UTF-8", utf8, 4u << 20},
    };
    for (const Case& c : cases) {
        std::wstring text = L"old";
        bool decoded = true;
        {
            AddressSpaceSqueeze squeeze(2u << 20);
            decoded = DecodeText(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), text);
        }
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_TRUE(text.empty()) << c.name;
        EXPECT_TRUE(DecodeText(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), text)) << c.name << ", with room";
        EXPECT_EQ(text.size(), c.units) << c.name;
    }
}

TEST(TextMemory, LayoutWithoutRoomShowsNoLinesAndRoomSetAsideIsUsed)
{
    StartTestReader();
    theReader.charWidths.assign(65536, 16);
    theReader.surfaces.pageWidth = 200;
    const DocumentText text = std::wstring(4u << 20, L'a');   // lines of 9: 8 MB of lines, 466,034 of them
    std::unique_ptr<CViewerText> viewer;
    {
        AddressSpaceSqueeze squeeze(2u << 20);
        viewer = std::make_unique<CViewerText>(theReader.host, TextDocument(text));
    }
    EXPECT_FALSE(DocumentWaiting());
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_TRUE(viewer->lines.empty());
    EXPECT_TRUE(viewer->lineEnds.empty());
    EXPECT_EQ(viewer->PageCount(), 0);
    viewer = std::make_unique<CViewerText>(theReader.host, TextDocument(text));
    EXPECT_EQ(viewer->lines.size(), 466'034u) << "with room the same text lays out";

    // Room set aside for a text beforehand is all that the layout of a new viewer needs: one
    // display line per source line, and a tab standing as four spaces.
    viewer.reset();
    std::wstring book;
    for (int i = 0; i < 200'000; ++i) book += L"ab\tcd\r\n";
    LayoutStorage storage;
    ASSERT_TRUE(ReserveLayoutStorage(book, storage));
    OpenedDocument document = TextDocument(book, std::move(storage));
    EXPECT_EQ(storage.lines.capacity(), 0u);
    {
        AddressSpaceSqueeze squeeze(1u << 20);
        viewer = std::make_unique<CViewerText>(theReader.host, std::move(document));
    }
    ASSERT_EQ(viewer->lines.size(), 200'000u);
    EXPECT_EQ(viewer->lines[199'999], L"ab    cd");
    EXPECT_EQ(viewer->lineEnds[199'999], 7 * 199'999 + 5);
}

// Opening a book gives the reader its text at once, while the viewer of the book shown stays until
// the next paint: meanwhile that viewer still finds and draws in the text it laid out, which it
// keeps, and the paint then shows the new book.
TEST(TextMemory, TheShownViewerKeepsItsTextUntilTheNextPaintReplacesIt)
{
    HWND window = StartTestReader();
    CreateTextFont();  // the real font and widths, whatever earlier tests left
    ResizeClient(window, 1000, 700);
    theReader.twoPage = 1;
    const std::wstring folder = TempFolder(L"quillet-kept-text-test");
    std::string first = "\tthe first book\r\n", second;
    for (int i = 0; i < 100'000; ++i) first += "line " + std::to_string(i) + "\r\n";
    first += "the lighthouse\r\n";
    for (int i = 0; i < 1000; ++i) second += "the second book\r\n";
    const std::wstring firstPath = WriteBytes(folder + L"\\first.txt", first);
    const std::wstring secondPath = WriteBytes(folder + L"\\second.txt", second);
    OpenDocument(firstPath.c_str());
    UpdateWindow(window);
    PumpMessages();
    auto* shown = dynamic_cast<CViewerText*>(theReader.viewer.get());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->lines.size(), 100'002u);

    OpenDocument(secondPath.c_str());
    ASSERT_TRUE(DocumentWaiting());
    ASSERT_EQ(theReader.viewer.get(), shown) << "the viewer is replaced at the next paint";
    EXPECT_EQ(OpenedText().size(), 1000u * 17);
    EXPECT_EQ(shown->lines[0], L"    the first book");
    EXPECT_EQ(shown->lines[100'001], L"the lighthouse");
    EXPECT_EQ(shown->Find(L"lighthouse"), 1);
    const int page = 100'001 / shown->LinesPerPage();
    EXPECT_EQ(theReader.currentPage, page - page % 2);
    theReader.turn.needsRender = 1;
    shown->ComposePages(RECT{0, 0, 1000, 700});
    EXPECT_EQ(shown->lines[100'001], L"the lighthouse") << "drawn from the text it kept";

    UpdateWindow(window);
    PumpMessages();
    auto* next = dynamic_cast<CViewerText*>(theReader.viewer.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(OpenedPath(), secondPath);
    ASSERT_EQ(next->lines.size(), 1000u);
    EXPECT_EQ(next->lines[999], L"the second book");
}

// A book saved with LF alone, or with CR alone, opened in the window, shows exactly the pages of
// its CR LF twin, and a search finds a word on the same spread, drawn alike.
TEST(TextLineEnds, BooksWithOneUnitLineEndsShowThePagesOfTheirCrLfTwin)
{
    HWND window = StartTestReader();
    CreateTextFont();  // the real font and widths, whatever earlier tests left
    ResizeClient(window, 900, 600);
    ResizeClient(window, 1000, 700);  // pages 500 wide; 20-pixel font: 23 lines a page
    theReader.twoPage = 1;
    const std::wstring novel = NovelWithPairs();
    const std::wstring folder = TempFolder(L"quillet-line-end-test");
    auto write = [&](const wchar_t* shape, const std::wstring& text) {
        const std::wstring directory = folder + L"\\" + shape;
        CreateDirectoryW(directory.c_str(), nullptr);
        std::string bytes = "\xFF\xFE";
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        return WriteBytes(directory + L"\\novel.txt", bytes);  // one name, so that the titles agree
    };
    const ShownBook twin = ReadInTheWindow(window, write(L"crlf", novel));
    ASSERT_GE(twin.pages.size(), 20u);
    ASSERT_GE(twin.foundPage, 10) << "the word stands far from the first spread";
    EXPECT_EQ(twin.foundPage % 2, 0) << "the left page of a spread";
    bool onTheSpread = false;
    for (int page = twin.foundPage; page < twin.foundPage + 2 && page < static_cast<int>(twin.pages.size()); ++page)
        for (const std::wstring& line : twin.pages[page]) onTheSpread = onTheSpread || line.find(L"lighthouse") != std::wstring::npos;
    EXPECT_TRUE(onTheSpread);
    ASSERT_FALSE(twin.foundSpread.empty());

    for (const wchar_t* lineEnd : {L"\n", L"\r"}) {
        const ShownBook book = ReadInTheWindow(window, write(lineEnd[0] == L'\n' ? L"lf" : L"cr", WithLineEnds(novel, lineEnd)));
        const std::string shape = lineEnd[0] == L'\n' ? "LF" : "CR";
        ASSERT_EQ(book.pages.size(), twin.pages.size()) << shape;
        for (size_t page = 0; page < twin.pages.size(); ++page)
            EXPECT_EQ(book.pages[page], twin.pages[page]) << shape << ", page " << page + 1;
        EXPECT_EQ(book.title, twin.title) << shape;
        EXPECT_EQ(book.foundPage, twin.foundPage) << shape;
        EXPECT_TRUE(book.foundSpread == twin.foundSpread) << shape << ": the spread found is drawn alike";
    }
}

namespace {

// A window of its own for a viewer: what the viewer asks of its host is recorded, and the
// reader's state is never part of it.
class RecordingHost final : public ViewerHost {
public:
    explicit RecordingHost(HWND window) : window_(window), widths_(65536, 16) {}
    HWND Window() const override { return window_; }
    void InvalidateWindow() override { ++invalidations; }
    void SetTitle(const std::wstring& title) override { titles.push_back(title); }
    PageSurfaces& Surfaces() override { return surfaces; }
    TextLook Look() const override { return {theReader.textFont, theReader.pageNumberFont, 0, &widths_}; }
    int CurrentPage() const override { return page; }
    void SetCurrentPage(int newPage) override { page = newPage; }
    bool TwoPage() const override { return twoPage; }
    TurnState& Turn() override { return turn; }
    bool NewerDocumentWaiting() const override { return newerWaiting; }

    PageSurfaces surfaces;
    TurnState turn;
    std::vector<std::wstring> titles;
    int invalidations = 0;
    int page = 0;
    bool twoPage = true;
    bool newerWaiting = false;

private:
    HWND window_;
    mutable std::vector<unsigned char> widths_;
};

}  // namespace

// A text viewer lays out, turns, finds and composes through its host alone: the reader's page,
// surfaces and title stay as they were.
TEST(TextViewerHost, AViewerWorksOnItsHostAlone)
{
    HWND window = StartTestReader();
    CreateTextFont();
    theReader.currentPage = 5;
    SetWindowTextW(window, L"the reader's title");
    const uint8_t* readerLeftPage = theReader.surfaces.leftPage.bits;
    const int readerCanvasWidth = theReader.surfaces.pageCanvas.width;

    RecordingHost host(window);
    host.surfaces.pageWidth = 200;  // 16-pixel units: 9 to a line
    host.surfaces.pageHeight = 300;
    host.surfaces.lineHeight = 28;  // (300 - 40) / 28 = 9 lines a page
    ASSERT_TRUE(host.surfaces.pageCanvas.Create(window, 200, 300, 32));
    OpenedDocument document;
    document.kind = DocumentClass::Text;
    document.path = L"C:\\books\\host.txt";
    document.fileName = L"host.txt";
    std::wstring text;
    for (int i = 0; i < 40; ++i) text += L"line " + std::to_wstring(100 + i) + L"\r\n";
    text += L"the end\r\n";
    document.text = text;
    host.page = 3;
    CViewerText viewer(host, std::move(document));

    ASSERT_EQ(viewer.LinesPerPage(), 9);
    EXPECT_EQ(viewer.PageCount(), 5);
    EXPECT_EQ(host.page, 0) << "a new layout shows the first page";
    ASSERT_FALSE(host.titles.empty());
    EXPECT_EQ(host.titles.back(), L"Quillet - host.txt [1 / 5]");
    EXPECT_TRUE(viewer.TurnPage(+1));
    EXPECT_EQ(host.page, 2);
    EXPECT_EQ(host.titles.back(), L"Quillet - host.txt [3 / 5]");
    EXPECT_TRUE(viewer.Find(L"the end"));
    EXPECT_EQ(host.page, 4);
    EXPECT_GT(host.invalidations, 0);

    host.turn.needsRender = true;
    viewer.ComposePages(RECT{0, 0, 600, 400});
    EXPECT_EQ(host.surfaces.leftPage.width, 300);
    EXPECT_EQ(host.surfaces.rightPage.height, 400);
    EXPECT_NE(host.surfaces.rightPage.bits, nullptr);

    // The place survives a re-layout for a new page size, unless a newer document waits.
    host.surfaces.pageHeight = 200;  // 5 lines a page
    viewer.OnPageSizeChanged();
    EXPECT_EQ(host.page, 8) << "the spread holding the text found";
    host.newerWaiting = true;
    host.surfaces.pageHeight = 300;
    viewer.OnPageSizeChanged();
    EXPECT_EQ(viewer.LinesPerPage(), 5) << "the old text is not laid out again";

    EXPECT_EQ(theReader.currentPage, 5);
    EXPECT_EQ(theReader.surfaces.leftPage.bits, readerLeftPage);
    EXPECT_EQ(theReader.surfaces.pageCanvas.width, readerCanvasWidth);
    wchar_t title[64] = L"";
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"the reader's title");
}
