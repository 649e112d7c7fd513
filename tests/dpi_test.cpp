// The program on scaled screens and without its faces. Wine reads the screen's DPI (the LogPixels
// value of HKCU\Control Panel\Desktop) and its font replacements when a process starts, so each
// case runs this program again with the registry set for it, and puts the registry back whatever
// that run did. A plain run is the screen of 96 DPI with every face there.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "reader/create_viewer.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "reader/text_font.h"
#include "platform/owners.h"
#include "res/resource.h"
#include "tests/support/message_boxes.h"
#include "tests/support/opened_document.h"
#include "tests/support/stored_values.h"
#include "tests/support/test_window.h"
#include "viewer/dpi_scale.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/viewer_text.h"

namespace {

const wchar_t kDpiVariable[] = L"QUILLET_TEST_DPI";
const wchar_t kFacesVariable[] = L"QUILLET_TEST_FACES";
const wchar_t kMadeUpFace[] = L"NoSuchFace Quillet";

std::wstring Variable(const wchar_t* name)
{
    wchar_t value[64] = L"";
    const DWORD length = GetEnvironmentVariableW(name, value, 64);
    return length > 0 && length < 64 ? value : L"";
}

// The DPI of the screen this run was started for.
int RunDpi()
{
    const std::wstring value = Variable(kDpiVariable);
    return value.empty() ? 96 : _wtoi(value.c_str());
}

// Which faces this run was started without: "", "made-up" (the stored face is not installed),
// "gulim" (굴림 is not) or "gulim and malgun" (neither 굴림 nor 맑은 고딕 is).
std::wstring RunFaces() { return Variable(kFacesVariable); }

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }
int Scaled(int pixels) { return Scaled(pixels, RunDpi()); }

LOGFONTW Described(HFONT font)
{
    LOGFONTW description{};
    EXPECT_EQ(GetObjectW(font, sizeof description, &description), static_cast<int>(sizeof description));
    return description;
}

// The face the system made a font with.
std::wstring FaceMadeOf(HFONT font)
{
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    const SelectionGuard selected(dc, font);
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

std::wstring MessageFace()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

CViewerText* TextViewer() { return dynamic_cast<CViewerText*>(theReader.viewer.get()); }

// Shows a text of count short source lines, one display line each.
void ShowLines(int count)
{
    DocumentText text;
    for (int i = 0; i < count; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
    PlantText(text);
    CreateViewer();
    PumpMessages();
}

// The distance between lines of the default 20-pixel font at a DPI, the font and its gap of 4
// scaled each, as MulDiv scales.
int DefaultLineHeight(int dpi) { return Scaled(4, dpi) + static_cast<int>(static_cast<float>(Scaled(20, dpi)) * 1.2f); }

// What the font dialog showed when it opened.
struct FontDialogSeen {
    std::wstring face, size;
};

// Runs the font command; the dialog shows what it shows, is given a size in points when one is
// asked for, and is closed with OK.
FontDialogSeen ChooseFontWithOk(const wchar_t* points = nullptr)
{
    FontDialogSeen seen;
    SetDialogDriver([&](HWND dialog) {
        wchar_t text[LF_FACESIZE + 8] = L"";
        GetDlgItemTextW(dialog, cmb1, text, LF_FACESIZE + 8);
        seen.face = text;
        GetDlgItemTextW(dialog, cmb3, text, LF_FACESIZE + 8);
        seen.size = text;
        if (points) {
            HWND sizes = GetDlgItem(dialog, cmb3);
            SendMessageW(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(points));
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    RunMenuCommand(kCmdFont);
    SetDialogDriver(nullptr);
    TakeCaughtDialogs();
    return seen;
}

// --- At the screen's DPI ------------------------------------------------------------------------

// These run on one window and one reader, in this order, as the program does.
class AtScreenDpi : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DeleteSettingsKey();
        window = StartTestReader();
        ResizeClient(window, 1000, 700);
    }
    static void TearDownTestSuite() { DeleteSettingsKey(); }
    static HWND window;
};
HWND AtScreenDpi::window = nullptr;

TEST_F(AtScreenDpi, FontsAreMadeAtTheScreenDpi)
{
    const int dpi = RunDpi();
    {
        const WindowDc screen(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen.Get(), LOGPIXELSY), dpi) << "this run was not started at its DPI";
    }
    const LOGFONTW text = Described(theReader.textFont);
    EXPECT_EQ(text.lfHeight, -Scaled(20));
    EXPECT_EQ(text.lfWeight, 600);
    EXPECT_STREQ(text.lfFaceName, L"굴림");
    const LOGFONTW number = Described(theReader.pageNumberFont);
    EXPECT_EQ(number.lfHeight, Scaled(12));
    EXPECT_EQ(number.lfWeight, 600);
    EXPECT_STREQ(number.lfFaceName, L"굴림");
    EXPECT_EQ(theReader.surfaces.lineHeight, DefaultLineHeight(dpi));
    // The user's font stays the one of 96 DPI, as the setting stores it.
    EXPECT_EQ(theReader.logFont.lfHeight, -20);
    EXPECT_EQ(theReader.surfaces.fontSize, 20);
}

TEST_F(AtScreenDpi, LeastPageSizeIsScaled)
{
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 150));
    EXPECT_EQ(theReader.surfaces.pageWidth, Scaled(200));
    EXPECT_EQ(theReader.surfaces.pageHeight, Scaled(200));
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Scaled(200) * 2 + 2, Scaled(200) + 1));
    EXPECT_EQ(theReader.surfaces.pageWidth, Scaled(200) + 1);
    EXPECT_EQ(theReader.surfaces.pageHeight, Scaled(200) + 1);
    RECT client;
    GetClientRect(window, &client);
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    PumpMessages();
}

