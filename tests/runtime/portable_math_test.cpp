// The game's own sine, cosine and arc tangent against the C library's double-precision functions rounded
// to float: the same in all but rare cases, never more than one unit in the last place apart, and with the
// C library's special cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "runtime/portable_math.h"

namespace {

// Distance in units in the last place between two finite floats of any signs.
std::int64_t Ulps(float a, float b) {
  std::int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  const std::int64_t la = ia < 0 ? std::int64_t(INT32_MIN) - ia : ia;
  const std::int64_t lb = ib < 0 ? std::int64_t(INT32_MIN) - ib : ib;
  return la > lb ? la - lb : lb - la;
}

// A fixed pseudo-random sequence of floats in [-range, range].
struct Samples {
  std::uint32_t seed = 12345;
  float Next(float range) {
    seed = seed * 1664525u + 1013904223u;
    return float((double(seed >> 8) / 16777216.0 * 2.0 - 1.0) * range);
  }
};

struct Agreement {
  std::int64_t worst = 0;
  long differing = 0, count = 0;
  void Add(float mine, float library) {
    const std::int64_t u = Ulps(mine, library);
    if (u > worst) worst = u;
    if (u != 0) ++differing;
    ++count;
  }
};

TEST(PortableMath, AgreesWithTheCLibrary) {
  // Angles as the game makes them: small ones (a ship's heading) and large ones (a clock in degrees
  // turned into radians); points for atan2 around the origin at any scale.
  Samples rnd;
  Agreement sine, cosine, atan2;
  for (int i = 0; i < 400000; ++i) {
    const float x = i % 2 ? rnd.Next(4.0f) : rnd.Next(20000.0f);
    sine.Add(rt_math_Sin(x), float(std::sin(double(x))));
    cosine.Add(rt_math_Cos(x), float(std::cos(double(x))));
    const float y = rnd.Next(i % 3 ? 100.0f : 1e-3f), px = rnd.Next(i % 5 ? 100.0f : 1e6f);
    atan2.Add(rt_math_Atan2(y, px), float(std::atan2(double(y), double(px))));
  }
  for (float x = -7.0f; x <= 7.0f; x += 1.0f / 1024.0f) {  // every 1/1024 over two turns, round the axes
    sine.Add(rt_math_Sin(x), float(std::sin(double(x))));
    cosine.Add(rt_math_Cos(x), float(std::cos(double(x))));
  }
  const struct { const char* name; const Agreement& a; } all[] = {{"sin", sine}, {"cos", cosine}, {"atan2", atan2}};
  for (const auto& f : all) {
    std::printf("%s: %ld of %ld differ from the C library rounded to float, by at most %lld ulp\n", f.name,
                f.a.differing, f.a.count, (long long)f.a.worst);
    EXPECT_LE(f.a.worst, 1) << f.name;
    EXPECT_LE(f.a.differing, f.a.count / 1000) << f.name;
  }
}

TEST(PortableMath, SinCosIsSinAndCos) {
  Samples rnd;
  for (int i = 0; i < 10000; ++i) {
    const float x = rnd.Next(1000.0f);
    float s, c;
    rt_math_SinCos(x, &s, &c);
    EXPECT_EQ(s, rt_math_Sin(x));
    EXPECT_EQ(c, rt_math_Cos(x));
  }
}

TEST(PortableMath, SpecialValues) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::signbit(rt_math_Sin(-0.0f)) && rt_math_Sin(-0.0f) == 0.0f);
  EXPECT_EQ(rt_math_Cos(0.0f), 1.0f);
  EXPECT_EQ(rt_math_Sin(1e-30f), 1e-30f);
  for (float x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(rt_math_Sin(x))) << x;
    EXPECT_TRUE(std::isnan(rt_math_Cos(x))) << x;
  }
  // Far out the result is no true sine, but a finite one in [-1, 1].
  for (float x : {3e38f, -1e20f, 1e9f}) EXPECT_LE(std::fabs(rt_math_Sin(x)), 1.0f) << x;
  // atan2's zeros and infinities, signs included, as the C library gives them.
  const float cases[][2] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f}, {0.0f, -1.0f},
                            {-0.0f, -1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, -0.0f}, {inf, 1.0f},
                            {-inf, -1.0f}, {1.0f, inf}, {-1.0f, inf}, {1.0f, -inf}, {-1.0f, -inf},
                            {inf, inf}, {inf, -inf}, {-inf, inf}, {-inf, -inf}, {1e-45f, 3e38f}, {3e38f, 1e-45f}};
  for (const auto& c : cases) {
    const float mine = rt_math_Atan2(c[0], c[1]), library = float(std::atan2(double(c[0]), double(c[1])));
    EXPECT_EQ(mine, library) << "atan2(" << c[0] << ", " << c[1] << ")";
    EXPECT_EQ(std::signbit(mine), std::signbit(library)) << "atan2(" << c[0] << ", " << c[1] << ")";
  }
  EXPECT_TRUE(std::isnan(rt_math_Atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(rt_math_Atan2(1.0f, nan)));
}

}  // namespace
