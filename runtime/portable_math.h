// Sine, cosine and arc tangent computed by the game itself, so that every build of it gets the same bits
// from the same argument. The C libraries round these functions differently (glibc and the Windows
// runtime disagree in the last bit now and then), and one differing bit in a ship's heading is a
// different run: a journal recorded on one platform would not replay on the other.
// Each function works in double precision from the float argument and rounds the result to float once:
// the result is the correctly rounded float in all but rare ties, and always within one unit in the last
// place of it. Only plain double additions, multiplications and divisions are used, which IEEE 754 fixes
// to the bit (the build turns off contraction into fused multiply-adds and uses SSE2 arithmetic).
#pragma once

float rt_math_Sin(float x);
float rt_math_Cos(float x);
// Both at once, for rotations (the same values as rt_math_Sin and rt_math_Cos).
void rt_math_SinCos(float x, float* sine, float* cosine);
// The angle of the point (x, y) from the positive x axis, in radians in [-pi, pi], with the C library's
// signs and special cases for zeros and infinities.
float rt_math_Atan2(float y, float x);
