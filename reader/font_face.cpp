#include "reader/font_face.h"

const wchar_t kFallbackFace[] = L"맑은 고딕";

std::wstring FaceToMake(const std::wstring& chosen, FontFaces& faces)
{
    // An empty face names none: the system would pick any.
    if (!chosen.empty() && faces.Installed(chosen)) return chosen;
    if (chosen != kFallbackFace && faces.Installed(kFallbackFace)) return kFallbackFace;
    const std::wstring message = faces.MessageFace();
    return message.empty() ? chosen : message;
}
