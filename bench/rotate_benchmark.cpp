// Benchmarks of RotateOrientImage and TurnQuarterClockwise on an A4 page at
// 300 dpi and on sample sizes, run beside Leptonica's pixRotateOrth and a
// memcpy of the same bytes so that their ratios come from one run; the turns
// with register code also by each kernel (kernel/NAME/...).
#include <allheaders.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/quarter_turn.h"
#include "image/rotate_kernels.h"
#include "pgorient/pgorient.h"

namespace {

struct Size {
  int32_t width;
  int32_t height;
};

// Doubles as the mark of the full page: RegisterRotations tells page from sample by comparing a
// size's width with this one.
constexpr Size kPage{2480, 3508};  // A4 at 300 dpi
constexpr Size kSizes[] = {kPage, {400, 60}, {60, 400}};
constexpr Size kSampleSizes[] = {{400, 60}, {60, 400}};
constexpr int32_t kDepths[] = {1, 8, 24};

std::string SizeName(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Rotations 1 and 3 swap the sides and 2 keeps them, so a destination for 400x60 is 60x400 after a
// quarter turn. The destination images are allocated by this size.
Size Turned(Size size, int32_t rotation) {
  return rotation == 2 ? size : Size{size.height, size.width};
}

// Rounds the bits of a row up to whole bytes: 60 pixels at 1 bit give (60 + 7) / 8 = 8 bytes, 2480
// at 24 bits give 7440.
std::size_t RowBytes(int32_t width, int32_t bitCount) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 7) / 8;
}

// The pixel bytes of an image: what a rotation reads and writes.
std::size_t PixelBytes(Size size, int32_t bitCount) {
  // Row padding is left out, so images with different strides are rated by the same byte count.
  return RowBytes(size.width, bitCount) * static_cast<std::size_t>(size.height);
}

// A xorshift generator with a fixed seed, so each run works on the same bytes. A state of zero
// would stay zero through the shifts; the + 1 keeps seed 0 usable.
void FillRandom(uint8_t* bytes, std::size_t count, uint64_t seed) {
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (std::size_t i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    bytes[i] = static_cast<uint8_t>(state >> 56);
  }
}

// A top-down row table over one buffer whose rows are padded to 4 bytes, as
// hosts lay out their pages.
class RowImage {
 public:
  // The stride is the row size rounded up to a multiple of 4: 400 pixels at 1 bit take 50 bytes
  // and get 52. The padding is filled with noise as well.
  RowImage(Size size, int32_t bitCount)
      : stride_((RowBytes(size.width, bitCount) + 3) / 4 * 4),
        buffer_(stride_ * static_cast<std::size_t>(size.height)) {
    FillRandom(buffer_.data(), buffer_.size(), static_cast<uint64_t>(size.width) * 31u + 7u);
    for (int32_t r = 0; r < size.height; ++r) {
      rows_.push_back(buffer_.data() + stride_ * static_cast<std::size_t>(r));
    }
  }
  // The table is const but the pixels behind it are not, which lets the benchmarks write into a
  // const dst.
  uint8_t* const* Rows() const { return rows_.data(); }

 private:
  // Must stay declared before buffer_, whose initializer reads it; members are initialized in
  // declaration order.
  std::size_t stride_;
  std::vector<uint8_t> buffer_;
  // Points into buffer_, so a copied RowImage would still refer to the rows of the one it was
  // copied from.
  std::vector<uint8_t*> rows_;
};

// Both images are made before the loop and src is only read, so an iteration times the call alone,
// with no allocation.
void RotateOrientImagePage(benchmark::State& state, Size size, int32_t bitCount, int32_t rotation) {
  const RowImage src(size, bitCount);
  const RowImage dst(Turned(size, rotation), bitCount);
  RotateParam param{size.width, size.height, bitCount, src.Rows(), dst.Rows(), rotation};
  for (auto _ : state) {
    RotateOrientImage(&param);
    benchmark::ClobberMemory();
  }
  // Counts the source bytes once, not read plus written, as MemcpyPage does, so that the two rates
  // can be divided.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PixelBytes(size, bitCount)));
}

