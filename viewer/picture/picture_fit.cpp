#include "viewer/picture/picture_fit.h"

#include <cmath>

namespace {

// Toward zero; a slack that is not finite (a picture half of no columns) counts as none.
int Truncate(double value)
{
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The ratio R and the half window W x H are single precision; the arithmetic on them is double.
PictureFit Fit(float ratio, int clientWidth, int clientHeight, double widthForHeight)
{
    const float halfWidth = static_cast<float>(clientWidth / 2);
    const float height = static_cast<float>(clientHeight);
    const double spanned = static_cast<double>(height) * static_cast<double>(ratio);
    if (static_cast<double>(halfWidth) > spanned) return {Truncate(static_cast<double>(halfWidth) - spanned), 0};
    return {0, Truncate(static_cast<double>(height) - widthForHeight / static_cast<double>(ratio))};
}

}  // namespace

PictureFit FitIntoHalf(int width, int height, int clientWidth, int clientHeight)
{
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    return Fit(ratio, clientWidth, clientHeight, static_cast<double>(static_cast<float>(clientWidth / 2)));
}

PictureFit FitSplitIntoHalves(int width, int height, int clientWidth, int clientHeight)
{
    const float ratio = static_cast<float>(width / 2) / static_cast<float>(height);
    // Here the client width is halved exactly, not by integer division.
    return Fit(ratio, clientWidth, clientHeight, clientWidth * 0.5);
}
