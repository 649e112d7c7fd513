#include "viewer/viewer.h"

#include "viewer/spread.h"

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
    host.Turn().NewViewer();
}

bool CViewer::GoToPosition(int) { return false; }
void CViewer::OnFontChanged() {}
void CViewer::OnPageSizeChanged() {}
int CViewer::GetPosition() { return 0; }
void CViewer::StopBackgroundWork() {}
void CViewer::ShowTurn(const PageTurn&) {}

bool CViewer::TurnPage(int delta) { return Turn(delta, host.TwoPage()); }

bool CViewer::GoToPage(int page)
{
    return Turn(FirstPageOfSpread(page, host.TwoPage()) - host.CurrentPage(), false);
}

bool CViewer::Turn(int delta, bool doubled)
{
    const PageTurn turn = TargetOfTurn(host.CurrentPage(), delta, doubled, PageCount());
    if (turn.inside) host.SetCurrentPage(turn.target);
    ShowTurn(turn);
    if (!turn.inside || turn.step == 0) return false;
    TurnState& state = host.Turn();
    state.forward = turn.step > 0;
    state.needsRender = true;
    KeepTurnSnapshots(host.Surfaces(), state, host.Window());
    return true;
}

void CViewer::Refresh()
{
    host.Turn().needsRender = true;
    host.InvalidateWindow();
}

void CViewer::ShowTitle(const std::wstring& counter)
{
    if (!shown.opened) return;
    constexpr size_t kLongestTitle = 1023;
    std::wstring title = L"Quillet - " + shown.fileName + counter;
    if (title.size() > kLongestTitle) title.resize(kLongestTitle);
    host.SetTitle(title);
}
