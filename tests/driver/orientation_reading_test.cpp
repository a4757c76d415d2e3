// AutoOrient against a host that really reads: pages of horizontal and
// vertical lines, turned 0 to 3 quarter turns counterclockwise, must come
// back with their turn as the orientation code, on each of the three paths.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

struct ReadingCase {
  bool vertical;
  int32_t turns;
  OrientPath path;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
  *os << (c.vertical ? "vertical" : "horizontal") << " page turned " << c.turns << ", path "
      << static_cast<int>(c.path);
}

class OrientationReading : public DriverTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(OrientationReading, FindsTheTurn) {
  const ReadingCase& c = GetParam();
  ReadingScene scene(c.vertical, c.turns, c.path, 3);
  OrientParam& param = scene.param;
  EXPECT_EQ(CallAutoOrient(&param, 1), PGORIENT_STATUS_OK);
  EXPECT_EQ(param.orientation, c.turns);
  EXPECT_EQ(Host().lineCalls.empty(), c.path != OrientPath::kHostLines);
}

std::vector<ReadingCase> AllCases() {
  std::vector<ReadingCase> cases;
  for (const bool vertical : {false, true}) {
    for (int32_t turns = 0; turns < 4; ++turns) {
      for (const OrientPath path :
           {OrientPath::kRandom, OrientPath::kZones, OrientPath::kHostLines}) {
        cases.push_back({vertical, turns, path});
      }
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ReadingCase>& info) {
  static const char* const paths[] = {"Random", "Zones", "HostLines"};
  return std::string(info.param.vertical ? "Vertical" : "Horizontal") + "Turned" +
         std::to_string(info.param.turns) + paths[static_cast<int>(info.param.path)];
}

INSTANTIATE_TEST_SUITE_P(Pages, OrientationReading, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace pgorient_test
