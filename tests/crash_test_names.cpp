// The dump file's name, the program's folder and name, and the companion program's own logic.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "companion/report.h"
#include "crash/dump_name.h"
#include "tests/support/message_boxes.h"

namespace {

// Fills the fields a dump name is built from. wDayOfWeek stays 0, so these times suit formatting
// but are not complete calendar values.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    // No expected name contains 987, so a formatter that let the milliseconds in would fail every
    // case.
    time.wMilliseconds = 987;
    return time;
}

struct DumpNameCase {
    const char* what;
    const wchar_t* folder;
    const wchar_t* name;
    SYSTEMTIME time;
    int random;
    const wchar_t* expected;
};

// The padding cases use one-digit values: month 1, day 7 and random 7 must come out as 01, 07 and
// 007, and a random of 0 still takes three digits.
TEST(DumpName, FieldsAreZeroPaddedWithASpaceBetweenDateAndTime)
{
    const DumpNameCase cases[] = {
        {"afternoon", L"C:\\Tools\\", L"Reader", Time(2013, 5, 1, 14, 5, 9), 42,
         L"C:\\Tools\\Reader_2013-05-01 14-05-09(042).dmp"},
        {"every field padded", L"C:\\Tools\\", L"Reader", Time(2013, 1, 7, 9, 5, 3), 7,
         L"C:\\Tools\\Reader_2013-01-07 09-05-03(007).dmp"},
        {"largest values", L"D:\\a b\\", L"quillet", Time(2099, 12, 31, 23, 59, 59), 999,
         L"D:\\a b\\quillet_2099-12-31 23-59-59(999).dmp"},
        {"zero random and midnight", L"C:\\", L"q", Time(2024, 2, 29, 0, 0, 0), 0,
         L"C:\\q_2024-02-29 00-00-00(000).dmp"},
    };
    for (const DumpNameCase& c : cases) {
        wchar_t buffer[260];
        // The size counts characters, not bytes, and 1 means the name fitted.
        EXPECT_EQ(FormatDumpName(buffer, 260, c.folder, c.name, c.time, c.random), 1) << c.what;
        EXPECT_STREQ(buffer, c.expected) << c.what;
    }
}

// A name of 259 characters fits the 260 characters with its terminator; one more does not, and
// nothing is written past the buffer.
TEST(DumpName, NameThatDoesNotFitIsRefusedWithoutOverrun)
{
    const std::wstring tail = L"q_2013-01-07 09-05-03(007).dmp";
    for (size_t length : {259u, 260u, 400u}) {
        // The 4 stands for "C:\" and the closing backslash. For 259, the tail's 30 characters
        // leave 225 of 'f', and 225 + 4 + 30 = 259.
        const std::wstring folder = L"C:\\" + std::wstring(length - tail.size() - 4, L'f') + L"\\";
        // Forty characters more than the size passed below; they act as a guard area that must
        // keep its '#'.
        std::vector<wchar_t> buffer(300, L'#');
        const int fits = FormatDumpName(buffer.data(), 260, folder.c_str(), L"q", Time(2013, 1, 7, 9, 5, 3), 7);
        EXPECT_EQ(fits, length < 260 ? 1 : 0) << length;
        // A refusal must still leave an empty string: without a terminator at the front, this read
        // would run on through the '#' filling.
        EXPECT_EQ(std::wstring(buffer.data()), length < 260 ? folder + tail : L"") << length;
        EXPECT_EQ(std::wstring(buffer.begin() + 260, buffer.end()), std::wstring(40, L'#')) << length;
    }
}

TEST(DumpName, ProgramFolderEndsWithABackslashAndTheNameHasNoExtension)
{
    wchar_t path[260];
    GetModuleFileNameW(nullptr, path, 260);
    wchar_t folder[260];
    wchar_t name[256];
    ASSERT_EQ(GetProgramFolder(folder, 260), 1);
    ASSERT_EQ(GetProgramName(name, 256), 1);
    EXPECT_EQ(std::wstring(folder).back(), L'\\');
    EXPECT_STREQ(name, L"crash_test");
    // Joining the parts back into the system's own path shows that no character is lost or doubled
    // between folder and name.
    EXPECT_EQ(std::wstring(folder) + name + L".exe", path);
}

// Blanks around the parameter go but those inside stay, since a path may come unquoted. A closing
// quote ends the program name even with no blank after it, and quotes around the parameter itself
// are dropped.
TEST(Companion, ParameterStringIsEverythingAfterTheProgramName)
{
    const struct {
        const wchar_t* commandLine;
        const wchar_t* expected;
    } cases[] = {
        {L"\"C:\\a b\\ZidaRevoda.exe\" C:\\x y\\q_2013-01-07 09-05-03(007).dmp", L"C:\\x y\\q_2013-01-07 09-05-03(007).dmp"},
        {L"ZidaRevoda.exe C:\\d.dmp", L"C:\\d.dmp"},
        {L"ZidaRevoda.exe   C:\\two  spaces.dmp  ", L"C:\\two  spaces.dmp"},
        {L"\"C:\\p\\ZidaRevoda.exe\"C:\\d.dmp", L"C:\\d.dmp"},
        {L"ZidaRevoda \"C:\\a b.dmp\"", L"C:\\a b.dmp"},
        {L"\"C:\\p\\ZidaRevoda.exe\"", L""},
        {L"\"C:\\p\\ZidaRevoda.exe\"   ", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParameterString(c.commandLine), c.expected) << testing::PrintToString(c.commandLine);
}

TEST(Companion, FolderOfAPath)
{
    // The backslash stays, so a file name can be appended directly; a bare file name gives an
    // empty folder.
    EXPECT_EQ(FolderOf(L"C:\\x y\\q.dmp"), L"C:\\x y\\");
    EXPECT_EQ(FolderOf(L"q.dmp"), L"");
}

TEST(Companion, TellsWhereTheDumpIsAndAsksToOpenItsFolder)
{
    const std::wstring dump = L"C:\\Q\\quillet_2013-01-07 09-05-03(007).dmp";
    for (int answer : {IDYES, IDNO}) {
        // Imitates a click on the button whose id is the answer. Posting queues it, so the driver
        // returns before the box acts on it.
        SetDialogDriver([answer](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0); });
        EXPECT_EQ(AskToOpenReportFolder(dump), answer == IDYES);
        const std::vector<CaughtDialog> boxes = TakeCaughtDialogs();
        // Holds in the second round too, so taking the boxes must also clear them.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"Quillet");
        EXPECT_NE(boxes[0].text.find(L"Quillet stopped"), std::wstring::npos);
        // The line breaks on both sides require the path to stand whole on a line of its own.
        EXPECT_NE(boxes[0].text.find(L"\n" + dump + L"\n"), std::wstring::npos);
    }
    SetDialogDriver({});
}

// Comparing the whole text rules out a leftover question or an empty path line, and the result is
// false because there is no folder to open.
TEST(Companion, WithoutADumpPathItOnlyTellsThatQuilletStopped)
{
    EXPECT_FALSE(AskToOpenReportFolder(L""));
    const std::vector<CaughtDialog> boxes = TakeCaughtDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Quillet stopped unexpectedly.");
}

}  // namespace
