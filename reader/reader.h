#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "reader/bookmark_text.h"
#include "surface/dib.h"
#include "viewer/text/document_text.h"

class CViewer;

// Everything the program knows about the document being read and how it is shown.
struct CReader {
    int newDocument = 0;
    unsigned documentsOpened = 0;           // counts the documents opened, so a late viewer is known
    int currentPage = 0;
    std::wstring fileName;
    std::wstring documentPath;
    int twoPage = 1;
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    CDIB skin;
    bool animating = false;
    float turnProgress = 1.0f;
    int pageSizeChanged = 0;
    DocumentText text;                      // shared with the layouts made of it
    COLORREF textColour = 0;
    std::vector<unsigned char> charWidths;  // 0xFF: not measured yet
    GdiObject<HFONT> textFont;
    GdiObject<HFONT> pageNumberFont;
    CViewer* viewer = nullptr;
    unsigned char documentKind = 0;         // 0 text, 1 pictures
    int clientWidth = 0;
    int clientHeight = 0;
    int fullScreen = 0;
    BookmarkRecord bookmarks[kBookmarkSlots];
    LOGFONTW logFont{};
};

extern CReader theReader;

extern int pageWidth;
extern int pageHeight;
extern int fontSize;
extern int lineHeight;

extern CDIB skinPage;
extern CDIB pageCanvas;
extern CDIB leftPage;
extern CDIB rightPage;
extern CDIB oldLeftPage;
extern CDIB oldRightPage;
extern CDIB backBuffer;

// The registry key below HKEY_CURRENT_USER that holds the font and the bookmarks.
extern const wchar_t kSettingsKey[];
