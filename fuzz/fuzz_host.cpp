// FuzzLayout and the fuzzed host's callbacks: what they check, what they log
// and how the script steers them.
#include "fuzz_host.h"

#include <climits>
#include <cstring>

#include "fuzz_check.h"

namespace pgorient_fuzz {

namespace {

FuzzHost* activeHost = nullptr;

constexpr uint8_t kCallFromInside = 0xEE;
constexpr uint8_t kLineZoneKind = 2;
constexpr uint8_t kJunk = 0xCD;

template <typename T>
void AppendBytes(std::vector<uint8_t>& out, const T& value) {
  const size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// The pixels inside width x height only: whatever lies past them is no
// part of the image the host was shown.
uint64_t HashPixels(const uint8_t* const* rows, int32_t width, int32_t height) {
  uint64_t hash = 1469598103934665603ull;
  const int32_t fullBytes = width / 8;
  const uint8_t tailMask = static_cast<uint8_t>(0xFF00 >> (width % 8));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* const row = rows[y];
    for (int32_t b = 0; b < fullBytes; ++b) hash = (hash ^ row[b]) * 1099511628211ull;
    if (tailMask != 0) hash = (hash ^ (row[fullBytes] & tailMask)) * 1099511628211ull;
  }
  return hash;
}

// A call of AutoOrient from inside a callback is refused at once and leaves
// the caller's record but orientation alone; RotateOrientImage still works.
void CallFromInside(FuzzHost& host) {
  OrientParam nested;
  std::memset(&nested, 0, sizeof nested);
  nested.width = host.page.Width();
  nested.height = host.page.Height();
  nested.pageRows = host.page.Rows();
  nested.xRes = 300;
  nested.yRes = 300;
  nested.recognizer = FuzzRecognizer;
  nested.lineImage = FuzzLineImage;
  nested.layout = host.hostLayout.Get();
  nested.orientation = 3;
  const RecordBytes expected = WithOrientation(BytesOf(nested), 0);
  const size_t logged = host.log.size();
  FUZZ_CHECK(AutoOrient(&nested, 1) == PGORIENT_STATUS_NOTHING_TO_DO);
  FUZZ_CHECK(BytesOf(nested) == expected);
  FUZZ_CHECK(host.log.size() == logged);

  const uint8_t src0 = 0xC0;
  const uint8_t src1 = 0x00;
  const uint8_t* const srcRows[2] = {&src0, &src1};
  uint8_t dst[3] = {0xFF, 0xFF, 0xFF};
  uint8_t* const dstRows[3] = {&dst[0], &dst[1], &dst[2]};
  RotateParam turn = {3, 2, 1, srcRows, dstRows, 1};
  FUZZ_CHECK(RotateOrientImage(&turn) == 0);
  FUZZ_CHECK(dst[0] == 0x40 && dst[1] == 0x40 && dst[2] == 0x00);
}

// The size a line reports: ordinary, none at all, degenerate, beyond the
// layout's page (drawn all the same), or beyond the 2^31 bytes of a 1-bit
// image (skipped).
void PlanLineSize(FuzzHost& host, RecogRequest* lineDesc) {
  HostScript& s = host.script;
  const uint8_t mode = s.Byte();
  const int32_t longest = host.hostLayout.Longest();
  int32_t w = 1 + s.U16() % 512;
  int32_t h = 1 + s.Byte() % 128;
  if ((mode & 0x10) != 0) std::swap(w, h);
  const int32_t small = 1 + s.Byte() % 8;
  switch (mode % 8) {
    case 4: {
      static const int32_t kBad[] = {0, -1, INT_MIN, -65536};
      w = (mode & 0x20) != 0 ? kBad[s.Byte() % 4] : w;
      h = (mode & 0x40) != 0 || (mode & 0x20) == 0 ? kBad[s.Byte() % 4] : h;
      break;
    }
    case 5: {
      // Long but thin, so that drawn lines stay small.
      const int32_t beyondPage[] = {longest, longest > INT_MAX - 1 ? INT_MAX : longest + 1,
                                    1 << 14};
      static const int32_t kBeyondBytes[][2] = {
          {INT_MAX, 8}, {8, INT_MAX}, {1 << 20, 1 << 14}, {1 << 16, 1 << 18}, {INT_MAX, INT_MAX}};
      const uint8_t pick = s.Byte();
      const uint8_t shape = s.Byte() % 3;
      if (shape == 2) {
        w = kBeyondBytes[pick % 5][0];
        h = kBeyondBytes[pick % 5][1];
      } else {
        w = shape == 0 ? beyondPage[pick % 3] : small;
        h = shape == 1 ? beyondPage[pick % 3] : small;
      }
      break;
    }
    case 6:
      return;  // reports nothing
    case 7:
      if ((mode & 0x20) != 0) {
        w = 1;
      } else {
        h = 1;
      }
      break;
    default:
      break;
  }
  lineDesc->width = w;
  lineDesc->height = h;
  host.madeWidth = w;
  host.madeHeight = h;
  // A careless host scribbles on fields that are not its to set.
  if ((mode & 0x80) != 0) lineDesc->direction = s.Byte();
}

void SetPixel(uint8_t* row, int32_t x, bool black) {
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
  row[x >> 3] = static_cast<uint8_t>(black ? row[x >> 3] | mask : row[x >> 3] & ~mask);
}

// Draws into the rows of the phase-0 size: all of them, or only the part
// of the size it then reports, leaving the rest as it found it.
void DrawLine(FuzzHost& host, RecogRequest* lineDesc) {
  HostScript& s = host.script;
  const int32_t w0 = host.madeWidth;
  const int32_t h0 = host.madeHeight;
  const uint8_t mode = s.Byte();
  uint32_t state = s.U16() | 1u;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  int32_t w = w0;
  int32_t h = h0;
  bool whole = true;
  switch (mode % 4) {
    case 1:  // lowers the size to what it drew
      w = 1 + static_cast<int32_t>(s.U16() % static_cast<uint32_t>(w0));
      h = 1 + static_cast<int32_t>(s.U16() % static_cast<uint32_t>(h0));
      whole = false;
      break;
    case 2:  // raises it, which it must not
      w = (mode & 0x10) != 0 ? INT_MAX : w0 + 1 + s.Byte();
      h = (mode & 0x20) != 0 ? INT_MAX : h0 + s.Byte();
      break;
    case 3:  // reports a size of nothing
      w = (mode & 0x10) != 0 ? 0 : -1 - s.Byte();
      h = (mode & 0x20) != 0 ? h0 : -s.Byte();
      break;
    default:
      break;
  }
  const uint8_t density = s.Byte();
  // Some hosts set only the black bits, trusting the rows to come white.
  const bool inkOnly = (mode & 0x40) != 0;
  if (whole) {
    const int32_t rowBytes = static_cast<int32_t>((int64_t{w0} + 7) / 8);
    for (int32_t y = 0; y < h0; ++y) {
      for (int32_t b = 0; b < rowBytes; ++b) {
        const uint8_t ink = static_cast<uint8_t>((next() & 0xFF) < density ? next() : 0);
        lineDesc->rows[y][b] = inkOnly ? static_cast<uint8_t>(lineDesc->rows[y][b] | ink) : ink;
      }
    }
  } else {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) SetPixel(lineDesc->rows[y], x, (next() & 0xFF) < density);
    }
  }
  lineDesc->direction = s.Byte();
  lineDesc->width = w;
  lineDesc->height = h;
}

}  // namespace

