#pragma once
#include "viewer/viewer_host.h"

struct CReader;

// The reader's window and state as the viewer sees them.
class ReaderHost final : public ViewerHost {
public:
    explicit ReaderHost(CReader& reader) : reader_(reader) {}
    ReaderHost(const ReaderHost&) = delete;
    ReaderHost& operator=(const ReaderHost&) = delete;

    HWND Window() const override;
    void InvalidateWindow() override;
    void SetTitle(const std::wstring& title) override;
    PageSurfaces& Surfaces() override;
    TextLook Look() const override;
    int CurrentPage() const override;
    void SetCurrentPage(int page) override;
    bool TwoPage() const override;
    TurnState& Turn() override;
    bool NewerDocumentWaiting() const override;

private:
    CReader& reader_;
};
