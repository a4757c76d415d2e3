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
    sum += symbol.distance;
  }
  if (reading.count > 0) reading.mean = sum / reading.count;
  return reading;
}

}  // namespace

LanguageSettler::LanguageSettler(const std::vector<std::string>& names)
    : bestMeans_(names.size(), 255.0),
      evidenceCjk_(names.size(), 255.0),
      evidenceScript_(names.size(), false) {
  for (const std::string& name : names)
    scripts_.push_back(name == "jpn"   ? Script::kKana
                       : name == "kor" ? Script::kHangul
                                       : Script::kHan);
}

Language LanguageSettler::Add(const std::vector<const std::vector<RecognizedSymbol>*>& readings,
                              bool newImage) {
  std::vector<double> means;
  std::vector<CjkReading> cjk;
  double bestCjk = 255.0;
  for (size_t i = 0; i < readings.size(); ++i) {
    means.push_back(MeanDistance(*readings[i]));
    cjk.push_back(CjkReadingOf(*readings[i]));
    bestMeans_[i] = std::min(bestMeans_[i], means[i]);
    // Two or three marks read clearly, beside another language's longer
    // reading, are no evidence: mostly kana read into a turned line.
    if (cjk[i].count >= kEvidenceCharacters) bestCjk = std::min(bestCjk, cjk[i].mean);
  }
  if (bestCjk <= kClearMean && bestCjk < evidenceMean_) {
    evidenceMean_ = bestCjk;
    for (size_t i = 0; i < readings.size(); ++i) {
      evidenceCjk_[i] = cjk[i].mean;
      const int own = scripts_[i] == Script::kKana     ? cjk[i].kana
                      : scripts_[i] == Script::kHangul ? cjk[i].hangul
                                                       : 0;
      evidenceScript_[i] = own >= kScriptCharacters &&
                           static_cast<double>(own) >= kScriptShare * cjk[i].count &&
                           cjk[i].mean <= kClearMean;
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
  auto shows = [&](int own) {
    return own >= kScriptCharacters && static_cast<double>(own) >= kScriptShare * cjk.count;
  };
  switch (scripts_.at(static_cast<size_t>(language))) {
    case Script::kKana:
      return shows(cjk.kana);
    case Script::kHangul:
      return shows(cjk.hangul);
    case Script::kHan:
      break;
  }
  return !shows(cjk.kana) && !shows(cjk.hangul);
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
  size_t at = scripts_.size();
  for (size_t i = 0; i < scripts_.size(); ++i)
    if (static_cast<Language>(i) != settled &&
        (at == scripts_.size() || bestMeans_[i] < bestMeans_[at]))
      at = i;
  return static_cast<Language>(at);
}

}  // namespace pgorient_host
