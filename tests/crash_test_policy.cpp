// Turning off the callback filter of the user-mode exception policy, through stand-ins for the
// policy functions that systems before Windows 8 have.
#include <gtest/gtest.h>

#include <windows.h>

#include "crash/callback_filter.h"

namespace {

struct PolicyState {
    bool getSucceeds = true;
    bool setSucceeds = true;
    DWORD flags = 0;
    int sets = 0;
    DWORD setTo = 0;
};

PolicyState policy;

BOOL WINAPI GetPolicy(DWORD* flags)
{
    if (!policy.getSucceeds) return FALSE;
    *flags = policy.flags;
    return TRUE;
}

BOOL WINAPI SetPolicy(DWORD flags)
{
    ++policy.sets;
    policy.setTo = flags;
    return policy.setSucceeds ? TRUE : FALSE;
}

struct PolicyCase {
    const char* what;
    bool haveGet, haveSet, getSucceeds, setSucceeds;
    DWORD flags;
    bool expectedOff;
    int expectedSets;
    DWORD expectedSetTo;
};

// Bit 0x1 is the callback filter; the other bits are the system's and stay as they are.
const PolicyCase kCases[] = {
    {"no policy functions", false, false, true, true, 0x1, false, 0, 0},
    {"no getter", false, true, true, true, 0x1, false, 0, 0},
    {"no setter", true, false, true, true, 0x1, false, 0, 0},
    {"the policy cannot be read", true, true, false, true, 0x1, false, 0, 0},
    {"filter on", true, true, true, true, 0x1, true, 1, 0x0},
    {"filter on beside other bits", true, true, true, true, 0x7, true, 1, 0x6},
    {"filter already off", true, true, true, true, 0x6, true, 0, 0},
    {"the system refuses", true, true, true, false, 0x1, false, 1, 0x0},
};

TEST(CallbackFilter, IsClearedWhereThePolicyHasIt)
{
    for (const PolicyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        policy = PolicyState{c.getSucceeds, c.setSucceeds, c.flags, 0, 0};
        EXPECT_EQ(TurnCallbackFilterOff(c.haveGet ? GetPolicy : nullptr, c.haveSet ? SetPolicy : nullptr),
                  c.expectedOff);
        EXPECT_EQ(policy.sets, c.expectedSets);
        if (c.expectedSets > 0) EXPECT_EQ(policy.setTo, c.expectedSetTo);
    }
}

}  // namespace
