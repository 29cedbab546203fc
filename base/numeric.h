// The game's numeric rules: rounding halves to even, "\" and "mod" on rounded
// operands, and the seeded uniform generator with its 1-in-N draw.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double RoundHalfEvenReal(double value) { return std::nearbyint(value); }

// Converts a real to a 32-bit integer by the rounding rule; saturates at the
// ends of the range instead of overflowing.
inline int32_t RoundHalfEven(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= static_cast<double>(std::numeric_limits<int32_t>::min()))) {
    return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
  }
  if (r > static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// The same into a 16-bit Integer field, saturating.
inline int16_t RoundToInteger(double value) {
  const int32_t r = RoundHalfEven(value);
  if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}

// A 64-bit result held to the range of a 32-bit Long, for sums that may pass
// its ends.
inline int32_t SaturateToLong(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// The millisecond timer is 32-bit and wraps after 2^31 ms, as the Windows one
// does: two readings are compared by their difference taken modulo 2^32,
// never by a sum, and a time is moved on the same way.
inline int32_t ElapsedMs(int32_t now, int32_t since) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since));
}
inline int32_t LaterMs(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

// a \ b: both operands rounded first, then divided truncating toward zero.
// A zero divisor gives 0 rather than a fault.
inline int32_t IntDiv(double a, double b) {
  const int64_t x = RoundHalfEven(a);
  const int64_t y = RoundHalfEven(b);
  if (y == 0) return 0;
  return static_cast<int32_t>(x / y);
}

// a mod b: both operands rounded first; the result keeps the dividend's sign.
// A zero divisor gives 0 rather than a fault.
inline int32_t Mod(double a, double b) {
  const int64_t x = RoundHalfEven(a);
  const int64_t y = RoundHalfEven(b);
  if (y == 0) return 0;
  return static_cast<int32_t>(x % y);
}

// A 24-bit linear congruential generator: uniform draws in [0, 1), the same
// sequence for the same seed.
class RandomGenerator {
 public:
  void Seed(int64_t seed) {
    const uint64_t s = static_cast<uint64_t>(seed);
    state_ = static_cast<uint32_t>((s ^ (s >> 24) ^ 0x50000u) & kMask);
  }
  float Next() {
    state_ = (state_ * 1140671485u + 12820163u) & kMask;
    return static_cast<float>(state_) / 16777216.0f;
  }
  uint32_t State() const { return state_; }
  // Puts the generator back where State() read it.
  void SetState(uint32_t state) { state_ = state & kMask; }

 private:
  static constexpr uint32_t kMask = 0xFFFFFFu;
  uint32_t state_ = 0x50000u;
};

// A draw of the 1-in-N chance: round(r * N) mod N = 0.
inline bool OneIn(RandomGenerator& random, double n) { return Mod(random.Next() * n, n) == 0; }
