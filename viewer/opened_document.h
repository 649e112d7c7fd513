#pragma once
#include <string>

#include "viewer/picture/picture_document.h"
#include "viewer/text/document_text.h"
#include "viewer/text/layout_storage.h"

enum class DocumentClass { None, Text, Pictures };

// A document as it was opened, before a viewer shows it: a text document comes decoded, with
// the room its first layout fills already taken, so that showing it cannot fail for memory; a
// picture document comes listed, with its archive open, so that showing it cannot fail at all.
struct OpenedDocument {
    DocumentClass kind = DocumentClass::None;
    std::wstring path;
    std::wstring fileName;
    DocumentText text;
    LayoutStorage room;
    PictureDocument pictures;
};
