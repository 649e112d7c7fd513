#include "viewer/picture/picture_pages.h"

#include "surface/scale_bilinear.h"
#include "viewer/picture/picture_fit.h"

bool ScaleIntoHalf(const CDIB& picture, HWND window, int clientWidth, int clientHeight, CDIB& page)
{
    if (!Shows(picture)) {
        page.ReleaseSurface();
        return true;
    }
    const PictureFit fit = FitIntoHalf(picture.width, picture.height, clientWidth, clientHeight);
    page.Create(window, clientWidth / 2 - fit.slackWidth, clientHeight - fit.slackHeight, 32);
    if (!page.bits) return false;
    ScaleBilinear(picture.Block(), page.Block(), false);
    return true;
}

bool SplitIntoHalves(const CDIB& picture, HWND window, int clientWidth, int clientHeight, CDIB& left, CDIB& right)
{
    const int half = picture.width / 2;
    if (!Shows(picture) || half == 0) {
        left.ReleaseSurface();
        right.ReleaseSurface();
        return true;
    }
    const PictureFit fit = FitSplitIntoHalves(picture.width, picture.height, clientWidth, clientHeight);
    const int width = clientWidth / 2 - fit.slackWidth, height = clientHeight - fit.slackHeight;
    left.Create(window, width, height, 32);
    right.Create(window, width, height, 32);
    left.StretchFrom(picture, 0, half, picture.height, left.width, left.height);
    right.StretchFrom(picture, half, half, picture.height, right.width, right.height);
    return left.bits && right.bits;
}
