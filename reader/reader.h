#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timer_resolution.h"
#include "reader/bookmark_text.h"
#include "reader/reader_host.h"
#include "surface/dib.h"
#include "viewer/opened_document.h"
#include "viewer/page_surfaces.h"
#include "viewer/turn_state.h"
#include "viewer/viewer.h"

// Everything the program knows about the document being read and how it is shown.
struct CReader {
    // The document opened since the last paint, which that paint gives a viewer.
    std::optional<OpenedDocument> pending;
    // Counts the documents made pending, so that an open that waited for a box can tell whether
    // another was opened meanwhile.
    unsigned documentsOpened = 0;
    // Shows the document of the last paint; null before the start-up makes the first one.
    std::unique_ptr<CViewer> viewer;
    ReaderHost host{*this};

    int currentPage = 0;
    bool twoPage = true;
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    CDIB skin;
    // The page turn as it runs, lent to the viewer shown.
    TurnState turn;
    // Raised while a turn animates, so that the 20 ms timer keeps its pace on Windows.
    TimerResolution turnTimer;
    bool pageSizeChanged = false;
    PageSurfaces surfaces;
    COLORREF textColour = 0;
    std::vector<unsigned char> charWidths;  // 0xFF: not measured yet
    GdiObject<HFONT> textFont;
    GdiObject<HFONT> pageNumberFont;
    int clientWidth = 0;
    int clientHeight = 0;
    bool fullScreen = false;
    // The window's rectangle and style before full screen, which leaving it restores exactly.
    RECT windowedRect{};
    LONG windowedStyle = 0;
    BookmarkRecord bookmarks[kBookmarkSlots];
    LOGFONTW logFont{};
    // GDI+ from its start until the shut-down; 0 while it is not running.
    ULONG_PTR gdiplusToken = 0;
};

extern CReader theReader;

// The registry key below HKEY_CURRENT_USER that holds the font and the bookmarks.
extern const wchar_t kSettingsKey[];