TEST_F(AtScreenDpi, PagesHoldTheScaledLines)
{
    // 400 lines on pages of 700 pixels: the lines start lower, end higher and stand further apart.
    struct Case { int dpi, lineHeight, linesPerPage, pages; } cases[] = {
        {96, 28, 23, 18}, {120, 35, 18, 23}, {144, 42, 15, 27}, {192, 56, 11, 37},
    };
    const Case* expected = nullptr;
    for (const Case& c : cases)
        if (c.dpi == RunDpi()) expected = &c;
    ASSERT_NE(expected, nullptr) << "no case for " << RunDpi() << " DPI";
    ShowLines(400);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(theReader.surfaces.pageHeight, 700);
    EXPECT_EQ(theReader.surfaces.lineHeight, expected->lineHeight);
    EXPECT_EQ(TextViewer()->LinesPerPage(), expected->linesPerPage);
    EXPECT_EQ(TextViewer()->PageCount(), expected->pages);
    const std::wstring title = WindowText(window);
    EXPECT_EQ(title.substr(title.rfind(L" [")), L" [1 / " + std::to_wstring(expected->pages) + L"]");
}

// Every display line but the last of a paragraph is as wide as the scaled margins let it be:
// narrower than the wrap limit, which its next character would reach.
TEST_F(AtScreenDpi, LinesWrapInsideTheScaledMargins)
{
    std::wstring text;
    for (int i = 0; i < 400; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    PlantText(DocumentText(text));
    CreateViewer();
    PumpMessages();
    ASSERT_NE(TextViewer(), nullptr);
    const DisplayLines& lines = TextViewer()->lines;
    ASSERT_GT(lines.size(), 2u);
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    const SelectionGuard font(dc, theReader.textFont);
    const auto width = [&](wchar_t unit) {
        SIZE size{};
        GetTextExtentPoint32W(dc, &unit, 1, &size);
        return static_cast<int>(size.cx);
    };
    const int limit = theReader.surfaces.pageWidth - 2 * Scaled(20);
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        int lineWidth = 0;
        for (wchar_t unit : lines[k]) lineWidth += width(unit);
        EXPECT_LT(lineWidth, limit) << "line " << k;
        EXPECT_GE(lineWidth + width(lines[k + 1][0]), limit) << "line " << k;
    }
}

