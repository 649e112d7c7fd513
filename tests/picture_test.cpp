#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/unzipper.h"
#include "reader/open_document.h"
#include "reader/create_viewer.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "tests/support/opened_document.h"
#include "tests/support/message_boxes.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/code_page.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/viewer_picture.h"

// tools/make_picture_fixtures.py writes the pictures, folders and archives here at build time.
#ifndef QUILLET_PICTURE_FIXTURES
#error "QUILLET_PICTURE_FIXTURES must name the folder of the picture fixtures"
#endif
#if !defined(QUILLET_ZIP_FIXTURES) || !defined(QUILLET_SWEEP_FIXTURES)
#error "QUILLET_ZIP_FIXTURES and QUILLET_SWEEP_FIXTURES must name the folders of the zip and sweep fixtures"
#endif

namespace {

// The fixtures' half-transparent red as GDI+ blends it over black.
constexpr Rgb kHalfRed{110, 15, 15};

std::wstring Fixture(const std::wstring& name) { return HostPath(QUILLET_PICTURE_FIXTURES, name); }

// Removes every file of a folder, so that a test starts from what it puts there.
void EmptyFolder(const std::wstring& folder)
{
    // The folder must end with a backslash, since the pattern and the file names are appended to
    // it directly. Subfolders are left alone, and a folder that cannot be searched is left without
    // an error.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // FindFirstFileW has already filled in the first entry, so the body runs before the next one
    // is asked for.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Reads the caption of the reader's window; one longer than 1023 characters comes back cut.
std::wstring Title()
{
    wchar_t title[1024];
    GetWindowTextW(theReader.window, title, 1024);
    return title;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartTestReader();
        // Dialogs left over from an earlier test are dropped here, so that a test counting dialogs
        // sees only its own.
        TakeCaughtDialogs();
        // The pixel positions in the tests rest on this size: each half is 400 wide and 600 high,
        // with the centre line at x = 400. A test that needs another size sets it before opening.
        ResizeClient(theReader.window, 800, 600);
    }

    // Opens the document as the program does and lets the window paint it.
    CViewerPicture* Open(const std::wstring& path, int twoPage)
    {
        theReader.twoPage = twoPage;
        // Starts from a page other than 0, so that a test finding page 0 after opening shows that
        // opening has set it.
        theReader.currentPage = 3;
        OpenDocument(path.c_str());
        // The viewer is looked up only after the queue has run, when no document may be left
        // waiting.
        PumpMessages();
        EXPECT_FALSE(DocumentWaiting());
        // The pointer is borrowed from theReader.viewer, which keeps ownership, so it must not be
        // used after another document has replaced the viewer.
        auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
        EXPECT_NE(viewer, nullptr) << "a picture document gets a picture viewer";
        return viewer;
    }

    // Marks the whole client area as out of date and runs the queue, so that the paint message
    // arrives before the caller looks at pixels or the title.
    static void Repaint()
    {
        InvalidateRect(theReader.window, nullptr, FALSE);
        PumpMessages();
    }

    // Keeps the order of the viewer's list, so a comparison checks the sorting as well as the
    // names.
    static std::vector<std::wstring> Names(const CViewerPicture& viewer)
    {
        std::vector<std::wstring> names;
        for (const PictureEntry& entry : viewer.pictures) names.push_back(entry.name);
        return names;
    }
};

}  // namespace

TEST(PictureTypes, AnsiConversionsRoundTrip)
{
    EXPECT_EQ(WideToAnsi(L"x/1.gif"), "x/1.gif");
    EXPECT_EQ(AnsiToWide("x/1.gif"), L"x/1.gif");
    // The empty string must come back empty both ways, without a stray terminator counted as a
    // character.
    EXPECT_EQ(WideToAnsi(L""), "");
    EXPECT_EQ(AnsiToWide(""), L"");
}