// The turn that RotateOrientImage runs, by a kernel chosen here rather than
// the fastest one the processor runs.
void TurnByKernel(const uint8_t* const* srcRows, Size size, int32_t bitCount, int32_t rotation,
                  pgorient::TurnKernel kernel, uint8_t* const* dstRows) {
  // Among the quarter turns, rotation == 1 selects the direction and 3 takes the other. The byte
  // turns get bytes per pixel: 8 / 8 = 1 or 24 / 8 = 3.
  if (bitCount == 1 && rotation == 2) {
    pgorient::TurnBitsHalf(srcRows, size.width, size.height, kernel, dstRows);
  } else if (bitCount == 1) {
    pgorient::TurnBitsQuarter(srcRows, size.width, size.height, rotation == 1, kernel, dstRows);
  } else if (rotation == 2) {
    pgorient::TurnBytesHalf(srcRows, size.width, size.height, bitCount / 8, kernel, dstRows);
  } else {
    pgorient::TurnBytesQuarter(srcRows, size.width, size.height, bitCount / 8, rotation == 1,
                               kernel, dstRows);
  }
}

void KernelPage(benchmark::State& state, Size size, int32_t bitCount, int32_t rotation,
                pgorient::TurnKernel kernel) {
  // Asked before anything is turned, because running a kernel the processor lacks would end the
  // whole program on an illegal instruction.
  if (pgorient::CanRunTurnKernel(kernel) == 0) {
    state.SkipWithError("kernel not in this build or processor");
    return;
  }
  const RowImage src(size, bitCount);
  const RowImage dst(Turned(size, rotation), bitCount);
  for (auto _ : state) {
    TurnByKernel(src.Rows(), size, bitCount, rotation, kernel, dst.Rows());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PixelBytes(size, bitCount)));
}

struct PixDeleter {
  // pixDestroy takes the address of a pointer and nulls it; here that is the deleter's own copy.
  void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

void PixRotateOrthPage(benchmark::State& state, Size size, int32_t depth, int32_t rotation) {
  const PixPtr src(pixCreate(size.width, size.height, depth));
  if (!src) {
    state.SkipWithError("pixCreate failed");
    return;
  }
  // pixGetWpl counts 32-bit words, hence the factor 4: a 1-bit row of 2480 pixels takes 78 words,
  // 312 bytes, the same as in RowImage.
  FillRandom(
      reinterpret_cast<uint8_t*>(pixGetData(src.get())),
      static_cast<std::size_t>(pixGetWpl(src.get())) * 4u * static_cast<std::size_t>(size.height),
      static_cast<uint64_t>(size.width) * 31u + 7u);
  for (auto _ : state) {
    // pixRotateOrth returns a new image, so its allocation and release are part of the time,
    // unlike in RotateOrientImagePage.
    const PixPtr turned(pixRotateOrth(src.get(), rotation));
    benchmark::DoNotOptimize(turned.get());
  }
  // At depth 32 this counts 4 bytes per pixel against 3 for the 24-bit turns, so compare those two
  // by time rather than by byte rate.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PixelBytes(size, depth)));
}

void MemcpyPage(benchmark::State& state, Size size, int32_t bitCount) {
  const std::size_t count = PixelBytes(size, bitCount);
  std::vector<uint8_t> src(count);
  std::vector<uint8_t> dst(count);
  FillRandom(src.data(), count, 3);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), count);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(count));
}

