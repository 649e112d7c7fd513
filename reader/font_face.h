#pragma once
#include <string>

// What the system can tell of its font faces; the fonts are made through it, and a test can
// stand in a made-up set of faces.
class FontFaces {
public:
    virtual bool Installed(const std::wstring& face) = 0;
    // The face of the system's message font, or empty.
    virtual std::wstring MessageFace() = 0;

protected:
    ~FontFaces() = default;
};

// The face every Windows 10 and 11 has, and Korean Windows 7, with Hangul.
extern const wchar_t kFallbackFace[];

// The face a font of the chosen face is made with: the chosen face where it is installed (an
// empty one never is), else the fallback face, else the message font's face; the chosen face
// itself when even that cannot be read, for the system to stand a face of its own in.
std::wstring FaceToMake(const std::wstring& chosen, FontFaces& faces);
