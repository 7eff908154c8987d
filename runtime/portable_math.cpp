// The game's own sine, cosine and arc tangent (runtime/portable_math.h): series evaluated in double
// precision after an exact-enough reduction of the argument, then rounded to float once. The constants
// are hexadecimal literals, so no compiler or library converts them from decimal text.
#include "runtime/portable_math.h"

#include <cmath>
#include <cstdint>

namespace {

// pi/2 in three parts: the first two hold 33 significant bits each, so k times either is exact for
// |k| < 2^20 (arguments up to about 1.6 million); the third is the rest, rounded.
constexpr double kPio2Part1 = 0x1.921fb544p+0;
constexpr double kPio2Part2 = 0x1.0b4611a6p-34;
constexpr double kPio2Part3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
constexpr double kThreePio4 = 0x1.2d97c7f3321d2p+1;
constexpr double kPio6 = 0x1.0c152382d7366p-1;
constexpr double kSqrt3 = 0x1.bb67ae8584caap+0;
constexpr double kTanPio12 = 0x1.126145e9ecd56p-2;  // 2 - sqrt(3)

// Taylor series on |r| <= pi/4, where the first term left out is below 1e-19 of the result.
// sin r = r (1 - r^2/3! + r^4/5! - ... + r^16/17!)
double SinKernel(double r) {
  const double z = r * r;
  double p = 0x1.952c77030ad4ap-49;        // 1/17!
  p = p * z - 0x1.ae7f3e733b81fp-41;      // 1/15!
  p = p * z + 0x1.6124613a86d09p-33;      // 1/13!
  p = p * z - 0x1.ae64567f544e4p-26;      // 1/11!
  p = p * z + 0x1.71de3a556c734p-19;      // 1/9!
  p = p * z - 0x1.a01a01a01a01ap-13;      // 1/7!
  p = p * z + 0x1.1111111111111p-7;       // 1/5!
  p = p * z - 0x1.5555555555555p-3;       // 1/3!
  return r + r * (z * p);
}

// cos r = 1 - r^2/2! + r^4 (1/4! - r^2/6! + ... - r^14/18!)
double CosKernel(double r) {
  const double z = r * r;
  double q = -0x1.6827863b97d97p-53;       // 1/18!
  q = q * z + 0x1.ae7f3e733b81fp-45;      // 1/16!
  q = q * z - 0x1.93974a8c07c9dp-37;      // 1/14!
  q = q * z + 0x1.1eed8eff8d898p-29;      // 1/12!
  q = q * z - 0x1.27e4fb7789f5cp-22;      // 1/10!
  q = q * z + 0x1.a01a01a01a01ap-16;      // 1/8!
  q = q * z - 0x1.6c16c16c16c17p-10;      // 1/6!
  q = q * z + 0x1.5555555555555p-5;       // 1/4!
  return 1.0 - 0.5 * z + (z * z) * q;
}

// x = k pi/2 + r with |r| <= pi/4 (about); returns r and the quadrant k mod 4. Beyond 2^30 (where a
// float's own spacing is 64 and its sine means little) x is first brought under 2 pi by fmod, which is
// exact, with pi's double value: the result is not the true sine there, but it is the same everywhere.
double Reduce(double x, int* quadrant) {
  if (!(std::fabs(x) < 0x1p30)) x = std::fmod(x, 2.0 * kPi);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  *quadrant = int(static_cast<std::int64_t>(k) & 3);
  return ((x - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Part3;
}

void SinCosDouble(double x, double* s, double* c) {
  if (!std::isfinite(x)) {
    *s = *c = x - x;  // NaN, as the C library gives
    return;
  }
  if (x == 0.0) {  // the series would lose the sign of -0
    *s = x;
    *c = 1.0;
    return;
  }
  int quadrant;
  const double r = Reduce(x, &quadrant);
  const double sr = SinKernel(r), cr = CosKernel(r);
  switch (quadrant) {
    case 0: *s = sr; *c = cr; break;
    case 1: *s = cr; *c = -sr; break;
    case 2: *s = -sr; *c = -cr; break;
    default: *s = -cr; *c = sr; break;
  }
}

// atan u for 0 <= u <= tan(pi/12): u - u^3/3 + u^5/5 - ... - u^31/31, the first term left out below 1e-19.
double AtanKernel(double u) {
  const double z = u * u;
  double p = -0x1.0842108421084p-5;        // -1/31
  p = p * z + 0x1.1a7b9611a7b96p-5;       // 1/29
  p = p * z - 0x1.2f684bda12f68p-5;       // 1/27
  p = p * z + 0x1.47ae147ae147bp-5;       // 1/25
  p = p * z - 0x1.642c8590b2164p-5;       // 1/23
  p = p * z + 0x1.8618618618618p-5;       // 1/21
  p = p * z - 0x1.af286bca1af28p-5;       // 1/19
  p = p * z + 0x1.e1e1e1e1e1e1ep-5;       // 1/17
  p = p * z - 0x1.1111111111111p-4;       // 1/15
  p = p * z + 0x1.3b13b13b13b14p-4;       // 1/13
  p = p * z - 0x1.745d1745d1746p-4;       // 1/11
  p = p * z + 0x1.c71c71c71c71cp-4;       // 1/9
  p = p * z - 0x1.2492492492492p-3;       // 1/7
  p = p * z + 0x1.999999999999ap-3;       // 1/5
  p = p * z - 0x1.5555555555555p-2;       // 1/3
  return u + u * (z * p);
}

// atan t for t >= 0 (t may be infinite).
double AtanNonNegative(double t) {
  if (t > 1.0) return kPio2 - AtanNonNegative(1.0 / t);
  // atan t = pi/6 + atan((t sqrt3 - 1) / (t + sqrt3)), which brings t in (tan(pi/12), 1] into [0, tan(pi/12)].
  if (t > kTanPio12) return kPio6 + AtanKernel((t * kSqrt3 - 1.0) / (t + kSqrt3));
  return AtanKernel(t);
}

}  // namespace

float rt_math_Sin(float x) {
  double s, c;
  SinCosDouble(double(x), &s, &c);
  return float(s);
}

float rt_math_Cos(float x) {
  double s, c;
  SinCosDouble(double(x), &s, &c);
  return float(c);
}

void rt_math_SinCos(float x, float* sine, float* cosine) {
  double s, c;
  SinCosDouble(double(x), &s, &c);
  *sine = float(s);
  *cosine = float(c);
}

float rt_math_Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool negativeY = std::signbit(y);
  double a;
  if (y == 0.0f) {
    a = std::signbit(x) ? kPi : 0.0;  // atan2(+-0, x): +-0 for x >= +0, +-pi for x <= -0
  } else if (std::isinf(x) && std::isinf(y)) {
    a = x > 0.0f ? kPio4 : kThreePio4;
  } else if (x == 0.0f || std::isinf(y)) {
    a = kPio2;
  } else {
    a = AtanNonNegative(std::fabs(double(y)) / std::fabs(double(x)));  // 0 when x is infinite
    if (x < 0.0f) a = kPi - a;
  }
  return float(negativeY ? -a : a);
}
