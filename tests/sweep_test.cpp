#include <string>
#include <vector>

#include "app/context_menu.h"
#include "reader/navigation.h"
#include "tests/support/opened_document.h"
#include "tests/support/message_boxes.h"
#include "tests/sweep_support.h"
#include "viewer/picture/viewer_picture.h"

// Pictures and archives opened as a user opens them, every page turned and painted. The client
// is 800 x 600 and every good picture is twice as wide as high, so a picture that shows fills
// 400 x 200 of its half in two-page mode and 800 x 400 in single-page mode.

namespace {

enum class Look {
    Black,    // no bitmap: the black back buffer shows
    Shown,    // its own size, in its colour
    Either,   // black, or its own size
    Any,      // black, or whatever a decoder made of it
    Palette,  // black, or its own size in one of the archives' four colours
};

struct Expected {
    Look look;
    Rgb colour;
};

constexpr Expected kBlackArea{Look::Black, kBlack};
Expected Colour(Rgb colour) { return {Look::Shown, colour}; }

// A picture fixture's name says what it must show: "look-format-...".
Expected FromFixtureName(const std::wstring& name)
{
    const size_t dash = name.find(L'-');
    const std::wstring look = name.substr(0, dash), format = name.substr(dash + 1, 3);
    const Rgb colour = format == L"png" ? kRed : format == L"jpg" ? kGreen : format == L"gif" ? kBlue
                     : format == L"bmp" ? kYellow : format == L"wmf" ? kMagenta : kCyan;
    if (look == L"black") return kBlackArea;
    if (look == L"shown") return {Look::Shown, colour};
    if (look == L"either") return {Look::Either, colour};
    return {Look::Any, colour};
}

bool IsPaletteColour(const Rgb& seen)
{
    for (const Rgb& colour : {kRed, kGreen, kBlue, kYellow})
        if (Near(seen, colour, kSweepTolerance)) return true;
    return false;
}

// One picture's area: the page surfaces that hold it and the points of the back buffer it covers.
void ExpectArea(const std::vector<const CDIB*>& pages, int width, int height, const std::vector<POINT>& points,
                const Expected& e)
{
    bool held = true;
    for (const CDIB* page : pages) held = held && page->bits != nullptr;
    if (e.look == Look::Black) EXPECT_FALSE(held) << "a picture without bitmap keeps a page surface";
    if (e.look == Look::Shown) EXPECT_TRUE(held) << "the picture does not show";
    if (!held) {
        for (const POINT& p : points) EXPECT_TRUE(BackBufferBlackAt(p.x, p.y)) << "not black at " << p.x << ", " << p.y;
        return;
    }
    if (e.look == Look::Any) return;
    for (const CDIB* page : pages) {
        if (e.look == Look::Either) {
            // Another decoder may measure the content otherwise, but it is fitted into the half.
            EXPECT_TRUE((page->width == width && page->height <= 600) || (page->height == 600 && page->width <= width))
                << page->width << " x " << page->height;
            continue;
        }
        EXPECT_EQ(page->width, width);
        EXPECT_EQ(page->height, height);
    }
    for (const POINT& p : points) {
        if (e.look == Look::Shown) EXPECT_TRUE(BackBufferAt(p.x, p.y, e.colour, kSweepTolerance));
        if (e.look == Look::Palette) EXPECT_TRUE(IsPaletteColour(PixelOf(theReader.surfaces.backBuffer, p.x, p.y))) << p.x << ", " << p.y;
    }
}

std::wstring PictureTitle(const CViewerPicture& viewer, int first, int shown)
{
    std::wstring title = L"Quillet - " + OpenedFileName() + L" [" + std::to_wstring(first + 1) + L" / " +
                         std::to_wstring(viewer.PageCount()) + L"] =>";
    for (int k = first; k < first + shown && k < viewer.PageCount(); ++k) title += L"  \"" + viewer.Entry(k).name + L"\"";
    return title.substr(0, 1023);
}

// Turns through every page of the open picture document in the current mode, painting every
// frame, and checks each page against what its picture must show.
void WalkPictures(const std::vector<Expected>& expected)
{
    auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->PageCount(), static_cast<int>(expected.size()));
    const int count = viewer->PageCount(), step = theReader.twoPage ? 2 : 1;
    for (int page = 0;; page += step) {
        SCOPED_TRACE("page index " + std::to_string(page));
        ASSERT_EQ(theReader.currentPage, page);
        ASSERT_FALSE(theReader.turn.animating);
        EXPECT_EQ(Title(), PictureTitle(*viewer, page, step));
        if (theReader.twoPage) {
            for (int slot = 0; slot < 2; ++slot) {
                const CDIB* half = slot == 0 ? &theReader.surfaces.leftPage : &theReader.surfaces.rightPage;
                const int x = slot == 0 ? 200 : 600;
                if (page + slot < count) {
                    SCOPED_TRACE(viewer->Entry(page + slot).name);
                    ExpectArea({half}, 400, 200, {{x, 300}, {x - 150, 250}}, expected[page + slot]);
                } else {
                    EXPECT_TRUE(BackBufferAt(x, 300, kWhite)) << "the slot after the last picture";
                }
            }
        } else if (count > 0) {
            SCOPED_TRACE(viewer->Entry(page).name);
            ExpectArea({&theReader.surfaces.leftPage, &theReader.surfaces.rightPage}, 400, 400, {{395, 300}, {405, 300}, {100, 150}}, expected[page]);
        }
        if (page + step >= count) break;
        TurnAndAnimate(+1);
    }
    const int last = theReader.currentPage;
    TurnPageBy(+1);
    EXPECT_EQ(theReader.currentPage, last) << "a turn past the last page";
    EXPECT_FALSE(theReader.turn.animating);
}

