#include <string>

#include "reader/reader.h"
#include "platform/owners.h"
#include "surface/scale_bilinear.h"
#include "viewer/spread.h"
#include "viewer/text/viewer_text.h"

void CViewerText::DrawOnePage(int& firstLine, int pageNumber)
{
    if (skinPage.bits) BitBlt(pageCanvas.dc, 0, 0, skinPage.width, skinPage.height, skinPage.dc, 0, 0, SRCCOPY);
    // Whatever font is selected last, the canvas gets its old one back, so that a font change can
    // delete the text font.
    const SelectionGuard font(pageCanvas.dc, reader->textFont);
    SetTextColor(pageCanvas.dc, reader->textColour);
    SetBkMode(pageCanvas.dc, TRANSPARENT);

    const int perPage = LinesPerPage();
    for (int i = 0; i < perPage && firstLine < static_cast<int>(lines.size()); ++i, ++firstLine) {
        const std::wstring_view line = lines[firstLine];
        TextOutW(pageCanvas.dc, 20, 10 + i * lineHeight, line.data(), static_cast<int>(line.size()));
    }

    const std::wstring number = L"- " + std::to_wstring(pageNumber) + L" - ";
    SelectObject(pageCanvas.dc, reader->pageNumberFont);
    TextOutW(pageCanvas.dc, pageWidth / 2 - 30, pageHeight - 30, number.c_str(), static_cast<int>(number.size()));
    // The scaler reads the canvas next, and GDI may still hold the text in its batch.
    GdiFlush();
}

void CViewerText::ComposePages(RECT client)
{
    if (!needsRender) return;
    needsRender = 0;
    ForgetPresentedFrame();
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    int first = LinesPerPage() * reader->currentPage;

    if (reader->twoPage) {
        CDIB* halves[2] = {&leftPage, &rightPage};
        for (int k = 0; k < 2; ++k) {
            DrawOnePage(first, reader->currentPage + k + 1);
            halves[k]->Create(reader->window, clientWidth / 2, clientHeight, 32);
            if (pageCanvas.bits && halves[k]->bits) ScaleBilinear(pageCanvas.Block(), halves[k]->Block(), false);
        }
        return;
    }

    DrawOnePage(first, reader->currentPage + 1);
    const int halfWidth = clientWidth / 2 - clientWidth / 4;
    leftPage.Create(reader->window, halfWidth, clientHeight, 32);
    rightPage.Create(reader->window, halfWidth, clientHeight, 32);
    if (!pageCanvas.bits) return;
    const int h = pageCanvas.width / 2;
    const PixelBlock leftHalf{h, pageCanvas.height, pageCanvas.stride, pageCanvas.bits};
    const PixelBlock rightHalf{h, pageCanvas.height, pageCanvas.stride, pageCanvas.bits + 4 * h};
    if (leftPage.bits) ScaleBilinear(leftHalf, leftPage.Block(), false);
    if (rightPage.bits) ScaleBilinear(rightHalf, rightPage.Block(), false);
}

void CViewerText::Draw(RECT client, HDC dc)
{
    ComposePages(client);
    PresentSpread(reader->turnProgress, turnForward, client, dc);
}
