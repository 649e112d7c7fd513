#pragma once
#include <string>

// The dump's path from the companion's own command line: everything after the program's name,
// spaces included, without the blanks around it and without quotes around the whole of it.
std::wstring ParameterString(const wchar_t* commandLine);

// The folder part of path up to and including its last backslash; empty when it has none.
std::wstring FolderOf(const std::wstring& path);

// Tells the user that Quillet stopped and where its dump is; true when they asked to see the
// dump's folder. With no path it only tells that Quillet stopped and gives false.
bool AskToOpenReportFolder(const std::wstring& dumpPath);

// Opens the dump's folder in the file manager; nothing happens when it is not a folder.
void OpenReportFolder(const std::wstring& dumpPath);
