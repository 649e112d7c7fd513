#include <algorithm>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "reader/bookmarks.h"
#include "reader/font_setting.h"
#include "reader/text_font.h"
#include "tests/support/opened_document.h"
#include "tests/support/message_boxes.h"
#include "tests/sweep_support.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

// Registry values of every type and byte count read by start-up's font setting and by the
// bookmark slots, and the slots followed; nothing read may change what is stored.

namespace {

// A byte count that stands for the whole text with its terminating zero.
constexpr DWORD kWithZero = ~0u;

struct RawCase {
    const wchar_t* name;
    DWORD type;
    std::wstring text;   // the data, as many bytes of it as bytes says
    DWORD bytes;
};

void Store(const wchar_t* value, const RawCase& c)
{
    const DWORD bytes = c.bytes == kWithZero ? static_cast<DWORD>(2 * (c.text.size() + 1)) : c.bytes;
    std::wstring data = c.text;
    data.resize(bytes / 2 + 1, L'\0');   // room for an odd last byte
    StoreRaw(value, c.type, data.data(), bytes);
}

DWORD Bytes(const std::wstring& text) { return static_cast<DWORD>(2 * text.size()); }

std::wstring Padded(const std::wstring& head, size_t characters, const std::wstring& tail)
{
    return head + std::wstring(characters - head.size() - tail.size(), L'F') + tail;
}

}  // namespace

TEST_F(Sweep, StoredFontValuesGiveDefaultsOrHeldSettings)
{
    const std::wstring good = L"24;Arial;700";
    const std::wstring longFace = Padded(L"24;", 511, L";700");   // 1024 bytes with its zero
    const std::wstring face31(31, L'f'), face32(32, L'f');
    struct Case {
        RawCase raw;
        int size; std::wstring face; int weight;
    } cases[] = {
        {{L"no terminator", REG_SZ, good, Bytes(good)}, 24, L"Arial", 700},
        {{L"odd count cutting the weight", REG_SZ, good, Bytes(good) - 1}, 24, L"Arial", 100},
        {{L"odd count after the zero", REG_SZ, good, 2 * (good.size() + 1) + 1}, 24, L"Arial", 700},
        {{L"one byte", REG_SZ, good, 1}, 20, L"굴림", 600},
        {{L"no bytes", REG_SZ, good, 0}, 20, L"굴림", 600},
        {{L"REG_EXPAND_SZ", REG_EXPAND_SZ, good, kWithZero}, 20, L"굴림", 600},
        {{L"REG_MULTI_SZ", REG_MULTI_SZ, good, kWithZero}, 20, L"굴림", 600},
        {{L"REG_BINARY", REG_BINARY, good, kWithZero}, 20, L"굴림", 600},
        {{L"REG_DWORD", REG_DWORD, good, 4}, 20, L"굴림", 600},
        {{L"REG_NONE", REG_NONE, good, kWithZero}, 20, L"굴림", 600},
        {{L"1024 bytes", REG_SZ, longFace, 1024}, 24, L"굴림", 700},
        {{L"1026 bytes", REG_SZ, longFace + L"F", 1026}, 20, L"굴림", 600},
        {{L"face of 31", REG_SZ, L"30;" + face31 + L";400", kWithZero}, 30, face31, 400},
        {{L"face of 32", REG_SZ, L"30;" + face32 + L";400", kWithZero}, 30, L"굴림", 400},
        {{L"empty face", REG_SZ, L"30;;400", kWithZero}, 30, L"", 400},
        {{L"zeros", REG_SZ, L"0;Arial;0", kWithZero}, kMinFontSize, L"Arial", kMinFontWeight},
        {{L"negative", REG_SZ, L"-99999;Arial;-5", kWithZero}, kMinFontSize, L"Arial", kMinFontWeight},
        {{L"large", REG_SZ, L"99999;Arial;99999", kWithZero}, kMaxFontSize, L"Arial", 99999},
        {{L"largest int", REG_SZ, L"2147483647;Arial;2147483647", kWithZero}, kMaxFontSize, L"Arial", 2147483647},
        {{L"beyond int", REG_SZ, L"99999999999;Arial;-99999999999", kWithZero}, 20, L"Arial", 600},
        {{L"not numbers", REG_SZ, L"big;Arial;bold", kWithZero}, 20, L"Arial", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.raw.name)));
        Store(L"FONT", c.raw);
        const std::string stored = RawValue(L"FONT");
        theReader.surfaces.fontSize = 20;   // as the program starts
        const FontSetting setting = ReadStoredFontSetting();
        EXPECT_EQ(setting.size, c.size);
        EXPECT_EQ(setting.face, c.face);
        EXPECT_EQ(setting.weight, c.weight);
        EXPECT_GE(setting.size, kMinFontSize);
        EXPECT_LE(setting.size, kMaxFontSize);
        EXPECT_LE(setting.face.size(), static_cast<size_t>(kFaceNameLimit));
        EXPECT_EQ(RawValue(L"FONT"), stored) << "reading changed the stored value";

        // The setting makes the text font and a text is laid out and painted with it.
        theReader.surfaces.fontSize = setting.size;
        theReader.logFont.lfHeight = -setting.size;
        theReader.logFont.lfWeight = setting.weight;
        wcsncpy(theReader.logFont.lfFaceName, setting.face.c_str(), LF_FACESIZE - 1);
        CreateTextFont();
        EXPECT_EQ(theReader.surfaces.lineHeight, LineHeightFor(setting.size));
        OpenAsUser(SweepFixture(L"text\\tall.txt"));
        auto* viewer = dynamic_cast<CViewerText*>(theReader.viewer.get());
        ASSERT_NE(viewer, nullptr);
        EXPECT_GT(viewer->PageCount(), 0);
        EXPECT_FALSE(BackBufferBlackAt(3, 3));
    }
    theReader.logFont.lfHeight = -20;
    theReader.logFont.lfWeight = 600;
    wcsncpy(theReader.logFont.lfFaceName, L"굴림", LF_FACESIZE - 1);
    CreateTextFont();
}

