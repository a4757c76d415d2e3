// TurnBitsHalfSsse3: each row's bytes shifted by its padding bits, reversed
// and their bits reversed by nibble lookups, in the builds that
// turn_kernel.h names.
#include "image/bit_row_ssse3.h"

#include <cstddef>

#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_SSE2
#include <tmmintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_SSE2

// Byte k of the turned row of n bytes with p padding bits is source byte m =
// n - 1 - k, shifted right by p and topped up with the low p bits of byte m
// - 1 (0 before the row's start), its bits then reversed: the padding bits
// of byte n - 1 fall out, and those of the turned row come in as 0.

namespace {

constexpr std::size_t kBytes = 16;

struct Reversal {
  __m128i byteOrder;   // byte k from byte 15 - k
  __m128i lowNibbles;  // 0x0F in every byte
  __m128i fromLow;     // a low nibble's bits reversed, in the high nibble
  __m128i fromHigh;    // a high nibble's bits reversed, in the low nibble
  __m128i padding;     // p, the shift count
  __m128i carried;     // 8 - p
  __m128i kept;        // 0xFF >> p in every byte
};

PGORIENT_SSSE3 inline __m128i Load(const uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Source bytes m .. m + 15 with the low bits of the byte before each carried
// into its top; before is bytes m - 1 .. m + 14.
PGORIENT_SSSE3 inline __m128i ShiftIn(__m128i bytes, __m128i before, const Reversal& r) {
  return _mm_or_si128(_mm_and_si128(_mm_srl_epi16(bytes, r.padding), r.kept),
                      _mm_andnot_si128(r.kept, _mm_sll_epi16(before, r.carried)));
}

PGORIENT_SSSE3 inline __m128i Reverse(__m128i bytes, const Reversal& r) {
  const __m128i swapped = _mm_shuffle_epi8(bytes, r.byteOrder);
  const __m128i low = _mm_and_si128(swapped, r.lowNibbles);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(swapped, 4), r.lowNibbles);
  return _mm_or_si128(_mm_shuffle_epi8(r.fromLow, low), _mm_shuffle_epi8(r.fromHigh, high));
}

// Destination bytes k .. k + 15 of a row of n bytes, from source bytes
// n - 16 - k .. n - 1 - k.
template <bool kShifted>
PGORIENT_SSSE3 inline void TurnBytes(const uint8_t* src, std::size_t n, std::size_t k,
                                     const Reversal& r, uint8_t* dst) {
  const std::size_t m = n - kBytes - k;
  __m128i bytes = Load(src + m);
  if (kShifted) bytes = ShiftIn(bytes, m > 0 ? Load(src + m - 1) : _mm_slli_si128(bytes, 1), r);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), Reverse(bytes, r));
}

// The last 16 bytes overlap the run before them when n is no multiple of 16;
// they get the same values again.
template <bool kShifted>
PGORIENT_SSSE3 inline void TurnRow(const uint8_t* src, std::size_t n, const Reversal& r,
                                   uint8_t* dst) {
  for (std::size_t k = 0; k + kBytes < n; k += kBytes) TurnBytes<kShifted>(src, n, k, r, dst);
  TurnBytes<kShifted>(src, n, n - kBytes, r, dst);
}

}  // namespace

PGORIENT_SSSE3_ENTRY void TurnBitsHalfSsse3(const uint8_t* const* srcRows, int32_t width,
                                            int32_t height, uint8_t* const* dstRows) {
  const std::size_t n = static_cast<std::size_t>((width - 1) / 8 + 1);
  const int padding = (8 - width % 8) % 8;
  // Byte v: v's bits reversed, so that entry v < 16 is the low nibble v
  // reversed into the high nibble.
  static const uint8_t kReversed[kBytes] = {0x00, 0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0xE0,
                                            0x10, 0x90, 0x50, 0xD0, 0x30, 0xB0, 0x70, 0xF0};
  const __m128i lowNibbles = _mm_set1_epi8(0x0F);
  const __m128i fromLow = Load(kReversed);
  const Reversal r{_mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0),
                   lowNibbles,
                   fromLow,
                   _mm_and_si128(_mm_srli_epi16(fromLow, 4), lowNibbles),
                   _mm_cvtsi32_si128(padding),
                   _mm_cvtsi32_si128(8 - padding),
                   _mm_set1_epi8(static_cast<char>(0xFF >> padding))};
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* const src = srcRows[height - 1 - i];
    if (padding == 0) {
      TurnRow<false>(src, n, r, dstRows[i]);
    } else {
      TurnRow<true>(src, n, r, dstRows[i]);
    }
  }
}

#else

void TurnBitsHalfSsse3(const uint8_t* const*, int32_t, int32_t, uint8_t* const*) {}

#endif

}  // namespace pgorient
