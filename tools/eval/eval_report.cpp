// Tallying evaluation answers and writing the tables.
#include "eval_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pgorient_tools {

// Counts how each method answered each page and renders the counts as Markdown or JSON.
// EvalReport::Add feeds every answer into two tallies, one for the page's slice and one overall,
// and keeps a line of text for each wrong answer. Nothing is averaged while adding: the tallies
// hold raw times and counts, and medians, percentiles and shares are worked out when a report is
// asked for. Vectors indexed by method share the order of methods_, and slices_ runs parallel to
// sliceOrder_. Several sections look only at method 0, the one being judged, so the order of the
// methods matters.
void Tally::Add(int trueCode, const MethodAnswer& answer) {
  // Counted before the error check, so failed pages stay in the denominator of Accuracy and
  // WrongShare: 9 right and 1 failed give 90 %, not 100 %.
  ++pages;
  // A failed page has no answer for the confusion and no time worth counting.
  if (!answer.error.empty()) {
    ++failed;
    return;
  }
  if (!answer.decided)
    ++undecided;
  else if (answer.orientation == trueCode)
    ++right;
  else
    ++wrong;
  // An undecided answer belongs to no try, even if it carries a name, so right plus wrong of a try
  // is the number of pages it decided.
  if (answer.decided && !answer.decidedBy.empty()) {
    TryTally& byTry = tries[answer.decidedBy];
    ++(answer.orientation == trueCode ? byTry.right : byTry.wrong);
  }
  // The range check and the mask keep both indices inside the 4 by 5 matrix. A true code outside 0
  // to 3 still counts in the totals above but has no row here. An answer of 5 would land in column
  // 1 (5 & 3), and column 4 is kept for undecided.
  if (trueCode >= 0 && trueCode <= 3)
    ++confusion[static_cast<size_t>(trueCode)]
               [answer.decided ? static_cast<size_t>(answer.orientation & 3) : 4];
  ms.push_back(answer.ms);
  cost += answer.cost;
  totalMs += answer.ms;
  settlingMs += answer.settlingMs;
  layoutMs += answer.layoutMs;
  retryMs += answer.retryMs;
  // Negative means not measured. Leaving those out keeps -1 from dragging the figures down, but it
  // also means libraryMs and calls can be shorter than ms, so they can't be paired by index.
  if (answer.libraryMs >= 0) libraryMs.push_back(answer.libraryMs);
  if (answer.calls >= 0) calls.push_back(answer.calls);
}

// Takes its own copy, so sorting leaves the tally's order alone. With an even count the two middle
// values are averaged: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank returns a value that really occurred, without interpolating. For 5 values and p =
  // 90 the rank is ceil(4.5) = 5, so index 4, the largest. For p = 0 the rank is 0 and is lifted
  // to the first value; the final min guards the upper end.
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

namespace {

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The format must take exactly one double. Text beyond 63 characters is cut off by snprintf rather
// than overrunning the buffer.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The off-diagonal cells: "1→3 ×2, 0→? ×1", ? for undecided.
std::string Mistakes(const Tally& tally) {
  std::string text;
  for (size_t t = 0; t < 4; ++t)
    for (size_t a = 0; a < 5; ++a) {
      // Only columns 0 to 3 can match the true code, so undecided pages in column 4 are listed
      // whenever there are some.
      if (a == t || tally.confusion[t][a] == 0) continue;
      if (!text.empty()) text += ", ";
      text += std::to_string(t) + "→" + (a == 4 ? std::string("?") : std::to_string(a)) + " ×" +
              std::to_string(tally.confusion[t][a]);
    }
  return text.empty() ? "none" : text;
}

// Accuracy is a fraction from 0 to 1 here, while the Markdown table shows it as a percentage.
nlohmann::ordered_json TallyJson(const Tally& tally) {
  nlohmann::ordered_json confusion = nlohmann::ordered_json::array();
  for (const auto& row : tally.confusion) confusion.push_back(row);
  nlohmann::ordered_json json = {
      {"pages", tally.pages},          {"right", tally.right},
      {"wrong", tally.wrong},          {"undecided", tally.undecided},
      {"failed", tally.failed},        {"accuracy", tally.Accuracy()},
      {"median_ms", Median(tally.ms)}, {"p90_ms", Percentile(tally.ms, 90)},
      {"confusion", confusion}};
  // Keys for figures that were not collected are left out instead of written as 0, so a reader can
  // tell "not measured" from a real zero.
  if (!tally.calls.empty()) json["calls_per_page"] = Mean(tally.calls);
  if (!tally.libraryMs.empty()) {
    json["library_median_ms"] = Median(tally.libraryMs);
    json["library_p90_ms"] = Percentile(tally.libraryMs, 90);
  }
  if (!tally.tries.empty()) {
    nlohmann::ordered_json tries = nlohmann::ordered_json::object();
    for (const auto& [name, byTry] : tally.tries)
      tries[name] = {{"right", byTry.right}, {"wrong", byTry.wrong}};
    json["decided_by"] = tries;
  }
  return json;
}

}  // namespace

