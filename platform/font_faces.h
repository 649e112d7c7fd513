#pragma once
#include <string>

// True when a font family of this face name is installed for the screen, in any character set
// (EnumFontFamiliesExW with DEFAULT_CHARSET). An empty name, or one too long for a font
// description, names no face.
bool FaceInstalled(const std::wstring& face);

// The face of the system's message font (SPI_GETNONCLIENTMETRICS), which every system has;
// empty when it cannot be read.
std::wstring MessageFontFace();
