#include "app/context_menu.h"

#include <string>

#include "app/app_globals.h"
#include "app/dialogs.h"
#include "app/document_dialogs.h"
#include "app/full_screen.h"
#include "app/menu_text.h"
#include "reader/bookmarks.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "res/resource.h"
#include "platform/owners.h"
#include "viewer/viewer.h"

namespace {

// Slots show "Empty" until they hold a bookmark; a label names a file, whose '&' must show.
std::wstring SlotLabel(int slot)
{
    const std::wstring& label = theReader.bookmarks[slot].label;
    return label.empty() ? L"Empty" : MenuItemText(label);
}

Menu BuildSaveBookmarkMenu()
{
    Menu menu(CreatePopupMenu());
    for (int slot = 1; slot <= 4; ++slot)
        AppendMenuW(menu, MF_STRING, kCmdSaveBookmark1 + slot - 1, SlotLabel(slot).c_str());
    return menu;
}

Menu BuildGoBookmarkMenu()
{
    Menu menu(CreatePopupMenu());
    for (int slot = 1; slot <= 4; ++slot)
        AppendMenuW(menu, MF_STRING, kCmdGoBookmark1 + slot - 1, SlotLabel(slot).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kCmdLastPosition, (L"최종 : " + SlotLabel(0)).c_str());
    return menu;
}

// A submenu appended is destroyed with its menu; one that could not be appended goes with its owner.
void AppendSubmenu(HMENU menu, Menu submenu, const wchar_t* text)
{
    if (AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.Get()), text)) submenu.Detach();
}

UINT CheckedIf(int flag) { return MF_STRING | (flag ? MF_CHECKED : MF_UNCHECKED); }

void ToggleTwoPage()
{
    CReader& r = theReader;
    r.twoPage = !r.twoPage;
    if (r.twoPage) r.currentPage &= ~1;
    if (!r.viewer) return;
    r.viewer->Refresh();
    // A turn by nothing rewrites the title for the page or spread now shown.
    r.viewer->TurnPage(0);
}

void ShowDialog(int templateId, DLGPROC procedure)
{
    DialogBoxParamW(appInstance, MAKEINTRESOURCEW(templateId), theReader.window, procedure, 0);
}

}  // namespace

Menu BuildContextMenu()
{
    Menu menu(CreatePopupMenu());
    AppendMenuW(menu, MF_STRING, kCmdOpen, L"Open ...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kCmdPreviousPage, L"이전 페이지 <-");
    AppendMenuW(menu, MF_STRING, kCmdNextPage, L"다음 페이지 ->");
    AppendMenuW(menu, MF_STRING, kCmdGoPage, L"Page 이동");
    AppendMenuW(menu, MF_STRING, kCmdSearch, L"문자열 찾기");
    AppendSubmenu(menu, BuildSaveBookmarkMenu(), L"New 책깔피 추가");
    AppendSubmenu(menu, BuildGoBookmarkMenu(), L"Go 책깔피");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, CheckedIf(theReader.twoPage), kCmdTwoPage, L"2 Page 씩 보기");
    AppendMenuW(menu, CheckedIf(theReader.fullScreen), kCmdFullScreen, L"전체 화면 전환 [Alt + Enter]");
    AppendMenuW(menu, MF_STRING, kCmdFont, L"Font 변경");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kCmdAbout, L"About ...");
    return menu;
}

void RunMenuCommand(UINT command)
{
    switch (command) {
    case kCmdOpen: OpenChosenDocument(); break;
    case kCmdNextPage: TurnPageBy(+1); break;
    case kCmdPreviousPage: TurnPageBy(-1); break;
    case kCmdGoPage: ShowDialog(IDD_GO_PAGE, GoPageDialogProc); break;
    case kCmdSearch: ShowDialog(IDD_SEARCH, SearchDialogProc); break;
    case kCmdTwoPage: ToggleTwoPage(); break;
    case kCmdFullScreen: ToggleFullScreen(); break;
    case kCmdFont: ChooseAndStoreFont(); break;
    case kCmdAbout: ShowDialog(IDD_ABOUT, AboutDialogProc); break;
    case kCmdLastPosition: GoToBookmark(0); break;
    default:
        if (command >= kCmdSaveBookmark1 && command < kCmdSaveBookmark1 + 4)
            SaveBookmark(static_cast<int>(command - kCmdSaveBookmark1) + 1);
        else if (command >= kCmdGoBookmark1 && command < kCmdGoBookmark1 + 4)
            GoToBookmark(static_cast<int>(command - kCmdGoBookmark1) + 1);
        break;
    }
}

void OnRightButtonUp(LPARAM lParam)
{
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(theReader.window, &point);
    LoadBookmarks();  // the labels show what the registry holds now
    const Menu menu(BuildContextMenu());  // destroys the two submenus with it
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD, point.x, point.y, 0, theReader.window, nullptr));
    RunMenuCommand(command);
}
