#include "reader/reader_host.h"

#include "reader/reader.h"

HWND ReaderHost::Window() const { return reader_.window; }
void ReaderHost::InvalidateWindow() { InvalidateRect(reader_.window, nullptr, FALSE); }
void ReaderHost::SetTitle(const std::wstring& title) { SetWindowTextW(reader_.window, title.c_str()); }
PageSurfaces& ReaderHost::Surfaces() { return reader_.surfaces; }

TextLook ReaderHost::Look() const
{
    return {reader_.textFont, reader_.pageNumberFont, reader_.textColour, &reader_.charWidths};
}

int ReaderHost::CurrentPage() const { return reader_.currentPage; }
void ReaderHost::SetCurrentPage(int page) { reader_.currentPage = page; }
bool ReaderHost::TwoPage() const { return reader_.twoPage; }
TurnState& ReaderHost::Turn() { return reader_.turn; }
bool ReaderHost::NewerDocumentWaiting() const { return reader_.pending.has_value(); }
