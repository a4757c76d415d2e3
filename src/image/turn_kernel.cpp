// CanRunTurnKernel and FastestTurnKernel: the processor's features by cpuid
// and xgetbv, asked once.
#include "image/turn_kernel.h"

#include <atomic>

namespace pgorient {

namespace {

#ifdef PGORIENT_TURN_SSE2

// The processor's identification registers eax, ebx, ecx, edx for a leaf.
struct CpuidRegisters {
  unsigned r[4];
};

CpuidRegisters Cpuid(unsigned leaf, unsigned subleaf) {
  CpuidRegisters out{};
  __asm__("cpuid"
          : "=a"(out.r[0]), "=b"(out.r[1]), "=c"(out.r[2]), "=d"(out.r[3])
          : "a"(leaf), "c"(subleaf));
  return out;
}

// SSE2 belongs to every x86-64 processor; 32-bit builds must ask.
bool ProcessorRunsSse2() {
#ifdef __x86_64__
  return true;
#else
  return (Cpuid(1, 0).r[3] & (1u << 26)) != 0;
#endif
}

bool ProcessorRunsSsse3() { return (Cpuid(1, 0).r[2] & (1u << 9)) != 0; }

#endif

#ifdef PGORIENT_TURN_AVX2

bool ProcessorRunsAvx2() {
  if (Cpuid(0, 0).r[0] < 7) return false;
  const unsigned osSavesRegisters = 1u << 27;
  const unsigned avx = 1u << 28;
  if ((Cpuid(1, 0).r[2] & (osSavesRegisters | avx)) != (osSavesRegisters | avx)) return false;
  // The system must save the SSE and AVX halves of the registers.
  unsigned xcr0 = 0;
  unsigned xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
  if ((xcr0 & 6u) != 6u) return false;
  return (Cpuid(7, 0).r[1] & (1u << 5)) != 0;
}

#endif

// Asks the processor itself: the compiler's own feature test would link a
// load-time constructor into the library.
TurnKernel AskProcessor() {
#ifdef PGORIENT_TURN_AVX2
  if (ProcessorRunsAvx2()) return TurnKernel::kAvx2;
#endif
#ifdef PGORIENT_TURN_SSE2
  if (ProcessorRunsSse2()) return ProcessorRunsSsse3() ? TurnKernel::kSsse3 : TurnKernel::kSse2;
#endif
  return TurnKernel::kPortable;
}

// -1 until the first question, then the kernel. Asking costs a hypervisor
// exit on virtual machines, so the answer is kept; threads that race to ask
// all get the same answer.
std::atomic<int32_t> fastestKernel{-1};

}  // namespace

TurnKernel FastestTurnKernel() {
  int32_t answer = fastestKernel.load(std::memory_order_relaxed);
  if (answer < 0) {
    answer = static_cast<int32_t>(AskProcessor());
    fastestKernel.store(answer, std::memory_order_relaxed);
  }
  return static_cast<TurnKernel>(answer);
}

// A processor that runs one set runs those before it.
int32_t CanRunTurnKernel(TurnKernel kernel) {
  return KernelHas(FastestTurnKernel(), kernel) ? 1 : 0;
}

}  // namespace pgorient