TEST_F(Pictures, FolderListsItsPicturesInCodeUnitOrder)
{
    const CViewerPicture* viewer = Open(Fixture(L"folder\\b.png"), 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(theReader.currentPage, 0) << "the opened picture has no special place";
    EXPECT_EQ(viewer->fromArchive, 0);
    EXPECT_EQ(viewer->folder, Fixture(L"folder\\"));
    // Capital letters sort before small ones, as A is 65 and a is 97. The first two names differ
    // only in case, so a comparison that ignores case would take them for equal. The folder also
    // holds notes.txt, which must not be listed.
    EXPECT_EQ(Names(*viewer), (std::vector<std::wstring>{L"A.jpg", L"a.JPG", L"b.png"}));
    std::vector<int> types, sizes;
    for (const PictureEntry& entry : viewer->pictures) {
        types.push_back(entry.type);
        sizes.push_back(static_cast<int>(entry.size));
    }
    EXPECT_EQ(types, (std::vector<int>{1, 1, 2}));
    // Pictures from a folder are listed with size 0, while those from an archive carry the size
    // the archive lists.
    EXPECT_EQ(sizes, (std::vector<int>{0, 0, 0}));
    // The title gives the opened file, the first page shown counted from 1, the number of pictures
    // and then the names on the spread. Opening b.png, at index 2, still shows the spread at index
    // 0.
    EXPECT_EQ(Title(), L"Quillet - b.png [1 / 3] =>  \"A.jpg\"  \"a.JPG\"");
    EXPECT_TRUE(TakeCaughtDialogs().empty());
}

TEST_F(Pictures, ArchiveListsPicturesWithTheirListedSizes)
{
    const CViewerPicture* viewer = Open(Fixture(L"names.zip"), 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->fromArchive, 1);
    // Names are compared as text and not as numbers, so 10.jpg comes before 2.jpg. An entry named
    // just jpg counts as a picture, and an entry in a subfolder keeps its path.
    EXPECT_EQ(Names(*viewer), (std::vector<std::wstring>{L"10.jpg", L"2.jpg", L"jpg", L"x/1.gif"}));

    // The archive is listed a second time, apart from the viewer, to have sizes to compare with.
    // Entries are matched by name because the viewer's list is sorted and leaves out what is not a
    // picture.
    Unzipper listing;
    ASSERT_TRUE(listing.Open(Fixture(L"names.zip").c_str()));
    std::vector<ZipEntryInfo> entries;
    listing.ListEntries(entries);
    for (const PictureEntry& entry : viewer->pictures) {
        for (const ZipEntryInfo& info : entries)
            if (AnsiToWide(info.name) == entry.name) EXPECT_EQ(entry.size, info.uncompressedSize) << info.name;
    }
    EXPECT_EQ(viewer->pictures[1].size, 2 * viewer->pictures[0].size) << "2.jpg holds its picture twice";
    EXPECT_EQ(viewer->pictures[3].type, 3);
}

TEST_F(Pictures, ArchiveOpensByAPathTheAnsiCodePageCannotSpell)
{
    // Hangul, Thai, Greek and Georgian are mixed so that narrowing the path to a single-script
    // code page at any step would lose letters and the archive would not be found.
    const std::wstring folder = TempFolder(L"quillet-pictures-한글-ไทย") + L"\\";
    const std::wstring path = folder + L"Ελληνικά ქართული.zip";
    ASSERT_TRUE(CopyFileW(Fixture(L"names.zip").c_str(), path.c_str(), FALSE));
    CViewerPicture* viewer = Open(path, 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(TakeCaughtDialogs().empty()) << "no \"zip open fail\"";
    ASSERT_EQ(Names(*viewer), (std::vector<std::wstring>{L"10.jpg", L"2.jpg", L"jpg", L"x/1.gif"}));
    // Without this check the comparison of sizes below could pass with 0 on both sides.
    ASSERT_GT(viewer->pictures[3].size, 0u);
    CMem bytes;
    LoadPictureBytes(*viewer, 3, bytes);
    EXPECT_EQ(bytes.size, viewer->pictures[3].size) << "the entry is read from the archive held open";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // title begins with the text. The picture names after the arrow are left out of the
    // comparison.
    EXPECT_EQ(Title().rfind(L"Quillet - Ελληνικά ქართული.zip [1 / 4] =>", 0), 0u) << testing::PrintToString(Title());
}

// The names as the archive writes them: UTF-8 where the entry's flag says so, under any code page;
// the ANSI code page where it does not. Each picture is read by its place, whatever its name; read
// by a name that went through the ANSI code page and back, a UTF-8 name under code page 949 was
// found nowhere. The run under the Korean locale sets QUILLET_EXPECT_ACP to 949.
TEST_F(Pictures, ArchiveNamesAsTheArchiveWroteThem)
{
    if (const char* expected = std::getenv("QUILLET_EXPECT_ACP"))
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected))) << "the locale's code page";
    // The name written in code page 949 without the flag: Hangul there, Latin letters in 1252.
    std::wstring ansiName;
    if (GetACP() == 949) ansiName = L"가나.png";
    else if (GetACP() == 1252) ansiName = L"\x00B0\x00A1\x00B3\x00AA.png";
    else FAIL() << "no names known for code page " << GetACP();

    CViewerPicture* viewer = Open(Fixture(L"hangul.zip"), 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(Names(*viewer), (std::vector<std::wstring>{L"z.png", ansiName, L"하늘/가.png", L"하늘/다.png"}));
    EXPECT_EQ(Title(), L"Quillet - hangul.zip [1 / 4] =>  \"z.png\"  \"" + ansiName + L"\"");
    EXPECT_TRUE(BackBufferAt(200, 300, kYellow));
    EXPECT_TRUE(BackBufferAt(600, 300, kGreen));
    ASSERT_EQ(viewer->TurnPage(1), 1);
    Repaint();
    EXPECT_EQ(Title(), L"Quillet - hangul.zip [3 / 4] =>  \"하늘/가.png\"  \"하늘/다.png\"");
    EXPECT_TRUE(BackBufferAt(200, 300, kRed));
    EXPECT_TRUE(BackBufferAt(600, 300, kBlue));
}

