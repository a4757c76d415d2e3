// LanguageSettler: settles a page's language from the first images that
// every candidate language read. Latin words and stray marks read alike in
// every language; only readings with some Chinese, Japanese or Korean
// characters tell them apart, and kana or hangul name their language.
#ifndef PGORIENT_HOST_LANGUAGE_SETTLER_H
#define PGORIENT_HOST_LANGUAGE_SETTLER_H

#include <optional>
#include <string>
#include <vector>

#include "model_set.h"
#include "recognized_symbol.h"

namespace pgorient_host {

class LanguageSettler {
 public:
  // A reading in which some language finds kEvidenceCharacters CJK
  // characters is evidence, scored by the mean distance of those
  // characters. The language is settled after kSampleImages new images
  // once some evidence has a mean of kClearMean or less, at once for
  // evidence of kSureMean or less (an upright page's first image mostly),
  // else after kMostImages images. A reading of kana alone counts only
  // where it is sure: the Japanese model reads noise, table rules and
  // turned lines of any script into kana. Japanese wins on kana, Korean on
  // hangul (kScriptCharacters of them, kScriptShare of the reading's CJK
  // characters) where its own reading of the evidence is clear, with a
  // mean of kClearMean or less: the Korean model reads hangul into every
  // image, Chinese text read upright as well; else the Chinese model that
  // read the evidence better; without evidence the Chinese model with the
  // best reading of any kind (the best language when none is Chinese).
  static constexpr int kSampleImages = 4;
  static constexpr int kMostImages = 12;
  // The most images of a page whose first call found no evidence and left
  // its language open (PageRecognizer::SettleLanguage).
  static constexpr int kMostOpenImages = 24;
  static constexpr int kEvidenceCharacters = 4;
  static constexpr double kClearMean = 60.0;
  static constexpr double kSureMean = 30.0;
  static constexpr double kReadableMean = 100.0;
  static constexpr int kScriptCharacters = 2;
  static constexpr double kScriptShare = 0.25;

  // names: the candidates' model names, in the order of their Language.
  explicit LanguageSettler(const std::vector<std::string>& names);

  // Whether language should read an image that the candidates before it
  // read as readings[0..language). A second Chinese model only tells
  // Chinese text apart: it reads an image where the first one read
  // kEvidenceCharacters CJK characters, poorly or fairly (a faded or noisy
  // page of the other script reads poorly in the first), but neither surely
  // (that model settles the page) nor worse than kReadableMean (mostly a
  // turned line, which no model reads), and where no reading so far shows
  // its own kana or hangul.
  bool Wants(Language language,
             const std::vector<const std::vector<RecognizedSymbol>*>& readings) const;

  // One image as the candidates read it (readings[i] by language i, null
  // for a language that did not read it); newImage is false for an image
  // read before. Returns the language whose reading answers it: the one
  // with the lowest mean distance.
  Language Add(const std::vector<const std::vector<RecognizedSymbol>*>& readings, bool newImage);

  // True once the evidence seen settles the language, or mostImages
  // images have been read.
  bool Ready(int mostImages = kMostImages) const;
  // True once some reading was evidence.
  bool HasEvidence() const { return evidenceMean_ < 255.0; }
  // Images every candidate has read.
  int images() const { return images_; }
  // True when one language's reading of an image is sure evidence of that
  // language by itself: as many CJK characters as evidence needs, read
  // with a mean of kSureMean or less, and its own script for Japanese and
  // Korean (none of the others' for a Chinese model).
  bool Confirms(Language language, const std::vector<RecognizedSymbol>& reading) const;
  // Which of two languages' readings of one image is the better evidence:
  // -1 the first, 1 the second, 0 neither or a tie.
  static int Better(const std::vector<RecognizedSymbol>& first,
                    const std::vector<RecognizedSymbol>& second);
  // The language the evidence names; after a switch, the best other one.
  Language Decide() const;
  // The best other language, of another script where there is one: a
  // second Chinese model reads a page much as the first did.
  Language RunnerUp(Language settled) const;

 private:
  enum class Script { kHan, kKana, kHangul };

  // The reading holds enough of language's own kana or hangul, read with
  // a mean of kClearMean or less.
  bool ShowsOwnScript(size_t language, const std::vector<RecognizedSymbol>& reading) const;

  std::vector<Script> scripts_;       // of each candidate
  std::optional<Language> firstHan_;  // the first Chinese model
  std::vector<double> bestMeans_;     // each language's best reading of any kind
  double evidenceMean_ = 255.0;       // the best evidence's mean
  std::vector<double> evidenceCjk_;   // each language's CJK mean on that image
  std::vector<bool> evidenceScript_;  // its own script shows in its reading
  int images_ = 0;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_LANGUAGE_SETTLER_H
