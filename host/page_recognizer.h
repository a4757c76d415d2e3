// PageRecognizer: reads the library's sample requests for one page with
// Tesseract and reports every symbol through the request's collector.
#ifndef PGORIENT_HOST_PAGE_RECOGNIZER_H
#define PGORIENT_HOST_PAGE_RECOGNIZER_H

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "language_settler.h"
#include "library_rules.h"
#include "model_set.h"
#include "pgorient/pgorient.h"
#include "reading_cost.h"

namespace pgorient_host {

// Hands the symbols to the request's collector, each as its own top choice
// at its distance. Returns their number.
int32_t ReportSymbols(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols);

class PageRecognizer {
 public:
  // With the language chosen per page, requests are read by every
  // candidate the LanguageSettler wants until it settles the page's
  // language; until then each request is answered by the language that
  // read it better.
  // White pixels added around every image before Tesseract reads it: the
  // library's samples end close to the ink, and the line model reads more
  // surely with a margin (measured: fewer undecided pages).
  static constexpr int kBorder = 10;

  PageRecognizer(ModelSet& models, int dpi);

  // Answers one request: direction 0 reads the image as a horizontal line,
  // direction 1 reads a vertical column with the vertical model, turned a
  // quarter counterclockwise as that model wants it. Returns the number of
  // symbols reported. An image already read on this page in the language of
  // the answer is answered again without reading it, so a second AutoOrient
  // call on the page replays the first one's samples at no cost.
  int32_t Read(const RecogRequest& request);

  // From now on only images read before are answered; the others get
  // nothing and are not read (for timing the library's own share).
  void set_memory_only(bool memoryOnly) { memoryOnly_ = memoryOnly; }

  // Counts the request and answers it with nothing, reading nothing.
  int32_t Pass(const RecogRequest& request);

  // Settles the language now if requests have been read but it is not yet
  // settled. True when an answer was given in the other language since the
  // last time it said so: a call made again then reads every request in the
  // page's language, mostly from memory, as a call with that language fixed
  // would have. With mayOpen, a page whose images so far hold no evidence
  // stays open instead: every candidate reads the next call's images too,
  // up to LanguageSettler::kMostOpenImages images in all.
  bool SettleLanguage(bool mayOpen = false);

  // With the language chosen per page, answers from now on in the best
  // other language (a page left undecided may have been settled in the
  // wrong one), or again in the settled one; a page still open is settled
  // first. False when the language was fixed or nothing has been read.
  // The first time it comes back from the other language, the two trade
  // places where the other one read the images both read better: it is
  // then the page's language, which the later tries read in.
  bool UseOtherLanguage(bool other);

  // The other language read better: it read at least kLeastResettleWins
  // of the images both languages read as the better evidence
  // (LanguageSettler::Better), and kResettleFactor times as many as the
  // settled one. A Japanese page of light or broken print whose first
  // images showed no clear kana is settled as Chinese, and then reads in
  // Japanese only in the other language's tries, which need more windows.
  // Measured on the 2392 tuning pages that are not Korean (seed 115 and
  // the faxes of seeds 501 to 504) with the default auto: 2211 -> 2221
  // right, none wrong, 0.6 % fewer readings; every page it turned right a
  // Japanese page settled as Chinese. With 2 and 1: 2220; with 2 and 2 or
  // 3 and 3 the same answers as 3 and 2; with 4 and 2: 2218. On seeds 177
  // to 180, generated after the choice (7904 pages that are not Korean):
  // 7553 -> 7567 right, 1 -> 1 wrong (the same page, decided by the first
  // try).
  static constexpr int kLeastResettleWins = 3;
  static constexpr int kResettleFactor = 2;

  // With the language chosen per page: the language the file's previous
  // page settled on. The first sample's images are read in it alone, and a
  // sure reading of its own settles the page at once; only when none comes
  // are the others read too.
  void set_language_guess(Language guess) { guess_ = guess; }

  // Requests since construction or the last ResetRequests().
  int requests() const { return requests_; }
  void ResetRequests() { requests_ = 0; }
  // Images Tesseract read on this page, counting each language's reading,
  // the time they took and how many of them were read by both languages
  // while the page's language was open.
  int readings() const { return readings_; }
  // The same readings weighed as the budget weighs them.
  double weighed() const { return weighed_; }
  const ReadingCost& cost() const { return cost_; }
  const ReadingCost& settlingCost() const { return settlingCost_; }
  // At most this many readings, each weighed by its length (ReadingWeight;
  // 0 for no limit): a reading that would pass them is not made, and from
  // then on every request the page has not read yet is answered with
  // nothing.
  void set_budget(double readings) { budget_ = readings; }
  bool spent() const { return spent_; }
  // The symbols reported for the last request, as evidence (empty before
  // the first).
  const std::vector<RecognizedSymbol>& lastAnswer() const { return lastAnswer_; }
  // The page's language once it is settled.
  std::optional<Language> language() const { return language_; }

 private:
  // Settles the language from what has been read, if it is open.
  void SettleNow();
  // See kLeastResettleWins.
  bool OtherReadsBetter() const;
  using Answers = std::unordered_map<std::string, std::vector<RecognizedSymbol>>;

  const std::vector<RecognizedSymbol>& Answer(const RecogRequest& request);
  const std::vector<RecognizedSymbol>& ReadIn(Language language, const std::string& key,
                                              const RecogRequest& request);

  ModelSet& models_;
  int dpi_;
  int requests_ = 0;
  int readings_ = 0;
  ReadingCost cost_;
  ReadingCost settlingCost_;
  double budget_ = 0;
  double weighed_ = 0;  // the readings so far, weighed
  bool memoryOnly_ = false;
  bool spent_ = false;
  LanguageSettler settler_;
  std::optional<Language> guess_;
  int mostImages_ = LanguageSettler::kMostImages;
  int guessImages_ = 0;  // images read in the guessed language alone
  std::optional<Language> language_;
  std::optional<Language> settled_, other_;  // once the other one was asked for
  bool resettled_ = false;                   // the two compared once
  std::vector<bool> answered_;               // some answer given in that language
  std::vector<Answers> answers_;             // by language
  std::vector<RecognizedSymbol> noAnswer_;
  std::vector<RecognizedSymbol> lastAnswer_;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_RECOGNIZER_H
