#include "reader/navigation.h"

#include "reader/reader.h"
#include "platform/system_dlls.h"
#include "res/resource.h"
#include "viewer/page_turn.h"
#include "viewer/spread.h"
#include "viewer/viewer.h"

void StartTurnEffect()
{
    if (systemDlls.playSound)
        systemDlls.playSound(MAKEINTRESOURCEW(IDW_PAGE_TURN), GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
    theReader.turn.progress = 0.0f;
    theReader.turn.animating = true;
    theReader.turnTimer.Raise();
}

void TurnPageBy(int delta)
{
    if (!theReader.viewer || !theReader.viewer->TurnPage(delta)) return;
    StartTurnEffect();
    InvalidateRect(theReader.window, nullptr, FALSE);
}

void TurnPageByClick(int x) { TurnPageBy(x > theReader.clientWidth / 2 ? +1 : -1); }

void GoToPageWithSound(int page)
{
    if (theReader.viewer && theReader.viewer->GoToPage(page)) StartTurnEffect();
}

void GoToPositionWithSound(int position)
{
    if (theReader.viewer && theReader.viewer->GoToPosition(position)) StartTurnEffect();
}

void ToggleTwoPage()
{
    CReader& r = theReader;
    r.twoPage = !r.twoPage;
    r.currentPage = FirstPageOfSpread(r.currentPage, r.twoPage);
    if (!r.viewer) return;
    r.viewer->Refresh();
    // A turn by nothing rewrites the title for the page or spread now shown.
    r.viewer->TurnPage(0);
}

float NextTurnProgress(float progress)
{
    // The single-precision tenth is added in double precision, then stored back as a float.
    const float next = static_cast<float>(static_cast<double>(progress) + static_cast<double>(0.1f));
    return next >= 1.0f ? 1.0f : next;
}

void AnimationTick()
{
    TurnState& turn = theReader.turn;
    const float next = NextTurnProgress(turn.progress);
    // Only what the next frame changes is repainted; the rest of the window shows it already.
    if (turn.animating) InvalidateNextFrame(theReader.surfaces, turn, theReader.window, next);
    turn.progress = next;
    if (turn.progress >= 1.0f) {
        turn.animating = false;
        theReader.turnTimer.Release();
    }
}
