#pragma once
#include <windows.h>

#include <string>

// Rebuilds textFont, fontSize, lineHeight and the width cache from logFont, then lets the viewer
// lay its text out again.
void CreateTextFont();

// The same without telling the viewer, for a change after which the next paint lays out anyway.
// logFont holds the user's font at 96 DPI; the font is made at the window's DPI, with a face
// that is installed (FaceToMake).
void MakeTextFont();

// Rebuilds pageNumberFont for the window's DPI.
void MakePageNumberFont();

// The face the fonts of the chosen face are made with on this system (FaceToMake).
std::wstring FaceToMake(const std::wstring& chosen);

// The font the user chose, its height given at 96 DPI, becomes the text font: it is made, the
// viewer lays its text out again, and it is stored as the "FONT" setting.
void UseChosenFont(const LOGFONTW& font);
