#include "surface/vector_path.h"

namespace {

VectorPath path = VectorPath::Widest;

}  // namespace

void UseVectorPath(VectorPath chosen) { path = chosen; }

// The processor's answers, which for AVX2 include the system's saving of the wider registers.
bool UseSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return path == VectorPath::Widest && has;
}

bool UseAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return path == VectorPath::Widest && has;
}
