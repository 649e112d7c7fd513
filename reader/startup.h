#pragma once

// Reads the stored font, makes the fonts, the empty text viewer, the skin and the page surfaces,
// and starts the animation timer. Runs once, after the main window exists.
void ReaderStartUp();

// Starts GDI+ when it was loaded, for the pictures; the reader's shut-down ends it. Runs once,
// before the reader starts.
void StartGdiplus();