// The sizes are read from methods_, not from the parameter, which has already been moved from.
// This relies on methods_ being declared before overall_ and wrongPages_ in the class, since
// members are initialized in declaration order.
EvalReport::EvalReport(std::vector<std::string> methods, std::string peer,
                       std::vector<std::string> tryOrder)
    : methods_(std::move(methods)),
      peer_(std::move(peer)),
      tryOrder_(std::move(tryOrder)),
      overall_(methods_.size()),
      wrongPages_(methods_.size()) {}

void EvalReport::Add(const std::string& file, const std::string& slice, int trueCode,
                     const std::vector<MethodAnswer>& answers) {
  auto found = std::find(sliceOrder_.begin(), sliceOrder_.end(), slice);
  // Taken before push_back, which may invalidate the iterator. For a new slice it equals the old
  // size, which is exactly the index the new entry gets.
  size_t s = static_cast<size_t>(found - sliceOrder_.begin());
  if (found == sliceOrder_.end()) {
    sliceOrder_.push_back(slice);
    // One empty Tally per method, added together with the name so that both vectors keep the same
    // length.
    slices_.emplace_back(methods_.size());
  }
  // Answers are matched to methods by position. Surplus answers are ignored, and a method without
  // an answer does not count the page.
  for (size_t m = 0; m < methods_.size() && m < answers.size(); ++m) {
    const MethodAnswer& answer = answers[m];
    slices_[s][m].Add(trueCode, answer);
    overall_[m].Add(trueCode, answer);
    if (answer.decided && answer.error.empty() && answer.orientation != trueCode)
      wrongPages_[m].push_back(
          file + ": " + std::to_string(trueCode) + "→" + std::to_string(answer.orientation) +
          (answer.decidedBy.empty() ? std::string() : " (" + answer.decidedBy + ")"));
  }
}

// Gives -1 when the peer is not among the methods of this run; Targets then judges without a
// comparison.
int EvalReport::PeerIndex() const {
  for (size_t m = 0; m < methods_.size(); ++m)
    if (methods_[m] == peer_) return static_cast<int>(m);
  return -1;
}

// The tallies must be in the order of methods_ and at least as many, since both are read with the
// same index.
std::string EvalReport::Table(const std::string& title, const std::vector<Tally>& tallies) const {
  std::string text = "### " + title + "\n\n";
  text +=
      "| method | pages | right | wrong | undecided | failed | accuracy | median ms | p90 ms "
      "| calls/page | library ms | mistakes (true→answer) |\n";
  text += "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n";
  for (size_t m = 0; m < methods_.size(); ++m) {
    const Tally& t = tallies[m];
    text += "| " + methods_[m] + " | " + std::to_string(t.pages) + " | " + std::to_string(t.right) +
            " | " + std::to_string(t.wrong) + " | " + std::to_string(t.undecided) + " | " +
            std::to_string(t.failed) + " | " + Format("%.1f %%", 100 * t.Accuracy()) + " | " +
            Format("%.0f", Median(t.ms)) + " | " + Format("%.0f", Percentile(t.ms, 90)) + " | " +
            (t.calls.empty() ? std::string("–") : Format("%.1f", Mean(t.calls))) + " | " +
            (t.libraryMs.empty() ? std::string("–") : Format("%.2f", Median(t.libraryMs))) + " | " +
            Mistakes(t) + " |\n";
  }
  return text + "\n";
}

