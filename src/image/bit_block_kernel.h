// BitBlockKernel: the ways of transposing the 64 x 64 bit blocks of 1-bit
// quarter turns, which of them this build and processor can run, and the
// fastest of those.
#ifndef PGORIENT_IMAGE_BIT_BLOCK_KERNEL_H
#define PGORIENT_IMAGE_BIT_BLOCK_KERNEL_H

#include <cstdint>

// The builds that compile each register kernel. AVX2 needs 32-byte stack
// slots, which GCC keeps aligned on x86-64 outside Windows only; SSE2 is
// compiled for every x86 build and asked of the processor on 32-bit ones.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define PGORIENT_BIT_BLOCK_AVX2 1
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define PGORIENT_BIT_BLOCK_SSE2 1
#endif

namespace pgorient {

enum class BitBlockKernel : int32_t {
  kWords,  // 64-bit words, portable
  kSse2,
  kAvx2,
};

// 1 when this build and processor can run kernel (always for kWords), else 0.
int32_t CanRunBitBlockKernel(BitBlockKernel kernel);

// The fastest kernel that runs here. The processor is asked once.
BitBlockKernel FastestBitBlockKernel();

}  // namespace pgorient

#endif
