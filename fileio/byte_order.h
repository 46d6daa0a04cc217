// Byte-order helpers for file headers: every multi-byte field of a file is read and written
// through these, one field at a time, so no layout depends on the compiler's struct packing or
// on the machine's byte order. Pointers address the field's first byte; nothing is checked
// here, the callers check the bytes are present.
#pragma once

#include <cstdint>
#include <cstring>

namespace FileOperations {

inline uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t GetLE32Signed(const uint8_t* p) { return int32_t(GetLE32(p)); }
inline uint16_t GetBE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline float GetLEFloat(const uint8_t* p) {
  uint32_t u = GetLE32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void PutBE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void PutLEFloat(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutLE32(p, u);
}

}  // namespace FileOperations