// A reader that reads each picture by its name, turned into the ANSI code page, reads what the
// read by place reads for every entry whose name survives the round trip: the first entry of a
// name into the listed size of its last, the damaged and the missing alike. Every archive of the
// fixtures is read so.
TEST_F(Pictures, ArchivePicturesReadByPlaceAsByName)
{
    std::vector<std::wstring> archives;
    for (const std::wstring& folder : {Fixture(L""), HostPath(QUILLET_ZIP_FIXTURES, L""),
                                       HostPath(QUILLET_SWEEP_FIXTURES, L"archives\\")}) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"*.zip").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do archives.push_back(folder + found.cFileName);
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    ASSERT_GE(archives.size(), 30u) << "the fixtures are made at build time";
    int compared = 0;
    for (const std::wstring& path : archives) {
        SCOPED_TRACE(testing::PrintToString(path));
        std::optional<OpenedDocument> document = ReadDocument(path.c_str());
        ASSERT_TRUE(document.has_value());
        if (document->pictures.archiveNotOpened) continue;
        CViewerPicture viewer(theReader.host, std::move(*document));
        Unzipper byName;
        ASSERT_TRUE(byName.Open(path.c_str()));
        std::vector<ZipEntryInfo> listed;
        byName.ListEntries(listed);
        for (const ZipEntryInfo& info : listed) {
            const std::string stored = info.name;
            const std::wstring name = AnsiToWide(stored);
            // A flagged name that is not ASCII is named otherwise now; the search refuses names of
            // 256 bytes and more, which the place reads.
            const bool ascii = std::all_of(stored.begin(), stored.end(), [](char c) { return c > 0; });
            if ((info.utf8Name && !ascii) || stored.size() > 255 || WideToAnsi(name) != stored) continue;
            const auto picture = std::find_if(viewer.pictures.begin(), viewer.pictures.end(),
                                              [&](const PictureEntry& entry) { return entry.name == name; });
            if (picture == viewer.pictures.end()) continue;
            SCOPED_TRACE(stored);
            // The entry read is the first of the name, the buffer sized by the last.
            uint32_t firstSize = 0, lastSize = 0;
            bool first = true;
            for (const ZipEntryInfo& other : listed) {
                if (AnsiToWide(other.name) != name) continue;
                if (first) firstSize = other.uncompressedSize;
                first = false;
                lastSize = other.uncompressedSize;
            }
            EXPECT_EQ(picture->size, lastSize);
            CMem byPlace;
            LoadPictureBytes(viewer, static_cast<int>(picture - viewer.pictures.begin()), byPlace);
            CMem searched;
            if (searched.Allocate(picture->size) && !byName.ReadEntry(stored.c_str(), searched.data, searched.size, true))
                searched.Release();
            ASSERT_EQ(byPlace.size, searched.size);
            // Past a shorter first entry's bytes the buffers hold what they held before the read.
            const uint32_t written = std::min(byPlace.size, firstSize);
            EXPECT_TRUE(written == 0 || std::memcmp(byPlace.data, searched.data, written) == 0);
            ++compared;
        }
    }
    EXPECT_GE(compared, 60);
}

TEST_F(Pictures, DocumentsWithoutPicturesGiveEmptyLists)
{
    // The message flag says two things: that one dialog is expected, and that the viewer took the
    // path for an archive.
    struct Case { const wchar_t* path; bool message; } cases[] = {
        {L"Z:\\no\\such\\folder\\.zip", false},     // a name that is only the extension
        {L"Z:\\no\\such\\folder\\page.png", false}, // a folder that cannot be listed
        {L"Z:\\no\\such\\folder\\comic.zip", true},
        {L"not_a_zip.zip", true},
    };
    for (const Case& c : cases) {
        // Paths on drive Z are used as they stand; the others are names within the fixture folder.
        const std::wstring path = c.path[0] == L'Z' ? std::wstring(c.path) : Fixture(c.path);
        CViewerPicture* viewer = Open(path, 1);
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->pictures.empty()) << testing::PrintToString(path);
        EXPECT_EQ(viewer->fromArchive, c.message ? 1 : 0) << "only a zip name with a stem is taken for an archive";
        // Taking the dialogs also clears them, so each case counts its own.
        const auto dialogs = TakeCaughtDialogs();
        if (c.message) {
            ASSERT_EQ(dialogs.size(), 1u) << testing::PrintToString(path);
            EXPECT_EQ(dialogs[0].text, L"zip open fail");
            EXPECT_EQ(dialogs[0].caption, L"Quillet");
        } else {
            EXPECT_TRUE(dialogs.empty()) << testing::PrintToString(path);
        }
        // With no pages every target lies outside, so both directions are refused and the page
        // stays 0.
        EXPECT_EQ(viewer->TurnPage(1), 0);
        EXPECT_EQ(viewer->TurnPage(-1), 0);
        EXPECT_EQ(theReader.currentPage, 0);
    }
}

