// PickZoneSample and SelectZoneLine: line numbering, lone ink rows, the
// column width limit, ranking by area, return codes, zones reaching past the
// page and exhausted memory.
#include "sampling/zone_sample.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "failing_allocator.h"
#include "page_fixture.h"
#include "sample_rect_expect.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

using pgorient_test::kNoRect;
using pgorient_test::PageFixture;
using pgorient_test::SameRect;
using pgorient_test::SquareLinePage;

// Checks how one text line is cut out of a zone and how zones are ranked over successive attempts.
// The line tests put a zone into the sample slot of its direction, slot 0 for horizontal and 1 for
// vertical, and SelectZoneLine replaces it with the band it found. The attempt tests hand a zone
// list to PickZoneSample and read the outcome from ortState.horzRect and ortState.vertRect, which
// StateSamples exposes as those slots. A page must be installed before either call that is to read
// pixels, and the return code is checked along with the rectangles.
OrtZone Zone(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t kind) {
  OrtZone z{};
  z.rect = OrtRect{left, top, right, bottom};
  z.kind = kind;
  return z;
}

struct ZoneLineCase {
  const char* name;
  // Makes the page anew for each case, so ink added by one case cannot show up in another.
  std::function<PageFixture()> page;
  OrtZone zone;
  int32_t lineNo;
  int32_t expected;
  // Expected content of the slot for the zone's direction after the call.
  OrtRect band;
};

// On this page the bands repeat every 70 rows, and each starts on the row where the one before it
// ended: 0-69, 69-139 and so on.
PageFixture Lines() { return SquareLinePage(1000, 1000, 7, -1); }
// Transposed, the same bands lie side by side as columns and are numbered from the right: 360-400,
// then 290-360.
PageFixture Columns() { return SquareLinePage(1000, 1000, 7, -1).Transposed(); }

// Half-black bands over rows 500-990 and 420-450 of a 1000 x 1000 page.
PageFixture TwoRowBands() {
  PageFixture p(1000, 1000);
  // Transposed, this band is 491 columns wide and comes first from the right, so the column case
  // must skip it and return the narrow one at 420-450.
  p.FillHalfBlack(0, 500, 999, 990);
  p.FillHalfBlack(0, 420, 999, 450);
  return p;
}

TEST(SelectZoneLine, Table) {
  const ZoneLineCase cases[] = {
      {"first line ends where the first gap completes",
       Lines,
       Zone(0, 0, 400, 400, 0),
       1,
       0,
       {0, 0, 400, 69}},
      {"second line", Lines, Zone(0, 0, 400, 400, 0), 2, 0, {0, 69, 400, 139}},
      {"sixth line still open at the bottom",
       Lines,
       Zone(0, 0, 400, 400, 0),
       6,
       0,
       {0, 349, 400, 399}},
      {"seventh line: the last complete one",
       Lines,
       Zone(0, 0, 400, 400, 0),
       7,
       0,
       {0, 279, 400, 349}},
      {"vertical: first column from the right",
       Columns,
       Zone(0, 0, 400, 400, 1),
       1,
       0,
       {360, 0, 400, 399}},
      {"vertical: second column", Columns, Zone(0, 0, 400, 400, 1), 2, 0, {290, 0, 360, 399}},
      {"vertical: seventh column still open at the left",
       Columns,
       Zone(0, 0, 400, 400, 1),
       7,
       1,
       {1, 0, 10, 399}},
      {"vertical: eighth column gives the last complete one",
       Columns,
       Zone(0, 0, 400, 400, 1),
       8,
       0,
       {10, 0, 80, 399}},
      {"thin bar",
       [] {
         PageFixture p(1000, 1000);
         // Five inked rows, 20 to 24; the expected band ends at 34, ten rows below the last of
         // them.
         p.FillHalfBlack(20, 20, 379, 24);
         return p;
       },
       Zone(0, 15, 400, 60, 0),
       1,
       1,
       {0, 15, 400, 34}},
      {"a column band wider than maxWidth is passed over",
       [] { return TwoRowBands().Transposed(); },
       Zone(0, 0, 999, 100, 1),
       1,
       0,
       {410, 0, 490, 99}},
      {"row bands are not held to maxWidth",
       TwoRowBands,
       Zone(0, 0, 100, 999, 0),
       1,
       0,
       {0, 0, 100, 460}},
      {"a lone ink row inside a completed gap does not split it",
       [] {
         PageFixture p = Lines();
         // The first band ends at row 69, so row 72 falls just after the gap has completed; the
         // second line must come out as if this row were white.
         p.FillBlack(0, 72, 399, 72);
         return p;
       },
       Zone(0, 0, 400, 400, 0),
       2,
       0,
       {0, 69, 400, 139}},
      {"two ink rows end it: a new gap completes below them",
       [] {
         PageFixture p = Lines();
         // Rows 72 and 73 now count as a line of their own, whose band ends at 83, ten rows below
         // its last ink, with return code 1.
         p.FillBlack(0, 72, 399, 73);
         return p;
       },
       Zone(0, 0, 400, 400, 0),
       2,
       1,
       {0, 69, 400, 83}},
      {"no ink: an empty band at the top",
       [] { return PageFixture(1000, 1000); },
       Zone(0, 0, 400, 400, 0),
       2,
       1,
       {0, 0, 400, 0}},
      // The black guards around the page would show as ink if read.
      {"zone reaching past the page is clamped",
       Lines,
       Zone(-100, -50, 1400, 400, 0),
       1,
       0,
       {0, 0, 999, 69}},
      {"vertical zone reaching past the page",
       Columns,
       Zone(0, 0, 1400, 400, 1),
       1,
       0,
       {920, 0, 999, 399}},
  };
  for (const ZoneLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PageFixture page = c.page();
    page.Install();
    OrtRect* samples = StateSamples();
    // Kind 0 is read as horizontal and kind 1, the only other one in this table, as vertical.
    const int32_t horizontal = c.zone.kind == 0 ? 1 : 0;
    samples[0] = horizontal != 0 ? c.zone.rect : kNoRect;
    // The zone goes in through the same slot that the band comes out of, so both slots are set
    // afresh for every case.
    samples[1] = horizontal != 0 ? kNoRect : c.zone.rect;
    EXPECT_EQ(SelectZoneLine(samples, horizontal, c.lineNo), c.expected);
    EXPECT_TRUE(SameRect(samples[horizontal != 0 ? 0 : 1], c.band));
  }
}

