#pragma once
#include <windows.h>

// Opens the first dropped item that is not a folder, then ends the drop.
void OnDropFiles(HDROP drop);
