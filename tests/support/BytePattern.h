#pragma once
// Test data: bytes that change from address to address and from seed to
// seed (no short period, so a shifted or repeated block shows), and their
// byte sum.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint8_t> Pattern(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 16);
  }
  return bytes;
}

inline std::uint32_t SumOf(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t sum = 0;
  for (const std::uint8_t b : bytes) sum += b;
  return sum;
}

}  // namespace test_support
