// TurnBitBlockSse2: the 64 x 64 bit transpose of one block in SSE2 registers,
// bit exchanges between registers and then byte transposes; only intrinsics
// that 32-bit builds have.
#include "image/bit_block_sse2.h"

#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_SSE2
#include <emmintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_SSE2

// Block rows are eight bytes, pixel 0 in the top bit of byte 0. Each register
// holds two rows, one per 64-bit lane. Rows 8j + m, m = 0..7, first exchange
// each bit of m with the same bit of the pixel's place in its byte, one
// stage per bit between registers; row 8j + s then holds in its byte b the
// pixels 8b + s of the eight rows 8j .. 8j + 7, row 8j in the top bit: byte j
// of destination row 8b + s. A byte transpose of the rows 8j + s over j
// gathers the destination rows.

namespace {

constexpr int kGroups = 4;  // of 16 rows: 16h + m in lane 0, 16h + 8 + m in lane 1

// Exchanges the low kShift bits of every 2 * kShift of each byte of a
// (lowHalves marks them) with the high kShift bits of the same byte of b.
template <int kShift>
PGORIENT_SSE2 inline void SwapHalves(__m128i* a, __m128i* b, uint64_t lowHalves) {
  const __m128i mask = _mm_set1_epi64x(static_cast<long long>(lowHalves));
  const __m128i t = _mm_and_si128(_mm_xor_si128(*a, _mm_srli_epi64(*b, kShift)), mask);
  *a = _mm_xor_si128(*a, t);
  *b = _mm_xor_si128(*b, _mm_slli_epi64(t, kShift));
}

template <int kShift>
PGORIENT_SSE2 inline void SwapRowBit(__m128i* v, uint64_t lowHalves) {
  for (int m = 0; m < 8; ++m) {
    if ((m & kShift) == 0) SwapHalves<kShift>(&v[m], &v[m + kShift], lowHalves);
  }
}

// Byte j of row s of out[s / 2] (lane s % 2) becomes byte s of lane j of
// in[j / 2].
PGORIENT_SSE2 inline void TransposeBytes8x8(const __m128i* in, __m128i* out) {
  __m128i pairs[4];  // in[g]'s two lanes, byte by byte
  for (int g = 0; g < 4; ++g) pairs[g] = _mm_unpacklo_epi8(in[g], _mm_srli_si128(in[g], 8));
  const __m128i lanes01Low = _mm_unpacklo_epi16(pairs[0], pairs[1]);
  const __m128i lanes01High = _mm_unpackhi_epi16(pairs[0], pairs[1]);
  const __m128i lanes23Low = _mm_unpacklo_epi16(pairs[2], pairs[3]);
  const __m128i lanes23High = _mm_unpackhi_epi16(pairs[2], pairs[3]);
  out[0] = _mm_unpacklo_epi32(lanes01Low, lanes23Low);
  out[1] = _mm_unpackhi_epi32(lanes01Low, lanes23Low);
  out[2] = _mm_unpacklo_epi32(lanes01High, lanes23High);
  out[3] = _mm_unpackhi_epi32(lanes01High, lanes23High);
}

// Integer moves only: a 32-bit build may carry a double through the x87
// registers, which would quiet the bit patterns of signalling NaNs.
PGORIENT_SSE2 inline __m128i LoadTwoRows(const void* first, const void* second) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(static_cast<const __m128i*>(first)),
                            _mm_loadl_epi64(static_cast<const __m128i*>(second)));
}

PGORIENT_SSE2 inline void StoreTwoRows(__m128i twoRows, void* first, void* second) {
  _mm_storel_epi64(static_cast<__m128i*>(first), twoRows);
  _mm_storel_epi64(static_cast<__m128i*>(second), _mm_unpackhi_epi64(twoRows, twoRows));
}

// Block row k is the eight bytes at byte of rows[k]; destination row c the
// eight bytes at byte of rows[step * c].
struct RowSource {
  const uint8_t* const* rows;
  std::size_t byte;
  PGORIENT_SSE2 __m128i Load(int k0, int k1) const {
    return LoadTwoRows(rows[k0] + byte, rows[k1] + byte);
  }
  static constexpr int ByteColumn(int b) { return b; }
};

struct RowSink {
  uint8_t* const* rows;
  std::ptrdiff_t step;
  std::size_t byte;
  PGORIENT_SSE2 void Store(__m128i twoRows, int c0, int c1) const {
    StoreTwoRows(twoRows, rows[step * c0] + byte, rows[step * c1] + byte);
  }
};

// Big-endian words: byte column b is the word's byte 7 - b in memory, and
// byte j of a destination row is byte 7 - j; taking the groups of eight rows
// in reverse order reverses the destination bytes.
struct WordBlock {
  uint64_t* words;
  PGORIENT_SSE2 __m128i Load(int k0, int k1) const {
    return LoadTwoRows(words + (k0 ^ 56), words + (k1 ^ 56));
  }
  static constexpr int ByteColumn(int b) { return 7 - b; }
  PGORIENT_SSE2 void Store(__m128i twoRows, int c0, int c1) const {
    StoreTwoRows(twoRows, words + c0, words + c1);
  }
};

// Reads the whole block before it stores any of it, so source and sink may
// be the same words. Both come by value: the byte stores of a sink could
// otherwise alias their fields and force a reload after every store.
template <typename Source, typename Sink>
PGORIENT_SSE2 inline void TransposeBlock(const Source source, const Sink sink) {
  // Rows 16h + s and 16h + 8 + s after the bit exchanges in rows[s][h].
  __m128i rows[8][kGroups];
  for (int h = 0; h < kGroups; ++h) {
    __m128i v[8];
    for (int m = 0; m < 8; ++m) v[m] = source.Load(16 * h + m, 16 * h + 8 + m);
    SwapRowBit<1>(v, 0x5555555555555555ull);
    SwapRowBit<2>(v, 0x3333333333333333ull);
    SwapRowBit<4>(v, 0x0F0F0F0F0F0F0F0Full);
    for (int s = 0; s < 8; ++s) rows[s][h] = v[s];
  }
  for (int s = 0; s < 8; ++s) {
    __m128i dstRows[4];  // byte columns 2r and 2r + 1
    TransposeBytes8x8(rows[s], dstRows);
    for (int r = 0; r < 4; ++r) {
      sink.Store(dstRows[r], 8 * Source::ByteColumn(2 * r) + s,
                 8 * Source::ByteColumn(2 * r + 1) + s);
    }
  }
}

}  // namespace

PGORIENT_SSE2_ENTRY void TurnBitBlockSse2(const uint8_t* const* srcRows, std::size_t srcByte,
                                          uint8_t* const* dstRows, std::ptrdiff_t dstRowStep,
                                          std::size_t dstByte) {
  TransposeBlock(RowSource{srcRows, srcByte}, RowSink{dstRows, dstRowStep, dstByte});
}

PGORIENT_SSE2_ENTRY void TransposeBitWordsSse2(uint64_t* words) {
  TransposeBlock(WordBlock{words}, WordBlock{words});
}

#else

void TurnBitBlockSse2(const uint8_t* const*, std::size_t, uint8_t* const*, std::ptrdiff_t,
                      std::size_t) {}

void TransposeBitWordsSse2(uint64_t*) {}

#endif

}  // namespace pgorient
