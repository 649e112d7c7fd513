#include <windows.h>
#include <shellapi.h>

#include "app/context_menu.h"
#include "reader/open_document.h"

// A path whose attributes cannot be read counts as a folder and is passed over too.
void OnDropFiles(HDROP drop)
{
    wchar_t path[260];
    for (UINT item = 0; DragQueryFileW(drop, item, path, 260) != 0; ++item) {
        if (!(GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY)) {
            OpenDocument(path);
            break;
        }
    }
    DragFinish(drop);
}
