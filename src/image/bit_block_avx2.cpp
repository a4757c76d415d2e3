// TurnBitBlockAvx2: the 64 x 64 bit transpose of one whole block in AVX2
// registers, in the builds that turn_kernel.h names.
#include "image/bit_block_avx2.h"

#include "image/turn_kernel.h"

#ifdef PGORIENT_TURN_AVX2
#include <immintrin.h>
#endif

namespace pgorient {

#ifdef PGORIENT_TURN_AVX2

// The block's 64 rows are little-endian 64-bit words, so pixel c of a row is
// bit c ^ 7. The transpose exchanges each bit of the row number with the same
// bit of the pixel number, one stage per bit; a stage exchanges the "right"
// halves of the rows whose row bit is 0 with the "left" halves of their
// partners. For row bits 0 to 2 the right half is the low half of each 2, 4
// or 8 bits, as in a big-endian word; for bits 3 to 5, which the byte order
// does not mirror, it is the high half, so those stages take their partners
// in the other order.
//
// Sixteen registers of four rows hold the block: register r lane l holds row
// r + 16 l at first, so that row bits 0 to 3 are register bits and their
// stages pair whole registers. After the stages of row bits 0 and 1 each
// group of four registers is transposed as a 4 x 4 matrix of words, which
// moves row bits 4 and 5 into the register number for their stages.

namespace {

// Exchanges the low kShift bits of every 2 * kShift of a (lowHalves marks
// them) with the high kShift bits of b. Whole bytes go by byte blends,
// smaller halves by a masked exchange.
template <int kShift>
PGORIENT_AVX2 inline void SwapHalves(__m256i* a, __m256i* b, __m256i lowHalves) {
  if (kShift >= 8) {
    const __m256i newA = _mm256_blendv_epi8(*a, _mm256_srli_epi64(*b, kShift), lowHalves);
    *b = _mm256_blendv_epi8(_mm256_slli_epi64(*a, kShift), *b, lowHalves);
    *a = newA;
  } else {
    const __m256i t =
        _mm256_and_si256(_mm256_xor_si256(*a, _mm256_srli_epi64(*b, kShift)), lowHalves);
    *a = _mm256_xor_si256(*a, t);
    *b = _mm256_xor_si256(*b, _mm256_slli_epi64(t, kShift));
  }
}

// The stage of one row bit over four registers v[0..3] in which that bit is
// register bit distance / 2 (distance 1 or 2).
template <bool kLittleEndian, int kShift>
PGORIENT_AVX2 inline void SwapRegisterPairs(__m256i* v, int distance, uint64_t lowHalves) {
  const __m256i mask = _mm256_set1_epi64x(static_cast<long long>(lowHalves));
  for (int r = 0; r < 4; ++r) {
    if ((r & distance) != 0) continue;
    if (kLittleEndian && kShift >= 8) {
      SwapHalves<kShift>(&v[r + distance], &v[r], mask);
    } else {
      SwapHalves<kShift>(&v[r], &v[r + distance], mask);
    }
  }
}

PGORIENT_AVX2 inline __m128i LoadTwoWords(const uint8_t* first, const uint8_t* second) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(second)));
}

PGORIENT_AVX2 inline void StoreTwoWords(__m128i words, uint8_t* first, uint8_t* second) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(first), words);
  _mm_storeh_pd(reinterpret_cast<double*>(second), _mm_castsi128_pd(words));
}

// v[a] lane b becomes v[b] lane a.
PGORIENT_AVX2 inline void TransposeWords4x4(__m256i* v) {
  const __m256i t0 = _mm256_unpacklo_epi64(v[0], v[1]);
  const __m256i t1 = _mm256_unpackhi_epi64(v[0], v[1]);
  const __m256i t2 = _mm256_unpacklo_epi64(v[2], v[3]);
  const __m256i t3 = _mm256_unpackhi_epi64(v[2], v[3]);
  v[0] = _mm256_permute2x128_si256(t0, t2, 0x20);
  v[1] = _mm256_permute2x128_si256(t1, t3, 0x20);
  v[2] = _mm256_permute2x128_si256(t0, t2, 0x31);
  v[3] = _mm256_permute2x128_si256(t1, t3, 0x31);
}

