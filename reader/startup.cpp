#include "reader/startup.h"

#include <cwchar>

#include "reader/bookmarks.h"
#include "reader/font_setting.h"
#include "reader/navigation.h"
#include "reader/reader.h"
#include "reader/text_font.h"
#include "res/resource.h"
#include "surface/bitmap_copy.h"
#include "platform/owners.h"
#include "platform/system_dlls.h"
#include "surface/scale_bilinear.h"
#include "viewer/picture/picture_read_ahead.h"
#include "viewer/text/viewer_text.h"

namespace {

void FillLogFont(LOGFONTW& font, const FontSetting& setting)
{
    font = LOGFONTW{};
    font.lfHeight = -setting.size;
    font.lfWeight = setting.weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_CHARACTER_PRECIS;
    font.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = 0;
    wcsncpy(font.lfFaceName, setting.face.c_str(), LF_FACESIZE - 1);
}

// The size of the page skin bitmap in the resources.
constexpr int kSkinWidth = 500;
constexpr int kSkinHeight = 680;

// The skin bitmap is grey, so its COLORREFs serve unchanged as 32-bit pixels. It is read in one
// call where that gives what GetPixel gives, which 340,000 GetPixel calls took a fifth of a
// second to make.
void CopySkinBitmap(CReader& r)
{
    const GdiObject<HBITMAP> bitmap(LoadBitmapW(r.instance, MAKEINTRESOURCEW(IDB_PAGE_SKIN)));
    CopyBitmapIntoSurface(bitmap.Get(), r.skin);
}

}  // namespace

void ReaderStartUp()
{
    CReader& r = theReader;
    r.textColour = 0;
    const FontSetting setting = ReadStoredFontSetting();
    r.surfaces.fontSize = setting.size;

    MakePageNumberFont();
    FillLogFont(r.logFont, setting);
    CreateTextFont();
    r.viewer = std::make_unique<CViewerText>(r.host, OpenedDocument{});

    r.skin.Create(r.window, kSkinWidth, kSkinHeight, 32);
    CopySkinBitmap(r);
    PageSurfaces& s = r.surfaces;
    s.skinPage.Create(r.window, s.pageWidth, s.pageHeight, 32);
    s.pageCanvas.Create(r.window, s.pageWidth, s.pageHeight, 32);
    if (r.skin.bits && s.skinPage.bits) ScaleBilinear(r.skin.Block(), s.skinPage.Block(), true);
    SetTimer(r.window, kAnimationTimerId, kAnimationPeriodMs, nullptr);
}

void StartGdiplus()
{
    if (!systemDlls.gdiplus.startup) return;
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    systemDlls.gdiplus.startup(&theReader.gdiplusToken, &input, nullptr);
}

void ShutDownReader()
{
    SaveBookmark(0);  // the last position
    CReader& r = theReader;
    // A turn still animating holds the system's timers fast; nothing animates from here on.
    r.turnTimer.Release();
    r.textFont.Reset();
    r.pageNumberFont.Reset();
    // A picture read-ahead's worker may be inside GDI+, which must outlive every call into it: a
    // worker still inside a decode leaves GDI+ to the end of the process.
    if (r.viewer) r.viewer->StopBackgroundWork();
    if (r.gdiplusToken && CloseReadAheadDecoders()) {
        systemDlls.gdiplus.shutdown(r.gdiplusToken);
        r.gdiplusToken = 0;
    }
}
