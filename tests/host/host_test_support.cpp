// Locating test data and loading the models once per test program.
#include "host_test_support.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace pgorient_test_host {

// Only the exact value "true" counts; an unset CI, "1" or "TRUE" reads as a local run, where
// missing data skips tests instead of failing them.
bool RunningInCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::string NotoFont(const char* file) {
  return std::string("/usr/share/fonts/opentype/noto/") + file;
}

std::string MissingTestData() {
  std::vector<std::string> packages;
  const std::string tessdata = pgorient_host::DefaultTessdataDir();
  for (const char* model : {"chi_sim", "chi_sim_vert", "jpn", "jpn_vert"}) {
    if (!std::ifstream(tessdata + "/" + model + ".traineddata").good())
      packages.push_back(pgorient_host::DebianPackageForModel(model));
  }
  // This one file stands for the whole font package; other names passed to NotoFont are not
  // probed.
  if (!std::ifstream(NotoFont("NotoSerifCJK-Regular.ttc")).good())
    packages.push_back("fonts-noto-cjk");
  if (packages.empty()) return "";
  std::string sentence = "Test data is not installed; install the Debian packages";
  for (const std::string& package : packages) sentence += " " + package;
  return sentence + ".";
}

std::string SamplesDir() { return PGORIENT_SAMPLES_DIR; }

std::vector<SamplePage> ShippedSamples() {
  std::vector<SamplePage> pages;
  // The handle closes on every return, and a directory that cannot be opened gives an empty list.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(SamplesDir().c_str()), closedir);
  if (!dir) return pages;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    const size_t mark = name.find("-code");
    // A name ending in "-code" has no character at mark + 5 and is passed over. For "a-code2.png"
    // that character is '2', giving code 2.
    if (mark == std::string::npos || mark + 5 >= name.size()) continue;
    pages.push_back({SamplesDir() + "/" + name, name[mark + 5] - '0'});
  }
  // readdir promises no order, so sorting by path keeps the page order the same on every machine.
  std::sort(pages.begin(), pages.end(),
            [](const SamplePage& a, const SamplePage& b) { return a.path < b.path; });
  return pages;
}

pgorient_host::ModelSet& SharedModels() {
  // Built on the first call, so a program whose tests all skip loads nothing. If construction
  // throws, the pointer stays null and the next call tries again.
  static std::unique_ptr<pgorient_host::ModelSet> models;
  if (!models) {
    models = std::make_unique<pgorient_host::ModelSet>(pgorient_host::DefaultTessdataDir(),
                                                       pgorient_host::ParseLanguageChoice("auto"));
  }
  return *models;
}

}  // namespace pgorient_test_host
