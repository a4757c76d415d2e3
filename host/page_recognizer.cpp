// Reading sample requests with Tesseract in the page's language.
#include "page_recognizer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "packed_bitmap.h"
#include "symbol_evidence.h"

namespace pgorient_host {
namespace {

// The request's image as a key: direction, size and pixel bytes.
std::string ImageKey(const RecogRequest& request) {
  const size_t bytesPerRow = (static_cast<size_t>(request.width) + 7) / 8;
  std::string key;
  key.reserve(12 + bytesPerRow * static_cast<size_t>(request.height));
  // Without the sizes in the key, an 8 by 2 image and a 16 by 1 image with the same two bytes
  // would share one remembered reading.
  const int32_t header[3] = {request.width, request.height, request.direction};
  key.append(reinterpret_cast<const char*>(header), sizeof header);
  const int spare = static_cast<int>(bytesPerRow * 8) - request.width;
  for (int32_t y = 0; y < request.height; ++y) {
    key.append(reinterpret_cast<const char*>(request.rows[y]), bytesPerRow - 1);
    // Bits past the width are cleared so that stray padding can't make equal images differ. At
    // width 10 a row has 2 bytes, spare is 6, and the mask keeps the top two bits of the second
    // byte. The width must be at least 1, which Read checks first.
    key.push_back(static_cast<char>(request.rows[y][bytesPerRow - 1] & (0xFF << spare)));
  }
  return key;
}

}  // namespace

int32_t ReportSymbols(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols) {
  for (const RecognizedSymbol& symbol : symbols) {
    uint8_t candidate[16] = {};
    const uint16_t topChoice = symbol.code;
    std::memcpy(candidate, &topChoice, sizeof topChoice);  // the library reads host byte order
    candidate[10] = symbol.distance;
    request.collect(static_cast<int32_t>(symbol.code), 0, 0, 0, 0, candidate, 0, 0, 0,
                    request.context);
  }
  return static_cast<int32_t>(symbols.size());
}

PageRecognizer::PageRecognizer(ModelSet& models, int dpi)
    : models_(models),
      dpi_(dpi),
      settler_(models.names()),
      answered_(static_cast<size_t>(models.count()), false),
      answers_(static_cast<size_t>(models.count())) {
  if (!models.automatic()) language_ = 0;
}

const std::vector<RecognizedSymbol>& PageRecognizer::ReadIn(Language language,
                                                            const std::string& key,
                                                            const RecogRequest& request) {
  Answers& answers = answers_[static_cast<size_t>(language)];
  auto known = answers.find(key);
  // Memory is consulted before either limit below, so images already read are still answered when
  // memory-only is set or the budget is spent.
  if (known != answers.end()) return known->second;
  if (memoryOnly_) return noAnswer_;
  const bool vertical = request.direction == 1;
  // The line's length in line heights, as Tesseract reads it.
  const double length = vertical ? static_cast<double>(request.height) / request.width
                                 : static_cast<double>(request.width) / request.height;
  // Once one reading is refused, spent_ stays set and shorter ones are refused too: with 9.5 used
  // of 10, a weight of 0.8 is turned down, and so is a later 0.3. The empty answer is not
  // remembered for the image.
  if (spent_ || (budget_ > 0 && weighed_ + ReadingWeight(length) > budget_)) {
    spent_ = true;
    return noAnswer_;
  }
  const auto begin = std::chrono::steady_clock::now();
  PixPtr image = PixFromRows(request.rows, request.width, request.height);
  if (vertical)
    image.reset(pixRotateOrth(image.get(), 3));  // three clockwise = one counterclockwise
  // The rotation can fail and leave image null, hence the fresh test. The border value 0 is white
  // at 1 bit per pixel.
  if (image) image.reset(pixAddBorder(image.get(), kBorder, 0));
  std::vector<RecognizedSymbol> symbols;
  if (image) {
    pixSetResolution(image.get(), dpi_, dpi_);
    symbols = models_.Get(language, vertical).ReadLine(image.get(), dpi_);
    ++readings_;
    weighed_ += ReadingWeight(length);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  cost_.Add(length, ms);
  if (!language_) settlingCost_.Add(length, ms);
  // An empty result is remembered as well, so an image that failed or held no symbols is not tried
  // again. References into an unordered_map survive later insertions, which lets Answer hold
  // several readings at once.
  return answers.emplace(key, std::move(symbols)).first->second;
}

// Does nothing when the language is already known or nothing has been read, so language_ may still
// be empty afterwards and callers must test it.
void PageRecognizer::SettleNow() {
  // A call that ended while only the guess read its images keeps the guess.
  if (!language_ && models_.automatic() && readings_ > 0)
    language_ = guess_ && settler_.images() == 0 ? *guess_ : settler_.Decide();
}

bool PageRecognizer::UseOtherLanguage(bool other) {
  SettleNow();
  if (!language_ || !models_.automatic()) return false;
  if (!settled_) {
    // Only the first call picks the pair; later calls switch between these two, even though
    // language_ itself changes.
    settled_ = *language_;
    other_ = settler_.RunnerUp(*language_);
  } else if (!other && !resettled_ && *language_ == *other_) {
    // Set before comparing, so the comparison happens once whatever its outcome.
    resettled_ = true;
    if (OtherReadsBetter()) std::swap(*settled_, *other_);
  }
  language_ = other ? other_ : settled_;
  // Every answer from now on is in that language.
  std::fill(answered_.begin(), answered_.end(), false);
  return true;
}

bool PageRecognizer::OtherReadsBetter() const {
  const Answers& own = answers_[static_cast<size_t>(*settled_)];
  const Answers& other = answers_[static_cast<size_t>(*other_)];
  int ownWins = 0, otherWins = 0;
  // Images read in only one language are skipped, and ties count for neither side.
  for (const auto& [key, reading] : own) {
    const auto it = other.find(key);
    if (it == other.end()) continue;
    const int better = LanguageSettler::Better(reading, it->second);
    ownWins += better < 0;
    otherWins += better > 0;
  }
  // Three wins to one pass (3 >= 3 and 3 >= 2); three to two fail (3 < 4), and so do two to none.
  return otherWins >= kLeastResettleWins && otherWins >= kResettleFactor * ownWins;
}

bool PageRecognizer::SettleLanguage(bool mayOpen) {
  if (mayOpen && !language_ && models_.automatic() && readings_ > 0 && !settler_.HasEvidence() &&
      !settler_.Ready()) {
    // The raised limit feeds the Ready test in Answer, which keeps the language open over the next
    // call's images.
    mostImages_ = LanguageSettler::kMostOpenImages;
    return false;
  }
  SettleNow();
  if (!language_) return false;
  // Once asked again, every answer is in the page's language: true when
  // some answer came from another one since the last time.
  bool again = false;
  for (size_t i = 0; i < answered_.size(); ++i)
    if (static_cast<Language>(i) != *language_ && answered_[i]) again = true;
  std::fill(answered_.begin(), answered_.end(), false);
  return again;
}

const std::vector<RecognizedSymbol>& PageRecognizer::Answer(const RecogRequest& request) {
  const std::string key = ImageKey(request);
  if (language_) return ReadIn(*language_, key, request);
  // Replayed images count towards this limit too. Once it is reached without a confirmation,
  // requests fall through to the comparison of candidates below.
  if (guess_ && guessImages_ < LanguageSettler::kSampleImages) {
    const std::vector<RecognizedSymbol>& reading = ReadIn(*guess_, key, request);
    ++guessImages_;
    answered_[static_cast<size_t>(*guess_)] = true;
    if (settler_.Confirms(*guess_, reading)) language_ = guess_;
    return reading;
  }

  // Tells the settler whether this request caused any new reading or was answered wholly from
  // memory.
  const int readBefore = readings_;
  std::vector<const std::vector<RecognizedSymbol>*> readings(static_cast<size_t>(models_.count()),
                                                             nullptr);
  // Wants sees the readings made so far in this loop, so a later candidate can depend on earlier
  // ones; languages not read stay null.
  for (Language language = 0; language < models_.count(); ++language)
    if (settler_.Wants(language, readings))
      readings[static_cast<size_t>(language)] = &ReadIn(language, key, request);
  const Language better = settler_.Add(readings, readings_ != readBefore);
  answered_[static_cast<size_t>(better)] = true;
  // This request is still answered in the better language even if the page settles on another;
  // answered_ records that, and SettleLanguage then returns true.
  if (settler_.Ready(mostImages_)) language_ = settler_.Decide();
  return *readings[static_cast<size_t>(better)];
}

int32_t PageRecognizer::Pass(const RecogRequest& /*request*/) {
  ++requests_;
  // Cleared so that lastAnswer() never shows the symbols of an earlier request.
  lastAnswer_.clear();
  return 0;
}

int32_t PageRecognizer::Read(const RecogRequest& request) {
  ++requests_;
  lastAnswer_.clear();
  if (request.rows == nullptr || request.width <= 0 || request.height <= 0 ||
      request.collect == nullptr)
    return 0;
  // The evidence is kept apart from the remembered reading, which stays as Tesseract gave it for
  // later comparisons.
  lastAnswer_ = AsEvidence(Answer(request));
  return ReportSymbols(request, lastAnswer_);
}

}  // namespace pgorient_host
