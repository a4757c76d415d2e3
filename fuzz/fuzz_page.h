// A 1-bit page for the AutoOrient fuzzer, drawn from the input: text blocks
// of either direction, bars, noise and raw bytes, in rows sized exactly.
#ifndef PGORIENT_FUZZ_FUZZ_PAGE_H
#define PGORIENT_FUZZ_FUZZ_PAGE_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace pgorient_fuzz {

// Every row is its own block of exactly (width + 7) / 8 bytes and the table
// holds exactly height pointers, so that AddressSanitizer sees any read past
// the page. The bits of each row past its last pixel hold junk.
class FuzzPage {
 public:
  FuzzPage(int32_t width, int32_t height, uint8_t padJunk);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const uint8_t* const* Rows() const { return table_.get(); }
  // Every byte of every row, to prove the page was not written.
  std::vector<uint8_t> Snapshot() const;

  // Sets (ink 1), clears (0) or flips (2) the pixels of the rectangle that
  // lie on the page.
  void Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t ink);
  void Noise(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t seed,
             uint8_t density);
  void PutBytes(int32_t row, int32_t byteOffset, const std::vector<uint8_t>& bytes);

 private:
  int32_t width_;
  int32_t height_;
  int32_t rowBytes_;
  uint8_t padMask_;
  uint8_t padJunk_;
  std::vector<std::unique_ptr<uint8_t[]>> storage_;
  std::unique_ptr<const uint8_t*[]> table_;

  uint8_t* Row(int32_t y) { return storage_[static_cast<size_t>(y)].get(); }
  void RestorePadding(int32_t y);
};

// Up to twelve drawing operations read from the input.
void DrawPage(FuzzPage& page, FuzzedDataProvider& in);

}  // namespace pgorient_fuzz

#endif
