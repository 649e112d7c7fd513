#pragma once
#include <windows.h>

#include <string>

#include "viewer/opened_document.h"
#include "viewer/viewer_host.h"

// The document a viewer was built for, as it was opened; the viewer of no document has none.
// A newer document may be opened before this viewer is replaced, so what names or stores the
// document shown asks the viewer, not the reader.
struct ShownDocument {
    bool opened = false;
    DocumentClass kind = DocumentClass::None;
    std::wstring path;
    std::wstring fileName;
};

// The one viewer that shows the current document; the reader talks to it only through this.
// Results: true when the page changed or something was found, false when nothing happened.
class CViewer {
public:
    // The viewer of document, shown in host's window; the viewer of no document has a document
    // of class None.
    CViewer(ViewerHost& host, const OpenedDocument& document);
    virtual ~CViewer() = default;
    CViewer(const CViewer&) = delete;
    CViewer& operator=(const CViewer&) = delete;

    virtual void Draw(RECT client, HDC dc) = 0;
    virtual bool TurnPage(int delta) = 0;
    virtual bool GoToPage(int page) = 0;
    virtual bool GoToPosition(int position);
    virtual bool Find(std::wstring text) = 0;
    virtual void Refresh() = 0;
    virtual void OnFontChanged();
    virtual void OnPageSizeChanged();
    virtual int GetPosition();
    // Ends the work the viewer runs on threads of its own and waits for it, so that what that
    // work calls into can be shut down; a viewer without such work does nothing.
    virtual void StopBackgroundWork();
    // True when the viewer's place is a position in a text, which GetPosition gives and
    // GoToPosition goes to; otherwise the place is the page.
    virtual bool KeepsPlaceAsPosition() const = 0;

    ViewerHost& host;
    const ShownDocument shown;

protected:
    // Goes to an absolute page without doubling the step; in two-page mode the page is made
    // even first. Both viewers use this as their GoToPage.
    bool GoToPageUndoubled(int page);
    // Turns by delta pages, doubled when doubled is set: TurnPage doubles in two-page mode,
    // GoToPageUndoubled never.
    virtual bool Turn(int delta, bool doubled) = 0;
    // Writes "Quillet - " with the document's file name and the counter into the window title,
    // held at 1023 characters; the viewer of no document writes nothing.
    void ShowTitle(const std::wstring& counter);
};
