#include "viewer/dpi_scale.h"

#include <climits>

int ScalePixels(int pixels, int to, int from)
{
    if (from == 0) return -1;
    long long product = static_cast<long long>(pixels) * to;
    long long divisor = from;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const long long half = divisor / 2;
    const long long scaled = (product >= 0 ? product + half : product - half) / divisor;
    if (scaled > INT_MAX || scaled < -INT_MAX) return -1;
    return static_cast<int>(scaled);
}

int ScaleToDpi(int pixels, int dpi) { return dpi > 0 ? ScalePixels(pixels, dpi, kBaseDpi) : pixels; }

int ScaleFromDpi(int pixels, int dpi) { return dpi > 0 ? ScalePixels(pixels, kBaseDpi, dpi) : pixels; }

PageSize PageSizeFor(int clientWidth, int clientHeight, int dpi)
{
    const int least = ScaleToDpi(200, dpi);
    PageSize size{clientWidth / 2, clientHeight};
    if (size.width < least) size.width = least;
    if (size.height < least) size.height = least;
    return size;
}
