// Lists the items of the context menu as the program builds it now, so that a real-window test
// can choose an item by its text: another process cannot read a popup menu's items under Wine.
//
//   menu_items.exe
//
// Loads the bookmark labels from the registry, as the program does before it shows the menu,
// builds the menu with the program's own BuildContextMenu (from the command table) and prints
// one line per row, in the menu's order, in UTF-8:
//
//   POSITION<TAB>KIND<TAB>TEXT
//
// POSITION is the row's place from 0, "3" in the menu, "5.2" in the submenu of row 5; KIND is
// "item", "separator" or "submenu"; TEXT is the text as the menu shows it ("&&" is one '&', a
// single '&' marks the next letter and is left out). Exits 0, or 1 when the menu could not be
// read.
#include <windows.h>

#include <string>

#include "app/context_menu.h"
#include "reader/bookmarks.h"

namespace {

void Put(const std::wstring& text)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring Shown(const wchar_t* text)
{
    std::wstring shown;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L'&') {
            if (c[1] != L'&') continue;
            ++c;
        }
        shown += (*c == L'\t' || *c == L'\r' || *c == L'\n') ? L' ' : *c;
    }
    return shown;
}

bool List(HMENU menu, const std::wstring& prefix)
{
    const int count = GetMenuItemCount(menu);
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = ARRAYSIZE(text);
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) return false;
        const std::wstring position = prefix + std::to_wstring(i);
        const wchar_t* kind = info.hSubMenu ? L"submenu" : (info.fType & MFT_SEPARATOR) ? L"separator" : L"item";
        Put(position + L"\t" + kind + L"\t" + Shown(text) + L"\n");
        if (info.hSubMenu && !List(info.hSubMenu, position + L".")) return false;
    }
    return true;
}

}  // namespace

int wmain()
{
    LoadBookmarks();
    const Menu menu(BuildContextMenu());
    return menu.Get() && List(menu.Get(), L"") ? 0 : 1;
}
