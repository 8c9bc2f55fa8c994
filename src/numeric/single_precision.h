// Single-precision mathematics with one rounding per step: the argument is a
// float, the function is evaluated in double and its result rounded to float.
// (The float overloads of the C library may differ in the last bit, and every
// printed digit depends on these values.)
#pragma once

#include <cmath>

namespace quarven {

inline constexpr float PI = 3.14159274f;
inline constexpr float TWO_PI = 6.28318548f;
inline constexpr float HALF_PI = 1.5707964f;

inline float fcos(float x) {
  return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float fsin(float x) {
  return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float fsqrt(float x) {
  return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
inline float fasin(float x) {
  return static_cast<float>(std::asin(static_cast<double>(x)));
}

}  // namespace quarven
