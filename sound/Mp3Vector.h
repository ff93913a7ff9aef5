#pragma once
// Vector helpers for the decoder's eight-wide loops, the same under g++ and
// clang: lane reversal, and the AVX2/generic clones of the hot routines
// (clang's clone dispatchers are not reachable from other translation
// units, so clang builds the generic form only).

#if defined(__clang__)
#define TAVU_MP3_CLONES
#define TAVU_MP3_REVERSE8(v) __builtin_shufflevector((v), (v), 7, 6, 5, 4, 3, 2, 1, 0)
#else
#define TAVU_MP3_CLONES __attribute__((target_clones("avx2", "default")))
#define TAVU_MP3_REVERSE8(v) __builtin_shuffle((v), (I8){7, 6, 5, 4, 3, 2, 1, 0})
#endif