TEST_F(Pictures, EachFormatDecodesByTheTypeOfItsName)
{
    CViewerPicture* viewer = Open(Fixture(L"formats\\1.png"), 1);
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(theReader.surfaces.backBuffer.dc, nullptr);
    // The metafiles are one inch by half an inch.
    const int inch = GetDeviceCaps(theReader.surfaces.backBuffer.dc, LOGPIXELSX);
    // 2540 hundredths of a millimetre make an inch, so 1270 is half of one: 48 pixels at 96 dots
    // per inch.
    const int halfInch = MulDiv(1270, GetDeviceCaps(theReader.surfaces.backBuffer.dc, LOGPIXELSY), 2540);
    // Row i is compared with entry i, so the rows must stay in code unit order:
    // 7-alpha-png-named.jpg comes before 7-alpha.png because a hyphen sorts before a full stop. A
    // width of 0 means that no bitmap may result, and -1 marks the row that only checks which
    // decoder was used.
    struct Case { const wchar_t* name; int width, height; Rgb left, right; } cases[] = {
        {L"1.png", 32, 16, kRed, kBlue},
        {L"2.jpg", 32, 16, kGreen, kMagenta},
        {L"3.gif", 32, 16, kBlue, kYellow},
        {L"4.bmp", 32, 16, kYellow, kCyan},
        {L"5.wmf", inch, halfInch, kMagenta, kMagenta},
        {L"6.emf", inch, halfInch, kCyan, kCyan},
        {L"7-alpha-png-named.jpg", -1, -1, {}, {}},
        {L"7-alpha.png", 32, 16, kHalfRed, kHalfRed},
        {L"8-jpeg-named.png", 32, 16, kGreen, kGreen},
        {L"9-empty.png", 0, 0, {}, {}},
        {L"9-garbage.jpg", 0, 0, {}, {}},
        {L"9-huge.emf", 0, 0, {}, {}},        // more pixels than the process can hold
    };
    ASSERT_EQ(viewer->PageCount(), static_cast<int>(sizeof cases / sizeof cases[0]));
    for (int i = 0; i < viewer->PageCount(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(viewer->Entry(i).name, c.name);
        CMem bytes;
        LoadPictureBytes(*viewer, i, bytes);
        CDIB picture;
        // The type comes from the name and not from the bytes, which is why the same alpha PNG
        // gives different results under its two names.
        DecodePicture(bytes, viewer->Entry(i).type, theReader.window, picture, theReader.surfaces.backBuffer.dc);
        if (c.width < 0) {
            // The OLE loader, not GDI+: Windows' loader takes no PNG and leaves no bitmap, Wine's
            // draws the colour without blending it over the surface.
            EXPECT_TRUE(!picture.bits || !Near(PixelOf(picture, 16, 8), kHalfRed))
                << "a PNG under a jpg name went to GDI+";
            continue;
        }
        if (c.width == 0) {
            EXPECT_EQ(picture.bits, nullptr) << testing::PrintToString(std::wstring(c.name));
            continue;
        }
        ASSERT_NE(picture.bits, nullptr) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(picture.width, c.width) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(picture.height, c.height) << testing::PrintToString(std::wstring(c.name));
        // The samples lie in the middle of each half, at (8, 8) and (24, 8) for a picture of 32 by
        // 16, away from the edge where the colours meet. A near match is enough, since JPEG does
        // not keep colours exactly.
        EXPECT_TRUE(Near(PixelOf(picture, c.width / 4, c.height / 2), c.left)) << testing::PrintToString(std::wstring(c.name));
        EXPECT_TRUE(Near(PixelOf(picture, 3 * c.width / 4, c.height / 2), c.right)) << testing::PrintToString(std::wstring(c.name));
    }
}

TEST(PictureBytes, WholeFileReusesALargeEnoughBuffer)
{
    CMem bytes;
    ASSERT_TRUE(bytes.Allocate(4096));
    // The address is kept to show later that the buffer was reused and not allocated again.
    const uint8_t* buffer = bytes.data;
    EXPECT_EQ(ReadWholeFile(Fixture(L"folder\\notes.txt"), bytes), 1);
    EXPECT_EQ(bytes.data, buffer);
    // The text has 13 characters and a two-byte line end, which makes 15. The size follows the
    // file while the capacity stays at 4096.
    EXPECT_EQ(bytes.size, 15u);
    EXPECT_EQ(bytes.capacity, 4096u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data), bytes.size), "not a picture\r\n");

    EXPECT_EQ(ReadWholeFile(Fixture(L"folder\\missing.png"), bytes), 0);
    EXPECT_EQ(bytes.data, buffer) << "a file that cannot be opened leaves the buffer as it was";
    EXPECT_EQ(bytes.size, 15u);

    CMem small;
    ASSERT_TRUE(small.Allocate(15));
    EXPECT_EQ(ReadWholeFile(Fixture(L"folder\\notes.txt"), small), 1);
    EXPECT_EQ(small.capacity, 15u) << "a buffer exactly the file's size is made anew at that size";
    EXPECT_EQ(small.size, 15u);
}

