#pragma once
// Pixel loops of image kernels: written as plain loops that the compiler
// vectorises (build them with -fno-math-errno -fno-trapping-math). Packed
// 3-byte pixels need byte shuffles that the x86-64 baseline lacks, so the
// row functions are also compiled for the newer x86-64 levels and the
// loader picks the best one the machine runs (GCC function clones).
//
//   template <int BPP> CVX_KERNEL_INLINE void RowBody(...) { for (...) ... }
//   CVX_KERNEL_ROW void Row3(...) { RowBody<3>(...); }
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__gnu_linux__)
#define CVX_KERNEL_ROW __attribute__((target_clones("default", "arch=x86-64-v2", "arch=x86-64-v3")))
#else
#define CVX_KERNEL_ROW
#endif
#define CVX_KERNEL_INLINE inline __attribute__((always_inline))