void BeginHostRun(FuzzHost* host) {
  activeHost = host;
  host->script.Rewind();
  host->log.clear();
  host->linePending = false;
}

void EndHostRun() { activeHost = nullptr; }

std::vector<uint8_t> FuzzLayout::Snapshot() const {
  std::vector<uint8_t> bytes;
  if (layout_ == nullptr) return bytes;
  AppendBytes(bytes, *layout_);
  for (int32_t z = 0; z < zoneRecords_; ++z) AppendBytes(bytes, zones_[static_cast<size_t>(z)]);
  for (const auto& lines : lineSets_) AppendBytes(bytes, *lines);
  return bytes;
}

int32_t FuzzLayout::Longest() const {
  if (layout_ == nullptr) return 0;
  return layout_->width > layout_->height ? layout_->width : layout_->height;
}

std::unique_ptr<FuzzLayout> FuzzLayout::Read(FuzzedDataProvider& in, const FuzzPage& page) {
  auto result = std::make_unique<FuzzLayout>();
  const uint8_t shape = in.ConsumeIntegral<uint8_t>();
  if (shape % 8 == 0) return result;
  result->layout_ = std::make_unique<HostLayout>();
  HostLayout& layout = *result->layout_;
  std::memset(&layout, kJunk, sizeof layout);
  if ((shape & 0x08) != 0) {
    layout.width = in.ConsumeIntegralInRange<int32_t>(-16, 8192);
    layout.height = in.ConsumeIntegralInRange<int32_t>(-16, 8192);
  } else {
    layout.width = page.Width();
    layout.height = page.Height();
  }
  // The library only hands the row table on; it never reads through it.
  layout.pageRows = (shape & 0x10) != 0 ? nullptr : const_cast<uint8_t**>(page.Rows());

  const int32_t zones = in.ConsumeIntegralInRange<int32_t>(0, 12);
  result->zoneRecords_ = zones;
  result->zones_.reset(new HostZone[static_cast<size_t>(zones > 0 ? zones : 1)]);
  for (int32_t z = 0; z < zones; ++z) {
    HostZone& zone = result->zones_[static_cast<size_t>(z)];
    std::memset(&zone, kJunk, sizeof zone);
    const uint8_t kind = in.ConsumeIntegral<uint8_t>();
    zone.kind = kind < 200 ? kLineZoneKind : kind;
    const uint8_t lines = in.ConsumeIntegral<uint8_t>();
    if (lines == 255) {
      zone.lineSet = nullptr;
      continue;
    }
    result->lineSets_.push_back(std::make_unique<HostLineSet>());
    HostLineSet& set = *result->lineSets_.back();
    std::memset(&set, kJunk, sizeof set);
    set.numLines = lines >= 250 ? in.ConsumeIntegralInRange<int32_t>(INT_MIN, 20000)
                                : in.ConsumeIntegralInRange<int32_t>(-2, 24);
    zone.lineSet = &set;
  }
  layout.zoneList.count = zones;
  layout.zoneList.data = result->zones_.get();
  // A host whose list says more than it has is beyond help; one that says
  // less or holds no data is not.
  if ((shape & 0x20) != 0)
    layout.zoneList.count = in.ConsumeIntegralInRange<int32_t>(INT_MIN, zones);
  if ((shape & 0x40) != 0) layout.zoneList.data = nullptr;
  return result;
}