TEST_F(Sweep, BookmarkValuesOfAnyShapeLoadAndFollowWithoutHarm)
{
    const std::wstring text = SweepFixture(L"text\\nul_ansi.txt");
    const std::wstring archive = SweepFixture(L"archives\\base.zip");
    const std::wstring broken = SweepFixture(L"archives\\garbage.zip");
    const std::wstring missing = SweepFixture(L"text\\missing.txt");
    const std::wstring overlong = L"0;C:\\" + std::wstring(480, L'p') + L"\\a.txt;1;2";
    const std::wstring toArchive = L"1;" + archive + L";2;0", toText = L"0;" + text + L";0;40";
    enum Follow { Nothing, Opens, ZipFails };
    struct Case {
        RawCase raw;
        std::wstring label; Follow follow; std::wstring path; int page;
    } cases[] = {
        {{L"no terminator", REG_SZ, toArchive, Bytes(toArchive)}, L"base.zip -> Pg(3)", Opens, archive, 2},
        {{L"odd count", REG_SZ, toText, Bytes(toText) + 1}, L"nul_ansi.txt -> Pg(1)", Opens, text, 0},
        {{L"REG_EXPAND_SZ", REG_EXPAND_SZ, toArchive, kWithZero}, L"Empty", Nothing, L"", 0},
        {{L"REG_MULTI_SZ", REG_MULTI_SZ, toArchive, kWithZero}, L"Empty", Nothing, L"", 0},
        {{L"REG_DWORD", REG_DWORD, L"ab", 4}, L"Empty", Nothing, L"", 0},
        {{L"1026 bytes", REG_SZ, Padded(toArchive, 512, L""), kWithZero}, L"Empty", Nothing, L"", 0},
        {{L"path of 480 characters", REG_SZ, overlong, kWithZero}, L"a.txt -> Pg(2)", Nothing, L"", 0},
        {{L"page beyond the last", REG_SZ, L"1;" + archive + L";2147483647;0", kWithZero}, L"base.zip -> Pg(2147483648)", Opens,
         archive, 0},
        {{L"least page", REG_SZ, L"1;" + archive + L";-2147483648;0", kWithZero}, L"base.zip -> Pg(-2147483647)", Opens, archive, 0},
        {{L"page beyond int", REG_SZ, L"1;" + archive + L";99999999999;0", kWithZero}, L"base.zip -> Pg(1)", Opens, archive, 0},
        {{L"position beyond the text", REG_SZ, L"0;" + text + L";9;2147483647", kWithZero}, L"nul_ansi.txt -> Pg(10)", Opens,
         text, 0},
        {{L"least position", REG_SZ, L"0;" + text + L";9;-2147483648", kWithZero}, L"nul_ansi.txt -> Pg(10)", Opens, text, 0},
        {{L"archive that does not open", REG_SZ, L"1;" + broken + L";1;0", kWithZero}, L"garbage.zip -> Pg(2)", ZipFails,
         broken, 0},
        {{L"document that is gone", REG_SZ, L"0;" + missing + L";4;10", kWithZero}, L"missing.txt -> Pg(5)", Nothing, L"", 0},
    };
    const UserBookmarksRestored restored;
    // Five at a time, one per slot, as the menu shows them.
    for (size_t first = 0; first < sizeof cases / sizeof cases[0]; first += kBookmarkSlots) {
        std::string stored[kBookmarkSlots];
        const size_t end = std::min(first + kBookmarkSlots, sizeof cases / sizeof cases[0]);
        for (size_t i = first; i < end; ++i) {
            const Case& c = cases[i];
            const int slot = static_cast<int>(i - first);
            Store(BookmarkValueName(slot).c_str(), c.raw);
            stored[slot] = RawValue(BookmarkValueName(slot).c_str());
        }
        LoadBookmarks();
        for (size_t i = first; i < end; ++i) {
            const Case& c = cases[i];
            const int slot = static_cast<int>(i - first);
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.raw.name)));
            EXPECT_EQ(theReader.bookmarks[slot].label, c.label);

            // Start from a document of several pages, away from its first page.
            OpenAsUser(text);
            RunMenu(kCmdNextPage);
            const std::wstring shownPath = OpenedPath();
            const int shownPage = theReader.currentPage;
            TakeCaughtDialogs();
            RunMenu(slot == 0 ? kCmdLastPosition : kCmdGoBookmark1 + slot - 1);
            const std::vector<CaughtDialog> boxes = TakeCaughtDialogs();
            if (c.follow == Nothing) {
                EXPECT_EQ(OpenedPath(), shownPath);
                EXPECT_EQ(theReader.currentPage, shownPage);
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            EXPECT_EQ(OpenedPath(), c.path);
            EXPECT_EQ(theReader.currentPage, c.page);
            if (c.follow == ZipFails) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, L"zip open fail");
                auto* viewer = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
                ASSERT_NE(viewer, nullptr);
                EXPECT_EQ(viewer->PageCount(), 0);
            } else {
                EXPECT_TRUE(boxes.empty());
            }
            theReader.turn.animating = false;
            theReader.turn.progress = 1.0f;
        }
        for (int slot = 0; slot < static_cast<int>(end - first); ++slot)
            EXPECT_EQ(RawValue(BookmarkValueName(slot).c_str()), stored[slot]) << "slot " << slot << " was changed";
    }
}
