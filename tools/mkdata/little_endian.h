// tavro-mkdata: little-endian integers appended to a byte buffer, for the Windows file formats it writes.
#pragma once
#include <cstdint>
#include <vector>

// Appends the low 16 bits of `v`, low byte first.
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends `v` in four bytes, low byte first.
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
