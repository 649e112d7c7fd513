#include "reader/font_setting.h"

#include "reader/reader.h"
#include "reader/settings.h"

FontSetting ReadStoredFontSetting()
{
    const FontSetting defaults = DefaultFontSetting(theReader.surfaces.fontSize);
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    if (!ReadSetting(kSettingsKey, L"FONT", &size, buffer)) return defaults;
    return ParseFontSetting(SettingText(buffer, size, sizeof buffer), defaults);
}
