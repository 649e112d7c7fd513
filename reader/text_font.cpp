#include "reader/text_font.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/font_faces.h"
#include "reader/font_face.h"
#include "reader/font_setting.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "viewer/dpi_scale.h"
#include "viewer/viewer.h"

namespace {

class SystemFontFaces final : public FontFaces {
public:
    bool Installed(const std::wstring& face) override { return FaceInstalled(face); }
    std::wstring MessageFace() override { return MessageFontFace(); }
};

void SetFaceToMake(LOGFONTW& font, const std::wstring& chosen)
{
    const std::wstring face = FaceToMake(chosen);
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace

std::wstring FaceToMake(const std::wstring& chosen)
{
    SystemFontFaces faces;
    return FaceToMake(chosen, faces);
}

void MakeTextFont()
{
    CReader& r = theReader;
    PageSurfaces& s = r.surfaces;
    r.textFont.Reset();
    s.fontSize = std::abs(r.logFont.lfHeight);
    s.lineHeight = LineHeightAt(s.fontSize, s.dpi);
    LOGFONTW made = r.logFont;
    made.lfHeight = ScaleToDpi(r.logFont.lfHeight, s.dpi);
    SetFaceToMake(made, r.logFont.lfFaceName);
    r.textFont.Attach(CreateFontIndirectW(&made));
    r.charWidths.assign(65536, 0xFF);
}

void CreateTextFont()
{
    MakeTextFont();
    if (theReader.viewer) theReader.viewer->OnFontChanged();
}

void MakePageNumberFont()
{
    CReader& r = theReader;
    LOGFONTW font{};
    font.lfHeight = ScaleToDpi(12, r.surfaces.dpi);
    font.lfWeight = 600;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_CHARACTER_PRECIS;
    font.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    SetFaceToMake(font, L"굴림");
    r.pageNumberFont.Attach(CreateFontIndirectW(&font));
}

void UseChosenFont(const LOGFONTW& font)
{
    CReader& r = theReader;
    r.logFont = font;
    CreateTextFont();
    wchar_t setting[256];
    swprintf(setting, 256, L"%d;%ls;%d", r.surfaces.fontSize, r.logFont.lfFaceName, static_cast<int>(r.logFont.lfWeight));
    WriteSetting(kSettingsKey, setting, L"FONT");
}
