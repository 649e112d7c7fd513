#include "tests/support/pixels.h"

#include <cstdlib>

#include "reader/reader.h"

Rgb PixelOf(const CDIB& surface, int x, int y)
{
    const uint8_t* p = surface.bits + static_cast<intptr_t>(y) * surface.stride + 4 * x;
    return {p[2], p[1], p[0]};
}

::testing::AssertionResult Near(const Rgb& seen, const Rgb& wanted, int tolerance)
{
    if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
        std::abs(seen.b - wanted.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw (" << seen.r << ", " << seen.g << ", " << seen.b << ") instead of ("
                                         << wanted.r << ", " << wanted.g << ", " << wanted.b << ")";
}

::testing::AssertionResult BackBufferAt(int x, int y, const Rgb& wanted, int tolerance)
{
    if (!theReader.surfaces.backBuffer.bits) return ::testing::AssertionFailure() << "no back buffer";
    return Near(PixelOf(theReader.surfaces.backBuffer, x, y), wanted, tolerance) << " at (" << x << ", " << y << ")";
}

std::wstring HostPath(const char* hostFolder, const std::wstring& relative)
{
    std::wstring path = L"Z:";
    for (const char* p = hostFolder; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return path + L"\\" + relative;
}
