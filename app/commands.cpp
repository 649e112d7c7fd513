#include "app/commands.h"

#include <iterator>

#include "app/context_menu.h"
#include "app/dialogs.h"
#include "app/document_dialogs.h"
#include "app/full_screen.h"
#include "reader/bookmarks.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "res/resource.h"

namespace {

constexpr Command Item(UINT id, const wchar_t* text, void (*run)())
{
    Command row;
    row.id = id;
    row.text = text;
    row.run = run;
    return row;
}

// An item whose text is text followed by the label of the bookmark slot.
constexpr Command SlotItem(UINT id, const wchar_t* text, int slot, void (*run)())
{
    Command row = Item(id, text, run);
    row.slot = slot;
    return row;
}

constexpr Command Place(MenuPlace place, const wchar_t* text = L"")
{
    Command row;
    row.place = place;
    row.text = text;
    return row;
}

constexpr Command Separator() { return Place(MenuPlace::Separator); }
constexpr Command Submenu(const wchar_t* title) { return Place(MenuPlace::SubmenuStart, title); }
constexpr Command EndSubmenu() { return Place(MenuPlace::SubmenuEnd); }

bool TwoPage() { return theReader.twoPage; }
bool FullScreen() { return theReader.fullScreen; }

void ShowDialog(int templateId, DLGPROC procedure)
{
    DialogBoxParamW(theReader.instance, MAKEINTRESOURCEW(templateId), theReader.window, procedure, 0);
}

// Alt+/ and Alt+? send IDM_ABOUT, Alt+Enter sends IDM_FULL_SCREEN (res/quillet.rc); Esc leaves
// full screen but does nothing outside it.
constexpr Command kCommands[] = {
    Item(kCmdOpen, L"Open ...", OpenChosenDocument),
    Separator(),
    Item(kCmdPreviousPage, L"이전 페이지 <-", [] { TurnPageBy(-1); }).Keys(VK_LEFT, VK_UP),
    Item(kCmdNextPage, L"다음 페이지 ->", [] { TurnPageBy(+1); }).Keys(VK_RETURN, VK_SPACE, VK_RIGHT, VK_DOWN),
    Item(kCmdGoPage, L"Page 이동", [] { ShowDialog(IDD_GO_PAGE, GoPageDialogProc); }),
    Item(kCmdSearch, L"문자열 찾기", [] { ShowDialog(IDD_SEARCH, SearchDialogProc); }),
    Submenu(L"New 책깔피 추가"),
    SlotItem(kCmdSaveBookmark1 + 0, L"", 1, [] { SaveBookmark(1); }),
    SlotItem(kCmdSaveBookmark1 + 1, L"", 2, [] { SaveBookmark(2); }),
    SlotItem(kCmdSaveBookmark1 + 2, L"", 3, [] { SaveBookmark(3); }),
    SlotItem(kCmdSaveBookmark1 + 3, L"", 4, [] { SaveBookmark(4); }),
    EndSubmenu(),
    Submenu(L"Go 책깔피"),
    SlotItem(kCmdGoBookmark1 + 0, L"", 1, [] { GoToBookmark(1); }),
    SlotItem(kCmdGoBookmark1 + 1, L"", 2, [] { GoToBookmark(2); }),
    SlotItem(kCmdGoBookmark1 + 2, L"", 3, [] { GoToBookmark(3); }),
    SlotItem(kCmdGoBookmark1 + 3, L"", 4, [] { GoToBookmark(4); }),
    Separator(),
    SlotItem(kCmdLastPosition, L"최종 : ", 0, [] { GoToBookmark(0); }),
    EndSubmenu(),
    Separator(),
    Item(kCmdTwoPage, L"2 Page 씩 보기", ToggleTwoPage).CheckedWhile(TwoPage),
    Item(kCmdFullScreen, L"전체 화면 전환 [Alt + Enter]", ToggleFullScreen)
        .CheckedWhile(FullScreen)
        .Accelerator(IDM_FULL_SCREEN)
        .Keys(VK_ESCAPE)
        .KeysOnlyWhile(FullScreen),
    Item(kCmdFont, L"Font 변경", ChooseAndStoreFont),
    Separator(),
    Item(kCmdAbout, L"About ...", [] { ShowDialog(IDD_ABOUT, AboutDialogProc); }).Accelerator(IDM_ABOUT),
};

// A lookup takes the first row that matches, so a second row with the same identifier, accelerator
// or key would never run; an item without a handler would do nothing; the menu is built with one
// level of submenus. The checks below keep the table to that.
constexpr bool Has(const WPARAM (&keys)[4], WPARAM key)
{
    for (WPARAM k : keys)
        if (k && k == key) return true;
    return false;
}

constexpr bool RowsAreSound()
{
    int depth = 0;
    for (const Command& row : kCommands) {
        if (row.place == MenuPlace::SubmenuStart && ++depth > 1) return false;
        if (row.place == MenuPlace::SubmenuEnd && --depth < 0) return false;
        if ((row.place == MenuPlace::Item) != (row.run && row.id)) return false;
    }
    return depth == 0;
}

constexpr bool RowsAreDistinct()
{
    const size_t count = std::size(kCommands);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            const Command &a = kCommands[i], &b = kCommands[j];
            if (a.id && a.id == b.id) return false;
            if (a.accelerator && a.accelerator == b.accelerator) return false;
            for (WPARAM key : a.keys)
                if (Has(b.keys, key)) return false;
        }
    return true;
}

static_assert(RowsAreSound(), "every item has an identifier and a handler, and submenus do not nest");
static_assert(RowsAreDistinct(), "no identifier, accelerator or key belongs to two rows");

}  // namespace

CommandRows AllCommands() { return {kCommands, std::size(kCommands)}; }

const Command* CommandOfId(UINT id)
{
    if (!id) return nullptr;
    for (const Command& row : kCommands)
        if (row.place == MenuPlace::Item && row.id == id) return &row;
    return nullptr;
}

const Command* CommandOfAccelerator(UINT accelerator)
{
    if (!accelerator) return nullptr;
    for (const Command& row : kCommands)
        if (row.accelerator == accelerator) return &row;
    return nullptr;
}

const Command* CommandOfKey(WPARAM key)
{
    for (const Command& row : kCommands)
        if (Has(row.keys, key)) return !row.keysTaken || row.keysTaken() ? &row : nullptr;
    return nullptr;
}
