#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/picture/picture_fit.h"
#include "viewer/picture/picture_order.h"

namespace {

std::vector<std::wstring> Names(const std::vector<PictureEntry>& pictures)
{
    std::vector<std::wstring> names;
    for (const PictureEntry& entry : pictures) names.push_back(entry.name);
    return names;
}

}  // namespace

TEST(PictureTypes, LastThreeCharactersWithoutAsciiCase)
{
    struct Case { const wchar_t* name; int type; } cases[] = {
        {L"scan.jpg", 1}, {L"scan.JPG", 1}, {L"scanjpg", 1}, {L"jpg", 1}, {L"x/1.PnG", 2}, {L"a.gif", 3},
        {L"a.Bmp", 4}, {L"a.wmf", 5}, {L"a.EMF", 6}, {L"scan.jpeg", 0}, {L"scan.tiff", 0}, {L"a.jp", 0},
        {L"pg", 0}, {L"", 0}, {L"x/", 0}, {L"inner.zip", 0}, {L"a.jp\x0120", 0}, {L"a.\xFF4A\xFF50\xFF47", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureTypeOf(c.name), c.type) << testing::PrintToString(std::wstring(c.name));
}

// The list holds pictures only, ordered by code units as unsigned numbers (no case folding, no
// numbers, the dot below the slash), each name once with what it brought last.
TEST(PictureOrder, PicturesInCodeUnitOrder)
{
    PictureCollection folder;
    for (const wchar_t* name : {L"b.png", L"A.jpg", L"a.JPG", L"notes.txt"}) folder.Offer(name, 0);
    const std::vector<PictureEntry> pictures = folder.InOrder();
    EXPECT_EQ(Names(pictures), (std::vector<std::wstring>{L"A.jpg", L"a.JPG", L"b.png"}));
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].type, 1);
    EXPECT_EQ(pictures[1].type, 1);
    EXPECT_EQ(pictures[2].type, 2);

    PictureCollection archive;
    const struct { const wchar_t* name; uint32_t size; } entries[] = {
        {L"10.jpg", 7}, {L"2.jpg", 14}, {L"x/", 0}, {L"x/1.gif", 5}, {L"readme.txt", 9}, {L"inner.zip", 40},
        {L"ch1/001.jpg", 1}, {L"ch1.jpg", 2}, {L"B.jpg", 3}, {L"a.jpg", 4}, {L"\xAC00.bmp", 6}, {L"\x00E9.bmp", 8},
        {L"2.jpg", 21},
    };
    for (const auto& entry : entries) archive.Offer(entry.name, entry.size);
    const std::vector<PictureEntry> listed = archive.InOrder();
    EXPECT_EQ(Names(listed), (std::vector<std::wstring>{L"10.jpg", L"2.jpg", L"B.jpg", L"a.jpg", L"ch1.jpg", L"ch1/001.jpg",
                                                        L"x/1.gif", L"\x00E9.bmp", L"\xAC00.bmp"}));
    ASSERT_EQ(listed.size(), 9u);
    EXPECT_EQ(listed[0].size, 7u);
    EXPECT_EQ(listed[1].size, 21u) << "a name met again replaces the earlier entry";
    EXPECT_EQ(listed[6].type, 3);
    EXPECT_TRUE(PictureCollection().InOrder().empty());
}

// Two entries of one name: the picture is read from the first entry's place into the later
// entry's size, as a read by the name found the first entry.
TEST(PictureOrder, ANameMetAgainKeepsThePlaceOfItsFirstEntry)
{
    PictureCollection archive;
    archive.Offer(L"dup.png", 10, {100, 0});
    archive.Offer(L"other.png", 20, {200, 1});
    archive.Offer(L"dup.png", 30, {300, 2});
    const std::vector<PictureEntry> listed = archive.InOrder();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, L"dup.png");
    EXPECT_EQ(listed[0].size, 30u);
    EXPECT_EQ(listed[0].place.directoryOffset, 100u);
    EXPECT_EQ(listed[0].place.number, 0u);
    EXPECT_EQ(listed[1].place.directoryOffset, 200u);
    EXPECT_EQ(listed[1].place.number, 1u);
}

TEST(PictureFitting, HalfWindowsInSingleAndDoublePrecision)
{
    struct Case { const char* name; bool split; int w, h, a, b; PictureFit fit; } cases[] = {
        {"wide picture split over 800 x 600", true, 1000, 500, 800, 600, {0, 200}},
        {"tall picture in half of 1000 x 600", false, 500, 1000, 1000, 600, {200, 0}},
        {"small picture is enlarged", false, 32, 16, 800, 600, {0, 400}},
        {"odd client width halves exactly for the rows", true, 1000, 500, 801, 600, {0, 199}},
        {"square picture split over a square window", true, 600, 300, 600, 600, {0, 300}},
        {"no columns to split in a window of one", true, 1, 5, 1, 0, {0, 0}},
        {"ratio rounded to single precision", false, 1, 3, 800, 600, {199, 0}},
    };
    for (const Case& c : cases) {
        const PictureFit fit = c.split ? FitSplitIntoHalves(c.w, c.h, c.a, c.b) : FitIntoHalf(c.w, c.h, c.a, c.b);
        EXPECT_EQ(fit.slackWidth, c.fit.slackWidth) << c.name;
        EXPECT_EQ(fit.slackHeight, c.fit.slackHeight) << c.name;
    }
}