TEST_F(Pictures, WidePictureIsSplitAcrossTheWindowInSinglePageMode)
{
    ASSERT_NE(Open(Fixture(L"fit\\wide.png"), 0), nullptr);
    EXPECT_EQ(theReader.surfaces.leftPage.width, 400);
    EXPECT_EQ(theReader.surfaces.leftPage.height, 400);
    EXPECT_EQ(theReader.surfaces.rightPage.width, 400);
    EXPECT_EQ(theReader.surfaces.rightPage.height, 400);
    // The picture fills the width of 800 at a height of 400, which leaves black bars of 100 rows
    // above and below it. Rows 50 and 550 fall in the bars, and rows 101 and 498 lie just inside
    // the picture.
    EXPECT_TRUE(BackBufferAt(400, 50, kBlack));
    EXPECT_TRUE(BackBufferAt(400, 550, kBlack));
    EXPECT_TRUE(BackBufferAt(2, 101, kRed));
    // Three pixels to each side of the centre line at x = 400, the colour changes from the left
    // half of the picture to the right half.
    EXPECT_TRUE(BackBufferAt(397, 300, kRed));
    EXPECT_TRUE(BackBufferAt(403, 300, kBlue));
    EXPECT_TRUE(BackBufferAt(797, 498, kBlue));
    EXPECT_EQ(Title(), L"Quillet - wide.png [1 / 1] =>  \"wide.png\"");
}

TEST_F(Pictures, TallPictureStandsAtTheCentreInTwoPageMode)
{
    ResizeClient(theReader.window, 1000, 600);
    ASSERT_NE(Open(Fixture(L"tall\\tall.png"), 1), nullptr);
    EXPECT_EQ(theReader.surfaces.leftPage.width, 300);
    EXPECT_EQ(theReader.surfaces.leftPage.height, 600);
    EXPECT_EQ(theReader.surfaces.rightPage.width, 500) << "the slot after the last picture is a white half";
    // Each half is 500 wide, and the picture, 300 wide, stands against the centre line, so it
    // covers x = 200 to 499. The point at 195 is just outside it, and 205 and 495 are just inside.
    EXPECT_TRUE(BackBufferAt(195, 300, kBlack));
    EXPECT_TRUE(BackBufferAt(205, 300, kGreen));
    EXPECT_TRUE(BackBufferAt(495, 300, kYellow));
    EXPECT_TRUE(BackBufferAt(505, 300, kWhite));
    EXPECT_TRUE(BackBufferAt(995, 5, kWhite));
}

