#pragma once

// Finds the full path of the companion program "ZidaRevoda.exe" in the program's own folder, at
// start-up, so that starting it does not take the loader lock.
void PrepareCompanion();

// Starts the companion program with the dump's path unquoted as its whole parameter string,
// without the check that asks before running a downloaded program; nothing happens when it is
// not there.
void StartCompanion(const wchar_t* dumpPath);
