#include "reader/shutdown.h"

#include "platform/system_dlls.h"
#include "reader/bookmarks.h"
#include "reader/reader.h"
#include "viewer/viewer.h"

void ShutDownReader()
{
    SaveBookmark(0);  // the last position
    CReader& r = theReader;
    // A turn still animating holds the system's timers fast; nothing animates from here on.
    r.turnTimer.Release();
    r.textFont.Reset();
    r.pageNumberFont.Reset();
    // The viewer's background work may be inside GDI+, which must outlive every call into it.
    if (r.viewer) r.viewer->StopBackgroundWork();
    if (r.gdiplusToken) {
        systemDlls.gdiplus.shutdown(r.gdiplusToken);
        r.gdiplusToken = 0;
    }
}
