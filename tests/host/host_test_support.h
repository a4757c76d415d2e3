// Shared pieces of the host and tool tests: the check for installed language
// data and fonts, the shipped sample pages, one set of loaded models.
#ifndef PGORIENT_TESTS_HOST_HOST_TEST_SUPPORT_H
#define PGORIENT_TESTS_HOST_HOST_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_set.h"

namespace pgorient_test_host {

// What is missing among the four models and the Noto CJK fonts, as a
// sentence naming the Debian packages; empty when everything is there.
std::string MissingTestData();
bool RunningInCi();

std::string SamplesDir();
std::string NotoFont(const char* file);  // e.g. "NotoSerifCJK-Regular.ttc"

struct SamplePage {
  std::string path;
  int code;  // from the "-codeK" in its name
};
std::vector<SamplePage> ShippedSamples();

// All four models, loaded once for the test program.
pgorient_host::ModelSet& SharedModels();

}  // namespace pgorient_test_host

// Skips the test when language data or fonts are missing; under CI=true a
// missing package fails it instead, so CI cannot pass by skipping.
#define PGORIENT_REQUIRE_TEST_DATA()                                    \
  do {                                                                  \
    const std::string missing_ = pgorient_test_host::MissingTestData(); \
    if (!missing_.empty()) {                                            \
      if (pgorient_test_host::RunningInCi()) FAIL() << missing_;        \
      GTEST_SKIP() << missing_;                                         \
    }                                                                   \
  } while (0)

#endif  // PGORIENT_TESTS_HOST_HOST_TEST_SUPPORT_H
