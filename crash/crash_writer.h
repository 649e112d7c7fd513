#pragma once
#include "crash/crash_job.h"

// Finds the program's folder and name, the temporary folder and the companion program now, at
// start-up: finding them at crash time takes the loader lock, which the faulting thread may hold.
void PrepareCrashWriter();

// Carries the crash on from job.stage to kCrashDone: creates the dump file (its name has the
// local time of this moment), writes the minidump and starts the companion program, or tells the
// user that the dump file could not be created. A job that another thread left half done is
// finished, not begun again: a dump file already created is written over from its start; one
// whose creation was under way when the other thread stopped is removed and made anew; the
// companion is started at most once, even when the other thread stopped inside its start.
void CarryOnCrash(CrashJob& job);

// Closes and removes the dump file of a job stopped while it was being created, so that no empty
// dump stays behind; nothing for a job at any other stage.
void DiscardUnfinishedDump(CrashJob& job);