// The right page of the first spread is drawn as the platform draws it with fonts of the scaled
// sizes at the scaled places: pixel for pixel.
TEST_F(AtScreenDpi, PageIsDrawnAtTheScaledPlaces)
{
    ShowLines(400);
    theReader.twoPage = true;
    ASSERT_NE(TextViewer(), nullptr);
    TextViewer()->Refresh();
    UpdateWindow(window);
    const PageSurfaces& s = theReader.surfaces;
    ASSERT_NE(s.pageCanvas.bits, nullptr);
    ASSERT_NE(s.skinPage.bits, nullptr);

    CDIB expected;
    ASSERT_TRUE(expected.Create(nullptr, s.pageWidth, s.pageHeight, 32));
    BitBlt(expected.dc, 0, 0, s.pageWidth, s.pageHeight, s.skinPage.dc, 0, 0, SRCCOPY);
    const GdiObject<HFONT> textFont(CreateFontW(-Scaled(20), 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"굴림"));
    const GdiObject<HFONT> numberFont(CreateFontW(Scaled(12), 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                  OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY,
                                                  DEFAULT_PITCH, L"굴림"));
    {
        const SelectionGuard selected(expected.dc, textFont);
        SetTextColor(expected.dc, 0);
        SetBkMode(expected.dc, TRANSPARENT);
        const int perPage = TextViewer()->LinesPerPage();
        for (int i = 0; i < perPage; ++i) {
            const std::wstring line = L"line " + std::to_wstring(perPage + i);
            TextOutW(expected.dc, Scaled(20), Scaled(10) + i * DefaultLineHeight(RunDpi()), line.c_str(),
                     static_cast<int>(line.size()));
        }
        SelectObject(expected.dc, numberFont);
        TextOutW(expected.dc, s.pageWidth / 2 - Scaled(30), s.pageHeight - Scaled(30), L"- 2 - ", 6);
        GdiFlush();
    }
    int differing = 0;
    for (int y = 0; y < s.pageHeight; ++y) {
        const auto* made = reinterpret_cast<const uint32_t*>(s.pageCanvas.bits + y * s.pageCanvas.stride);
        const auto* drawn = reinterpret_cast<const uint32_t*>(expected.bits + y * expected.stride);
        for (int x = 0; x < s.pageWidth; ++x) differing += made[x] != drawn[x];
    }
    EXPECT_EQ(differing, 0) << "pixels of the page differ from the page drawn at " << RunDpi() << " DPI";
}

// The dialogs are laid out in dialog units of their own font, which the system makes at the
// screen's DPI: every control lies inside the dialog and its text fits it.
TEST_F(AtScreenDpi, DialogsHoldTheirControls)
{
    ShowLines(100);
    struct Case { UINT command; int controls; } cases[] = {
        {kCmdGoPage, 4},  // a label, an edit box and two buttons
        {kCmdSearch, 2},  // an edit box and a button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int controls = 0;
        LONG fontHeight = 0;
        SetDialogDriver([&](HWND dialog) {
            fontHeight = Described(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0))).lfHeight;
            RECT client;
            GetClientRect(dialog, &client);
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                ++controls;
                RECT r;
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                EXPECT_GE(r.left, 0);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.right, client.right);
                EXPECT_LE(r.bottom, client.bottom);
                const std::wstring text = WindowText(child);
                if (text.empty()) continue;
                const WindowDc dc(child);
                const SelectionGuard font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
                SIZE extent{};
                GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
                EXPECT_LE(extent.cx, r.right - r.left) << "the text of a control is cut";
                EXPECT_LE(extent.cy, r.bottom - r.top) << "the text of a control is cut";
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        RunMenuCommand(c.command);
        SetDialogDriver(nullptr);
        EXPECT_EQ(TakeCaughtDialogs().size(), 1u);
        EXPECT_EQ(controls, c.controls);
        EXPECT_EQ(fontHeight, -MulDiv(8, RunDpi(), 72)) << "8 points at the screen's DPI";
    }
}

