// Weighing the evidence of the candidate languages' readings.
#include "language_settler.h"

#include <algorithm>

#include "cjk_script.h"
#include "library_rules.h"

namespace pgorient_host {
namespace {

struct CjkReading {
  int count = 0;      // ideographs, kana and hangul read
  int kana = 0;       // of which kana
  int hangul = 0;     // and hangul
  int han = 0;        // and ideographs
  double mean = 255;  // their mean distance
};

CjkReading CjkReadingOf(const std::vector<RecognizedSymbol>& symbols) {
  CjkReading reading;
  double sum = 0;
  for (const RecognizedSymbol& symbol : symbols) {
    const bool kana = IsKana(symbol.code), hangul = IsHangul(symbol.code);
    if (!IsCjk(symbol.code)) continue;
    ++reading.count;
    // The middle dot and the long-vowel mark are what the Japanese model
    // reads into specks and lone strokes of any script: no sign of kana.
    const bool mark = symbol.code == 0x30FB || symbol.code == 0x30FC;
    if (kana && !mark) ++reading.kana;
    if (hangul) ++reading.hangul;
    if (IsHan(symbol.code)) ++reading.han;
    sum += symbol.distance;
  }
  if (reading.count > 0) reading.mean = sum / reading.count;
  return reading;
}

// Enough of a reading's CJK characters are of one script to name it.
bool Shows(int own, const CjkReading& reading) {
  return own >= LanguageSettler::kScriptCharacters &&
         static_cast<double>(own) >= LanguageSettler::kScriptShare * reading.count;
}

// A reading of kana alone, not sure, is what the Japanese model reads into
// noise, table rules and turned lines of any script: no evidence.
bool NoiseAsKana(const CjkReading& reading) {
  return reading.count > 0 && reading.han == 0 && reading.hangul == 0 &&
         reading.mean > LanguageSettler::kSureMean;
}

// Enough CJK characters to tell languages apart, and not noise read as kana.
bool CountsAsEvidence(const CjkReading& reading) {
  return reading.count >= LanguageSettler::kEvidenceCharacters && !NoiseAsKana(reading);
}

}  // namespace

LanguageSettler::LanguageSettler(const std::vector<std::string>& names)
    : bestMeans_(names.size(), 255.0),
      evidenceCjk_(names.size(), 255.0),
      evidenceScript_(names.size(), false) {
  for (const std::string& name : names) {
    scripts_.push_back(name == "jpn"   ? Script::kKana
                       : name == "kor" ? Script::kHangul
                                       : Script::kHan);
    if (scripts_.back() == Script::kHan && !firstHan_)
      firstHan_ = static_cast<Language>(scripts_.size() - 1);
  }
}

bool LanguageSettler::ShowsOwnScript(size_t language,
                                     const std::vector<RecognizedSymbol>& reading) const {
  const CjkReading cjk = CjkReadingOf(reading);
  const int own = scripts_[language] == Script::kKana     ? cjk.kana
                  : scripts_[language] == Script::kHangul ? cjk.hangul
                                                          : 0;
  return Shows(own, cjk) && cjk.mean <= kClearMean && !NoiseAsKana(cjk);
}

bool LanguageSettler::Wants(
    Language language, const std::vector<const std::vector<RecognizedSymbol>*>& readings) const {
  const auto at = static_cast<size_t>(language);
  if (scripts_.at(at) != Script::kHan || language == firstHan_) return true;
  const auto* first = readings.at(static_cast<size_t>(*firstHan_));
  if (first == nullptr) return false;
  const CjkReading cjk = CjkReadingOf(*first);
  if (cjk.count < kEvidenceCharacters || cjk.mean <= kSureMean || cjk.mean > kReadableMean)
    return false;
  for (size_t i = 0; i < at; ++i)
    if (readings[i] != nullptr && ShowsOwnScript(i, *readings[i])) return false;
  return true;
}

Language LanguageSettler::Add(const std::vector<const std::vector<RecognizedSymbol>*>& readings,
                              bool newImage) {
  // A language that did not read the image answers it last.
  std::vector<double> means(readings.size(), 256.0);
  std::vector<CjkReading> cjk(readings.size());
  double bestCjk = 255.0;
  for (size_t i = 0; i < readings.size(); ++i) {
    if (readings[i] == nullptr) continue;
    means[i] = MeanDistance(*readings[i]);
    cjk[i] = CjkReadingOf(*readings[i]);
    bestMeans_[i] = std::min(bestMeans_[i], means[i]);
    // Two or three marks read clearly, beside another language's longer
    // reading, are no evidence: mostly kana read into a turned line.
    if (CountsAsEvidence(cjk[i])) bestCjk = std::min(bestCjk, cjk[i].mean);
  }
  if (bestCjk <= kClearMean && bestCjk < evidenceMean_) {
    evidenceMean_ = bestCjk;
    for (size_t i = 0; i < readings.size(); ++i) {
      evidenceCjk_[i] = cjk[i].mean;
      evidenceScript_[i] = readings[i] != nullptr && ShowsOwnScript(i, *readings[i]);
    }
  }
  // A sample shown again tells nothing new: count the images read.
  if (newImage) ++images_;
  return static_cast<Language>(std::min_element(means.begin(), means.end()) - means.begin());
}

bool LanguageSettler::Confirms(Language language,
                               const std::vector<RecognizedSymbol>& reading) const {
  const CjkReading cjk = CjkReadingOf(reading);
  if (cjk.count < kEvidenceCharacters || cjk.mean > kSureMean) return false;
  const auto at = static_cast<size_t>(language);
  if (scripts_.at(at) != Script::kHan) return ShowsOwnScript(at, reading);
  return !Shows(cjk.kana, cjk) && !Shows(cjk.hangul, cjk);
}

int LanguageSettler::Better(const std::vector<RecognizedSymbol>& first,
                            const std::vector<RecognizedSymbol>& second) {
  const CjkReading a = CjkReadingOf(first), b = CjkReadingOf(second);
  auto evidence = [](const CjkReading& r) { return CountsAsEvidence(r) && r.mean <= kClearMean; };
  const bool aIs = evidence(a), bIs = evidence(b);
  if (!aIs && !bIs) return 0;
  if (aIs != bIs) return aIs ? -1 : 1;
  return a.mean < b.mean ? -1 : b.mean < a.mean ? 1 : 0;
}

bool LanguageSettler::Ready(int mostImages) const {
  return evidenceMean_ <= kSureMean || (images_ >= kSampleImages && evidenceMean_ <= kClearMean) ||
         images_ >= mostImages;
}

Language LanguageSettler::Decide() const {
  const size_t n = scripts_.size();
  auto best = [&](const std::vector<double>& values, auto&& eligible) {
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
      if (eligible(i) && (at == n || values[i] < values[at])) at = i;
    return at;
  };
  auto isHan = [&](size_t i) { return scripts_[i] == Script::kHan; };
  if (evidenceMean_ < 255.0) {
    for (Script script : {Script::kKana, Script::kHangul})
      for (size_t i = 0; i < n; ++i)
        if (scripts_[i] == script && evidenceScript_[i]) return static_cast<Language>(i);
    const size_t han = best(evidenceCjk_, isHan);
    if (han < n) return static_cast<Language>(han);
  }
  // Without evidence the best reading is of digits and Latin words, which
  // names no language. A Chinese model reads the ideographs of a Japanese
  // page well enough; the Japanese model reads kana into a Chinese one.
  const size_t han = best(bestMeans_, isHan);
  if (han < n) return static_cast<Language>(han);
  return static_cast<Language>(best(bestMeans_, [](size_t) { return true; }));
}

Language LanguageSettler::RunnerUp(Language settled) const {
  const size_t n = scripts_.size(), own = static_cast<size_t>(settled);
  auto better = [&](size_t i, size_t at) {
    if (at == n) return true;
    const bool other = scripts_[i] != scripts_[own], otherAt = scripts_[at] != scripts_[own];
    if (other != otherAt) return other;
    return bestMeans_[i] < bestMeans_[at];
  };
  size_t at = n;
  for (size_t i = 0; i < n; ++i)
    if (i != own && better(i, at)) at = i;
  return static_cast<Language>(at);
}

}  // namespace pgorient_host
