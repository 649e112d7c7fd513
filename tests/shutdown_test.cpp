#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/context_menu.h"
#include "reader/bookmarks.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/startup.h"
#include "platform/owners.h"
#include "tests/support/opened_document.h"
#include "tests/support/stored_values.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "tests/support/timer_periods.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/viewer.h"

// The shutdown ends the reader, so it has a program of its own: first before the reader has
// started, then with a document shown.
TEST(Shutdown, StoresTheLastPositionOnlyWhenADocumentWasOpened)
{
    DeleteSettingsKey();
    const std::wstring earlier = L"1;C:\\comics\\vol1.zip;6;0";
    WriteSetting(kSettingsKey, earlier.c_str(), L"N_BM00");
    HWND window = StartTestWindow();
    ShutDownReader();  // the reader has not started, so there are no fonts and no GDI+ to release
    EXPECT_EQ(StoredText(L"N_BM00"), earlier);
    EXPECT_EQ(StoredText(L"N_BM01"), L"(none)");

    StartTestReader();
    ResizeClient(window, 1000, 700);
    theReader.twoPage = 0;
    const std::wstring book = WriteBytes(TempFolder(L"quillet-shutdown-test") + L"\\last.txt", NumberedLines(300));
    OpenDocument(book.c_str());
    UpdateWindow(window);
    PumpMessages();
    ASSERT_EQ(OpenedPath(), book);
    ASSERT_EQ(theReader.viewer->GoToPage(7), 1);
    const int position = theReader.viewer->GetPosition();
    ShutDownReader();
    EXPECT_EQ(StoredText(L"N_BM00"), L"0;" + book + L";7;" + std::to_wstring(position));
    EXPECT_EQ(StoredText(L"N_BM01"), L"(none)");
    LoadBookmarks();
    const Menu menu(BuildContextMenu());
    EXPECT_EQ(MenuText(menu.Get(), kCmdLastPosition), L"최종 : last.txt -> Pg(8)");
    DeleteSettingsKey();
}

// A reader closed while a turn animates gives the 1 ms timer period back, once.
TEST(Shutdown, EndsTheTimerPeriodOfATurnStillAnimating)
{
    HWND window = StartTestReader();
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    const RecordedTimerPeriods periods;
    using Calls = std::vector<int>;
    StartTurnEffect();
    SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    ASSERT_EQ(RecordedTimerPeriods::calls, Calls{1});
    ShutDownReader();
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1})) << "the shut-down ends it";
    for (int tick = 0; tick < 10; ++tick) SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    ShutDownReader();
    EXPECT_EQ(RecordedTimerPeriods::calls, (Calls{1, -1})) << "the animation's end and a second shut-down end nothing";
    EXPECT_FALSE(theReader.turn.animating);
    DeleteSettingsKey();
}

// The picture viewer's read-ahead works in GDI+ on a thread of its own: the shut-down ends it,
// with what it made, before GDI+ goes.
TEST(Shutdown, StopsThePictureReadAhead)
{
    HWND window = StartTestReader();
    StartGdiplus();  // the shut-downs before ended it
    const std::wstring folder = TempFolder(L"quillet-shutdown-pictures");
    for (const wchar_t* name : {L"\\a.bmp", L"\\b.bmp", L"\\c.bmp"}) WriteBytes(folder + name, SmallBitmap());
    theReader.twoPage = 0;
    OpenDocument((folder + L"\\a.bmp").c_str());
    UpdateWindow(window);
    PumpMessages();
    auto* pictures = dynamic_cast<CViewerPicture*>(theReader.viewer.get());
    ASSERT_NE(pictures, nullptr);
    pictures->readAhead.WaitUntilIdle();
    ASSERT_TRUE(pictures->readAhead.Holds()) << "the next page was read ahead";
    ShutDownReader();
    EXPECT_FALSE(pictures->readAhead.Holds()) << "the shut-down stopped the read-ahead";
    DeleteSettingsKey();
}
