#pragma once
// Fixed-width names used across the program for the sizes that the
// programmer's protocol and the stored files work in.
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