int32_t FuzzRecognizer(RecogRequest* request) {
  FUZZ_CHECK(activeHost != nullptr && request != nullptr);
  FuzzHost& host = *activeHost;
  FUZZ_CHECK(request->width > 0 && request->height > 0 && request->rows != nullptr);
  FUZZ_CHECK(request->rect.left == 0 && request->rect.top == 0 &&
             request->rect.right == request->width - 1 &&
             request->rect.bottom == request->height - 1);
  FUZZ_CHECK(request->direction <= 1);
  FUZZ_CHECK(request->byteOption == 0 && request->option1 == 1 && request->option2 == 0 &&
             request->option3 == 0);
  FUZZ_CHECK(request->context != nullptr && request->collect != nullptr);
  FUZZ_CHECK(request->hook1 != nullptr && request->hook2 != nullptr && request->hook3 != nullptr);
  host.log.push_back(HostEvent{{1, request->width, request->height, request->direction, 0, 0},
                               HashPixels(request->rows, request->width, request->height)});

  HostScript& s = host.script;
  uint8_t mode = s.Byte();
  if (mode == kCallFromInside) {
    CallFromInside(host);
    mode = s.Byte();
  }
  if ((mode & 0x80) != 0 && (mode & 0x40) != 0) {
    FUZZ_CHECK(request->hook1() == 1 && request->hook2() == 1 && request->hook3() == 1);
  }
  // None, a few, dozens, or a flood of answers.
  int32_t answers = mode % 12;
  if (mode >= 160) answers = mode % 64;
  if (mode >= 240) answers = 1000 + s.U16() % 8000;
  const bool scripted = answers < 64;
  uint32_t state = s.U16() | 1u;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  // A careless host sometimes passes no candidate bytes or no context.
  const bool careless = (mode & 0xE0) == 0xA0;
  for (int32_t k = 0; k < answers; ++k) {
    uint8_t candidate[16];
    for (uint8_t& b : candidate) b = static_cast<uint8_t>(next());
    const uint32_t slip = careless ? next() % 4 : 2;
    if (slip < 2) {
      const int32_t kept = request->collect(1, 0, 0, 0, 0, slip == 0 ? nullptr : candidate, 0, 0, 0,
                                            slip == 1 ? nullptr : request->context);
      FUZZ_CHECK(kept == 0);
      continue;
    }
    const int32_t code = scripted ? s.U16() : static_cast<int32_t>(next());
    // An even code is read as its own top candidate, an odd one as some other.
    if ((code & 1) == 0) {
      candidate[0] = static_cast<uint8_t>(code);
      candidate[1] = static_cast<uint8_t>(code >> 8);
    }
    candidate[10] = scripted ? s.Byte() : static_cast<uint8_t>(next());
    const int32_t kept = request->collect(code, static_cast<int32_t>(next()), -1, INT_MAX, INT_MIN,
                                          candidate, 7, 8, 9, request->context);
    FUZZ_CHECK(kept == 0 || kept == 1);
  }
  return s.I32();
}