TEST_F(Pictures, TwoPageModeTurnsBySpreadsAndEndsWithAWhiteHalf)
{
    CViewerPicture* viewer = Open(Fixture(L"five.zip"), 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(Title(), L"Quillet - five.zip [1 / 5] =>  \"p1.png\"  \"p2.png\"");
    EXPECT_TRUE(BackBufferAt(200, 300, kRed));
    EXPECT_TRUE(BackBufferAt(600, 300, kGreen));

    EXPECT_EQ(viewer->TurnPage(-1), 0) << "before the first spread";
    EXPECT_EQ(viewer->TurnPage(1), 1);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(theReader.turn.forward, 1);
    EXPECT_EQ(theReader.surfaces.oldLeftPage.bitsPerPixel, 16) << "the spread left behind is kept for the fold";
    EXPECT_EQ(theReader.surfaces.oldLeftPage.width, theReader.surfaces.leftPage.width);
    Repaint();
    EXPECT_EQ(Title(), L"Quillet - five.zip [3 / 5] =>  \"p3.png\"  \"p4.png\"");

    EXPECT_EQ(viewer->GoToPage(4), 1);
    Repaint();
    EXPECT_EQ(Title(), L"Quillet - five.zip [5 / 5] =>  \"p5.png\"");
    EXPECT_TRUE(BackBufferAt(200, 300, kMagenta));
    EXPECT_TRUE(BackBufferAt(600, 300, kWhite));
    EXPECT_EQ(viewer->TurnPage(1), 0) << "after the last spread";
    EXPECT_EQ(viewer->GoToPage(5), 0) << "beyond the list";
    EXPECT_EQ(theReader.currentPage, 4);
    EXPECT_EQ(viewer->TurnPage(-1), 1);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(theReader.turn.forward, 0);
    EXPECT_EQ(viewer->GoToPage(3), 0) << "page index 3 is on the spread shown";
    EXPECT_EQ(viewer->GoToPage(1), 1);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(theReader.twoPage, 1);

    theReader.twoPage = 0;
    EXPECT_EQ(viewer->TurnPage(1), 1);
    EXPECT_EQ(theReader.currentPage, 1) << "single-page mode turns by one picture";
    EXPECT_EQ(viewer->GoToPage(1), 0);
}

TEST_F(Pictures, EmptyListShowsWhiteHalvesInBothModes)
{
    for (int twoPage : {1, 0}) {
        // A document with pictures is opened first, so that its coloured pages are on the surfaces
        // and the empty list has to replace them.
        ASSERT_NE(Open(Fixture(L"five.zip"), twoPage), nullptr);
        ASSERT_NE(Open(L"Z:\\no\\such\\folder\\page.png", twoPage), nullptr);
        // The page number is still counted from 1 although there are no pictures, and no names
        // follow the arrow.
        EXPECT_EQ(Title(), L"Quillet - page.png [1 / 0] =>");
        EXPECT_EQ(theReader.surfaces.leftPage.width, 400) << twoPage;
        EXPECT_EQ(theReader.surfaces.rightPage.height, 600) << twoPage;
        EXPECT_TRUE(BackBufferAt(200, 300, kWhite)) << twoPage;
        EXPECT_TRUE(BackBufferAt(600, 300, kWhite)) << twoPage;
    }
}

TEST_F(Pictures, DamagedAndOversizedEntriesShowBlackBesideTheirNeighbours)
{
    CViewerPicture* viewer = Open(Fixture(L"damaged.zip"), 1);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->PageCount(), 5);
    // This entry claims 3221225472 bytes, which would be negative as a signed 32-bit number, so
    // sizes have to stay unsigned.
    EXPECT_EQ(viewer->Entry(3).size, 0xC0000000u);
    EXPECT_EQ(Title(), L"Quillet - damaged.zip [1 / 5] =>  \"1.png\"  \"2.png\"") << "a damaged entry keeps its name";
    EXPECT_TRUE(BackBufferAt(200, 300, kRed));
    // A picture that cannot be decoded leaves its surface without bits, and that half shows black.
    // White is kept for a half that has no picture at all.
    EXPECT_EQ(theReader.surfaces.rightPage.bits, nullptr);
    EXPECT_TRUE(BackBufferAt(600, 300, kBlack)) << "checksum mismatch";

    EXPECT_EQ(viewer->GoToPage(2), 1);
    Repaint();
    EXPECT_TRUE(BackBufferAt(200, 300, kBlue));
    EXPECT_TRUE(BackBufferAt(600, 300, kBlack)) << "three gigabytes cannot be had";

    theReader.twoPage = 0;
    EXPECT_EQ(viewer->GoToPage(1), 1);
    Repaint();
    // In single-page mode one picture covers both halves, so a damaged one leaves both black.
    EXPECT_TRUE(BackBufferAt(200, 300, kBlack));
    EXPECT_TRUE(BackBufferAt(600, 300, kBlack));
    EXPECT_EQ(viewer->GoToPage(4), 1);
    Repaint();
    // The last entry must still load and show after the failed ones before it.
    EXPECT_TRUE(BackBufferAt(400, 300, kMagenta));
}

// What a point of the back buffer shows in frames first to last of a turn; frame k is painted at
// progress k / 10.
struct Sight {
    int x, y;
    // Both ends are included, so 10, 10 looks only at the finished turn.
    int first, last;
    Rgb colour;
    const char* what;
};

// Presses a page key as a user does and paints each frame of the turn after its tick, the ticks
// coming from the test; every sight is checked in its frames.
void TurnWatching(WPARAM key, std::initializer_list<Sight> sights)
{
    HWND window = theReader.window;
    SendMessageW(window, WM_KEYDOWN, key, 0);
    ASSERT_TRUE(theReader.turn.animating) << "the page turned";
    for (int frame = 0; frame <= 10; ++frame) {
        if (frame > 0) SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
        UpdateWindow(window);
        for (const Sight& s : sights)
            if (frame >= s.first && frame <= s.last)
                EXPECT_TRUE(BackBufferAt(s.x, s.y, s.colour)) << s.what << ", frame " << frame;
    }
    EXPECT_FALSE(theReader.turn.animating);
}

