#pragma once
#include <string>
#include <vector>

#include "viewer/text/display_lines.h"
#include "viewer/text/layout_storage.h"
#include "viewer/viewer.h"

// Shows a text document as a book: display lines cut into pages of equal line count.
class CViewerText : public CViewer {
public:
    // Lays the document's text out for the host's font and page size and shows its first page;
    // a document of class None makes the viewer of no document.
    CViewerText(ViewerHost& host, OpenedDocument document);
    ~CViewerText() override = default;

    void Draw(RECT client, HDC dc) override;
    bool GoToPosition(int position) override;
    bool Find(std::wstring text) override;
    void OnFontChanged() override;
    void OnPageSizeChanged() override;
    int GetPosition() override;
    bool KeepsPlaceAsPosition() const override { return true; }

    int PageCount() const override;

    // Composes the current page or spread into leftPage and rightPage when the turn has its pages
    // to be made.
    void ComposePages(RECT client);
    // Lines on one page for the current layout; a font too tall for the page still gets one.
    int LinesPerPage() const { return linesPerPage; }
    // True when the source line after the first line break at or after start holds only blanks
    // (or there is no further line break).
    bool NextSourceLineIsBlank(int start) const;
    // The text this viewer lays out and shows.
    const DocumentText& Text() const { return bookText; }

    // Views into the text laid out.
    DisplayLines lines;
    std::vector<int> lineEnds;
    // Fixed by each layout, so that a re-layout for a new font or page size can still find the
    // position of the page that was shown under the old one.
    int linesPerPage = 1;
    // The text position the reader chose by going to it, or -1 after a turn, when the place is
    // the first line shown. A re-layout shows the spread holding it, so the place never drifts.
    int place = -1;
    // The length of the text laid out: a place at its end after the last line still has a page.
    size_t textLength = 0;

protected:
    // The title names the page or spread turned to, and the window shows it.
    void ShowTurn(const PageTurn& turn) override;

private:
    // Rebuilds lines and lineEnds from the text for the current font and page size.
    void LayOutLines();
    void Relayout();
    void DrawOnePage(int& firstLine, int pageNumber);
    void ShowPageCounter();

    DocumentText bookText;
};
