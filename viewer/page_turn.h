#pragma once

// Where a turn of the page goes; both viewers turn by this rule.
struct PageTurn {
    bool inside;     // false when the target lies outside the pages: then nothing changes
    int target;      // the page turned to, when inside
    long long step;  // the pages moved: delta, doubled in two-page mode
};

// A turn by delta pages from currentPage among pageCount pages; in two-page mode the step is
// doubled, so that the spread moves as a whole.
PageTurn TargetOfTurn(int currentPage, int delta, bool twoPage, int pageCount);

// The page that going to page shows first: in two-page mode an odd page gives the even page
// before it, the left page of its spread.
int FirstPageOfSpread(int page, bool twoPage);
