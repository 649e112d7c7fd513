#pragma once
#include <windows.h>

#include <string>

struct CReader;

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

protected:
    // Goes to an absolute page without doubling the step; in two-page mode the page is made
    // even first. Both viewers use this as their GoToPage.
    int GoToPageUndoubled(int page);
    // Writes "Quillet - " with the document's file name and the counter into the window title,
    // held at 1023 characters.
    void ShowTitle(const std::wstring& counter);
};
