#pragma once
// Vector helpers for the decoder's eight-wide loops, the same under g++ and
// clang: lane reversal, shuffles of two vectors (lanes 0-7 from the first,
// 8-15 from the second), and the AVX2/generic clones of the hot routines
// (clang's clone dispatchers are not reachable from other translation
// units, so clang builds the generic form only).

#if defined(__clang__)
#define TAVU_MP3_CLONES
#define TAVU_MP3_REVERSE8(v) __builtin_shufflevector((v), (v), 7, 6, 5, 4, 3, 2, 1, 0)
#define TAVU_MP3_SHUFFLE2(a, b, ...) __builtin_shufflevector((a), (b), __VA_ARGS__)
#else
// g++'s shuffles take their lane numbers as an int vector.
typedef int Mp3LaneIndex8 __attribute__((vector_size(32)));
#define TAVU_MP3_CLONES __attribute__((target_clones("avx2", "default")))
#define TAVU_MP3_REVERSE8(v) __builtin_shuffle((v), (Mp3LaneIndex8){7, 6, 5, 4, 3, 2, 1, 0})
#define TAVU_MP3_SHUFFLE2(a, b, ...) __builtin_shuffle((a), (b), (Mp3LaneIndex8){__VA_ARGS__})
#endif
