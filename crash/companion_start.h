#pragma once

// Starts the companion program "ZidaRevoda.exe" from the program's own folder, with the dump's
// path unquoted as its whole parameter string; nothing happens when it is not there.
void StartCompanion(const wchar_t* dumpPath);