// The font dialog names the size the reader sees, in points at the screen's DPI, and the size
// the user picks there is stored at 96 DPI: the same setting on every screen.
TEST_F(AtScreenDpi, FontDialogWorksInPointsOfTheScreen)
{
    const FontDialogSeen unchanged = ChooseFontWithOk();
    EXPECT_EQ(unchanged.size, L"15") << "20 pixels at 96 DPI are 15 points";
    EXPECT_EQ(unchanged.face, L"굴림");
    EXPECT_EQ(StoredText(L"FONT"), L"20;굴림;600");
    EXPECT_EQ(theReader.logFont.lfHeight, -20);
    EXPECT_EQ(Described(theReader.textFont).lfHeight, -Scaled(20));

    const FontDialogSeen larger = ChooseFontWithOk(L"18");
    EXPECT_EQ(larger.size, L"15");
    EXPECT_EQ(StoredText(L"FONT"), L"24;굴림;600") << "18 points are 24 pixels at 96 DPI";
    EXPECT_EQ(theReader.surfaces.fontSize, 24);
    EXPECT_EQ(Described(theReader.textFont).lfHeight, -Scaled(24));

    theReader.logFont.lfHeight = -20;
    CreateTextFont();
    DeleteSettingsKey();
}

// A move to a monitor of another scale takes the rectangle suggested, remakes the fonts and the
// layout for the new DPI and keeps the text position shown; so does the move back. A document
// opened just before the move is laid out at the new DPI when it is first shown.
TEST_F(AtScreenDpi, DpiChangeKeepsThePlace)
{
    const int start = RunDpi();
    ShowLines(600);
    theReader.twoPage = true;
    ASSERT_NE(TextViewer(), nullptr);
    ASSERT_TRUE(TextViewer()->GoToPage(6));
    UpdateWindow(window);
    const int position = TextViewer()->GetPosition();
    ASSERT_GT(position, 0);

    struct Move { int dpi; RECT suggested; } moves[] = {
        {start == 192 ? 120 : 192, {40, 30, 940, 670}},
        {start, {60, 50, 1060, 750}},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.dpi);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(move.dpi, move.dpi), reinterpret_cast<LPARAM>(&move.suggested));
        UpdateWindow(window);
        PumpMessages();
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_TRUE(EqualRect(&now, &move.suggested)) << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        EXPECT_EQ(Described(theReader.textFont).lfHeight, -Scaled(20, move.dpi));
        EXPECT_EQ(Described(theReader.pageNumberFont).lfHeight, Scaled(12, move.dpi));
        EXPECT_EQ(theReader.surfaces.lineHeight, DefaultLineHeight(move.dpi));
        RECT client;
        GetClientRect(window, &client);
        ASSERT_NE(TextViewer(), nullptr);
        const int perPage = (client.bottom - Scaled(10, move.dpi) - Scaled(30, move.dpi)) / DefaultLineHeight(move.dpi);
        EXPECT_EQ(TextViewer()->LinesPerPage(), perPage);
        EXPECT_EQ(TextViewer()->GetPosition(), position);
        const int holding = PageHolding(TextViewer()->lineEnds, TextViewer()->LinesPerPage(), position);
        EXPECT_TRUE(holding == theReader.currentPage || holding == theReader.currentPage + 1)
            << "page " << holding << " holds the place, page " << theReader.currentPage << " is shown";
        EXPECT_GT(theReader.currentPage, 0);
    }

    const int other = moves[0].dpi;
    DocumentText text;
    for (int i = 0; i < 50; ++i) text += L"opened " + std::to_wstring(i) + L"\r\n";
    PlantText(text);
    RECT before;
    GetWindowRect(window, &before);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&before));
    UpdateWindow(window);
    PumpMessages();
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(TextViewer()->lines[0], L"opened 0");
    EXPECT_EQ(theReader.currentPage, 0);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(TextViewer()->LinesPerPage(),
              (client.bottom - Scaled(10, other) - Scaled(30, other)) / DefaultLineHeight(other));
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(start, start), reinterpret_cast<LPARAM>(&before));
    ResizeClient(window, 1000, 700);
}