// One call of PickZoneSample: the attempt number passed in, the return code and what both
// rectangles must hold afterwards.
struct Attempt {
  int32_t attempt;
  int32_t expected;
  OrtRect horz;
  OrtRect vert;
};

// The rectangles are not cleared between attempts, so when the direction changes, PickZoneSample
// itself must reset the other one to kNoRect.
void ExpectAttempts(const std::vector<OrtZone>& zones, const std::vector<Attempt>& attempts) {
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.attempt);
    EXPECT_EQ(
        PickZoneSample(StateSamples(), zones.data(), static_cast<int32_t>(zones.size()), a.attempt),
        a.expected);
    EXPECT_TRUE(SameRect(ortState.horzRect, a.horz));
    EXPECT_TRUE(SameRect(ortState.vertRect, a.vert));
  }
}

TEST(PickZoneSample, FirstLinesByAreaThenLinesOfTheLargest) {
  const PageFixture page = Lines();
  page.Install();
  // Areas 360000 (kind 2, never sampled), 160000 (kind 0), 240000 (kind 1).
  const std::vector<OrtZone> zones = {Zone(0, 0, 600, 600, 2), Zone(0, 0, 400, 400, 0),
                                      Zone(0, 0, 600, 400, 1)};
  // Attempts 0 and 1 take the first line of each usable zone, largest area first; from attempt 2
  // on, the second and later lines of the largest zone follow. That zone is vertical, so its bands
  // move left: 310-600, 260-310, 210-260.
  ExpectAttempts(zones, {{0, 0, kNoRect, {310, 0, 600, 399}},
                         {1, 0, {0, 0, 400, 69}, kNoRect},
                         {2, 0, kNoRect, {260, 0, 310, 399}},
                         {3, 0, kNoRect, {210, 0, 260, 399}}});
}

TEST(PickZoneSample, EqualAreasKeepTheCallersOrder) {
  const PageFixture page = Lines();
  page.Install();
  // Both zones measure 400 x 400, so only their position in the list can decide the order; the
  // lower one is listed first and must win.
  const std::vector<OrtZone> zones = {Zone(0, 140, 400, 540, 0), Zone(0, 0, 400, 400, 0)};
  ExpectAttempts(zones, {{0, 0, {0, 140, 400, 209}, kNoRect},
                         {1, 0, {0, 0, 400, 69}, kNoRect},
                         {2, 0, {0, 209, 400, 279}, kNoRect}});
}

TEST(PickZoneSample, ZonesWithNothingOnThePageAreSkipped) {
  const PageFixture page = Lines();
  page.Install();
  // An inverted zone (its stored area is the largest) and one off the page.
  const std::vector<OrtZone> zones = {Zone(500, 500, 0, 0, 0), Zone(0, 0, 300, 300, 0),
                                      Zone(1500, 1500, 1900, 1900, 1)};
  ExpectAttempts(zones, {{0, 0, {0, 0, 300, 69}, kNoRect}, {1, 0, {0, 69, 300, 139}, kNoRect}});
}