// The turn replaces the image, so every iteration starts from a fresh copy,
// outside the timed part.
void TurnQuarterClockwiseSample(benchmark::State& state, Size size, int32_t bitCount) {
  const RowImage picture(size, bitCount);
  const std::size_t rowBytes = RowBytes(size.width, bitCount);
  pgorient::COrtImage image;
  for (auto _ : state) {
    image.Release();
    if (image.Create(size.width, size.height, bitCount) == 0) {
      state.SkipWithError("out of memory");
      return;
    }
    // Copies row by row because the strides of the two images need not agree; only pixel bytes are
    // taken, no padding.
    for (int32_t r = 0; r < size.height; ++r)
      std::memcpy(image.rows[r], picture.Rows()[r], rowBytes);
    const auto start = std::chrono::steady_clock::now();
    const int32_t status = pgorient::TurnQuarterClockwise(&image);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(status);
    // Given in seconds, and used because the registration asks for UseManualTime.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void RegisterRotations() {
  for (const Size& size : kSizes) {
    for (int32_t bitCount : kDepths) {
      const std::string bits = std::to_string(bitCount) + "bit/";
      // The peer has no 24-bit images; its 32-bit ones stand beside ours.
      const int32_t peerDepth = bitCount == 24 ? 32 : bitCount;
      // The name carries the peer's real depth, so its 24-bit counterpart is listed under 32bit.
      const std::string peerBits = std::to_string(peerDepth) + "bit/";
      // Registered once per size and depth, since a plain copy doesn't depend on the rotation.
      benchmark::RegisterBenchmark(("copy/memcpy/" + bits + SizeName(size)).c_str(), MemcpyPage,
                                   size, bitCount)
          ->Unit(benchmark::kMicrosecond);
      for (int32_t rotation = 1; rotation <= 3; ++rotation) {
        const std::string turn = "r" + std::to_string(rotation) + "/";
        benchmark::RegisterBenchmark(("rotate/pgorient/" + bits + turn + SizeName(size)).c_str(),
                                     RotateOrientImagePage, size, bitCount, rotation)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("rotate/leptonica/" + peerBits + turn + SizeName(size)).c_str(), PixRotateOrthPage,
            size, peerDepth, rotation)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  // Each turn by the kernels whose code for it differs: on the page, and the
  // 1-bit quarter turns on the samples too.
  using pgorient::TurnKernel;
  struct KernelTurn {
    int32_t bitCount;
    int32_t rotation;
    std::vector<TurnKernel> kernels;
  };
  const std::vector<KernelTurn> kernelTurns = {
      {1, 1, {TurnKernel::kPortable, TurnKernel::kSse2, TurnKernel::kAvx2}},
      {1, 3, {TurnKernel::kPortable, TurnKernel::kSse2, TurnKernel::kAvx2}},
      {1, 2, {TurnKernel::kPortable, TurnKernel::kSsse3}},
      {8, 1, {TurnKernel::kPortable, TurnKernel::kSse2}},
      {8, 3, {TurnKernel::kPortable, TurnKernel::kSse2}},
      {8, 2, {TurnKernel::kPortable, TurnKernel::kSsse3}},
      {24, 1, {TurnKernel::kPortable, TurnKernel::kSsse3}},
      {24, 3, {TurnKernel::kPortable, TurnKernel::kSsse3}},
      {24, 2, {TurnKernel::kPortable, TurnKernel::kSsse3}}};
  // Indexed by the numeric value of TurnKernel, so the order must follow the enumerators and a new
  // kernel needs its name at its own place.
  const char* const kernelNames[] = {"portable", "sse2", "ssse3", "avx2"};
  for (const Size& size : kSizes) {
    for (const KernelTurn& turn : kernelTurns) {
      const bool sample = size.width != kPage.width;
      // Leaves the samples the first two rows of the table, 2 x 3 = 6 benchmarks per sample size,
      // against 20 for the page.
      if (sample && (turn.bitCount != 1 || turn.rotation == 2)) continue;
      for (TurnKernel kernel : turn.kernels) {
        benchmark::RegisterBenchmark(
            ("kernel/" + std::string(kernelNames[static_cast<int>(kernel)]) + "/" +
             std::to_string(turn.bitCount) + "bit/r" + std::to_string(turn.rotation) + "/" +
             SizeName(size))
                .c_str(),
            KernelPage, size, turn.bitCount, turn.rotation, kernel)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  for (const Size& size : kSampleSizes) {
    for (int32_t bitCount : kDepths) {
      benchmark::RegisterBenchmark(
          ("turn/TurnQuarterClockwise/" + std::to_string(bitCount) + "bit/" + SizeName(size))
              .c_str(),
          TurnQuarterClockwiseSample, size, bitCount)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

// Initialize removes the flags it knows from argv, so what is left can be reported as
// unrecognized; registration has to come before the run, which picks from the registered names.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterRotations();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
