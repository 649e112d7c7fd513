/*
 * Checks the page arithmetic with plain function calls, without a window or a document. Each table
 * row gives the inputs and the expected result, so a new rule or edge case needs just another row.
 */
#include <gtest/gtest.h>

#include "viewer/page_turn.h"

// Both viewers turn by this rule: a step doubled in two-page mode, refused outside the pages.
TEST(PageTurn, TargetsInsideThePagesOnly)
{
    // A refused row repeats its starting page as target, but target is compared only where inside
    // is true. The step is a long long because doubling 2147483647 gives 4294967294, which
    // overflows an int.
    struct Case { const char* name; int page, delta; bool twoPage; int count; bool inside; int target; long long step; } cases[] = {
        {"back from the first page", 0, -1, false, 3, false, 0, -1},
        {"forward from the first page", 0, 1, false, 3, true, 1, 1},
        {"forward from the last page", 2, 1, false, 3, false, 2, 1},
        {"spread forward onto a half-empty spread", 0, 1, true, 3, true, 2, 2},
        {"spread forward past the end", 2, 1, true, 3, false, 2, 2},
        {"spread back", 2, -1, true, 3, true, 0, -2},
        {"no move on a page", 1, 0, false, 3, true, 1, 0},
        {"no move without pages", 0, 0, false, 0, false, 0, 0},
        {"a long jump", 0, 9, false, 10, true, 9, 9},
        {"a jump past the end", 0, 10, false, 10, false, 0, 10},
        {"the largest step doubled", 0, 2147483647, true, 10, false, 0, 4294967294LL},
        {"the smallest step doubled", 5, -2147483647 - 1, true, 10, false, 5, -4294967296LL},
    };
    for (const Case& c : cases) {
        const PageTurn turn = TargetOfTurn(c.page, c.delta, c.twoPage, c.count);
        EXPECT_EQ(turn.inside, c.inside) << c.name;
        if (c.inside) EXPECT_EQ(turn.target, c.target) << c.name;
        EXPECT_EQ(turn.step, c.step) << c.name;
    }
}

TEST(PageTurn, GoingToAPageShowsItsSpread)
{
    // Two-page mode rounds down to an even page, below zero too: -1 gives -2, where page / 2 * 2
    // would give 0.
    struct Case { int page; bool twoPage; int first; } cases[] = {
        {5, true, 4}, {4, true, 4}, {0, true, 0}, {1, true, 0}, {5, false, 5}, {10, true, 10}, {-1, true, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstPageOfSpread(c.page, c.twoPage), c.first) << c.page << " " << c.twoPage;
}
