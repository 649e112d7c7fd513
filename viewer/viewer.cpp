#include "viewer/viewer.h"

#include "reader/reader.h"
#include "viewer/page_turn.h"

void CViewer::TakeOpenedDocument() { shown = {true, reader->documentKind, reader->documentPath, reader->fileName}; }

int CViewer::GoToPosition(int) { return 0; }
void CViewer::OnFontChanged() {}
void CViewer::OnPageSizeChanged() {}
int CViewer::GetPosition() { return 0; }

int CViewer::GoToPageUndoubled(int page)
{
    const int wasTwoPage = reader->twoPage;
    reader->twoPage = 0;
    const int result = TurnPage(FirstPageOfSpread(page, wasTwoPage != 0) - reader->currentPage);
    reader->twoPage = wasTwoPage;
    return result;
}

void CViewer::ShowTitle(const std::wstring& counter)
{
    if (!shown.opened) return;
    constexpr size_t kLongestTitle = 1023;
    std::wstring title = L"Quillet - " + shown.fileName + counter;
    if (title.size() > kLongestTitle) title.resize(kLongestTitle);
    SetWindowTextW(reader->window, title.c_str());
}