int32_t FuzzLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                      int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  FUZZ_CHECK(activeHost != nullptr);
  FuzzHost& host = *activeHost;
  FUZZ_CHECK(layout != nullptr && layout == host.hostLayout.Get());
  FUZZ_CHECK(request != nullptr && request->width == layout->width &&
             request->height == layout->height && request->rows == layout->pageRows);
  FUZZ_CHECK(zoneIndex >= 0 && zoneIndex < layout->zoneList.count &&
             layout->zoneList.data != nullptr);
  const HostZone& zone = static_cast<const HostZone*>(layout->zoneList.data)[zoneIndex];
  FUZZ_CHECK(zone.kind == kLineZoneKind && zone.lineSet != nullptr);
  FUZZ_CHECK(lineIndex >= 0 && lineIndex < zone.lineSet->numLines);
  FUZZ_CHECK(lineDesc != nullptr && (phase == 0 || phase == 1));
  host.log.push_back(
      HostEvent{{2, zoneIndex, lineIndex, phase, lineDesc->width, lineDesc->height}, 0});

  HostScript& s = host.script;
  if (phase == 0) {
    if (s.Byte() == kCallFromInside) CallFromInside(host);
    host.linePending = true;
    host.lineZone = zoneIndex;
    host.lineIndex = lineIndex;
    host.madeWidth = 0;
    host.madeHeight = 0;
    PlanLineSize(host, lineDesc);
    return s.I32();
  }
  // Rows come only for the line just sized, and only for a size it gave.
  FUZZ_CHECK(host.linePending && host.lineZone == zoneIndex && host.lineIndex == lineIndex);
  FUZZ_CHECK(host.madeWidth > 0 && host.madeHeight > 0);
  FUZZ_CHECK(lineDesc->rows != nullptr);
  host.linePending = false;
  DrawLine(host, lineDesc);
  return s.I32();
}

}  // namespace pgorient_fuzz
