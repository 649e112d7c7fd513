#pragma once
#include <windows.h>

// Writes the program's folder, the drive and directory of its own file ending with a backslash,
// into buffer (size characters, 260 in use); 0, with an empty buffer, when the program's path
// does not fit 260 characters or the folder does not fit the buffer.
int GetProgramFolder(wchar_t* buffer, int size);

// Writes the program's file name without its extension into buffer (size characters, 256 in
// use); 0, with an empty buffer, when the program's path does not fit 260 characters.
int GetProgramName(wchar_t* buffer, int size);

// Formats "folder name_YYYY-MM-DD HH-MM-SS(NNN).dmp" from the local time and a number 0 to 999
// into buffer; 0, with an empty buffer, when the name does not fit size characters.
int FormatDumpName(wchar_t* buffer, int size, const wchar_t* folder, const wchar_t* name,
                   const SYSTEMTIME& time, int random);
