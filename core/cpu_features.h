// Vector instructions chosen at run time.
//
// Code for AVX2 (or AVX-512) is compiled beside the portable code in functions marked
// __attribute__((target("avx2"))) (or "avx512f"), inside #if FERROW_X86 (the only place
// <immintrin.h> is included), and called only where HaveAvx2() (HaveAvx512()) says the processor
// has it. So the program builds
// with the compiler's default flags, runs on any x86-64 processor, and builds without the vector
// code elsewhere (or where FERROW_NO_X86_VECTORS is defined, which checks that road on x86).
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(FERROW_NO_X86_VECTORS)
#define FERROW_X86 1
#else
#define FERROW_X86 0
#endif

namespace core {

inline bool HaveAvx2() {
#if FERROW_X86
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
#else
  return false;
#endif
}

// The foundation of AVX-512: 16 floats or 8 doubles a vector.
inline bool HaveAvx512() {
#if FERROW_X86
  static const bool have = __builtin_cpu_supports("avx512f");
  return have;
#else
  return false;
#endif
}

}  // namespace core
