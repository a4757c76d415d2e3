// pgorient_orientation_benchmark: orients pages named "...-codeK..." in all
// four turns and prints accuracy and time per page for one set of settings,
// the figures behind the choices of the tool's defaults.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model_set.h"
#include "page_orienter.h"

namespace {

using pgorient_host::LanguageChoice;
using pgorient_host::ModelSet;
using pgorient_host::PixPtr;

// Each counted page lands in exactly one of right, wrong and undecided, so those three add up to
// pages. samples and readings are sums that Print divides by pages; ms keeps the single times,
// since percentiles cannot come from a sum.
struct Tally {
  int pages = 0, right = 0, wrong = 0, undecided = 0;
  std::vector<double> ms;
  double samples = 0, readings = 0;
};

// Takes the last -code in the path and the one character after it: zh-horizontal-code2.png gives
// 2. A path that ends in -code reads the string's closing null and gives -48, so callers test for
// a negative number, not just for -1.
int CodeOf(const std::string& path) {
  const size_t mark = path.rfind("-code");
  return mark == std::string::npos ? -1 : path[mark + 5] - '0';
}

// "zh-horizontal" and the like, from the file name.
std::string GroupOf(const std::string& path) {
  // With no slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  for (const char* lang : {"zh", "ja"})
    for (const char* layout : {"horizontal", "vertical"})
      if (name.find(std::string(lang) + "-" + layout) != std::string::npos)
        return std::string(lang) + "-" + layout;
  return "other";
}

// Sorts its own copy and cuts the index down without interpolating: 8 values and share 0.9 give
// 0.9 * 7 = 6.3, so index 6, the seventh smallest. share must lie in 0 to 1, or the index leaves
// the vector.
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// The share of right answers is taken over all pages, undecided ones included: 3 right and 1
// undecided print 75.0%. std::max keeps an empty tally, as when every file was skipped, from
// dividing by zero.
void Print(const std::string& name, const Tally& t) {
  double sum = 0;
  for (double ms : t.ms) sum += ms;
  std::printf(
      "%-14s %4d pages  right %5.1f%%  wrong %3d  undecided %3d  ms mean %5.0f median %5.0f p90 "
      "%5.0f max %5.0f"
      "  samples %.1f  readings %.1f\n",
      name.c_str(), t.pages, 100.0 * t.right / std::max(1, t.pages), t.wrong, t.undecided,
      sum / static_cast<double>(std::max<size_t>(1, t.ms.size())), Percentile(t.ms, 0.5),
      Percentile(t.ms, 0.9), Percentile(t.ms, 1.0), t.samples / std::max(1, t.pages),
      t.readings / std::max(1, t.pages));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Orient sample pages (names holding -codeK) in all four turns and print accuracy and time."};
  std::vector<std::string> files;
  std::string lang = "auto", thresholdSet = "second", zones = "none";
  pgorient_host::OrientSettings settings;
  bool noLayout = false, verbose = false;
  app.add_option("FILE", files, "sample pages")->required()->check(CLI::ExistingFile);
  app.add_option("--lang", lang,
                 "auto, chi_sim, jpn, right (the page's own, from zh/ja in its name) or wrong")
      ->check(CLI::IsMember({"auto", "chi_sim", "jpn", "right", "wrong"}));
  app.add_option("--threshold-set", thresholdSet, "first or second")
      ->check(CLI::IsMember({"first", "second"}));
  app.add_option("--zones", zones, "none or auto")->check(CLI::IsMember({"none", "auto"}));
  app.add_option("--search-count", settings.searchCount, "zoneCount of the random search");
  app.add_flag("--no-layout", noLayout, "give the library no layout");
  app.add_flag("--verbose", verbose, "one line per page and turn");
  CLI11_PARSE(app, argc, argv);
  settings.thresholdMode = thresholdSet == "first" ? 1 : 0;
  settings.zoneSource =
      zones == "auto" ? pgorient_host::ZoneSource::kAuto : pgorient_host::ZoneSource::kNone;
  settings.hostLayout = !noLayout;

  const std::string tessdata = pgorient_host::DefaultTessdataDir();
  std::unique_ptr<ModelSet> autoModels, chinese, japanese;
  // Models are loaded once and shared by all files. right and wrong pass both tests below, because
  // the file decides which language they need.
  if (lang == "auto") autoModels = std::make_unique<ModelSet>(tessdata, LanguageChoice::kAuto);
  if (lang != "auto" && lang != "jpn")
    chinese = std::make_unique<ModelSet>(tessdata, LanguageChoice::kChineseSimplified);
  if (lang != "auto" && lang != "chi_sim")
    japanese = std::make_unique<ModelSet>(tessdata, LanguageChoice::kJapanese);

  std::map<std::string, Tally> groups;
  Tally all;
  for (const std::string& file : files) {
    const int code = CodeOf(file);
    PixPtr page(pixRead(file.c_str()));
    // Nothing here thresholds a page, so other depths are passed over. A skipped file enters no
    // tally and leaves the exit status at 0.
    if (code < 0 || !page || pixGetDepth(page.get()) != 1) {
      std::fprintf(stderr, "skipping %s: not a 1-bit page named -codeK\n", file.c_str());
      continue;
    }
    // Only right and wrong use this; a path without a zh mark counts as Japanese.
    const bool chineseText = file.find("/zh-") != std::string::npos ||
                             file.find("-zh-") != std::string::npos || file.rfind("zh-", 0) == 0;
    ModelSet* models = autoModels.get();
    if (lang == "chi_sim") models = chinese.get();
    if (lang == "jpn") models = japanese.get();
    if (lang == "right") models = chineseText ? chinese.get() : japanese.get();
    if (lang == "wrong") models = chineseText ? japanese.get() : chinese.get();
    for (int turn = 0; turn < 4; ++turn) {
      PixPtr turned(pixRotateOrth(page.get(), turn));
      const pgorient_host::PageOutcome outcome =
          pgorient_host::OrientPage(*models, turned.get(), settings);
      // Turning the page clockwise uses up part of the turn it needed: code 1 after 3 quarter
      // turns needs (1 - 3 + 4) % 4 = 2 more. Adding 4 keeps the remainder from going negative.
      const int expected = (code - turn + 4) % 4;
      // Each turn counts as a page, so one file adds 4 to the total and to its group. The group's
      // tally is made on first use.
      for (Tally* t : {&all, &groups[GroupOf(file)]}) {
        ++t->pages;
        if (!outcome.decided)
          ++t->undecided;
        else if (outcome.orientation == expected)
          ++t->right;
        else
          ++t->wrong;
        t->ms.push_back(outcome.ms);
        t->samples += outcome.samples;
        t->readings += outcome.readings;
      }
      if (verbose)
        std::printf(
            "%s turn %d: expected %d got %d%s status %d samples %d readings %d %.0f ms %s\n",
            file.c_str(), turn, expected, outcome.orientation,
            outcome.decided ? "" : " (undecided)", outcome.status, outcome.samples,
            outcome.readings, outcome.ms,
            outcome.language ? pgorient_host::LanguageName(*outcome.language) : "-");
    }
  }
  std::printf("lang %s, threshold set %s, zones %s, search count %d%s\n", lang.c_str(),
              thresholdSet.c_str(), zones.c_str(), settings.searchCount,
              noLayout ? ", no layout" : "");
  for (const auto& [name, tally] : groups) Print(name, tally);
  Print("all", all);
  return 0;
}