// A move to another DPI between the window's creation and the reader's start: the fonts are
// made at the DPI moved to, and so is the least page size. Only a run of its own starts the
// reader this late.
TEST(BeforeStartUp, DpiChangeBeforeTheReaderStarts)
{
    if (Variable(kDpiVariable).empty()) GTEST_SKIP() << "runs in a process of its own";
    const int dpi = RunDpi() == 144 ? 192 : 144;
    HWND window = StartTestWindow();
    ASSERT_EQ(theReader.viewer.get(), nullptr);
    RECT suggested{20, 20, 820, 620};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    PumpMessages();
    EXPECT_EQ(theReader.viewer.get(), nullptr);
    EXPECT_EQ(theReader.textFont.Get(), nullptr);
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));

    StartTestReader();
    EXPECT_EQ(Described(theReader.textFont).lfHeight, -Scaled(20, dpi));
    EXPECT_EQ(Described(theReader.pageNumberFont).lfHeight, Scaled(12, dpi));
    EXPECT_EQ(theReader.surfaces.lineHeight, DefaultLineHeight(dpi));
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 150));
    EXPECT_EQ(theReader.surfaces.pageWidth, Scaled(200, dpi));
    ShowLines(100);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_EQ(TextViewer()->LinesPerPage(),
              (Scaled(200, dpi) - Scaled(10, dpi) - Scaled(30, dpi)) / DefaultLineHeight(dpi))
        << "a page of the least height";
}

// --- Without the faces ----------------------------------------------------------------------

// The fonts are made with a face that is there: the chosen one, else 맑은 고딕, else the system's
// message font; the user's choice stays what the setting holds. The font dialog shows the face the
// text is made with, and OK stores what it showed.
TEST(FontFallback, FontsAreMadeWithAnInstalledFace)
{
    const std::wstring faces = RunFaces();
    struct Case { std::wstring faces, chosen, text, number; } cases[] = {
        {L"", L"굴림", L"굴림", L"굴림"},
        {L"made-up", kMadeUpFace, L"맑은 고딕", L"굴림"},
        {L"gulim", L"굴림", L"맑은 고딕", L"맑은 고딕"},
        // Wine's message font face is a name it stands another face in for, which the font
        // dialog does not list: only the fonts made are looked at.
        {L"gulim and malgun", L"굴림", MessageFace(), MessageFace()},
    };
    const Case* expected = nullptr;
    for (const Case& c : cases)
        if (c.faces == faces) expected = &c;
    ASSERT_NE(expected, nullptr) << "no case for the faces " << testing::PrintToString(faces);
    const std::wstring stored = faces.empty() ? StoredText(L"FONT") : L"20;" + expected->chosen + L";600";
    if (!faces.empty()) ASSERT_EQ(StoredText(L"FONT"), stored) << "the run that started this one stores the font";

    StartTestReader();
    EXPECT_EQ(theReader.logFont.lfFaceName, expected->chosen);
    EXPECT_EQ(FaceMadeOf(theReader.textFont), expected->text);
    EXPECT_EQ(FaceMadeOf(theReader.pageNumberFont), expected->number);
    EXPECT_EQ(StoredText(L"FONT"), stored) << "making the fonts stores nothing";

    ShowLines(30);
    ASSERT_NE(TextViewer(), nullptr);
    EXPECT_GT(TextViewer()->lines.size(), 0u);

    if (faces != L"gulim and malgun") {
        const FontDialogSeen seen = ChooseFontWithOk();
        EXPECT_EQ(seen.face, expected->text);
        EXPECT_EQ(seen.size, L"15");
        EXPECT_EQ(StoredText(L"FONT"), L"20;" + expected->text + L";600");
        EXPECT_EQ(FaceMadeOf(theReader.textFont), expected->text);
    }
    DeleteSettingsKey();
}

// --- The runs -----------------------------------------------------------------------------------

// Sets or removes one registry value for its life, then puts back what was there before, or
// removes the value again when there was none.
class RegistryValueChange {
public:
    RegistryValueChange(HKEY root, const wchar_t* key, const wchar_t* name) : name_(name)
    {
        HKEY opened = nullptr;
        if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "the key cannot be opened";
            return;
        }
        key_.Attach(opened);
        DWORD size = 0;
        had_ = RegQueryValueExW(key_, name, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
        data_.resize(size);
        if (had_ && size > 0)
            had_ = RegQueryValueExW(key_, name, nullptr, &type_, data_.data(), &size) == ERROR_SUCCESS;
    }
    ~RegistryValueChange()
    {
        if (!key_) return;
        const LSTATUS restored =
            had_ ? RegSetValueExW(key_, name_, 0, type_, data_.data(), static_cast<DWORD>(data_.size()))
                 : RegDeleteValueW(key_, name_);
        EXPECT_TRUE(restored == ERROR_SUCCESS || (!had_ && restored == ERROR_FILE_NOT_FOUND)) << "not restored";
    }
    RegistryValueChange(const RegistryValueChange&) = delete;
    RegistryValueChange& operator=(const RegistryValueChange&) = delete;

