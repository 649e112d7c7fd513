#include <string>

#include "platform/owners.h"
#include "surface/scale_bilinear.h"
#include "viewer/page_surfaces.h"
#include "viewer/spread.h"
#include "viewer/text/text_page_geometry.h"
#include "viewer/text/viewer_text.h"

void CViewerText::DrawOnePage(int& firstLine, int pageNumber)
{
    PageSurfaces& s = host.Surfaces();
    const TextLook look = host.Look();
    const TextPageGeometry geometry = TextPageGeometryAt(s.dpi);
    if (s.skinPage.bits) BitBlt(s.pageCanvas.dc, 0, 0, s.skinPage.width, s.skinPage.height, s.skinPage.dc, 0, 0, SRCCOPY);
    // Whatever font is selected last, the canvas gets its old one back, so that a font change can
    // delete the text font.
    const SelectionGuard font(s.pageCanvas.dc, look.textFont);
    SetTextColor(s.pageCanvas.dc, look.textColour);
    SetBkMode(s.pageCanvas.dc, TRANSPARENT);

    const int perPage = LinesPerPage();
    for (int i = 0; i < perPage && firstLine < static_cast<int>(lines.size()); ++i, ++firstLine) {
        const std::wstring_view line = lines[firstLine];
        TextOutW(s.pageCanvas.dc, geometry.lineLeft, geometry.lineTop + i * s.lineHeight, line.data(), static_cast<int>(line.size()));
    }

    const std::wstring number = L"- " + std::to_wstring(pageNumber) + L" - ";
    SelectObject(s.pageCanvas.dc, look.pageNumberFont);
    TextOutW(s.pageCanvas.dc, geometry.NumberLeft(s.pageWidth), geometry.NumberTop(s.pageHeight), number.c_str(), static_cast<int>(number.size()));
    // The scaler reads the canvas next, and GDI may still hold the text in its batch.
    GdiFlush();
}

void CViewerText::ComposePages(RECT client)
{
    TurnState& turn = host.Turn();
    if (!turn.needsRender) return;
    turn.PagesRemade();
    PageSurfaces& s = host.Surfaces();
    HWND window = host.Window();
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    const int page = host.CurrentPage();
    int first = LinesPerPage() * page;

    if (host.TwoPage()) {
        CDIB* halves[2] = {&s.leftPage, &s.rightPage};
        for (int k = 0; k < 2; ++k) {
            DrawOnePage(first, page + k + 1);
            halves[k]->Create(window, clientWidth / 2, clientHeight, 32);
            if (s.pageCanvas.bits && halves[k]->bits) ScaleBilinear(s.pageCanvas.Block(), halves[k]->Block(), false);
        }
        return;
    }

    DrawOnePage(first, page + 1);
    const int halfWidth = clientWidth / 2 - clientWidth / 4;
    s.leftPage.Create(window, halfWidth, clientHeight, 32);
    s.rightPage.Create(window, halfWidth, clientHeight, 32);
    const CDIB& canvas = s.pageCanvas;
    if (!canvas.bits) return;
    const int h = canvas.width / 2;
    const PixelBlock leftHalf{h, canvas.height, canvas.stride, canvas.bits};
    const PixelBlock rightHalf{h, canvas.height, canvas.stride, canvas.bits + 4 * h};
    if (s.leftPage.bits) ScaleBilinear(leftHalf, s.leftPage.Block(), false);
    if (s.rightPage.bits) ScaleBilinear(rightHalf, s.rightPage.Block(), false);
}

void CViewerText::Draw(RECT client, HDC dc)
{
    ComposePages(client);
    PresentSpread(host.Surfaces(), host.Turn(), client, dc);
}
