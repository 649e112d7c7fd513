#pragma once
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdint>

#include "platform/owners.h"
#include "surface/dib.h"

class CMem;

// Decodes the bytes by the picture type (2 through GDI+, the others through the OLE loader) into
// surface at the picture's own size, 32 bits per pixel; surface holds no bitmap when the bytes
// are missing or rejected, or the picture is too large to hold. The screen's resolution for
// metafiles and OLE sizes is read from resolutionDc: the window's thread passes the back buffer's,
// another thread a device context of its own.
void DecodePicture(const CMem& bytes, uint8_t type, HWND window, CDIB& surface, HDC resolutionDc);

// The OLE picture in the bytes, or an empty pointer.
ComPointer<IPicture> LoadOlePicture(const uint8_t* bytes, uint32_t count);

// The picture's size in pixels at the resolution of dc; 0 by 0 without a picture.
SIZE OlePictureSize(IPicture* picture, HDC dc);

// Draws the whole picture upright into the rectangle from (0, 0) of width by height, or of its
// own pixel size at dc's resolution where those are not positive.
void RenderOlePicture(IPicture* picture, HDC dc, int width, int height);
