#include "viewer/viewer.h"

#include "viewer/page_turn.h"

namespace {

ShownDocument ShownFrom(const OpenedDocument& document)
{
    if (document.kind == DocumentClass::None) return {};
    return {true, document.kind, document.path, document.fileName};
}

}  // namespace

CViewer::CViewer(ViewerHost& viewerHost, const OpenedDocument& document)
    : host(viewerHost), shown(ShownFrom(document))
{
}

bool CViewer::GoToPosition(int) { return false; }
void CViewer::OnFontChanged() {}
void CViewer::OnPageSizeChanged() {}
int CViewer::GetPosition() { return 0; }
void CViewer::StopBackgroundWork() {}

bool CViewer::GoToPageUndoubled(int page)
{
    return Turn(FirstPageOfSpread(page, host.TwoPage()) - host.CurrentPage(), false);
}

void CViewer::ShowTitle(const std::wstring& counter)
{
    if (!shown.opened) return;
    constexpr size_t kLongestTitle = 1023;
    std::wstring title = L"Quillet - " + shown.fileName + counter;
    if (title.size() > kLongestTitle) title.resize(kLongestTitle);
    host.SetTitle(title);
}
