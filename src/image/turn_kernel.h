// TurnKernel: the register sets the turn kernels may use, which of them this
// build and processor can run, and the fastest of those.
#ifndef PGORIENT_IMAGE_TURN_KERNEL_H
#define PGORIENT_IMAGE_TURN_KERNEL_H

#include <cstdint>

// The builds that compile each register kernel. AVX2 needs 32-byte stack
// slots, which GCC keeps aligned on x86-64 outside Windows only; SSE2 and
// SSSE3 are compiled for every x86 build and asked of the processor.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define PGORIENT_TURN_AVX2 1
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define PGORIENT_TURN_SSE2 1
#endif

// Register code is compiled for its instruction set function by function.
// 32-bit builds may be called with the stack aligned to 4 bytes only
// (Windows), so there the entry points realign it before any register is
// spilled.
#ifdef PGORIENT_TURN_SSE2
#define PGORIENT_SSE2 __attribute__((target("sse2")))
#define PGORIENT_SSSE3 __attribute__((target("ssse3")))
#ifdef __i386__
#define PGORIENT_SSE2_ENTRY __attribute__((target("sse2"), force_align_arg_pointer))
#define PGORIENT_SSSE3_ENTRY __attribute__((target("ssse3"), force_align_arg_pointer))
#else
#define PGORIENT_SSE2_ENTRY PGORIENT_SSE2
#define PGORIENT_SSSE3_ENTRY PGORIENT_SSSE3
#endif
#endif
#ifdef PGORIENT_TURN_AVX2
#define PGORIENT_AVX2 __attribute__((target("avx2")))
#endif

namespace pgorient {

// Each set includes those before it. The 1-bit quarter turns have SSE2 and
// AVX2 block transposes, the 8-bit quarter turns SSE2 tiles, the 24-bit
// quarter turns and every half turn SSSE3 byte shuffles; a turn uses the
// best code it has that the set allows.
enum class TurnKernel : int32_t {
  kPortable,  // plain C++: bytes and 64-bit words
  kSse2,
  kSsse3,
  kAvx2,
};

// True when kernel may use the registers of set.
constexpr bool KernelHas(TurnKernel kernel, TurnKernel set) {
  return static_cast<int32_t>(kernel) >= static_cast<int32_t>(set);
}

// 1 when this build and processor can run kernel (always for kPortable), else 0.
int32_t CanRunTurnKernel(TurnKernel kernel);

// The fastest kernel that runs here. The processor is asked once.
TurnKernel FastestTurnKernel();

}  // namespace pgorient

#endif
