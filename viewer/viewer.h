#pragma once
#include <windows.h>

#include <string>

struct CReader;

// The document a viewer was built for, as it was opened; the viewer of no document has none.
// A newer document may be opened before this viewer is replaced, so what names or stores the
// document shown asks the viewer, not the reader.
struct ShownDocument {
    bool opened = false;
    unsigned char kind = 0;  // 0 text, 1 pictures
    std::wstring path;
    std::wstring fileName;
};

// The one viewer that shows the current document; the reader talks to it only through this.
// Results: 1 when the page changed or something was found, 0 when nothing happened.
class CViewer {
public:
    explicit CViewer(CReader* owner) : reader(owner) {}
    virtual ~CViewer() = default;
    CViewer(const CViewer&) = delete;
    CViewer& operator=(const CViewer&) = delete;

    virtual void Draw(RECT client, HDC dc) = 0;
    virtual int TurnPage(int delta) = 0;
    virtual int GoToPage(int page) = 0;
    virtual int GoToPosition(int position);
    virtual int Find(std::wstring text) = 0;
    virtual void Refresh() = 0;
    virtual void OnFontChanged();
    virtual void OnPageSizeChanged();
    virtual int GetPosition();
    virtual int IsPictureViewer() = 0;

    CReader* reader;
    ShownDocument shown;

protected:
    // The document the reader has newly opened becomes the one this viewer shows; called by the
    // layout or listing that takes it.
    void TakeOpenedDocument();
    // Goes to an absolute page without doubling the step; in two-page mode the page is made
    // even first. Both viewers use this as their GoToPage.
    int GoToPageUndoubled(int page);
    // Writes "Quillet - " with the document's file name and the counter into the window title,
    // held at 1023 characters; the viewer of no document writes nothing.
    void ShowTitle(const std::wstring& counter);
};
