#include "viewer/picture/picture_decode.h"

#include <cstring>

#include "platform/system_dlls.h"
#include "platform/owners.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/picture_order.h"

namespace {

// The largest bitmap a 32-bit process is asked to hold; CDIB counts its bytes in 32 bits.
constexpr uint64_t kLargestBitmapBytes = 0x7FFFFFFF;

bool CreatePictureSurface(CDIB& surface, HWND window, long long width, long long height)
{
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 > kLargestBitmapBytes)
        return false;
    return surface.Create(window, static_cast<int>(width), static_cast<int>(height), 32);
}

// A stream over a movable global copy of the bytes; the stream frees the copy when released.
ComPointer<IStream> StreamOverCopy(const uint8_t* bytes, uint32_t count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
    if (!block) return {};
    void* place = GlobalLock(block);
    if (!place) {
        GlobalFree(block);
        return {};
    }
    std::memcpy(place, bytes, count);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return {};
    }
    return ComPointer<IStream>(stream);
}

void DecodeWithGdiplus(const CMem& bytes, HWND window, CDIB& surface)
{
    const GdiplusFunctions& gp = systemDlls.gdiplus;
    if (!gp.loadImageFromStream) return;
    ComPointer<IStream> stream(StreamOverCopy(bytes.data, bytes.size));
    if (!stream) return;
    Gdiplus::GpImage* loaded = nullptr;
    if (gp.loadImageFromStream(stream.Get(), &loaded) != Gdiplus::Ok) return;
    GdiplusImage image(loaded);
    UINT width = 0, height = 0;
    gp.getImageWidth(image.Get(), &width);
    gp.getImageHeight(image.Get(), &height);
    if (!CreatePictureSurface(surface, window, width, height)) return;
    Gdiplus::GpGraphics* graphics = nullptr;
    if (gp.createFromHDC(surface.dc, &graphics) != Gdiplus::Ok) return;
    gp.drawImageRectI(graphics, image.Get(), 0, 0, static_cast<INT>(width), static_cast<INT>(height));
    gp.deleteGraphics(graphics);
}

// The platform plays a placeable metafile for as many words as its header declares, reading past
// the end of bytes that were cut short, so such a metafile is not handed on.
bool IsCutMetafile(const uint8_t* bytes, uint32_t count)
{
    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7, kPlaceableSize = 22, kMetaHeaderSize = 18, kSizeField = 6;
    uint32_t key = 0;
    if (count < sizeof key) return false;
    std::memcpy(&key, bytes, sizeof key);
    if (key != kPlaceableKey) return false;
    if (count < kPlaceableSize + kMetaHeaderSize) return true;
    uint32_t words = 0;
    std::memcpy(&words, bytes + kPlaceableSize + kSizeField, sizeof words);
    return words > (count - kPlaceableSize) / 2;
}

void DecodeWithOle(const CMem& bytes, HWND window, CDIB& surface, HDC resolutionDc)
{
    if (IsCutMetafile(bytes.data, bytes.size)) return;
    ComPointer<IPicture> picture(LoadOlePicture(bytes.data, bytes.size));
    if (!picture) return;
    const SIZE size = OlePictureSize(picture.Get(), resolutionDc);
    if (CreatePictureSurface(surface, window, size.cx, size.cy))
        RenderOlePicture(picture.Get(), surface.dc, surface.width, surface.height);
}

SIZE HimetricSize(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (FAILED(picture->get_Width(&width))) width = 0;
    if (FAILED(picture->get_Height(&height))) height = 0;
    return {width, height};
}

SIZE PixelsOf(SIZE himetric, HDC dc)
{
    return {MulDiv(himetric.cx, GetDeviceCaps(dc, LOGPIXELSX), 2540), MulDiv(himetric.cy, GetDeviceCaps(dc, LOGPIXELSY), 2540)};
}

}  // namespace

void DecodePicture(const CMem& bytes, uint8_t type, HWND window, CDIB& surface, HDC resolutionDc)
{
    if (!bytes.data || bytes.size == 0) return;
    switch (PictureDecoderOf(type)) {
    case PictureDecoder::Gdiplus: DecodeWithGdiplus(bytes, window, surface); break;
    case PictureDecoder::Ole: DecodeWithOle(bytes, window, surface, resolutionDc); break;
    }
    // The scaler reads the pixels next, and GDI may still hold drawing calls in its batch.
    GdiFlush();
}

ComPointer<IPicture> LoadOlePicture(const uint8_t* bytes, uint32_t count)
{
    ComPointer<IStream> stream(StreamOverCopy(bytes, count));
    if (!stream) return {};
    IPicture* loaded = nullptr;
    const HRESULT result = OleLoadPicture(stream.Get(), static_cast<LONG>(count), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&loaded));
    ComPointer<IPicture> picture(loaded);
    if (FAILED(result)) return {};
    return picture;
}

SIZE OlePictureSize(IPicture* picture, HDC dc)
{
    if (!picture) return {0, 0};
    return PixelsOf(HimetricSize(picture), dc);
}

void RenderOlePicture(IPicture* picture, HDC dc, int width, int height)
{
    const SIZE himetric = HimetricSize(picture);
    const SIZE pixels = PixelsOf(himetric, dc);
    const LONG targetWidth = width > 0 ? width : pixels.cx;
    const LONG targetHeight = height > 0 ? height : pixels.cy;
    const RECT bounds{0, 0, targetWidth, targetHeight};
    picture->Render(dc, 0, 0, targetWidth, targetHeight, 0, himetric.cy, himetric.cx, -himetric.cy, &bounds);
}
