// Fuzzer of AutoOrient: any page, resolution, zone list, layout and host
// behaviour. Every input runs twice, with different junk in the library's
// fresh memory; both runs must give the same status, the same orientation
// and the same requests to the host, return a documented status, leave no
// block behind, and change nothing of the caller's but orientation.
//
// Input, read with FuzzedDataProvider (integers from the end, bytes from the
// front), in this order:
//   u8  entry      240 and up: one kind of bad input at the entry (null
//                  record, null pageRows, width or height <= 0, xRes or
//                  yRes < 1, empty zone list), by (entry - 240) % 7
//   u8 k, int32 W, u8 k, int32 H   page of 1 to 2^k pixels each way, k <= 12
//   u8  padding    the bits of each row past its last pixel
//   the page: u8 count (<= 12) of drawing operations, each u8 kind and its
//                  rectangle (text block, bar, inversion, noise, raw bytes)
//   int32 x 3      the record's reserved fields
//   u8, int32 for xRes, then for yRes: 0..5 a usual resolution, 6 up to
//                  100000, 7 any value
//   u8  zones      below 96: no zones, zoneCount (the seed) -8 to 24 below
//                  48, else any int32; 96 and up: a list of up to 24 zones
//                  (u8 count, u8 mode and four int32 per rectangle, u8 kind)
//                  passed with its own count or, from 240, a negative one
//   the layout, as FuzzLayout::Read says
//   int32 thresholdMode, u8 + int32 caller's orientation
//   u8  callbacks  250: no recognizer, 251: no line-image callback
//   u8  failure    200 and up: u16 picks the allocation that fails, and an
//                  odd value fails every one after it too
//   the remaining bytes: the host's script (fuzz_host.cpp): what the
//   recognizer answers to each request and how the host sizes and draws
//   each line it is asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_allocator.h"
#include "fuzz_check.h"
#include "fuzz_host.h"
#include "fuzz_page.h"
#include "pgorient/pgorient.h"

