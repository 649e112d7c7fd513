#include <gtest/gtest.h>

#include <string>

#include "reader/bookmark_text.h"
#include "reader/font_setting.h"

TEST(FontSetting, ParsesOverTheDefaults)
{
    struct Case { const wchar_t* name; std::wstring text; int size; std::wstring face; int weight; } cases[] = {
        {L"all three", L"24;Times New Roman;700", 24, L"Times New Roman", 700},
        {L"no semicolon keeps everything", L"24", 20, L"굴림", 600},
        {L"one semicolon takes the size", L"24;Times New Roman", 24, L"굴림", 600},
        {L"light weight is raised", L"24;Arial;50", 24, L"Arial", 100},
        {L"weight 100 stays", L"24;Arial;100", 24, L"Arial", 100},
        {L"unscannable size keeps 20", L"big;Arial;400", 20, L"Arial", 400},
        {L"unscannable weight keeps 600", L"18;Arial;bold", 18, L"Arial", 600},
        {L"leading blanks are skipped", L"  16;Arial; 300x", 16, L"Arial", 300},
        {L"small size is raised to 8", L"5;Arial;400", 8, L"Arial", 400},
        {L"zero size is raised to 8", L"0;Arial;400", 8, L"Arial", 400},
        {L"negative size is raised to 8", L"-30;Arial;400", 8, L"Arial", 400},
        {L"huge size is held", L"99999;Arial;400", kMaxFontSize, L"Arial", 400},
        {L"size beyond int keeps 20", L"99999999999;Arial;400", 20, L"Arial", 400},
        {L"31-character face fits", L"12;" + std::wstring(31, L'F') + L";400", 12, std::wstring(31, L'F'), 400},
        {L"32-character face keeps the default", L"12;" + std::wstring(32, L'F') + L";400", 12, L"굴림", 400},
        {L"Hangul face", L"20;나눔고딕;400", 20, L"나눔고딕", 400},
        {L"empty text", L"", 20, L"굴림", 600},
        {L"weight after more semicolons", L"20;Arial;500;9", 20, L"Arial", 500},
    };
    for (const Case& c : cases) {
        const FontSetting setting = ParseFontSetting(c.text, DefaultFontSetting(20));
        EXPECT_EQ(setting.size, c.size) << c.name;
        EXPECT_EQ(setting.face, c.face) << c.name;
        EXPECT_EQ(setting.weight, c.weight) << c.name;
    }
}

TEST(FontSetting, LineHeightIsFourPlusTruncatedSingleTimesSize)
{
    struct Case { int size, lineHeight; } cases[] = {
        {20, 28}, {10, 16}, {15, 22}, {24, 32}, {8, 13}, {0, 4}, {12, 18}, {13, 19}, {25, 34}, {1638, 1969},
    };
    for (const Case& c : cases) EXPECT_EQ(LineHeightFor(c.size), c.lineHeight) << c.size;
}

TEST(BookmarkValue, ParsesTheStoredTextAndLabelsIt)
{
    struct Case {
        const wchar_t* name; std::wstring text;
        int kind; std::wstring path; int page, position; std::wstring label;
    } cases[] = {
        {L"a text place", L"0;C:\\books\\novel.txt;12;812", 0, L"C:\\books\\novel.txt", 12, 812, L"novel.txt -> Pg(13)"},
        {L"a picture place", L"1;C:\\comics\\vol1.zip;6;0", 1, L"C:\\comics\\vol1.zip", 6, 0, L"vol1.zip -> Pg(7)"},
        {L"';' in the file name", L"0;C:\\books\\one;two.txt;3;40", 0, L"C:\\books\\one;two.txt", 3, 40,
         L"one;two.txt -> Pg(4)"},
        {L"';' in folders and name", L"1;C:\\a;1;2\\b;c\\v;9.zip;8;0", 1, L"C:\\a;1;2\\b;c\\v;9.zip", 8, 0,
         L"v;9.zip -> Pg(9)"},
        {L"other shapes are cut at the first ';'", L"0;C:\\a;b.txt;12;812x", 0, L"C:\\a", 0, 12, L"a -> Pg(1)"},
        {L"no kind field number", L"x;C:\\a;b.txt;1;2", 0, L"C:\\a", 0, 1, L"a -> Pg(1)"},
        {L"empty text", L"", 0, L"", 0, 0, L"Empty"},
        {L"kind only", L"1;", 1, L"", 0, 0, L"Empty"},
        {L"no page field", L"0;C:\\x\\y.txt;5", 0, L"C:\\x\\y.txt", 0, 5, L"y.txt -> Pg(1)"},
        {L"no semicolon", L"42", 0, L"", 0, 42, L"Empty"},
        {L"unscannable numbers are 0", L"k;C:\\x\\y.txt;p;q", 0, L"C:\\x\\y.txt", 0, 0, L"y.txt -> Pg(1)"},
        {L"leading blanks and signs", L" 1;C:\\x\\y.txt; +4;-7", 1, L"C:\\x\\y.txt", 4, -7, L"y.txt -> Pg(5)"},
        {L"numbers followed by text", L"0;C:\\x\\y.txt;4th;77 lines", 0, L"C:\\x\\y.txt", 4, 77, L"y.txt -> Pg(5)"},
        {L"kind keeps its low 8 bits", L"257;C:\\x\\y.txt;0;0", 1, L"C:\\x\\y.txt", 0, 0, L"y.txt -> Pg(1)"},
        {L"numbers beyond int are 0", L"0;C:\\x\\y.txt;99999999999;5", 0, L"C:\\x\\y.txt", 0, 5, L"y.txt -> Pg(1)"},
        {L"no backslash keeps the path", L"0;novel.txt;2;9", 0, L"novel.txt", 2, 9, L"Empty"},
        {L"empty path", L"0;;2;9", 0, L"", 2, 9, L"Empty"},
        {L"Hangul name", L"0;C:\\책\\소설.txt;0;0", 0, L"C:\\책\\소설.txt", 0, 0, L"소설.txt -> Pg(1)"},
        {L"largest page", L"0;C:\\x\\y.txt;2147483647;0", 0, L"C:\\x\\y.txt", 2147483647, 0,
         L"y.txt -> Pg(2147483648)"},
    };
    for (const Case& c : cases) {
        const BookmarkRecord record = ParseBookmark(c.text);
        EXPECT_EQ(record.kind, c.kind) << c.name;
        EXPECT_EQ(record.path, c.path) << c.name;
        EXPECT_EQ(record.page, c.page) << c.name;
        EXPECT_EQ(record.position, c.position) << c.name;
        EXPECT_EQ(record.label, c.label) << c.name;
    }
    EXPECT_EQ(BookmarkValueName(0), L"N_BM00");
    EXPECT_EQ(BookmarkValueName(4), L"N_BM04");
}

