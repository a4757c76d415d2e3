// The host of the AutoOrient fuzzer: a recognizer and a line-image callback
// that act as a byte script tells them, check every request they are handed
// and log it, and a HostLayout built from the input in exactly sized blocks.
#ifndef PGORIENT_FUZZ_FUZZ_HOST_H
#define PGORIENT_FUZZ_FUZZ_HOST_H

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_page.h"
#include "pgorient/pgorient.h"

namespace pgorient_fuzz {

// Bytes read in order; past the end every byte is 0.
class HostScript {
 public:
  explicit HostScript(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void Rewind() { next_ = 0; }
  uint8_t Byte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }
  // Little-endian; each read sequenced, so that every compiler reads alike.
  uint16_t U16() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  int32_t I32() {
    const uint32_t low = U16();
    return static_cast<int32_t>(low | uint32_t{U16()} << 16);
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
};

// The host's layout; Get() is null when the caller passes none.
class FuzzLayout {
 public:
  HostLayout* Get() const { return layout_.get(); }
  // Every byte the library could read, to prove that it wrote none.
  std::vector<uint8_t> Snapshot() const;
  // The longer side of the layout's page.
  int32_t Longest() const;

  // Reads: u8 shape (0: no layout), the page size it reports, its row
  // table, then u8 zone count and per zone u8 kind, u8 line-set choice and
  // the line count.
  static std::unique_ptr<FuzzLayout> Read(FuzzedDataProvider& in, const FuzzPage& page);

 private:
  std::unique_ptr<HostLayout> layout_;
  std::unique_ptr<HostZone[]> zones_;
  int32_t zoneRecords_ = 0;
  std::vector<std::unique_ptr<HostLineSet>> lineSets_;
};

// One request as the host saw it; two runs of one input must see the same.
struct HostEvent {
  std::array<int32_t, 6> values;
  uint64_t pixels;
  bool operator==(const HostEvent& other) const {
    return values == other.values && pixels == other.pixels;
  }
};

struct FuzzHost {
  FuzzHost(std::vector<uint8_t> scriptBytes, const FuzzPage& fuzzPage, const FuzzLayout& layout)
      : script(std::move(scriptBytes)), page(fuzzPage), hostLayout(layout) {}

  HostScript script;
  const FuzzPage& page;
  const FuzzLayout& hostLayout;
  std::vector<HostEvent> log;

  // The line whose size request came last.
  bool linePending = false;
  int32_t lineZone = 0;
  int32_t lineIndex = 0;
  int32_t madeWidth = 0;
  int32_t madeHeight = 0;
};

// Makes host the one the callbacks act for, from the start of its script.
void BeginHostRun(FuzzHost* host);
void EndHostRun();

int32_t FuzzRecognizer(RecogRequest* request);
int32_t FuzzLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                      int32_t lineIndex, RecogRequest* lineDesc, int32_t phase);

}  // namespace pgorient_fuzz

#endif
