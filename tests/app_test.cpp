/*
 * Drives the program's window and its one reader, theReader, with real window messages and direct
 * calls, then reads the results back from theReader's fields. The suite stores a font setting and
 * makes the window once, and that window and reader carry their state from test to test. So the
 * first test must see the reader before StartTestReader has run, and later ones set the page mode,
 * text and turn state they depend on. Most page and turn tests lay out numbered lines to get a
 * known page count, send keys, clicks or timer ticks, and check the page and the animation. The
 * last tests cover the accelerator table, its match with the command table, and the About box.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/context_menu.h"
#include "app/input.h"
#include "reader/create_viewer.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/text_font.h"
#include "res/resource.h"
#include "surface/bitmap_copy.h"
#include "platform/owners.h"
#include "tests/support/opened_document.h"
#include "tests/support/message_boxes.h"
#include "tests/support/test_window.h"
#include "tests/support/timer_periods.h"
#include "platform/system_dlls.h"
#include "viewer/text/viewer_text.h"

namespace {

// Null both when there is no viewer and when the viewer is of another kind, so a test that needs a
// text viewer asserts on this first.
CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

// Lays out a text of short source lines, one display line each.
void LayOutLines(int count)
{
    DocumentText text;
    for (int i = 0; i < count; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    PlantText(text);
    CreateViewer();
    // The last line ends in a line break too, so this also holds that a final break adds no empty
    // line. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(TextViewer()->lines.size(), static_cast<size_t>(count));
    PumpMessages();
}

std::wstring WindowTitle(HWND window)
{
    // Starts empty, so a failed call gives an empty title. Longer titles are cut at 1023
    // characters.
    wchar_t title[1024] = L"";
    GetWindowTextW(window, title, 1024);
    return title;
}

// The accelerator table asks the keyboard state whether Alt is down.
void HoldAlt(bool down)
{
    BYTE keys[256];
    // Reads the whole table first, so that only the two Alt entries change when it is written
    // back. The high bit, 0x80, means the key is down. The state lasts until it is set again, so
    // each HoldAlt(true) needs a HoldAlt(false).
    GetKeyboardState(keys);
    keys[VK_MENU] = keys[VK_LMENU] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

uint32_t BackBufferPixel(int x, int y)
{
    // Takes 4 bytes a pixel and the stride in bytes: (995, 5) is read at 5 * stride + 3980.
    // Nothing is checked here, so the caller must know that the buffer exists and holds the point.
    // Blue is in the low byte of the result.
    return *reinterpret_cast<uint32_t*>(theReader.surfaces.backBuffer.bits + y * theReader.surfaces.backBuffer.stride + 4 * x);
}

}  // namespace

// The order matters: these run on one window and one reader, as the program does.
class Window : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The old settings go first and the font is written before the window is made, so that
        // start-up finds just this font. The start-up test expects its values: 24, Times New
        // Roman, 700.
        DeleteSettingsKey();
        WriteSetting(kSettingsKey, L"24;Times New Roman;700", L"FONT");
        window = StartTestWindow();
    }
    // Static because googletest makes a new fixture object for each test, while the window has to
    // outlast them all.
    static HWND window;
};
HWND Window::window = nullptr;

TEST_F(Window, FirstPaintBeforeStartUpDrawsNothing)
{
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"QUILLET");
    EXPECT_EQ(WindowTitle(window), L"Quillet");
    // Holds only while no test has called StartTestReader, which leaves a viewer and a skin
    // behind. This test therefore has to stay first.
    EXPECT_EQ(theReader.viewer.get(), nullptr);
    EXPECT_EQ(theReader.skin.bits, nullptr);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(theReader.clientWidth, client.right);
    InvalidateRect(window, nullptr, FALSE);
    // UpdateWindow has WM_PAINT handled before it returns, so the next check already sees what the
    // paint did.
    UpdateWindow(window);
    EXPECT_EQ(theReader.viewer.get(), nullptr);
    EXPECT_EQ(TakeCaughtDialogs().size(), 0u);
}

TEST_F(Window, StartUpLeavesAnEmptyTextViewerAndTheStoredFont)
{
    StartTestReader();
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_TRUE(TextViewer()->lines.empty());
    EXPECT_FALSE(DocumentWaiting());
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_TRUE(theReader.viewer->KeepsPlaceAsPosition());

    EXPECT_EQ(theReader.surfaces.fontSize, 24);
    // A negative lfHeight asks for a character height rather than a cell height, so the stored
    // size 24 becomes -24.
    EXPECT_EQ(theReader.logFont.lfHeight, -24);
    EXPECT_STREQ(theReader.logFont.lfFaceName, L"Times New Roman");
    EXPECT_EQ(theReader.logFont.lfWeight, 700);
    // The page counts in later tests rest on this height of 32.
    EXPECT_EQ(theReader.surfaces.lineHeight, 32);
    EXPECT_NE(theReader.textFont, nullptr);
    EXPECT_NE(theReader.pageNumberFont, nullptr);

    ASSERT_NE(theReader.skin.bits, nullptr);
    EXPECT_EQ(theReader.skin.width, 500);
    EXPECT_EQ(theReader.skin.height, 680);
    // The pixel at column 250, row 300, near the middle of the 500 by 680 skin.
    const uint32_t skinPixel = *reinterpret_cast<uint32_t*>(theReader.skin.bits + 300 * theReader.skin.stride + 4 * 250);
    EXPECT_EQ(skinPixel & 0xFF, (skinPixel >> 8) & 0xFF) << "the skin is grey";
    EXPECT_GT(skinPixel & 0xFF, 150u) << "the skin is light paper";
    CDIB copied;
    ASSERT_TRUE(copied.Create(nullptr, 500, 680, 32));
    const GdiObject<HBITMAP> skinBitmap(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PAGE_SKIN)));
    CopyBitmapPixelByPixel(skinBitmap.Get(), copied);
    // One memcmp can cover the whole picture because a row of 500 * 4 = 2000 bytes is already a
    // multiple of 4 and needs no padding between rows.
    EXPECT_EQ(std::memcmp(theReader.skin.bits, copied.bits, 500 * 4 * 680), 0) << "the skin is the GetPixel copy";
    EXPECT_EQ(theReader.surfaces.skinPage.width, theReader.surfaces.pageWidth);
    EXPECT_EQ(theReader.surfaces.skinPage.height, theReader.surfaces.pageHeight);
    EXPECT_EQ(theReader.surfaces.pageCanvas.width, theReader.surfaces.pageWidth);
}

TEST_F(Window, SizeSetsThePageGeometry)
{
    StartTestReader();
    // A page is half the client width, rounded down, and the full height, with neither below 200.
    // Width 300 gives 150 and so 200, 1001 gives 500, height 199 gives 200, and 201 stays as it
    // is.
    struct Case { int width, height, pageWidth, pageHeight; } cases[] = {
        {300, 150, 200, 200}, {1000, 700, 500, 700}, {401, 199, 200, 200}, {1001, 201, 500, 201},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a 1 afterwards can only come from this message.
        theReader.pageSizeChanged = 0;
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
        EXPECT_EQ(theReader.surfaces.pageWidth, c.pageWidth) << c.width << "x" << c.height;
        EXPECT_EQ(theReader.surfaces.pageHeight, c.pageHeight) << c.width << "x" << c.height;
        EXPECT_EQ(theReader.clientWidth, c.width);
        EXPECT_EQ(theReader.pageSizeChanged, 1);
    }
    theReader.pageSizeChanged = 0;
    // Neither kind of size message may touch the geometry: 500 by 201 is what the last case above
    // left, and the 10 by 10 is ignored.
    SendMessageW(window, WM_SIZE, SIZE_MINIMIZED, 0);
    SendMessageW(window, WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(10, 10));
    EXPECT_EQ(theReader.surfaces.pageWidth, 500);
    EXPECT_EQ(theReader.surfaces.pageHeight, 201);
    EXPECT_EQ(theReader.pageSizeChanged, 0);
    SendMessageW(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1200, 800));
    EXPECT_EQ(theReader.surfaces.pageWidth, 600);
    EXPECT_EQ(theReader.pageSizeChanged, 1);
}

TEST_F(Window, PaintAfterResizeRebuildsSurfacesAndShowsTheSpread)
{
    StartTestReader();
    ResizeClient(window, 1000, 700);
    // The flag is back at 0, so the resize has already been taken up and the surfaces below have
    // their new sizes.
    EXPECT_EQ(theReader.pageSizeChanged, 0);
    EXPECT_EQ(theReader.surfaces.skinPage.width, 500);
    EXPECT_EQ(theReader.surfaces.skinPage.height, 700);
    EXPECT_EQ(theReader.surfaces.pageCanvas.width, 500);
    ASSERT_NE(theReader.surfaces.backBuffer.bits, nullptr);
    EXPECT_EQ(theReader.surfaces.backBuffer.width, 1000);
    EXPECT_EQ(theReader.surfaces.backBuffer.height, 700);
    EXPECT_EQ(theReader.surfaces.leftPage.width, 500);
    EXPECT_EQ(theReader.surfaces.rightPage.width, 500);
    // With pages 500 wide, x = 5 lies on the left page and x = 995 on the right one.
    const uint32_t left = BackBufferPixel(5, 5), right = BackBufferPixel(995, 5);
    EXPECT_GT(left & 0xFF, 150u) << "the paper skin is shown on the left page";
    EXPECT_GT(right & 0xFF, 150u) << "and on the right page";
}

TEST_F(Window, FontChangeEmptiesTheWidthCache)
{
    StartTestReader();
    // Two planted widths, far apart in the table, that would survive if only a part of it were
    // emptied.
    theReader.charWidths[L'A'] = 9;
    theReader.charWidths[0xAC00] = 20;
    theReader.logFont.lfHeight = -15;
    CreateTextFont();
    ASSERT_EQ(theReader.charWidths.size(), 65536u);
    // There is one entry for each 16-bit character value, and 0xFF is what an emptied entry holds.
    // ASSERT stops at the first stale entry instead of reporting thousands.
    for (size_t c = 0; c < theReader.charWidths.size(); ++c) ASSERT_EQ(theReader.charWidths[c], 0xFF) << c;
    EXPECT_EQ(theReader.surfaces.lineHeight, 22);
    // Puts the 24 pixel font back, since later tests count on 20 lines to a page.
    theReader.logFont.lfHeight = -24;
    CreateTextFont();
}

TEST_F(Window, PageKeysClicksAndWheelTurn)
{
    StartTestReader();
    ResizeClient(window, 1000, 700);
    // With single pages a turn moves by one page, so each step in the table changes the page by
    // one at most.
    theReader.twoPage = 0;
    LayOutLines(21 * 5);  // L = (700 - 40) / 32 = 20 lines: 6 pages
    // Each row starts from the page the row before left, so rows can't be moved or dropped alone.
    // Page Down and Esc leave the page as it is. A click turns forward only right of x = 500, the
    // page width. A wheel message turns one page at most: -240 goes from 3 to 4. After -90 a +120
    // still turns back, though the sum is only 30, so a part notch is dropped when the direction
    // changes.
    struct Case { UINT message; WPARAM wParam; LPARAM lParam; int page; } cases[] = {
        {WM_KEYDOWN, VK_RETURN, 0, 1}, {WM_KEYDOWN, VK_SPACE, 0, 2}, {WM_KEYDOWN, VK_RIGHT, 0, 3},
        {WM_KEYDOWN, VK_DOWN, 0, 4}, {WM_KEYDOWN, VK_UP, 0, 3}, {WM_KEYDOWN, VK_LEFT, 0, 2},
        {WM_KEYDOWN, VK_NEXT, 0, 2}, {WM_KEYDOWN, VK_ESCAPE, 0, 2},
        {WM_LBUTTONDOWN, 0, MAKELPARAM(501, 10), 3}, {WM_LBUTTONDOWN, 0, MAKELPARAM(500, 10), 2},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, 3},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0, 4},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 3},
        // Parts of a notch add up, in either direction, and a whole notch the other way turns at once.
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0, 3},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0, 4},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0, 4}, {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0, 3},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-90)), 0, 3}, {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 2},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 1},
    };
    for (const Case& c : cases) {
        SendMessageW(window, c.message, c.wParam, c.lParam);
        EXPECT_EQ(theReader.currentPage, c.page) << "message " << c.message << " " << c.wParam;
    }
    // Pages count from 0 inside the reader and from 1 in the title, so page 1 shows as 2.
    EXPECT_EQ(WindowTitle(window), L"Quillet -  [2 / 6]");
    EXPECT_EQ(theReader.fullScreen, 0) << "Esc outside full screen does nothing";
}

TEST_F(Window, TurnAnimatesForTenTicksAndStopsAtTheEdges)
{
    StartTestReader();
    theReader.twoPage = 1;
    LayOutLines(21 * 5);  // 6 pages, spreads at 0, 2 and 4
    // Marks any turn left over from an earlier test as finished, so that the animation seen below
    // is the one begun here.
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    TurnPageBy(+1);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_TRUE(theReader.turn.animating);
    EXPECT_EQ(theReader.turn.progress, 0.0f);
    EXPECT_EQ(theReader.surfaces.oldLeftPage.bitsPerPixel, 16);
    EXPECT_EQ(theReader.surfaces.oldLeftPage.width, theReader.surfaces.leftPage.width);
    // Ticks are sent by hand, so the test doesn't wait for the timer. The comparisons are exact:
    // five ticks must land on 0.5 and ten on 1.0.
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_TRUE(theReader.turn.animating) << tick;
        SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
        UpdateWindow(window);
        if (tick == 5) EXPECT_EQ(theReader.turn.progress, 0.5f);
    }
    EXPECT_EQ(theReader.turn.progress, 1.0f);
    EXPECT_FALSE(theReader.turn.animating);

    TurnPageBy(+1);
    // The first turn goes from page 2 to 4, the last spread, and this one has nowhere to go.
    TurnPageBy(+1);
    EXPECT_EQ(theReader.currentPage, 4);
    // Set to the finished state again, because an accepted turn would put progress back to 0 and
    // set animating, which the checks after it would show.
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    TurnPageBy(+1);
    EXPECT_EQ(theReader.currentPage, 4);
    EXPECT_EQ(theReader.turn.progress, 1.0f) << "no turn past the last spread";
    EXPECT_FALSE(theReader.turn.animating);
    GoToPageWithSound(5);
    EXPECT_FALSE(theReader.turn.animating) << "page 5 lies on the spread already shown";
    GoToPageWithSound(0);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_TRUE(theReader.turn.animating);
}

// The turn is the reader's: a book opened while a backward fold runs goes on with that fold, its
// first spread made at the paint that builds its viewer and folded in as after a forward turn.
TEST_F(Window, ATurnOutlivesTheViewerThatBeganIt)
{
    StartTestReader();
    theReader.twoPage = 1;
    LayOutLines(21 * 5);  // 6 pages, spreads at 0, 2 and 4
    GoToPageWithSound(4);
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    UpdateWindow(window);
    TurnPageBy(-1);
    ASSERT_FALSE(theReader.turn.forward);
    // Stops the fold part of the way, so that a restart from 0 and a jump to the end would both
    // differ from the progress kept here.
    for (int tick = 0; tick < 3; ++tick) SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    const float progress = theReader.turn.progress;
    ASSERT_GT(progress, 0.0f);

    // Kept only to compare addresses and never followed, as the old viewer may be gone by then.
    const CViewer* const old = theReader.viewer.get();
    // Only the text is planted, with no call to CreateViewer, so that the paint has to build the
    // viewer itself.
    PlantText(L"the second book\r\n");
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    ASSERT_NE(theReader.viewer.get(), old) << "the paint built the new book's viewer";
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_TRUE(theReader.turn.forward) << "a new viewer folds its first spread in forward";
    EXPECT_FALSE(theReader.turn.needsRender) << "its pages were made at that paint";
    EXPECT_TRUE(theReader.turn.animating);
    EXPECT_EQ(theReader.turn.progress, progress) << "the fold goes on where it stood";
    // The fold has three ticks behind it, so it ends before the limit of ten, which only keeps a
    // stuck animation from looping forever.
    for (int tick = 0; tick < 10 && theReader.turn.animating; ++tick) SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    EXPECT_FALSE(theReader.turn.animating);
    EXPECT_EQ(theReader.turn.progress, 1.0f);
}

// The system's timers run at 1 ms from a turn until its animation ends, begun once however
// many turns come while it animates, and never ended without a begin.
TEST_F(Window, ATurnHoldsTheTimersFastUntilItsAnimationEnds)
{
    StartTestReader();
    ASSERT_NE(systemDlls.timeBeginPeriod, nullptr) << "winmm's timeBeginPeriod is loaded";
    ASSERT_NE(systemDlls.timeEndPeriod, nullptr);
    theReader.twoPage = 0;
    LayOutLines(21 * 5);  // 6 pages
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    // Has to live to the end of the test, as the calls are recorded while it stands: 1 for a
    // begin, -1 for an end.
    const RecordedTimerPeriods periods;
    using Calls = std::vector<int>;
    const auto ticks = [&](int count) {
        for (int tick = 0; tick < count; ++tick) SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    };

    ticks(3);
    // Calls{1} is a list holding the single value 1, not a list of length 1. The lists with two or
    // more values need the extra parentheses, or the macro would split them at the commas.
    EXPECT_EQ(RecordedTimerPeriods::calls, Calls{}) << "idle ticks";
    TurnPageBy(+1);
    EXPECT_EQ(RecordedTimerPeriods::calls, Calls{1}) << "a turn begins the 1 ms period";
    ticks(9);
    EXPECT_EQ(RecordedTimerPeriods::calls, Calls{1}) << "nine ticks in";
    ticks(1);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1})) << "the tenth tick ends the animation and the period";
    // Ticks after the end must not end the period a second time; the next check of the whole list
    // would show another -1.
    ticks(5);

    TurnPageBy(+1);
    ticks(4);
    TurnPageBy(+1);  // during the turn: the animation starts again, the period stays as it is
    // The animation starts over with this turn as well, so ten more ticks are needed from here,
    // not the six left after the first four.
    GoToPageWithSound(0);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1, 1})) << "turns during a turn";
    ticks(9);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1, 1})) << "the last turn animates on";
    ticks(1);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1, 1, -1}));

    TurnPageBy(-1);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1, 1, -1})) << "a turn refused on the first page";

    // With the begin refused, no period is held. Both turns therefore try to begin one, and the
    // tenth tick has nothing to end, so no -1 follows.
    RecordedTimerPeriods::calls.clear();
    RecordedTimerPeriods::beginResult = TIMERR_NOCANDO;
    TurnPageBy(+1);
    TurnPageBy(+1);
    ticks(10);
    EXPECT_FALSE(theReader.turn.animating);
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, 1})) << "a refused begin is tried again and never ended";
}

// Alt+Enter is an accelerator: it toggles full screen and never reaches the page keys.
TEST_F(Window, AltEnterIsAnAcceleratorNotAPageKey)
{
    StartTestReader();
    theReader.twoPage = 0;
    LayOutLines(100);
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDA_QUILLET));
    ASSERT_NE(accelerators, nullptr);
    HoldAlt(true);
    // The lParam is what Windows sends with Alt held: a repeat count of 1, and bit 29 set for the
    // Alt key.
    MSG altEnter{window, WM_SYSKEYDOWN, VK_RETURN, 1 | (1 << 29), 0, {0, 0}};
    const int translated = TranslateAcceleratorW(window, accelerators, &altEnter);
    // Alt is let go before the result is checked, because a failed ASSERT leaves the test at once
    // and would leave the key down for the tests after it.
    HoldAlt(false);
    ASSERT_NE(translated, 0);
    PumpMessages();
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(theReader.fullScreen, 1);
    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages();
    EXPECT_EQ(theReader.fullScreen, 0);

    MSG enter{window, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorW(window, accelerators, &enter), 0) << "Enter alone is no accelerator";
    // Handed on only because the accelerator table did not take it, as a message loop does. The
    // window then treats Enter as a page key and goes from page 0 to 1.
    DispatchMessageW(&enter);
    EXPECT_EQ(theReader.currentPage, 1);
}

TEST_F(Window, AcceleratorTableHoldsTheThreeEntries)
{
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDA_QUILLET));
    // Room for more than the three expected, so that a fourth entry would show in the count
    // instead of being cut off.
    ACCEL entries[8];
    ASSERT_EQ(CopyAcceleratorTableW(accelerators, entries, 8), 3);
    // The first two entries match characters and the third a virtual key, which is why only that
    // one has FVIRTKEY.
    const ACCEL expected[3] = {
        {FALT | FNOINVERT, '/', 104}, {FALT | FNOINVERT, '?', 104}, {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 32771},
    };
    for (int i = 0; i < 3; ++i) {
        // Drops the top bit, which can mark the last entry of a table, and compares only the key
        // flags.
        EXPECT_EQ(entries[i].fVirt & 0x7F, expected[i].fVirt) << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
    }
}

// The Alt keys live in the resource and their commands in the command table: a key whose command
// has no row, or a row whose accelerator has no key, would do nothing.
TEST_F(Window, EveryAcceleratorHasItsCommandAndEveryCommandItsKey)
{
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDA_QUILLET));
    ACCEL entries[64];
    const int count = CopyAcceleratorTableW(accelerators, entries, 64);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) EXPECT_NE(CommandOfAccelerator(entries[i].cmd), nullptr) << "key " << entries[i].key;
    for (const Command& row : AllCommands()) {
        // A row with 0 here is a command without a key, so there is nothing to look for.
        if (!row.accelerator) continue;
        bool keyed = false;
        for (int i = 0; i < count; ++i) keyed = keyed || entries[i].cmd == row.accelerator;
        EXPECT_TRUE(keyed) << "command " << row.id;
    }
}

TEST_F(Window, AboutCommandOpensTheAboutBox)
{
    StartTestReader();
    // Throws away dialogs caught in earlier tests, so that the count below is of this command's
    // alone.
    TakeCaughtDialogs();
    // The high word 1 marks the command as coming from an accelerator; a menu would send 0.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 1), 0);
    const auto dialogs = TakeCaughtDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, L"About Quillet");
}

// The line beside the empty icon names the program and the version of the VERSION file, the same
// whether the box comes from Alt+/ or from the menu, and each time it opens.
TEST_F(Window, AboutBoxNamesTheProgramAndItsVersion)
{
    StartTestReader();
    const char* version = QUILLET_VERSION_IN_FILE;
    // Widens the version character by character, which is right for plain ASCII text.
    const std::wstring expected = L"Quillet " + std::wstring(version, version + strlen(version));
    // Both flags start at the opposite of what the test expects, so a value that was never filled
    // in fails.
    struct Seen { std::wstring line, button; bool iconControl = false, iconShown = true; };
    std::vector<Seen> seen;
    // Runs while each box is open. It only notes what it sees; the checks come after all three
    // boxes have closed.
    SetDialogDriver([&](HWND dialog) {
        Seen s;
        wchar_t text[256] = L"";
        GetDlgItemTextW(dialog, IDC_ABOUT_NAME, text, 256);
        s.line = text;
        GetDlgItemTextW(dialog, IDOK, text, 256);
        s.button = text;
        HWND icon = GetDlgItem(dialog, -1);
        s.iconControl = icon != nullptr;
        // STM_GETICON gives 0 for a control without an icon. A missing control would also read as
        // not shown, so iconControl is noted separately.
        s.iconShown = icon && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        seen.push_back(s);
        // Posted rather than sent, so that the driver returns before the box handles OK and
        // closes.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    TakeCaughtDialogs();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 1), 0);
    RunMenuCommand(kCmdAbout);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 1), 0);
    // The driver holds a reference to the local list seen, so it must be taken off before the test
    // returns.
    SetDialogDriver(nullptr);
    const auto dialogs = TakeCaughtDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    // Both counts are asserted before the loop, which indexes the two lists together.
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(dialogs[i].caption, L"About Quillet") << i;
        EXPECT_EQ(seen[i].line, expected) << i;
        EXPECT_EQ(seen[i].button, L"OK") << i;
        EXPECT_TRUE(seen[i].iconControl) << i;
        EXPECT_FALSE(seen[i].iconShown) << i;
    }
}
