#pragma once
#include <ioapi.h>

// minizip's file functions, read-only, over an ArchiveFile opened by the wide path that is
// handed to unzOpen2_64, with a few 16 KB windows in front of the file: listing an archive then
// reads its many small headers from memory instead of with a seek and a read of the file for
// each one. Reads of a window's size or more go to the file.
// With link, the file opened through the functions is noted in it until it is closed.
struct WindowFileLink {
    void* file = nullptr;
};
void FillWindowFileFunctions(zlib_filefunc64_def* functions, WindowFileLink* link = nullptr);

// Empties the windows of the file that link notes, so that the reads after it see the file as it
// is now, also when it was written again in place since the windows were filled.
void ForgetWindows(WindowFileLink& link);
