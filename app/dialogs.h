#pragma once
#include <windows.h>

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Opens showing the page on screen (1-based); OK goes to the typed page with sound.
INT_PTR CALLBACK GoPageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// OK searches the typed text; the dialog stays open when it is not found.
INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