TEST(PickZoneSample, NoUsableZoneAndBadCounts) {
  const PageFixture page = Lines();
  page.Install();
  // A value that no sample here would produce, so any write to the rectangles shows up.
  const OrtRect marker{7, 7, 8, 8};
  const std::vector<OrtZone> kindTwo = {Zone(0, 0, 400, 400, 2), Zone(0, 0, 200, 200, 9)};
  // The first zone ends one column left of the page, and the second starts at row 1000, one below
  // the last row.
  const std::vector<OrtZone> offPage = {Zone(-500, 0, -1, 400, 0), Zone(0, 1000, 400, 1400, 1)};
  struct {
    const char* name;
    const OrtZone* zones;
    int32_t count;
    int32_t expected;
  } const cases[] = {
      {"only kinds never sampled", kindTwo.data(), 2, 2},
      {"only zones off the page", offPage.data(), 2, 2},
      {"zero zones", kindTwo.data(), 0, 2},
      {"negative count", kindTwo.data(), -1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ortState.horzRect = marker;
    ortState.vertRect = marker;
    const int64_t live = pgorient_test::LiveBlocks();
    // Nothing to sample gives 2 and a negative count gives 4; in both cases the rectangles stay as
    // they were and no block is left allocated.
    EXPECT_EQ(PickZoneSample(StateSamples(), c.zones, c.count, 0), c.expected);
    EXPECT_TRUE(SameRect(ortState.horzRect, marker));
    EXPECT_TRUE(SameRect(ortState.vertRect, marker));
    EXPECT_EQ(pgorient_test::LiveBlocks(), live);
  }
}

TEST(PickZoneSample, NoMemoryForTheCandidates) {
  const PageFixture page = Lines();
  page.Install();
  const std::vector<OrtZone> zones = {Zone(0, 0, 400, 400, 0)};
  const OrtRect marker{7, 7, 8, 8};
  ortState.horzRect = marker;
  ortState.vertRect = marker;
  const int64_t live = pgorient_test::LiveBlocks();
  {
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(PickZoneSample(StateSamples(), zones.data(), 1, 0), 4);
  }
  EXPECT_TRUE(SameRect(ortState.horzRect, marker));
  EXPECT_TRUE(SameRect(ortState.vertRect, marker));
  // The retry must succeed, and the live count below then covers both the failed call and the
  // successful one.
  EXPECT_EQ(PickZoneSample(StateSamples(), zones.data(), 1, 0), 0);
  EXPECT_EQ(pgorient_test::LiveBlocks(), live);
}

TEST(PickZoneSample, CandidateBytesBeyondAddressSpaceFailCleanly) {
  if (sizeof(std::size_t) > 4) GTEST_SKIP() << "the candidate bytes fit a 64-bit size";
  const OrtZone zone = Zone(0, 0, 400, 400, 0);
  pgorient_test::ResetAllocator();
  // Only one zone lies behind the pointer, so the count must be refused before a second one is
  // read.
  EXPECT_EQ(PickZoneSample(StateSamples(), &zone, INT32_MAX, 0), 4);
  EXPECT_EQ(pgorient_test::AllocationCount(), 0);
}

TEST(PickZoneSample, HugeZonesRankByTheirTrueArea) {
  // A 50000 x 50000 page whose rows past the first hundred share one white
  // row: the big zone's area overflows 32 bits but must still rank first.
  const int32_t side = 50000;
  const PageFixture top = SquareLinePage(side, 100, 7, 1);
  // Every entry points at the last row of the small page first; the loop below then restores the
  // hundred real rows. This avoids storing 50000 full rows.
  std::vector<const uint8_t*> rows(static_cast<std::size_t>(side), top.Rows()[99]);
  for (int32_t y = 0; y < 100; ++y) rows[static_cast<std::size_t>(y)] = top.Rows()[y];
  top.Install();
  // Install describes only the 100 rows of the small page, so the height and both row tables are
  // replaced after it.
  ortState.param.height = side;
  ortState.param.pageRows = rows.data();
  ortState.workRows = rows.data();
  // The big zone's area is 49999 x 49999 = 2499900001, above the signed 32-bit limit of
  // 2147483647; wrapped, it would be negative and rank behind the 90000 of the small zone.
  const std::vector<OrtZone> zones = {Zone(0, 0, 300, 300, 0), Zone(0, 0, side - 1, side - 1, 0)};
  ExpectAttempts(zones, {{0, 0, {0, 0, side - 1, 69}, kNoRect}, {1, 0, {0, 0, 300, 69}, kNoRect}});
}

}  // namespace
}  // namespace pgorient
