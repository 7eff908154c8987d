// The C library's sine, cosine and arc tangent under the names of the game's own (runtime/portable_math.h),
// for a benchmark twin linked with this file ahead of the runtime's library: the same frames computed with
// the C library, to show what the game's own math costs.
#include <cmath>

#include "runtime/portable_math.h"

float rt_math_Sin(float x) { return std::sin(x); }
float rt_math_Cos(float x) { return std::cos(x); }
void rt_math_SinCos(float x, float* sine, float* cosine) {
  *sine = std::sin(x);
  *cosine = std::cos(x);
}
float rt_math_Atan2(float y, float x) { return std::atan2(y, x); }
