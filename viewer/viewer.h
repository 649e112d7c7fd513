#pragma once
#include <windows.h>

#include <string>

#include "viewer/opened_document.h"
#include "viewer/page_turn.h"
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
    // Turns by delta pages, doubled in two-page mode so that the spread moves as a whole; a turn
    // by nothing only shows the page or spread the reader is on.
    bool TurnPage(int delta);
    // Goes to an absolute page without doubling the step; in two-page mode the page is made
    // even first.
    bool GoToPage(int page);
    virtual bool GoToPosition(int position);
    virtual bool Find(std::wstring text) = 0;
    // The pages are made anew at the next paint, which is asked for.
    void Refresh();
    virtual void OnFontChanged();
    virtual void OnPageSizeChanged();
    virtual int GetPosition();
    // Ends the work the viewer runs on threads of its own and waits for it, so that what that
    // work calls into can be shut down; a viewer without such work does nothing.
    virtual void StopBackgroundWork();
    // True when the viewer's place is a position in a text, which GetPosition gives and
    // GoToPosition goes to; otherwise the place is the page.
    virtual bool KeepsPlaceAsPosition() const = 0;
    virtual int PageCount() const = 0;

    ViewerHost& host;
    const ShownDocument shown;

protected:
    // Shows where a turn went, before its pages are made: called for every turn, also one that
    // changed nothing; the viewer whose title waits for its pages shows nothing here.
    virtual void ShowTurn(const PageTurn& turn);
    // Writes "Quillet - " with the document's file name and the counter into the window title,
    // held at 1023 characters; the viewer of no document writes nothing.
    void ShowTitle(const std::wstring& counter);

private:
    // Turns by delta pages, doubled when doubled is set. A turn that moves keeps the halves shown
    // for the fold and has the pages of its target made.
    bool Turn(int delta, bool doubled);
};
