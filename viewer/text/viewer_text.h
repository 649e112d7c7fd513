#pragma once
#include <string>
#include <vector>

#include "viewer/text/display_lines.h"
#include "viewer/viewer.h"

// Shows the reader's text as a book: display lines cut into pages of equal line count.
class CViewerText : public CViewer {
public:
    explicit CViewerText(CReader* owner);
    ~CViewerText() override = default;

    void Draw(RECT client, HDC dc) override;
    int TurnPage(int delta) override;
    int GoToPage(int page) override;
    int GoToPosition(int position) override;
    int Find(std::wstring text) override;
    void Refresh() override;
    void OnFontChanged() override;
    void OnPageSizeChanged() override;
    int GetPosition() override;
    int IsPictureViewer() override;

    // Takes the newly opened document and lays its text out, while newDocument is set.
    void Layout();
    // Composes the current page or spread into leftPage and rightPage when needsRender is set.
    void ComposePages(RECT client);
    // Lines on one page for the current layout; a font too tall for the page still gets one.
    int LinesPerPage() const { return linesPerPage; }
    int PageCount() const;
    // True when the source line after the first line break at or after start holds only blanks
    // (or there is no further line break).
    bool NextSourceLineIsBlank(int start) const;

    // Views into the text laid out, which the lines keep while a newer document waits for the
    // next paint to replace this viewer.
    DisplayLines lines;
    std::vector<int> lineEnds;
    int needsRender = 1;
    int turnForward = 1;
    // Fixed by each layout, so that a re-layout for a new font or page size can still find the
    // position of the page that was shown under the old one.
    int linesPerPage = 1;
    // The text position the reader chose by going to it, or -1 after a turn, when the place is
    // the first line shown. A re-layout shows the spread holding it, so the place never drifts.
    int place = -1;
    // The length of the text laid out: a place at its end after the last line still has a page.
    size_t textLength = 0;

private:
    // Rebuilds lines and lineEnds from the reader's text for the current font and page size.
    void LayOutLines();
    void Relayout();
    void DrawOnePage(int& firstLine, int pageNumber);
    void ShowPageCounter();
};
