#include "app/context_menu.h"

#include <string>
#include <utility>

#include "app/commands.h"
#include "app/menu_text.h"
#include "reader/bookmarks.h"
#include "reader/reader.h"
#include "platform/owners.h"

namespace {

// Slots show "Empty" until they hold a bookmark; a label names a file, whose '&' must show.
std::wstring SlotLabel(int slot)
{
    const std::wstring& label = theReader.bookmarks[slot].label;
    return label.empty() ? L"Empty" : MenuItemText(label);
}

std::wstring ItemText(const Command& row)
{
    return row.slot < 0 ? row.text : row.text + SlotLabel(row.slot);
}

UINT ItemFlags(const Command& row)
{
    return MF_STRING | (row.checked && row.checked() ? MF_CHECKED : MF_UNCHECKED);
}

// A submenu appended is destroyed with its menu; one that could not be appended goes with its owner.
void AppendSubmenu(HMENU menu, Menu submenu, const wchar_t* text)
{
    if (AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.Get()), text)) submenu.Detach();
}

}  // namespace

Menu BuildContextMenu()
{
    Menu menu(CreatePopupMenu());
    // The rows of a submenu fill it before it joins the menu under its title.
    bool inSubmenu = false;
    Menu submenu;
    const wchar_t* submenuTitle = nullptr;
    for (const Command& row : AllCommands()) {
        HMENU into = inSubmenu ? submenu.Get() : menu.Get();
        switch (row.place) {
        case MenuPlace::Item: AppendMenuW(into, ItemFlags(row), row.id, ItemText(row).c_str()); break;
        case MenuPlace::Separator: AppendMenuW(into, MF_SEPARATOR, 0, nullptr); break;
        case MenuPlace::SubmenuStart:
            inSubmenu = true;
            submenu.Attach(CreatePopupMenu());
            submenuTitle = row.text;
            break;
        case MenuPlace::SubmenuEnd:
            AppendSubmenu(menu, std::move(submenu), submenuTitle);
            inSubmenu = false;
            break;
        }
    }
    return menu;
}

void RunMenuCommand(UINT command)
{
    if (const Command* row = CommandOfId(command)) row->run();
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
