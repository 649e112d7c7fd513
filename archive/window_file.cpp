#include "archive/window_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/archive_file.h"

namespace {

constexpr size_t kWindowSize = 16 * 1024;
constexpr int kWindows = 4;

struct Window {
    uint64_t start = 0;
    size_t bytes = 0;
    unsigned lastUse = 0;
    unsigned char data[kWindowSize];
};

// Listing reads the central directory at the end of the file and each entry's local header near
// its start by turns, so a few windows are kept and the one used longest ago is refilled.
struct WindowFile {
    ArchiveFile file;
    uint64_t position = 0;
    unsigned uses = 0;
    int error = 0;
    Window windows[kWindows];
    Window* last = &windows[0];

    // Reads at the file's offset straight from the file; the count actually read.
    size_t ReadAt(uint64_t offset, void* buffer, size_t count)
    {
        bool ok = true;
        const size_t got = file.ReadAt(offset, buffer, count, &ok);
        if (!ok) error = 1;
        return got;
    }

    Window* Holding(uint64_t offset)
    {
        if (offset >= last->start && offset < last->start + last->bytes) return last;
        for (Window& w : windows)
            if (offset >= w.start && offset < w.start + w.bytes) return &w;
        return nullptr;
    }

    Window* Refilled(uint64_t offset)
    {
        Window* oldest = &windows[0];
        for (Window& w : windows)
            if (w.lastUse < oldest->lastUse) oldest = &w;
        oldest->start = offset;
        oldest->bytes = ReadAt(offset, oldest->data, kWindowSize);
        return oldest->bytes ? oldest : nullptr;
    }

    size_t Read(unsigned char* buffer, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            Window* w = Holding(position);
            if (!w && count - done >= kWindowSize) {
                const size_t got = ReadAt(position, buffer + done, count - done);
                done += got;
                position += got;
                break;
            }
            if (!w) w = Refilled(position);
            if (!w) break;
            w->lastUse = ++uses;
            last = w;
            const size_t offset = static_cast<size_t>(position - w->start);
            const size_t piece = std::min(count - done, w->bytes - offset);
            std::memcpy(buffer + done, w->data + offset, piece);
            done += piece;
            position += piece;
        }
        return done;
    }
};

WindowFile* AsWindowFile(voidpf stream) { return static_cast<WindowFile*>(stream); }

voidpf ZCALLBACK OpenWindowFile(voidpf opaque, const void* path, int mode)
{
    if (!path || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* stream = new (std::nothrow) WindowFile;
    if (stream && !stream->file.Open(static_cast<const wchar_t*>(path))) {
        delete stream;
        return nullptr;
    }
    if (opaque && stream) static_cast<WindowFileLink*>(opaque)->file = stream;
    return stream;
}

uLong ZCALLBACK ReadWindowFile(voidpf, voidpf stream, void* buffer, uLong size)
{
    return static_cast<uLong>(AsWindowFile(stream)->Read(static_cast<unsigned char*>(buffer), size));
}

uLong ZCALLBACK WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellWindowFile(voidpf, voidpf stream) { return AsWindowFile(stream)->position; }

long ZCALLBACK SeekWindowFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    WindowFile* file = AsWindowFile(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = file->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = file->file.Size(); break;
    default: return -1;
    }
    file->position = base + offset;
    return 0;
}

int ZCALLBACK CloseWindowFile(voidpf opaque, voidpf stream)
{
    auto* link = static_cast<WindowFileLink*>(opaque);
    if (link && link->file == stream) link->file = nullptr;
    delete AsWindowFile(stream);
    return 0;
}

int ZCALLBACK TestWindowFileError(voidpf, voidpf stream) { return AsWindowFile(stream)->error; }

}  // namespace

void FillWindowFileFunctions(zlib_filefunc64_def* functions, WindowFileLink* link)
{
    functions->zopen64_file = OpenWindowFile;
    functions->zread_file = ReadWindowFile;
    functions->zwrite_file = WriteNothing;
    functions->ztell64_file = TellWindowFile;
    functions->zseek64_file = SeekWindowFile;
    functions->zclose_file = CloseWindowFile;
    functions->zerror_file = TestWindowFileError;
    functions->opaque = link;
}

void ForgetWindows(WindowFileLink& link)
{
    if (!link.file) return;
    for (Window& w : AsWindowFile(link.file)->windows) w.bytes = 0;
}