namespace pgorient_fuzz {
namespace {

enum class BadEntry { kNone, kNullParam, kNullRows, kWidth, kHeight, kXRes, kYRes, kNoZones };

struct FuzzCall {
  BadEntry bad = BadEntry::kNone;
  OrientParam param;
  int32_t thresholdMode = 0;
  int64_t failAt = 0;
  bool failAfter = false;
  std::unique_ptr<OrtZone[]> zones;
};

struct Outcome {
  int32_t status;
  int32_t orientation;
  std::vector<HostEvent> log;
};

int32_t SideLength(FuzzedDataProvider& in) {
  const int32_t k = in.ConsumeIntegralInRange<int32_t>(0, 12);
  return in.ConsumeIntegralInRange<int32_t>(1, 1 << k);
}

int32_t ReadResolution(FuzzedDataProvider& in) {
  static const int32_t kUsual[] = {72, 100, 150, 200, 300, 400, 600, 1200};
  const uint8_t mode = in.ConsumeIntegral<uint8_t>();
  if (mode % 8 < 6) return kUsual[mode % 8];
  if (mode % 8 == 6) return in.ConsumeIntegralInRange<int32_t>(1, 100000);
  return in.ConsumeIntegral<int32_t>();
}

// Zones on the page, across its edges, inverted, or anywhere at all.
OrtZone ReadZone(FuzzedDataProvider& in, const FuzzPage& page) {
  OrtZone zone;
  std::memset(&zone, 0xCD, sizeof zone);
  const uint8_t mode = in.ConsumeIntegral<uint8_t>();
  if (mode % 4 == 3) {
    zone.rect = OrtRect{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
                        in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
  } else {
    const int32_t reach = mode % 4 == 0 ? 0 : 64;
    zone.rect.left = in.ConsumeIntegralInRange<int32_t>(-reach, page.Width() - 1 + reach);
    zone.rect.top = in.ConsumeIntegralInRange<int32_t>(-reach, page.Height() - 1 + reach);
    zone.rect.right = in.ConsumeIntegralInRange<int32_t>(-reach, page.Width() - 1 + reach);
    zone.rect.bottom = in.ConsumeIntegralInRange<int32_t>(-reach, page.Height() - 1 + reach);
    if (mode % 4 != 2) {  // 2 leaves them as drawn, often inverted
      if (zone.rect.left > zone.rect.right) std::swap(zone.rect.left, zone.rect.right);
      if (zone.rect.top > zone.rect.bottom) std::swap(zone.rect.top, zone.rect.bottom);
    }
  }
  const uint8_t kind = in.ConsumeIntegral<uint8_t>();
  zone.kind = kind < 224 ? kind % 2 : kind;
  return zone;
}

void ReadZones(FuzzedDataProvider& in, const FuzzPage& page, FuzzCall& call) {
  const uint8_t mode = in.ConsumeIntegral<uint8_t>();
  if (mode < 96) {
    call.param.zones = nullptr;
    call.param.zoneCount =
        mode < 48 ? in.ConsumeIntegralInRange<int32_t>(-8, 24) : in.ConsumeIntegral<int32_t>();
    return;
  }
  const int32_t count = in.ConsumeIntegralInRange<int32_t>(1, 24);
  // Exactly count records on the heap, so that a read past them shows.
  call.zones.reset(new OrtZone[static_cast<size_t>(count)]);
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) call.zones[i] = ReadZone(in, page);
  call.param.zones = call.zones.get();
  call.param.zoneCount = mode >= 240 ? in.ConsumeIntegralInRange<int32_t>(INT_MIN, -1) : count;
}

void SpoilEntry(FuzzCall& call, FuzzedDataProvider& in) {
  OrientParam& p = call.param;
  switch (call.bad) {
    case BadEntry::kNullRows:
      p.pageRows = nullptr;
      break;
    case BadEntry::kWidth:
      p.width = in.ConsumeIntegralInRange<int32_t>(INT_MIN, 0);
      break;
    case BadEntry::kHeight:
      p.height = in.ConsumeIntegralInRange<int32_t>(INT_MIN, 0);
      break;
    case BadEntry::kXRes:
      p.xRes = in.ConsumeIntegralInRange<int32_t>(INT_MIN, 0);
      break;
    case BadEntry::kYRes:
      p.yRes = in.ConsumeIntegralInRange<int32_t>(INT_MIN, 0);
      break;
    case BadEntry::kNoZones:
      if (p.zones == nullptr) {
        call.zones.reset(new OrtZone[1]);
        std::memset(call.zones.get(), 0, sizeof(OrtZone));
        p.zones = call.zones.get();
      }
      p.zoneCount = 0;
      break;
    default:
      break;
  }
}

bool IsDocumentedStatus(int32_t status) {
  return status == PGORIENT_STATUS_OK || status == PGORIENT_STATUS_NO_SAMPLE ||
         status == PGORIENT_STATUS_NOTHING_TO_DO || status == PGORIENT_STATUS_NO_MEMORY ||
         status == PGORIENT_STATUS_ZONE_SAMPLER_FAILED;
}

Outcome RunOnce(FuzzCall& call, FuzzHost& host, const FuzzPage& page, const FuzzLayout& layout,
                uint8_t junk) {
  const int32_t callerValue = call.param.orientation;
  const RecordBytes before = BytesOf(call.param);
  const std::vector<uint8_t> pageBefore = page.Snapshot();
  const std::vector<uint8_t> layoutBefore = layout.Snapshot();
  std::vector<OrtZone> zonesBefore;
  const int32_t zoneRecords =
      call.param.zones != nullptr && call.param.zoneCount > 0 ? call.param.zoneCount : 0;
  if (zoneRecords > 0) zonesBefore.assign(call.zones.get(), call.zones.get() + zoneRecords);

  BeginHostRun(&host);
  const int64_t live = LiveBlocks();
  ArmAllocator(junk, call.failAt, call.failAfter);
  OrientParam* const param = call.bad == BadEntry::kNullParam ? nullptr : &call.param;
  const int32_t status = AutoOrient(param, call.thresholdMode);
  const int64_t allocations = Allocations();
  ArmAllocator(0, 0, false);
  EndHostRun();

  FUZZ_CHECK(LiveBlocks() == live);
  FUZZ_CHECK(IsDocumentedStatus(status));
  const int32_t orientation = call.param.orientation;
  if (param == nullptr) {
    FUZZ_CHECK(orientation == callerValue);  // no record, nothing written
  } else if (status != PGORIENT_STATUS_OK) {
    FUZZ_CHECK(orientation == 0);
  } else {
    FUZZ_CHECK((orientation >= 0 && orientation <= 3) || orientation == callerValue);
  }
  // Of the record only orientation changes.
  FUZZ_CHECK(BytesOf(call.param) == WithOrientation(before, orientation));
  FUZZ_CHECK(page.Snapshot() == pageBefore);
  FUZZ_CHECK(layout.Snapshot() == layoutBefore);
  if (zoneRecords > 0) {
    FUZZ_CHECK(std::memcmp(zonesBefore.data(), call.zones.get(),
                           sizeof(OrtZone) * static_cast<size_t>(zoneRecords)) == 0);
  }

  // Inside the library 2 never reaches the caller, 4 needs memory to run
  // out, and 29 a zone sampler that failed.
  if (call.bad == BadEntry::kNone) FUZZ_CHECK(status != PGORIENT_STATUS_NOTHING_TO_DO);
  if (status == PGORIENT_STATUS_NO_MEMORY) FUZZ_CHECK(call.failAt != 0);
  if (status == PGORIENT_STATUS_ZONE_SAMPLER_FAILED) {
    FUZZ_CHECK(call.param.zones != nullptr && (call.failAt != 0 || call.param.zoneCount < 0));
  }

  if (call.bad != BadEntry::kNone) {
    // Answered before any work: no host call, no allocation.
    const int32_t wanted =
        call.bad == BadEntry::kNoZones ? PGORIENT_STATUS_OK : PGORIENT_STATUS_NOTHING_TO_DO;
    FUZZ_CHECK(status == wanted);
    FUZZ_CHECK(orientation == (call.bad == BadEntry::kNullParam ? callerValue : 0));
    FUZZ_CHECK(host.log.empty());
    FUZZ_CHECK(allocations == 0);
  }
  call.param.orientation = callerValue;
  return Outcome{status, orientation, host.log};
}

}  // namespace
}  // namespace pgorient_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pgorient_fuzz;
  FuzzedDataProvider in(data, size);
  FuzzCall call;
  const uint8_t entry = in.ConsumeIntegral<uint8_t>();
  if (entry >= 240) call.bad = static_cast<BadEntry>(1 + (entry - 240) % 7);

  const int32_t width = SideLength(in);
  const int32_t height = SideLength(in);
  FuzzPage page(width, height, in.ConsumeIntegral<uint8_t>());
  DrawPage(page, in);

  OrientParam& p = call.param;
  std::memset(&p, 0, sizeof p);
  p.width = width;
  p.height = height;
  p.pageRows = page.Rows();
  p.reserved0 = in.ConsumeIntegral<int32_t>();
  p.reserved1 = in.ConsumeIntegral<int32_t>();
  p.reserved2 = in.ConsumeIntegral<int32_t>();
  p.xRes = ReadResolution(in);
  p.yRes = ReadResolution(in);
  ReadZones(in, page, call);
  const std::unique_ptr<FuzzLayout> layout = FuzzLayout::Read(in, page);
  p.layout = layout->Get();
  call.thresholdMode = in.ConsumeIntegral<int32_t>();
  p.orientation = in.ConsumeIntegral<uint8_t>() < 200 ? in.ConsumeIntegralInRange<int32_t>(0, 3)
                                                      : in.ConsumeIntegral<int32_t>();
  const uint8_t callbacks = in.ConsumeIntegral<uint8_t>();
  p.recognizer = callbacks == 250 ? nullptr : FuzzRecognizer;
  p.lineImage = callbacks == 251 ? nullptr : FuzzLineImage;
  const uint8_t failure = in.ConsumeIntegral<uint8_t>();
  if (failure >= 200) {
    const uint16_t pick = in.ConsumeIntegral<uint16_t>();
    call.failAt = 1 + pick / 2;
    call.failAfter = (pick & 1) != 0;
  }
  SpoilEntry(call, in);
  // Bad values the resolution reader made are bad input too.
  if (call.bad == BadEntry::kNone && (p.xRes < 1 || p.yRes < 1)) {
    call.bad = BadEntry::kXRes;
    if (p.zones != nullptr && p.zoneCount == 0) call.bad = BadEntry::kNoZones;
  }

  FuzzHost host(in.ConsumeRemainingBytes<uint8_t>(), page, *layout);
  const Outcome first = RunOnce(call, host, page, *layout, 0x00);
  const Outcome second = RunOnce(call, host, page, *layout, 0xFF);
  FUZZ_CHECK(first.status == second.status);
  FUZZ_CHECK(first.orientation == second.orientation);
  FUZZ_CHECK(first.log == second.log);
  return 0;
}
