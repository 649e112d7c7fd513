#include "reader/text_font.h"

#include <cstdlib>

#include "reader/font_setting.h"
#include "reader/reader.h"
#include "viewer/viewer.h"

void CreateTextFont()
{
    CReader& r = theReader;
    r.textFont.Reset();
    r.surfaces.fontSize = std::abs(r.logFont.lfHeight);
    r.surfaces.lineHeight = LineHeightFor(r.surfaces.fontSize);
    r.textFont.Attach(CreateFontIndirectW(&r.logFont));
    r.charWidths.assign(65536, 0xFF);
    if (r.viewer) r.viewer->OnFontChanged();
}