    void SetNumber(DWORD value)
    {
        ASSERT_EQ(RegSetValueExW(key_, name_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }
    void Remove()
    {
        const LSTATUS removed = RegDeleteValueW(key_, name_);
        ASSERT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND);
    }

private:
    const wchar_t* name_;
    RegistryKey key_;
    bool had_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

// Runs this program again on the tests of filter, with one variable set, sharing this run's
// output; gives its exit code, or -1 when it could not run or had to be stopped. Each run is
// stopped well within the test's time limit, so that this run always gets to put the registry
// back.
int RunAgain(const std::wstring& filter, const wchar_t* variable, const std::wstring& value)
{
    wchar_t program[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, program, MAX_PATH)) return -1;
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --gtest_filter=" + filter;
    SetEnvironmentVariableW(variable, value.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    fflush(stdout);
    const bool started =
        CreateProcessW(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(variable, nullptr);
    if (!started) return -1;
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 100000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, static_cast<UINT>(-1));
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
const wchar_t kReplacementsKey[] = L"Software\\Wine\\Fonts\\Replacements";

TEST(ScreensAndFaces, EachScreenDpi)
{
    for (const DWORD dpi : {120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        RegistryValueChange logPixels(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
        logPixels.SetNumber(dpi);
        EXPECT_EQ(RunAgain(L"AtScreenDpi.*", kDpiVariable, std::to_wstring(dpi)), 0);
    }
}

TEST(ScreensAndFaces, DpiChangeBeforeStartUp)
{
    EXPECT_EQ(RunAgain(L"BeforeStartUp.*", kDpiVariable, L"96"), 0);
}

TEST(ScreensAndFaces, EachMissingFace)
{
    const auto runWithStoredFace = [](const std::wstring& face, const wchar_t* faces) {
        DeleteSettingsKey();
        WriteSetting(kSettingsKey, (L"20;" + face + L";600").c_str(), L"FONT");
        EXPECT_EQ(RunAgain(L"FontFallback.*", kFacesVariable, faces), 0) << testing::PrintToString(std::wstring(faces));
        DeleteSettingsKey();
    };
    runWithStoredFace(kMadeUpFace, L"made-up");
    RegistryValueChange gulim(HKEY_CURRENT_USER, kReplacementsKey, L"굴림");
    gulim.Remove();
    runWithStoredFace(L"굴림", L"gulim");
    RegistryValueChange malgun(HKEY_CURRENT_USER, kReplacementsKey, L"맑은 고딕");
    malgun.Remove();
    runWithStoredFace(L"굴림", L"gulim and malgun");
}

// The scaling rule of every size fixed in pixels rounds as the platform's MulDiv.
TEST(DpiScale, RoundsAsMulDiv)
{
    for (int pixels = -3000; pixels <= 3000; pixels += 7)
        for (const int dpi : {72, 96, 120, 144, 168, 192, 240, 288})
            ASSERT_EQ(ScaleToDpi(pixels, dpi), MulDiv(pixels, dpi, 96)) << pixels << " at " << dpi;
    // Not INT_MIN: Wine's MulDiv negates it for a negative divisor, which overflows.
    const int extremes[] = {INT_MAX, -INT_MAX, INT_MAX / 2, -INT_MAX / 2, 1, -1, 0};
    for (const int a : extremes)
        for (const int b : {1, 2, -2, 3, INT_MAX})
            for (const int c : {1, -1, 2, 3, 96, -96})
                EXPECT_EQ(ScalePixels(a, b, c), MulDiv(a, b, c)) << a << " * " << b << " / " << c;
}

}  // namespace
