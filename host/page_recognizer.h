// PageRecognizer: reads the library's sample requests for one page with
// Tesseract and reports every symbol through the request's collector.
#ifndef PGORIENT_HOST_PAGE_RECOGNIZER_H
#define PGORIENT_HOST_PAGE_RECOGNIZER_H

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model_set.h"
#include "pgorient/pgorient.h"

namespace pgorient_host {

// Mean distance of a reading as the library would score it when every
// symbol matches its own top choice; 255 for no symbol.
double MeanDistance(const std::vector<RecognizedSymbol>& symbols);

class PageRecognizer {
 public:
  // With LanguageChoice::kAuto, the first kAutoRequests requests of the page
  // are read by both languages: each is answered by the one that reads it
  // with the lower mean distance, and the language whose best reading was
  // the better one is kept for the rest of the page.
  static constexpr int kAutoRequests = 4;

  PageRecognizer(ModelSet& models, int dpi);

  // Answers one request: direction 0 reads the image as a horizontal line,
  // direction 1 reads a vertical column with the vertical model, turned a
  // quarter counterclockwise as that model wants it. Returns the number of
  // symbols reported. An image already read on this page is answered as
  // before without reading it again, so a second AutoOrient call on the
  // page replays the first one's samples at no cost.
  int32_t Read(const RecogRequest& request);

  // Requests since construction or the last ResetRequests().
  int requests() const { return requests_; }
  void ResetRequests() { requests_ = 0; }
  // Images actually read by Tesseract on this page.
  int readings() const { return static_cast<int>(answers_.size()); }
  // The page's language once it is settled.
  std::optional<Language> language() const { return language_; }

 private:
  std::vector<RecognizedSymbol> ReadWith(Language language, bool vertical, Pix* image);
  std::vector<RecognizedSymbol> ReadImage(const RecogRequest& request);

  ModelSet& models_;
  int dpi_;
  int requests_ = 0;
  std::optional<Language> language_;
  double bestMean_[2] = {255.0, 255.0};
  int readRequests_ = 0;
  std::unordered_map<std::string, std::vector<RecognizedSymbol>> answers_;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_RECOGNIZER_H
