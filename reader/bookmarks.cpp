#include "reader/bookmarks.h"

#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/create_viewer.h"
#include "reader/reader.h"
#include "reader/settings.h"
#include "viewer/viewer.h"

void LoadBookmarks()
{
    for (int slot = 0; slot < kBookmarkSlots; ++slot) {
        BookmarkRecord& record = theReader.bookmarks[slot];
        record.path.clear();
        record.label = L"Empty";
        wchar_t buffer[512];
        DWORD size = sizeof buffer;
        if (!ReadSetting(kSettingsKey, BookmarkValueName(slot).c_str(), &size, buffer)) continue;
        record = ParseBookmark(SettingText(buffer, size, sizeof buffer));
    }
}

void SaveBookmark(int slot)
{
    const CReader& r = theReader;
    // The place stored is the one shown: a document opened since the last paint has no place yet,
    // and the viewer of no document has nothing to store.
    if (!r.viewer || r.viewer->shown.path.empty()) return;
    const ShownDocument& shown = r.viewer->shown;
    const int position = r.viewer->GetPosition();
    constexpr int kTextSize = 512;
    wchar_t text[kTextSize];
    // A text cut to fit the buffer would name another file, so such a place is not stored. The
    // runtime may report a cut either way: by a negative count, or by the whole text's length
    // while it wrote only what fits.
    // A stored place names its kind as 0 for a text and 1 for pictures.
    const int storedKind = shown.kind == DocumentClass::Pictures ? 1 : 0;
    const int length = swprintf(text, kTextSize, L"%d;%ls;%d;%d", storedKind, shown.path.c_str(),
                                r.currentPage, position);
    if (length < 0 || length >= kTextSize) return;
    WriteSetting(kSettingsKey, text, BookmarkValueName(slot).c_str());
}

void GoToBookmark(int slot)
{
    CReader& r = theReader;
    const BookmarkRecord record = r.bookmarks[slot];
    if (record.path.empty()) return;
    OpenDocument(record.path.c_str());
    CreateViewer();
    // A document that no longer opens leaves the one shown, and its place means nothing there.
    if (!r.viewer || r.viewer->shown.path != record.path) return;
    if (r.viewer->KeepsPlaceAsPosition()) {
        GoToPositionWithSound(record.position);
        return;
    }
    if (r.viewer->GoToPage(record.page)) StartTurnEffect();
}
