#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "viewer/picture/picture_order.h"
#include "viewer/picture/picture_read_ahead.h"
#include "viewer/viewer.h"

// Shows the pictures of a zip archive, or of the folder of an opened picture, in code-unit
// name order: one picture split over both halves, or two side by side in two-page mode.
class CViewerPicture : public CViewer {
public:
    // Shows the pictures the open listed, from the first; it can neither fail nor ask anything.
    CViewerPicture(ViewerHost& host, OpenedDocument document);
    ~CViewerPicture() override = default;

    void Draw(RECT client, HDC dc) override;
    bool Find(std::wstring text) override;
    bool KeepsPlaceAsPosition() const override { return false; }
    // The read-ahead's worker may be inside GDI+.
    void StopBackgroundWork() override { readAhead.Stop(); }

    int PageCount() const override { return static_cast<int>(pictures.size()); }
    const PictureEntry& Entry(int index) const { return pictures[static_cast<size_t>(index)]; }

    // Reads, decodes and fits the pictures of the current page or spread into leftPage and
    // rightPage and writes the title; client is the window's client area.
    void RenderPages(RECT client);

    // Hands the spreads after and before the one shown to the read-ahead to read, decode and
    // scale for this client area and mode.
    void ReadAhead(RECT client);

    bool fromArchive = false;
    // The archive the pictures are read from; null for a folder and an archive that did not open.
    std::unique_ptr<Unzipper> unzipper;
    std::wstring folder;
    std::vector<PictureEntry> pictures;
    // The spread shown and its files as they were before its pictures were read; null when it
    // shows no picture.
    std::unique_ptr<AheadWork> shownWork;
    // Last, so that it ends first: its worker is stopped before anything else of the viewer goes.
    PictureReadAhead readAhead;
};
