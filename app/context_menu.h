#pragma once
#include <windows.h>

#include "platform/owners.h"

// Context-menu command identifiers; app/commands.cpp says what each does.
enum MenuCommand : UINT {
    kCmdOpen = 100,
    kCmdNextPage = 101,
    kCmdPreviousPage = 102,
    kCmdGoPage = 103,
    kCmdSearch = 104,
    kCmdTwoPage = 107,
    kCmdFullScreen = 108,
    kCmdFont = 109,
    kCmdAbout = 200,
    kCmdSaveBookmark1 = 300,   // 300..303: slots 1..4
    kCmdLastPosition = 400,
    kCmdGoBookmark1 = 401,     // 401..404: slots 1..4
};

// Builds the context menu from the command table for the current state: the check marks, the
// bookmark slots by their labels. Its owner destroys it with its submenus.
Menu BuildContextMenu();
// Carries out a command chosen from the context menu; 0 and unknown identifiers do nothing.
void RunMenuCommand(UINT command);
// Shows the context menu at the client point of lParam and carries out the chosen command.
void OnRightButtonUp(LPARAM lParam);