TEST_F(Pictures, AHalfThatCouldNotBeDecodedFoldsAwayBlack)
{
    // Six pictures of one size, the fourth not decodable: 800 x 600 fits each into 400 x 200 in a
    // half (rows 200 to 399), and in single-page mode into halves of 400 x 400 (rows 100 to 499).
    HWND window = theReader.window;
    // The real timer is stopped so that only the ticks sent by TurnWatching move the fold;
    // otherwise the frame numbers would not match the progress. It is started again at the end of
    // the test.
    KillTimer(window, kAnimationTimerId);
    ASSERT_NE(Open(Fixture(L"undecodable.zip"), 1), nullptr);
    EXPECT_EQ(Title(), L"Quillet - undecodable.zip [1 / 6] =>  \"1.png\"  \"2.png\"");

    // The first turn leads to the spread at index 2, whose right half is the fourth picture.
    TurnWatching(VK_RIGHT, {{600, 300, 10, 10, kBlack, "the fourth picture's half"}});
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_TRUE(BackBufferAt(200, 300, kBlue));
    // Turning on, the black half folds onto the centre line over the new right page.
    TurnWatching(VK_RIGHT, {
        {600, 300, 0, 0, kBlack, "the old right page covers the new one"},
        {410, 300, 0, 4, kBlack, "the old right page as it folds"},
        {760, 300, 1, 10, kMagenta, "the new right page beside the fold"},
        {200, 300, 0, 5, kBlue, "the old left page"},
        {200, 300, 8, 10, kYellow, "the new left page"},
    });
    // Goes back from the spread at index 4 to the one at 2, so that the next turn back starts with
    // the black half on the right.
    TurnWatching(VK_LEFT, {{600, 300, 10, 10, kBlack, "the fourth picture's half again"}});
    // Turning back, the black half stays where it stood until the new right page opens over it.
    TurnWatching(VK_LEFT, {
        {600, 300, 0, 7, kBlack, "the old right page"},
        {390, 300, 0, 4, kBlue, "the old left page as it folds"},
        {600, 300, 8, 10, kGreen, "the new right page"},
    });
    EXPECT_EQ(theReader.currentPage, 0);

    // In single-page mode both halves of the picture that cannot be decoded are black.
    ASSERT_NE(Open(Fixture(L"undecodable.zip"), 0), nullptr);
    // With no sights to check, this still makes sure that the turn starts and ends. It moves on to
    // the second picture.
    TurnWatching(VK_RIGHT, {});
    TurnWatching(VK_RIGHT, {{200, 300, 10, 10, kBlue, "the third picture"}});
    TurnWatching(VK_RIGHT, {{200, 300, 10, 10, kBlack, "the fourth picture"}, {600, 300, 10, 10, kBlack, "the fourth picture"}});
    TurnWatching(VK_RIGHT, {
        {200, 300, 0, 5, kBlack, "the old left half"},
        {410, 300, 0, 4, kBlack, "the old right half as it folds"},
        {760, 300, 1, 10, kYellow, "the new right half beside the fold"},
        {200, 300, 8, 10, kYellow, "the new left half"},
    });
    // Returns from the fifth picture to the fourth, so that the next turn back folds a page with
    // two black halves.
    TurnWatching(VK_LEFT, {});
    TurnWatching(VK_LEFT, {
        {390, 300, 0, 4, kBlack, "the old left half as it folds"},
        {600, 300, 0, 7, kBlack, "the old right half"},
        {200, 300, 4, 10, kBlue, "the new left half beside the fold"},
    });
    EXPECT_EQ(theReader.currentPage, 2);
    // Starts the timer again for the tests that follow, since they use the same window.
    SetTimer(window, kAnimationTimerId, kAnimationPeriodMs, nullptr);
}

TEST_F(Pictures, FolderPictureDeletedAfterListingShowsBlack)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The test deletes files, so it works on copies in a folder of its own and leaves the shared
    // fixtures alone.
    const std::wstring folder = std::wstring(temp) + L"quillet-deleted\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    // Files left by a run that stopped before its clean-up would otherwise join the list and
    // change the count of 3.
    EmptyFolder(folder);
    // The copies get numbered names because A.jpg and a.JPG would be one file in a folder that
    // ignores case. The numbers also fix the order in the list.
    const wchar_t* copies[][2] = {{L"A.jpg", L"1.jpg"}, {L"a.JPG", L"2.jpg"}, {L"b.png", L"3.png"}};
    for (const auto& copy : copies)
        ASSERT_TRUE(CopyFileW(Fixture(std::wstring(L"folder\\") + copy[0]).c_str(), (folder + copy[1]).c_str(), FALSE));

    theReader.twoPage = 0;
    OpenDocument((folder + L"3.png").c_str());
    // Called directly, where Open would also paint: the pictures have to be listed, but the second
    // file must be gone before the queue runs and anything is drawn.
    CreateViewer();
    auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->PageCount(), 3);
    ASSERT_TRUE(DeleteFileW((folder + L"2.jpg").c_str()));
    PumpMessages();
    EXPECT_TRUE(BackBufferAt(400, 300, kGreen));
    EXPECT_EQ(viewer->TurnPage(1), 1);
    Repaint();
    // The name comes from the list made on opening, so the deleted picture keeps its name and its
    // place.
    EXPECT_EQ(Title(), L"Quillet - 3.png [2 / 3] =>  \"2.jpg\"");
    EXPECT_TRUE(BackBufferAt(400, 300, kBlack));
    EXPECT_EQ(viewer->TurnPage(1), 1);
    Repaint();
    EXPECT_TRUE(BackBufferAt(400, 300, kRed));

    // RemoveDirectoryW removes only an empty folder, so the copies have to go first.
    EmptyFolder(folder);
    RemoveDirectoryW(folder.c_str());
}

