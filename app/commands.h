#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// How a row of the command table stands in the context menu.
enum class MenuPlace : uint8_t { Item, Separator, SubmenuStart, SubmenuEnd };

// One row of the command table: a context-menu item with what it runs, its check mark and the
// keys that run it too. The rows stand in the menu's order; a submenu is the rows between its
// start and its end.
struct Command {
    MenuPlace place = MenuPlace::Item;
    UINT id = 0;                    // the item's identifier, as RunMenuCommand takes it
    const wchar_t* text = L"";      // the item's text, or the submenu's title
    int slot = -1;                  // the bookmark slot whose label follows the text; -1 for none
    void (*run)() = nullptr;
    bool (*checked)() = nullptr;    // the item shows a check mark while this holds
    UINT accelerator = 0;           // the WM_COMMAND identifier its Alt key in res/quillet.rc sends
    WPARAM keys[4] = {};            // the plain keys (WM_KEYDOWN) that run it, 0 after the last
    bool (*keysTaken)() = nullptr;  // when set, the keys do nothing unless this holds

    constexpr Command CheckedWhile(bool (*when)()) const
    {
        Command row = *this;
        row.checked = when;
        return row;
    }
    constexpr Command Accelerator(UINT command) const
    {
        Command row = *this;
        row.accelerator = command;
        return row;
    }
    constexpr Command Keys(WPARAM a, WPARAM b = 0, WPARAM c = 0, WPARAM d = 0) const
    {
        Command row = *this;
        row.keys[0] = a;
        row.keys[1] = b;
        row.keys[2] = c;
        row.keys[3] = d;
        return row;
    }
    constexpr Command KeysOnlyWhile(bool (*when)()) const
    {
        Command row = *this;
        row.keysTaken = when;
        return row;
    }
};

// The rows of the table in the menu's order, for a range-for.
struct CommandRows {
    const Command* first;
    size_t count;
    const Command* begin() const { return first; }
    const Command* end() const { return first + count; }
};
CommandRows AllCommands();

// The command of a menu item's identifier, of the WM_COMMAND identifier an accelerator sends, and
// of a plain key (only while the row takes its keys); null when there is none, also for 0.
const Command* CommandOfId(UINT id);
const Command* CommandOfAccelerator(UINT accelerator);
const Command* CommandOfKey(WPARAM key);
