#pragma once
#include <string>

// The text font as the "FONT" setting stores it: "%d;%s;%d" with size, face and weight.
struct FontSetting {
    int size;
    std::wstring face;
    int weight;
};

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 1638;   // the largest size the font dialog offers
constexpr int kMinFontWeight = 100;
constexpr int kFaceNameLimit = 31;   // characters that fit LOGFONTW's face name with its terminator

FontSetting DefaultFontSetting(int size);

// Parses a stored "FONT" text over the defaults. Without a ";" all defaults stay; with one only
// the size is taken. An unscannable size or weight keeps its default. Sizes are held within
// kMinFontSize..kMaxFontSize, weights below kMinFontWeight are raised, and a face too long for
// the font description keeps the default face.
FontSetting ParseFontSetting(const std::wstring& text, const FontSetting& defaults);

// The "FONT" value as start-up reads it, over the defaults for the current fontSize; a value
// that is missing, not REG_SZ or larger than 1024 bytes gives the defaults.
FontSetting ReadStoredFontSetting();

// Distance between text lines for a font of this pixel size.
int LineHeightFor(int size);
// Distance between text lines for a font of this size at 96 DPI drawn at dpi: the font scaled,
// and the gap of 4 pixels between its lines scaled by itself; LineHeightFor (size) at 96.
int LineHeightAt(int size, int dpi);