// Where the block comes from and goes to. Load(r) gives rows r, r + 16,
// r + 32 and r + 48; Store(v, k) puts rows k .. k + 3.
struct RowSource {
  const uint8_t* const* rows;
  std::size_t byte;
  PGORIENT_AVX2 __m256i Load(int r) const {
    const __m128i low = LoadTwoWords(rows[r] + byte, rows[r + 16] + byte);
    const __m128i high = LoadTwoWords(rows[r + 32] + byte, rows[r + 48] + byte);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }
};

// Destination rows one apart in the row table, going down (kStep 1) or up.
template <int kStep>
struct RowSink {
  uint8_t* const* rows;
  std::size_t byte;
  PGORIENT_AVX2 void Store(__m256i v, int k) const {
    uint8_t* const* const at = rows + kStep * k;
    StoreTwoWords(_mm256_castsi256_si128(v), at[0] + byte, at[kStep] + byte);
    StoreTwoWords(_mm256_extracti128_si256(v, 1), at[2 * kStep] + byte, at[3 * kStep] + byte);
  }
};

struct WordBlock {
  uint64_t* words;
  PGORIENT_AVX2 __m256i Load(int r) const {
    return _mm256_setr_epi64x(
        static_cast<long long>(words[r]), static_cast<long long>(words[r + 16]),
        static_cast<long long>(words[r + 32]), static_cast<long long>(words[r + 48]));
  }
  PGORIENT_AVX2 void Store(__m256i v, int k) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + k), v);
  }
};

// Reads the whole block before it stores any of it, so source and sink may
// be the same words. Both come by value: the byte stores of a sink could
// otherwise alias their fields and force a reload after every store.
template <bool kLittleEndian, typename Source, typename Sink>
PGORIENT_AVX2 inline void TransposeBlock(const Source source, const Sink sink) {
  // Row bits 0, 1, 4 and 5, group by group of registers 4g .. 4g + 3; after
  // the 4 x 4 transpose register 4g + a lane b holds row 4g + b + 16a.
  __m256i block[16];
  for (int g = 0; g < 4; ++g) {
    __m256i* const v = block + 4 * g;
    for (int a = 0; a < 4; ++a) v[a] = source.Load(4 * g + a);
    SwapRegisterPairs<kLittleEndian, 1>(v, 1, 0x5555555555555555ull);
    SwapRegisterPairs<kLittleEndian, 2>(v, 2, 0x3333333333333333ull);
    TransposeWords4x4(v);
    SwapRegisterPairs<kLittleEndian, 16>(v, 1, 0x0000FFFF0000FFFFull);
    SwapRegisterPairs<kLittleEndian, 32>(v, 2, 0x00000000FFFFFFFFull);
  }
  // Row bits 2 and 3 are bits 0 and 1 of the group number.
  for (int a = 0; a < 4; ++a) {
    __m256i v[4] = {block[a], block[4 + a], block[8 + a], block[12 + a]};
    SwapRegisterPairs<kLittleEndian, 4>(v, 1, 0x0F0F0F0F0F0F0F0Full);
    SwapRegisterPairs<kLittleEndian, 8>(v, 2, 0x00FF00FF00FF00FFull);
    for (int g = 0; g < 4; ++g) sink.Store(v[g], 4 * g + 16 * a);
  }
}

}  // namespace

PGORIENT_AVX2 void TurnBitBlockAvx2(const uint8_t* const* srcRows, std::size_t srcByte,
                                    uint8_t* const* dstRows, std::ptrdiff_t dstRowStep,
                                    std::size_t dstByte) {
  if (dstRowStep > 0) {
    TransposeBlock<true>(RowSource{srcRows, srcByte}, RowSink<1>{dstRows, dstByte});
  } else {
    TransposeBlock<true>(RowSource{srcRows, srcByte}, RowSink<-1>{dstRows, dstByte});
  }
}

PGORIENT_AVX2 void TransposeBitWordsAvx2(uint64_t* words) {
  TransposeBlock<false>(WordBlock{words}, WordBlock{words});
}

#else

void TurnBitBlockAvx2(const uint8_t* const*, std::size_t, uint8_t* const*, std::ptrdiff_t,
                      std::size_t) {}

void TransposeBitWordsAvx2(uint64_t*) {}

#endif

}  // namespace pgorient
