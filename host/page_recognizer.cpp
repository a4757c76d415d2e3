// Reading sample requests with Tesseract, and settling a page's language.
#include "page_recognizer.h"

#include <algorithm>
#include <cstring>

#include "packed_bitmap.h"

namespace pgorient_host {
namespace {

// The request's image as a key: direction, size and pixel bytes.
std::string ImageKey(const RecogRequest& request) {
  const size_t bytesPerRow = (static_cast<size_t>(request.width) + 7) / 8;
  std::string key;
  key.reserve(12 + bytesPerRow * static_cast<size_t>(request.height));
  const int32_t header[3] = {request.width, request.height, request.direction};
  key.append(reinterpret_cast<const char*>(header), sizeof header);
  const int spare = static_cast<int>(bytesPerRow * 8) - request.width;
  for (int32_t y = 0; y < request.height; ++y) {
    key.append(reinterpret_cast<const char*>(request.rows[y]), bytesPerRow - 1);
    key.push_back(static_cast<char>(request.rows[y][bytesPerRow - 1] & (0xFF << spare)));
  }
  return key;
}

struct CjkReading {
  int count = 0;      // ideographs and kana read
  int kana = 0;       // of which kana
  double mean = 255;  // their mean distance
};

bool IsCjkCharacter(char16_t code) {
  return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF) ||
         (code >= 0xF900 && code <= 0xFAFF);
}

CjkReading CjkReadingOf(const std::vector<RecognizedSymbol>& symbols) {
  CjkReading reading;
  double sum = 0;
  for (const RecognizedSymbol& symbol : symbols) {
    if (!IsCjkCharacter(symbol.code)) continue;
    ++reading.count;
    // The middle dot and the long-vowel mark are what the Japanese model
    // reads into specks and lone strokes of any script: no sign of kana.
    const bool mark = symbol.code == 0x30FB || symbol.code == 0x30FC;
    if (symbol.code <= 0x30FF && !mark) ++reading.kana;
    sum += symbol.distance;
  }
  if (reading.count > 0) reading.mean = sum / reading.count;
  return reading;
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

PageRecognizer::PageRecognizer(ModelSet& models, int dpi) : models_(models), dpi_(dpi) {
  if (models.choice() == LanguageChoice::kChineseSimplified)
    language_ = Language::kChineseSimplified;
  if (models.choice() == LanguageChoice::kJapanese) language_ = Language::kJapanese;
}

const std::vector<RecognizedSymbol>& PageRecognizer::ReadIn(Language language,
                                                            const std::string& key,
                                                            const RecogRequest& request) {
  Answers& answers = answers_[static_cast<int>(language)];
  auto known = answers.find(key);
  if (known != answers.end()) return known->second;
  const bool vertical = request.direction == 1;
  PixPtr image = PixFromRows(request.rows, request.width, request.height);
  if (vertical)
    image.reset(pixRotateOrth(image.get(), 3));  // three clockwise = one counterclockwise
  if (image) image.reset(pixAddBorder(image.get(), kBorder, 0));
  std::vector<RecognizedSymbol> symbols;
  if (image) {
    pixSetResolution(image.get(), dpi_, dpi_);
    symbols = models_.Get(language, vertical).ReadLine(image.get(), dpi_);
    ++readings_;
  }
  return answers.emplace(key, std::move(symbols)).first->second;
}

void PageRecognizer::Settle() {
  if (evidenceMean_ < 255.0) {
    const bool kana = evidenceKana_ >= kKanaCharacters && evidenceKanaShare_ >= kKanaShare;
    language_ = kana ? Language::kJapanese : Language::kChineseSimplified;
  } else {
    language_ =
        fallbackMean_[1] < fallbackMean_[0] ? Language::kJapanese : Language::kChineseSimplified;
  }
}

bool PageRecognizer::SwitchLanguage() {
  if (!language_ || models_.choice() != LanguageChoice::kAuto || switched_) return false;
  language_ =
      *language_ == Language::kJapanese ? Language::kChineseSimplified : Language::kJapanese;
  switched_ = true;
  // Every answer from now on is in the new language.
  answered_[0] = answered_[1] = false;
  return true;
}

bool PageRecognizer::SettleLanguage() {
  if (!language_ && autoRequests_ > 0) Settle();
  if (!language_) return false;
  // Once asked again, every answer is in the page's language.
  bool& other = answered_[1 - static_cast<int>(*language_)];
  const bool again = other;
  other = false;
  return again;
}

const std::vector<RecognizedSymbol>& PageRecognizer::Answer(const RecogRequest& request) {
  const std::string key = ImageKey(request);
  if (language_) return ReadIn(*language_, key, request);

  const int readBefore = readings_;
  const std::vector<RecognizedSymbol>* readings[2];
  double means[2];
  CjkReading cjk[2];
  for (int i = 0; i < 2; ++i) {
    readings[i] = &ReadIn(static_cast<Language>(i), key, request);
    means[i] = MeanDistance(*readings[i]);
    cjk[i] = CjkReadingOf(*readings[i]);
    fallbackMean_[i] = std::min(fallbackMean_[i], means[i]);
  }
  // Latin words and stray marks read alike in both languages: only a
  // reading with some Chinese or Japanese characters tells them apart.
  if (std::max(cjk[0].count, cjk[1].count) >= kEvidenceCharacters) {
    const double best = std::min(cjk[0].mean, cjk[1].mean);
    if (best <= kClearMean && best < evidenceMean_) {
      evidenceMean_ = best;
      const CjkReading& japanese = cjk[static_cast<int>(Language::kJapanese)];
      evidenceKana_ = japanese.kana;
      evidenceKanaShare_ =
          japanese.count == 0 ? 0.0 : static_cast<double>(japanese.kana) / japanese.count;
    }
  }
  const int better = means[1] < means[0] ? 1 : 0;
  answered_[better] = true;
  // A sample shown again tells nothing new: count the images read.
  if (readings_ != readBefore) ++autoRequests_;
  const bool clear = evidenceMean_ <= kClearMean;
  if (evidenceMean_ <= kSureMean || (autoRequests_ >= kAutoRequests && clear) ||
      autoRequests_ >= kAutoMaxRequests)
    Settle();
  return *readings[better];
}

int32_t PageRecognizer::Read(const RecogRequest& request) {
  ++requests_;
  lastAnswer_ = &noAnswer_;
  if (request.rows == nullptr || request.width <= 0 || request.height <= 0 ||
      request.collect == nullptr)
    return 0;
  const std::vector<RecognizedSymbol>& symbols = Answer(request);
  lastAnswer_ = &symbols;  // map nodes stay put
  return ReportSymbols(request, symbols);
}

}  // namespace pgorient_host
