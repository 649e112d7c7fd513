#pragma once
#include <ioapi.h>

// minizip's file functions, read-only, over an ArchiveFile opened by the wide path that is
// handed to unzOpen2_64, with a few 16 KB windows in front of the file: listing an archive then
// reads its many small headers from memory instead of with a seek and a read of the file for
// each one. Reads of a window's size or more go to the file.
void FillWindowFileFunctions(zlib_filefunc64_def* functions);
