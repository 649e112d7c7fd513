#pragma once
#include <memory>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "viewer/picture/picture_order.h"

// The pictures of an opened archive or folder, listed at the open: the viewer built from them
// only shows them.
struct PictureDocument {
    bool fromArchive = false;
    // An archive named by the document that could not be opened: the open says "zip open fail",
    // and the document shows as an archive without pictures.
    bool archiveNotOpened = false;
    // The open archive the pictures are read from, for as long as they are shown; null for a
    // folder and for an archive that could not be opened.
    std::unique_ptr<Unzipper> archive;
    // For a folder: its path ending in its backslash.
    std::wstring folder;
    std::vector<PictureEntry> pictures;
};

// Lists the pictures of the archive (a file name ending in "zip" after a stem) or of the folder
// of the picture that path names, in code-unit order of their names. A folder without a usable
// backslash or whose listing cannot start, and an archive without pictures, give no pictures; an
// archive that cannot be opened gives none and is marked so.
PictureDocument ListPictureDocument(const std::wstring& path, const std::wstring& fileName);
