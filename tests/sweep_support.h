#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "reader/reader.h"
#include "tests/support/pixels.h"

// tools/make_sweep_fixtures.py writes the bad inputs here at build time.
#ifndef QUILLET_SWEEP_FIXTURES
#error "QUILLET_SWEEP_FIXTURES must name the folder of the sweep fixtures"
#endif

// Colours of the sweep pictures are compared more loosely: some pass through two decoders.
constexpr int kSweepTolerance = 16;

// The fixture's Windows path: the host's root is drive Z: under Wine.
std::wstring SweepFixture(const std::wstring& relative);
// The names of the files of a fixture folder, in code-unit order.
std::vector<std::wstring> FilesOf(const std::wstring& folder);

bool BackBufferBlackAt(int x, int y);

std::wstring Title();
// Opens the path as a drop or the file dialog does and lets the window paint what follows.
void OpenAsUser(const std::wstring& path);
// Turns by delta with the sound, then lets the ten animation ticks paint every frame.
void TurnAndAnimate(int delta);
// Carries out a context-menu command as the chosen item does.
void RunMenu(UINT command);
// Every heap of the process passes HeapValidate: nothing wrote over a block's bounds.
bool HeapsAreSound();

// The bookmarks a user had before the sweep: none of the bad inputs may change them.
void StoreUserBookmarks();
void ExpectUserBookmarksKept();
// Puts the user's bookmarks back when a test that writes the slots ends, however it ends.
struct UserBookmarksRestored {
    ~UserBookmarksRestored() { StoreUserBookmarks(); }
};
// A registry value exactly as stored, as its type followed by its bytes; empty when missing.
std::string RawValue(const wchar_t* name);
void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes);

// One window and one reader for the whole sweep, in two-page mode on an 800 x 600 client.
class Sweep : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
};
