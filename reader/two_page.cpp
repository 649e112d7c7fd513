#include "reader/two_page.h"

#include "reader/reader.h"
#include "viewer/page_turn.h"
#include "viewer/viewer.h"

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