std::string EvalReport::TryTable() const {
  std::string text;
  for (size_t m = 0; m < methods_.size(); ++m) {
    const Tally& t = overall_[m];
    if (t.tries.empty()) continue;
    text +=
        "Decided by, " + methods_[m] + "\n\n| try | pages | right | wrong |\n|---|--:|--:|--:|\n";
    std::vector<std::string> names;
    // The map yields names alphabetically. Names missing from tryOrder_ all get the rank
    // tryOrder_.size(), so they follow the known ones, and the stable sort keeps them alphabetical
    // among themselves.
    for (const auto& entry : t.tries) names.push_back(entry.first);
    auto rank = [&](const std::string& name) {
      return std::find(tryOrder_.begin(), tryOrder_.end(), name) - tryOrder_.begin();
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    for (const std::string& name : names) {
      const TryTally& byTry = t.tries.at(name);
      text += "| " + name + " | " + std::to_string(byTry.right + byTry.wrong) + " | " +
              std::to_string(byTry.right) + " | " + std::to_string(byTry.wrong) + " |\n";
    }
    text += "\n";
  }
  return text;
}

std::string EvalReport::TimeSplit() const {
  // Only the first method is split, and only if it reported readings; otherwise the section
  // vanishes.
  if (methods_.empty() || overall_[0].cost.readings == 0) return "";
  std::string text =
      "Time split, " + methods_[0] +
      " (shares of the total time; a reading's time fitted as a fixed cost "
      "plus a cost per line height read)\n\n| slice | median ms | p90 ms | p99 ms | max ms | "
      "readings/page | ms/reading | fixed ms/reading | by length | settling "
      "| layout | retries |\n|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
  auto row = [&](const std::string& name, const Tally& t) {
    // Both values are divisors below, so a slice without readings or time gets no row.
    if (t.cost.readings == 0 || t.totalMs <= 0) return;
    const pgorient_host::ReadingCost::Split split = t.cost.Fit();
    // The number of timed pages, which excludes failed ones, unlike t.pages.
    const double pages = static_cast<double>(t.ms.size());
    // Percentile 100 is the maximum. The length share is the fitted cost per unit times all units
    // read: 0.5 ms over 400 units in 1000 ms is 20 %. The fixed part is shown in ms per reading,
    // so the percentages need not add up to 100.
    text += "| " + name + " | " + Format("%.0f", Median(t.ms)) + " | " +
            Format("%.0f", Percentile(t.ms, 90)) + " | " + Format("%.0f", Percentile(t.ms, 99)) +
            " | " + Format("%.0f", Percentile(t.ms, 100)) + " | " +
            Format("%.1f", t.cost.readings / pages) + " | " +
            Format("%.1f", t.cost.ms / t.cost.readings) + " | " + Format("%.1f", split.fixedMs) +
            " | " + Format("%.0f %%", 100 * split.msPerLength * t.cost.lengths / t.totalMs) +
            " | " + Format("%.0f %%", 100 * t.settlingMs / t.totalMs) + " | " +
            Format("%.0f %%", 100 * t.layoutMs / t.totalMs) + " | " +
            Format("%.0f %%", 100 * t.retryMs / t.totalMs) + " |\n";
  };
  for (size_t s = 0; s < sliceOrder_.size(); ++s) row(sliceOrder_[s], slices_[s][0]);
  row("**overall**", overall_[0]);
  return text + "\n";
}

std::string EvalReport::WrongPages() const {
  std::string text;
  for (size_t m = 0; m < methods_.size(); ++m) {
    if (wrongPages_[m].empty()) continue;
    text += "Answered wrong, " + methods_[m] + " (file: true→answer)\n\n";
    for (const std::string& page : wrongPages_[m]) text += "- " + page + "\n";
    text += "\n";
  }
  return text;
}

std::string EvalReport::Targets() const {
  const int peer = PeerIndex();
  // With the peer in first place there is nothing to judge it against.
  if (methods_.empty() || peer == 0) return "";
  const Tally& ours = overall_[0];
  std::string text = "### Targets (" + methods_[0] + ")\n\n";
  auto line = [&](bool met, const std::string& what) {
    text += std::string("- ") + (met ? "met: " : "NOT met: ") + what + "\n";
  };
  // Undecided and failed pages lower the accuracy but not the wrong share, so the two targets are
  // separate: 995 right, 2 wrong and 3 undecided of 1000 meets both.
  line(ours.Accuracy() >= 0.995,
       "overall right " + Format("%.2f %%", 100 * ours.Accuracy()) + " (target at least 99.5 %)");
  line(ours.WrongShare() <= 0.002,
       "overall wrong " + Format("%.2f %%", 100 * ours.WrongShare()) + " (target at most 0.2 %)");
  if (peer > 0) {
    const Tally& theirs = overall_[static_cast<size_t>(peer)];
    std::string behind;
    // Comparing counts of right pages stands in for comparing accuracy, since both methods are
    // tallied over the same pages of a slice.
    for (size_t s = 0; s < sliceOrder_.size(); ++s)
      if (slices_[s][0].right < slices_[s][static_cast<size_t>(peer)].right)
        behind += (behind.empty() ? "" : ", ") + sliceOrder_[s];
    line(behind.empty(), "accuracy at least the peer's on every slice" +
                             (behind.empty() ? std::string() : " (behind on " + behind + ")"));
    const double ourMedian = Median(ours.ms), theirMedian = Median(theirs.ms);
    // Multiplying avoids dividing by the peer's median: 300 ms against 900 ms is met, 301 ms is
    // not.
    line(ourMedian * 3 <= theirMedian, "median time " + Format("%.0f ms", ourMedian) +
                                           " against the peer's " + Format("%.0f ms", theirMedian) +
                                           " (target at most a third)");
  }
  return text + "\n";
}

std::string EvalReport::Markdown() const {
  std::string text;
  for (size_t s = 0; s < sliceOrder_.size(); ++s) text += Table(sliceOrder_[s], slices_[s]);
  text += Table("overall", overall_);
  for (size_t m = 0; m < methods_.size(); ++m) {
    text += "Confusion, " + methods_[m] + " (rows: true code, columns: answer)\n\n";
    text += "| true \\ answer | 0 | 1 | 2 | 3 | undecided |\n|---|--:|--:|--:|--:|--:|\n";
    for (size_t t = 0; t < 4; ++t) {
      text += "| " + std::to_string(t);
      for (size_t a = 0; a < 5; ++a) text += " | " + std::to_string(overall_[m].confusion[t][a]);
      text += " |\n";
    }
    text += "\n";
  }
  // These sections return an empty string when they have nothing to show, so they can be joined
  // unconditionally.
  return text + TryTable() + TimeSplit() + WrongPages() + Targets();
}

nlohmann::ordered_json EvalReport::Json() const {
  nlohmann::ordered_json json;
  json["methods"] = methods_;
  json["peer"] = peer_;
  nlohmann::ordered_json slices = nlohmann::ordered_json::object();
  for (size_t s = 0; s < sliceOrder_.size(); ++s) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    // Method names are the keys, so if two methods shared a name only the later tally would
    // remain.
    for (size_t m = 0; m < methods_.size(); ++m) row[methods_[m]] = TallyJson(slices_[s][m]);
    slices[sliceOrder_[s]] = row;
  }
  json["slices"] = slices;
  nlohmann::ordered_json overall = nlohmann::ordered_json::object();
  for (size_t m = 0; m < methods_.size(); ++m) overall[methods_[m]] = TallyJson(overall_[m]);
  json["overall"] = overall;
  return json;
}

}  // namespace pgorient_tools
