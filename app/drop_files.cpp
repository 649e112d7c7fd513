#include <windows.h>
#include <shellapi.h>

#include "app/drop_files.h"
#include "reader/open_document.h"

namespace {

constexpr UINT kPathBuffer = 260;

// A path too long for the buffer would come back cut and name another file: it counts as one
// that cannot be opened.
bool FitsThePathBuffer(HDROP drop, UINT item) { return DragQueryFileW(drop, item, nullptr, 0) < kPathBuffer; }

}  // namespace

// A path whose attributes cannot be read counts as a folder and is passed over too.
void OnDropFiles(HDROP drop)
{
    wchar_t path[kPathBuffer];
    for (UINT item = 0; DragQueryFileW(drop, item, path, kPathBuffer) != 0; ++item) {
        if (FitsThePathBuffer(drop, item) && !(GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY)) {
            OpenDocument(path);
            break;
        }
    }
    DragFinish(drop);
}
