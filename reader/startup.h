#pragma once

// Reads the stored font, makes the fonts, the empty text viewer, the skin and the page surfaces,
// and starts the animation timer. Runs once, after the main window exists.
void ReaderStartUp();

// Starts GDI+ when it was loaded, for the pictures; the reader's shut-down ends it. Runs once,
// before the reader starts.
void StartGdiplus();

// Stores the last position, then releases the timer resolution of a turn, the fonts, the
// viewer's background work and GDI+ once the message loop has ended.
void ShutDownReader();
