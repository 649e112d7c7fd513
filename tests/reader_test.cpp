#include <gtest/gtest.h>

#include <string>

#include "reader/navigation.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "tests/support/test_window.h"

TEST(Animation, TenTicksReachExactlyOne)
{
    float progress = 0.0f;
    for (int tick = 1; tick <= 10; ++tick) {
        progress = NextTurnProgress(progress);
        if (tick < 10) EXPECT_LT(progress, 1.0f) << tick;
        if (tick == 5) EXPECT_EQ(progress, 0.5f);
    }
    EXPECT_EQ(progress, 1.0f);
    EXPECT_EQ(NextTurnProgress(1.0f), 1.0f);
}

class Settings : public testing::Test {
protected:
    void SetUp() override { DeleteSettingsKey(); }
    void TearDown() override { DeleteSettingsKey(); }

    static void StoreRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
        RegCloseKey(key);
    }
};

TEST_F(Settings, WrittenTextReadsBack)
{
    EXPECT_EQ(WriteSetting(kSettingsKey, L"24;굴림;700", L"FONT"), 1);
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    ASSERT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 1);
    EXPECT_EQ(size, 2u * 10);  // the terminating zero is stored too
    EXPECT_EQ(SettingText(buffer, size, sizeof buffer), L"24;굴림;700");
}

TEST_F(Settings, MissingKeyValueOrWrongTypeReadNothing)
{
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    EXPECT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 0) << "no key";
    WriteSetting(kSettingsKey, L"x", L"OTHER");
    size = sizeof buffer;
    EXPECT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 0) << "no value";
    const DWORD number = 24;
    StoreRaw(L"FONT", REG_DWORD, &number, sizeof number);
    size = sizeof buffer;
    EXPECT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 0) << "REG_DWORD";
    StoreRaw(L"FONT", REG_EXPAND_SZ, L"24;Arial;700", 26);
    size = sizeof buffer;
    EXPECT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 0) << "REG_EXPAND_SZ";
}

TEST_F(Settings, ValueLargerThanTheBufferIsRefusedWithItsSize)
{
    const std::wstring text(600, L'7');
    WriteSetting(kSettingsKey, text.c_str(), L"FONT");
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    EXPECT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 0);
    EXPECT_EQ(size, 2u * 601);
}

// A value stored without a terminator ends at the end of its data, never past it.
TEST_F(Settings, UnterminatedValuesEndWithTheirData)
{
    wchar_t buffer[513];
    std::fill(buffer, buffer + 513, L'Z');
    StoreRaw(L"FONT", REG_SZ, L"24;Arial;700", 10);
    DWORD size = 1024;
    ASSERT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 1);
    EXPECT_EQ(SettingText(buffer, size, 1024), L"24;Ar");

    StoreRaw(L"FONT", REG_SZ, L"12;Arial;700", 7);  // an odd byte count, cut inside "Ar"
    size = 1024;
    ASSERT_EQ(ReadSetting(kSettingsKey, L"FONT", &size, buffer), 1);
    EXPECT_EQ(SettingText(buffer, size, 1024), L"12;");

    // 1024 bytes without a terminator: the registry may count room for one and refuse it as too
    // large; when it is read, it is exactly its 512 characters.
    std::fill(buffer, buffer + 513, L'Z');
    const std::wstring full(512, L'9');
    StoreRaw(L"FONT", REG_SZ, full.data(), 1024);
    size = 1024;
    if (ReadSetting(kSettingsKey, L"FONT", &size, buffer)) EXPECT_EQ(SettingText(buffer, size, 1024), full);
    else EXPECT_GT(size, 1024u);
}
