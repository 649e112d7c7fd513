#include "viewer/page_turn.h"

PageTurn TargetOfTurn(int currentPage, int delta, bool twoPage, int pageCount)
{
    const long long step = twoPage ? 2LL * delta : delta;
    const long long target = currentPage + step;
    if (target < 0 || target >= pageCount) return {false, currentPage, step};
    return {true, static_cast<int>(target), step};
}

int FirstPageOfSpread(int page, bool twoPage) { return twoPage ? page & ~1 : page; }