void ExpectZipOpenFail(bool fails)
{
    const std::vector<CaughtDialog> boxes = TakeCaughtDialogs();
    if (!fails) {
        EXPECT_TRUE(boxes.empty()) << "no message for an archive that opens";
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"zip open fail");
    EXPECT_EQ(boxes[0].caption, L"Quillet");
}

struct ArchiveCase {
    const wchar_t* file;
    bool openFails;
    std::vector<std::pair<std::wstring, Expected>> pictures;   // in list order
};

void ExpectArchive(const ArchiveCase& c)
{
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
    OpenAsUser(SweepFixture(std::wstring(L"archives\\") + c.file));
    ExpectZipOpenFail(c.openFails);
    auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
    ASSERT_NE(viewer, nullptr);
    std::vector<std::wstring> names;
    std::vector<Expected> looks;
    for (const auto& picture : c.pictures) {
        names.push_back(picture.first);
        looks.push_back(picture.second);
    }
    std::vector<std::wstring> listed;
    for (const PictureEntry& entry : viewer->pictures) listed.push_back(entry.name);
    EXPECT_EQ(listed, names);
    if (listed == names) WalkPictures(looks);
}

std::vector<std::pair<std::wstring, Expected>> BasePictures(const std::vector<Expected>& looks)
{
    const wchar_t* names[] = {L"p1.png", L"p2.png", L"p3.png", L"p4.png"};
    std::vector<std::pair<std::wstring, Expected>> pictures;
    for (size_t i = 0; i < looks.size(); ++i) pictures.push_back({names[i], looks[i]});
    return pictures;
}

}  // namespace

TEST_F(Sweep, PicturesDamagedInEveryWayShowBlackOrThemselves)
{
    const std::vector<std::wstring> files = FilesOf(L"pictures");
    ASSERT_GT(files.size(), 150u);
    std::vector<Expected> expected;
    for (const std::wstring& name : files) expected.push_back(FromFixtureName(name));

    // Any file of the folder opens the whole folder at its first picture.
    theReader.currentPage = 5;
    OpenAsUser(SweepFixture(L"pictures\\" + files[files.size() / 2]));
    auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
    ASSERT_NE(viewer, nullptr);
    std::vector<std::wstring> listed;
    for (const PictureEntry& entry : viewer->pictures) listed.push_back(entry.name);
    ASSERT_EQ(listed, files);
    WalkPictures(expected);

    RunMenu(kCmdTwoPage);
    ASSERT_EQ(theReader.twoPage, 0);
    GoToPageWithSound(0);
    TurnAndAnimate(0);
    WalkPictures(expected);
}

TEST_F(Sweep, ArchivesCutAtAnyOffsetDoNotOpen)
{
    const std::vector<std::wstring> files = FilesOf(L"archives\\cut");
    ASSERT_GE(files.size(), 30u);
    // The last cut leaves the directory whole and takes half of the comment's length, which
    // minizip does without.
    ExpectArchive({(L"cut\\" + files.back()).c_str(), false,
                   BasePictures({Colour(kRed), Colour(kGreen), Colour(kBlue), Colour(kYellow)})});
    for (size_t i = 0; i + 1 < files.size(); ++i) ExpectArchive({(L"cut\\" + files[i]).c_str(), true, {}});
}

