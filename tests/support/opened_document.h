#pragma once
#include <string>

#include "viewer/opened_document.h"

// The document opened last: the one that waits for the next paint, or else the one shown.
const std::wstring& OpenedPath();
const std::wstring& OpenedFileName();
DocumentClass OpenedKind();
// Its text: the waiting document's, or the text the shown viewer lays out; empty for pictures.
std::wstring OpenedText();
// True while an opened document waits for the next paint to be shown.
bool DocumentWaiting();

// A text document under the name of the document opened last, with the room of its first layout
// when one is given.
OpenedDocument TextDocument(const DocumentText& text, LayoutStorage room = LayoutStorage());
// Makes text the document the next paint shows, under the name of the document opened last, with
// the room of its first layout when one is given.
void PlantText(const DocumentText& text, LayoutStorage room = LayoutStorage());