TEST_F(Pictures, ViewerOperationsOfAPictureDocument)
{
    CViewerPicture* viewer = Open(Fixture(L"five.zip"), 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(theReader.turn.needsRender, 0);
    EXPECT_EQ(viewer->Find(L"anything"), 1);
    EXPECT_EQ(viewer->GoToPosition(5), 0);
    EXPECT_EQ(viewer->GetPosition(), 0);
    EXPECT_FALSE(viewer->KeepsPlaceAsPosition());
    EXPECT_EQ(theReader.currentPage, 0);
    viewer->Refresh();
    EXPECT_EQ(theReader.turn.needsRender, 1);
    PumpMessages();
    EXPECT_EQ(theReader.turn.needsRender, 0) << "the refresh invalidated the window";

    CreateViewer();
    EXPECT_EQ(theReader.viewer.get(), viewer) << "nothing is replaced without a new document";
}

namespace {

// A page surface as it shows: its size and the bytes of its rows.
std::vector<uint8_t> PageBytes(const CDIB& page)
{
    // GDI may hold back drawing calls in a batch, so they have to be finished before the bitmap's
    // memory is read directly.
    GdiFlush();
    // The size goes in first, low byte before high byte, so 400 becomes 0x90, 0x01. Two pages with
    // equally many bytes but different shapes then compare as different.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(page.width), static_cast<uint8_t>(page.width >> 8),
                               static_cast<uint8_t>(page.height), static_cast<uint8_t>(page.height >> 8)};
    // A page without bits gives only its four size bytes, so it differs from a page that was
    // really painted black.
    if (page.bits) bytes.insert(bytes.end(), page.bits, page.bits + static_cast<size_t>(page.stride) * page.height);
    return bytes;
}

}  // namespace

// Every decoder runs on the read-ahead's thread: the OLE loader for jpg, gif, bmp and the
// metafiles, GDI+ for png, and the pictures that neither can decode, from folders and from
// archives with damaged and undecodable entries. Each forward turn takes the spread read ahead,
// and shows the pages and title that decoding the same spread again shows.
TEST_F(Pictures, EveryFormatReadAheadShowsWhatDecodingShows)
{
    for (const wchar_t* document : {L"formats\\1.png", L"damaged.zip", L"undecodable.zip", L"five.zip"}) {
        for (int twoPage : {1, 0}) {
            // Every failure then names the document and the mode, as the same checks run for eight
            // combinations.
            SCOPED_TRACE(std::string(twoPage ? "two pages, " : "one page, ") + WideToAnsi(document));
            CViewerPicture* viewer = Open(Fixture(document), twoPage);
            ASSERT_NE(viewer, nullptr);
            ASSERT_EQ(theReader.currentPage, 0);
            int turns = 0;
            // Runs as long as a further spread or page exists: five pictures give two turns in
            // two-page mode and four in single-page mode.
            while (theReader.currentPage + (twoPage ? 2 : 1) < viewer->PageCount()) {
                // The read-ahead works on another thread. Without this wait the turn could come
                // before the next spread is ready, and the count of taken spreads would depend on
                // timing.
                viewer->readAhead.WaitUntilIdle();
                const int taken = viewer->readAhead.taken;
                TurnPageBy(+1);
                PumpMessages();
                // Exactly one more spread taken shows that the turn used the one read ahead and
                // did not decode it itself.
                EXPECT_EQ(viewer->readAhead.taken, taken + 1) << "at page " << theReader.currentPage;
                // The bytes are copied because the refresh draws into the same surfaces again.
                const std::vector<uint8_t> left = PageBytes(theReader.surfaces.leftPage), right = PageBytes(theReader.surfaces.rightPage);
                const std::wstring title = Title();
                viewer->Refresh();
                PumpMessages();
                EXPECT_EQ(PageBytes(theReader.surfaces.leftPage), left) << "at page " << theReader.currentPage;
                EXPECT_EQ(PageBytes(theReader.surfaces.rightPage), right) << "at page " << theReader.currentPage;
                EXPECT_EQ(Title(), title);
                ++turns;
            }
            // Fails if the loop never ran, which would otherwise pass without checking anything.
            EXPECT_GE(turns, 1);
            // Dialogs caught on the way are dropped here without being checked.
            TakeCaughtDialogs();
        }
    }
}
