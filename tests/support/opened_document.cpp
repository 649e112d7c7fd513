#include "tests/support/opened_document.h"

#include <utility>

#include "reader/reader.h"
#include "viewer/text/viewer_text.h"

namespace {

const std::wstring kNoName;

}  // namespace

const std::wstring& OpenedPath()
{
    if (theReader.pending) return theReader.pending->path;
    return theReader.viewer.get() ? theReader.viewer->shown.path : kNoName;
}

const std::wstring& OpenedFileName()
{
    if (theReader.pending) return theReader.pending->fileName;
    return theReader.viewer.get() ? theReader.viewer->shown.fileName : kNoName;
}

DocumentClass OpenedKind()
{
    if (theReader.pending) return theReader.pending->kind;
    return theReader.viewer.get() ? theReader.viewer->shown.kind : DocumentClass::None;
}

std::wstring OpenedText()
{
    if (theReader.pending) return theReader.pending->text;
    const auto* viewer = dynamic_cast<const CViewerText*>(theReader.viewer.get());
    return viewer ? std::wstring(viewer->Text()) : std::wstring();
}

bool DocumentWaiting() { return theReader.pending.has_value(); }

OpenedDocument TextDocument(const DocumentText& text, LayoutStorage room)
{
    OpenedDocument document;
    document.kind = DocumentClass::Text;
    document.path = OpenedPath();
    document.fileName = OpenedFileName();
    document.text = text;
    document.room = std::move(room);
    return document;
}

void PlantText(const DocumentText& text, LayoutStorage room) { theReader.pending = TextDocument(text, std::move(room)); }
