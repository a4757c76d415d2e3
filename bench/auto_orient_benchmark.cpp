// Benchmarks of whole AutoOrient calls on generated 300 dpi pages with
// recognizers that answer at once, so that the time is the library's own:
// content box, sample search, cuts, rule-line removal and quarter turns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pgorient/pgorient.h"

namespace {

constexpr int32_t kPageWidth = 2480;  // A4 at 300 dpi
constexpr int32_t kPageHeight = 3508;
constexpr int32_t kGlyph = 28;       // glyph box side
constexpr int32_t kGlyphPitch = 36;  // along a line
constexpr int32_t kLinePitch = 58;   // from line to line

// A 1-bit page, most significant bit first, set bit black.
class Page {
 public:
  Page() : bytesPerRow_((kPageWidth + 7) / 8), bits_(Index(0, kPageHeight), 0) {
    for (int32_t y = 0; y < kPageHeight; ++y) rows_.push_back(bits_.data() + Index(0, y));
  }
  void Set(int32_t x, int32_t y) {
    bits_[Index(x >> 3, y)] |= static_cast<uint8_t>(0x80 >> (x & 7));
  }
  void FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y) {
      for (int32_t x = left; x <= right; ++x) Set(x, y);
    }
  }
  const uint8_t* const* Rows() const { return rows_.data(); }

 private:
  std::size_t Index(int32_t byte, int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow_) +
           static_cast<std::size_t>(byte);
  }
  int32_t bytesPerRow_;
  std::vector<uint8_t> bits_;
  std::vector<const uint8_t*> rows_;
};

// A glyph of a few strokes, different from glyph to glyph.
void DrawGlyph(Page* page, int32_t left, int32_t top, std::mt19937* gen) {
  const int32_t strokes = 3 + static_cast<int32_t>((*gen)() % 3);
  for (int32_t s = 0; s < strokes; ++s) {
    const int32_t at = static_cast<int32_t>((*gen)() % (kGlyph - 4));
    const int32_t from = static_cast<int32_t>((*gen)() % (kGlyph / 2));
    const int32_t to = kGlyph / 2 + static_cast<int32_t>((*gen)() % (kGlyph / 2));
    if ((*gen)() % 2 == 0) {
      page->FillBox(left + from, top + at, left + to, top + at + 3);
    } else {
      page->FillBox(left + at, top + from, left + at + 3, top + to);
    }
  }
}

// Lines of glyphs in the rectangle, running along rows or along columns.
void DrawText(Page* page, int32_t left, int32_t top, int32_t right, int32_t bottom, bool vertical,
              uint32_t seed) {
  std::mt19937 gen(seed);
  const int32_t alongPitch = kGlyphPitch;
  for (int32_t across = 0;; across += kLinePitch) {
    for (int32_t along = 0;; along += alongPitch) {
      const int32_t x = left + (vertical ? across : along);
      const int32_t y = top + (vertical ? along : across);
      if (x + kGlyph > right || y + kGlyph > bottom) break;
      DrawGlyph(page, x, y, &gen);
    }
    if ((vertical ? left + across + kLinePitch : top + across + kLinePitch) + kGlyph >
        (vertical ? right : bottom)) {
      break;
    }
  }
}

struct PageKind {
  const char* name;
  bool vertical;
  bool sparse;  // one block of text in the upper half instead of a full page
};

constexpr PageKind kPages[] = {
    {"horizontal", false, false}, {"vertical", true, false}, {"sparse", false, true}};

Page MakePage(const PageKind& kind) {
  Page page;
  if (kind.sparse) {
    DrawText(&page, 300, 400, 1500, 900, kind.vertical, 11);
  } else {
    DrawText(&page, 200, 200, kPageWidth - 200, kPageHeight - 200, kind.vertical, 7);
  }
  return page;
}

// The recognizer sees each sample in positions 0, 1, 2, 3 in turn. The
// decisive one reads eight characters well in position 0 and badly in the
// others; the silent one reads nothing, so every attempt runs.
struct Reading {
  int32_t showings = 0;
  bool silent = false;
};
Reading reading;

int32_t InstantRecognizer(RecogRequest* request) {
  const int32_t position = reading.showings++ % 4;
  if (reading.silent) return 1;
  const uint8_t distance = position == 0 ? 30 : 200;
  for (int32_t c = 0; c < 8; ++c) {
    const int32_t code = 0x4E00 + c;
    uint8_t candidate[16] = {};
    candidate[0] = static_cast<uint8_t>(code);
    candidate[1] = static_cast<uint8_t>(code >> 8);
    candidate[10] = distance;
    request->collect(code, 0, 0, 0, 0, candidate, 0, 0, 0, request->context);
  }
  return 1;
}

int32_t NoLineImage(HostLayout*, RecogRequest*, int32_t, int32_t, RecogRequest*, int32_t) {
  return 0;
}

void AutoOrientPage(benchmark::State& state, PageKind kind, bool silent) {
  const Page page = MakePage(kind);
  reading.silent = silent;
  int32_t status = 0;
  int32_t orientation = 0;
  int32_t showings = 0;
  for (auto _ : state) {
    reading.showings = 0;
    // Without zones the zone count seeds the search and allows 15 attempts.
    OrientParam param{kPageWidth, kPageHeight,       0,           page.Rows(), 300, 300, 10,
                      nullptr,    InstantRecognizer, NoLineImage, 0,           0,   0,   nullptr};
    status = AutoOrient(&param, 0);  // the second threshold set, the tool's default
    orientation = param.orientation;
    showings = reading.showings;
  }
  state.counters["status"] = status;
  state.counters["orientation"] = orientation;
  state.counters["showings"] = showings;
}

void RegisterPages() {
  for (const PageKind& kind : kPages) {
    for (bool silent : {false, true}) {
      const std::string name =
          std::string("page/AutoOrient/") + (silent ? "silent/" : "decisive/") + kind.name;
      benchmark::RegisterBenchmark(name.c_str(), AutoOrientPage, kind, silent)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterPages();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
