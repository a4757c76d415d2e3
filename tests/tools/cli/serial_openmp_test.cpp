// The tool's OpenMP entry points: every section of a region once, in order,
// also when another region starts inside one; a parallel region once, as
// thread 0 of 1.
#include "serial_openmp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Inner(void* data) {
  auto* log = static_cast<std::string*>(data);
  for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next())
    *log += "i" + std::to_string(s) + " ";
  GOMP_sections_end_nowait();
}

void Outer(void* data) {
  auto* log = static_cast<std::string*>(data);
  for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next()) {
    *log += std::to_string(s) + " ";
    if (s == 2) GOMP_parallel_sections(Inner, data, 4, 2, 0);
  }
  GOMP_sections_end_nowait();
}

TEST(SerialOpenMpTest, SectionsRunOnceEachAndARegionInsideASectionHasItsOwn) {
  std::string log;
  GOMP_parallel_sections(Outer, &log, 4, 3, 0);
  EXPECT_EQ(log, "1 2 i1 i2 3 ");
  log.clear();
  GOMP_parallel_sections(Outer, &log, 4, 0, 0);
  EXPECT_EQ(log, "");
}

TEST(SerialOpenMpTest, AParallelRegionRunsOnceAsThreadZeroOfOne) {
  std::string log;
  GOMP_parallel(
      [](void* data) {
        *static_cast<std::string*>(data) +=
            std::to_string(omp_get_thread_num()) + "/" + std::to_string(omp_get_num_threads());
      },
      &log, 8, 0);
  EXPECT_EQ(log, "0/1");
}

}  // namespace
