#include "surface/blend_weight.h"

namespace {

// For each step [c, c + 1] / 65536 of the 16-bit grid, the denominator of the one fraction k / n
// with n <= 255 inside it (0 when there is none). At most one fits, for distinct such fractions
// differ by at least 1 / (255 * 255).
struct GridFractions {
    uint8_t denominator[65536];
};

constexpr GridFractions MakeGridFractions()
{
    GridFractions grid{};
    for (int n = 1; n <= 255; ++n) {
        for (int k = 0; k <= n; ++k) {
            const int scaled = k * 65536;
            const int cell = scaled / n;
            if (cell < 65536) grid.denominator[cell] = static_cast<uint8_t>(n);
            // A fraction on a grid line closes the step below it as well.
            if (scaled % n == 0 && cell > 0) grid.denominator[cell - 1] = static_cast<uint8_t>(n);
        }
    }
    return grid;
}

constexpr GridFractions kGridFractions = MakeGridFractions();

}  // namespace

uint16_t BlendWeight(float fraction)
{
    const double scaled = static_cast<double>(fraction) * 65536.0;  // exact
    const int cell = static_cast<int>(scaled);
    if (cell == scaled) return static_cast<uint16_t>(cell);

    // Both grid neighbours of f round like f for every n unless a fraction k / n falls between
    // them; then the neighbour on f's side of it is the one that does.
    const int n = kGridFractions.denominator[cell];
    if (n == 0) return static_cast<uint16_t>(cell);
    const int k = (cell * n + 65535) >> 16;  // the fraction's numerator: ceil(cell * n / 65536)
    const bool fractionBelow = k < static_cast<double>(fraction) * n;
    return static_cast<uint16_t>(fractionBelow ? cell + 1 : cell);
}