TEST_F(Sweep, ArchivesWithAFlippedByteShowWhatTheyStillHold)
{
    const std::vector<std::wstring> files = FilesOf(L"archives\\flip");
    ASSERT_GE(files.size(), 30u);
    for (const std::wstring& file : files) {
        SCOPED_TRACE(testing::PrintToString(file));
        OpenAsUser(SweepFixture(L"archives\\flip\\" + file));
        const bool openFailed = !TakeCaughtDialogs().empty();
        auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
        ASSERT_NE(viewer, nullptr);
        EXPECT_LE(viewer->PageCount(), 4);
        if (openFailed) EXPECT_EQ(viewer->PageCount(), 0);
        WalkPictures(std::vector<Expected>(static_cast<size_t>(viewer->PageCount()), {Look::Palette, kBlack}));
    }
}

TEST_F(Sweep, ArchivesThatLieEndInTheirReaction)
{
    const Expected red = Colour(kRed), green = Colour(kGreen), blue = Colour(kBlue), yellow = Colour(kYellow);
    const std::wstring cutName(255, L'x');
    const ArchiveCase cases[] = {
        {L"base.zip", false, BasePictures({red, green, blue, yellow})},
        {L"garbage.zip", true, {}},
        // A directory of noise opens but lists nothing.
        {L"garbage_directory.zip", false, {}},
        // The listing stops where the count says or where the directory ends, whichever is first.
        {L"count_1.zip", false, BasePictures({red})},
        {L"count_3.zip", false, BasePictures({red, green, blue})},
        {L"count_disagrees.zip", true, {}},
        // p1 (stored) and p2 (deflated) lie about their sizes.
        {L"size_longer.zip", false, BasePictures({kBlackArea, kBlackArea, blue, yellow})},
        {L"size_shorter.zip", false, BasePictures({kBlackArea, kBlackArea, blue, yellow})},
        // A deflated entry of no bytes cannot be opened, and the listing stops there.
        {L"size_zero.zip", false, BasePictures({kBlackArea})},
        {L"size_huge.zip", false, BasePictures({kBlackArea, kBlackArea, blue, yellow})},
        {L"size_compressed_shorter.zip", false, BasePictures({kBlackArea, kBlackArea, blue, yellow})},
        {L"size_compressed_longer.zip", false, BasePictures({red, green, blue, yellow})},
        // The list keeps the later size of a name, the reader finds the first entry of it.
        {L"duplicate_first_longer.zip", false, {{L"dup.png", kBlackArea}, {L"q.png", blue}}},
        {L"duplicate_first_shorter.zip", false, {{L"dup.png", green}, {L"q.png", blue}}},
        {L"bzip2_second.zip", false, BasePictures({red})},
        {L"encrypted_second.zip", false, BasePictures({red, kBlackArea, blue, yellow})},
        {L"zip64_local.zip", false, BasePictures({red, green, blue, yellow})},
        {L"zip64_central.zip", false, BasePictures({red, green, blue, yellow})},
        // A zip64 size that its local header does not repeat stops the listing at once.
        {L"zip64_huge.zip", false, {}},
        // Names of 65,535 bytes are cut to 259: one is then no picture, the other is read by its
        // place under its cut name.
        {L"names_65535.zip", false, {{L"ok.png", blue}, {cutName + L".png", green}}},
    };
    for (const ArchiveCase& c : cases) ExpectArchive(c);
}

// A count of 0 or 65,535 (read as unknown) or one larger than the directory: the listing runs
// until reading the next directory record fails, and the pictures listed must still be read.
TEST_F(Sweep, ArchivesListedUntilTheDirectoryEndsStillShowTheirPictures)
{
    const Expected red = Colour(kRed), green = Colour(kGreen), blue = Colour(kBlue), yellow = Colour(kYellow);
    const ArchiveCase cases[] = {
        {L"count_0.zip", false, BasePictures({red, green, blue, yellow})},
        {L"count_10.zip", false, BasePictures({red, green, blue, yellow})},
        {L"count_65535.zip", false, BasePictures({red, green, blue, yellow})},
        // The two pictures behind 65,533 other entries.
        {L"entries_65535.zip", false, {{L"zz1.png", red}, {L"zz2.png", green}}},
    };
    for (const ArchiveCase& c : cases) ExpectArchive(c);
}
