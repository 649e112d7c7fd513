#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "viewer/turn_state.h"

struct PageSurfaces;

// What the text is drawn with: the fonts and colour the user chose, and the widths of the code
// units measured in the text font so far (0xFF: not measured yet).
struct TextLook {
    HFONT textFont = nullptr;
    HFONT pageNumberFont = nullptr;
    COLORREF textColour = 0;
    std::vector<unsigned char>* widths = nullptr;
};

// What a viewer needs of the window that shows it. The reader fills it in; a viewer knows
// nothing else of the reader or the window.
class ViewerHost {
public:
    virtual ~ViewerHost() = default;

    // The window that owns the surfaces and the boxes a viewer shows.
    virtual HWND Window() const = 0;
    // Asks for the whole window to be painted again.
    virtual void InvalidateWindow() = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual PageSurfaces& Surfaces() = 0;
    virtual TextLook Look() const = 0;

    // The page shown first, the reader's place in the document; kept by the reader, so that it
    // outlives a viewer.
    virtual int CurrentPage() const = 0;
    virtual void SetCurrentPage(int page) = 0;
    virtual bool TwoPage() const = 0;
    // The page turn as it runs, kept by the reader, so that it outlives a viewer.
    virtual TurnState& Turn() = 0;
    // True while a newer document than this viewer's waits for the next paint to replace it.
    virtual bool NewerDocumentWaiting() const = 0;
};
