// Reading sample requests with Tesseract, and settling a page's language.
#include "page_recognizer.h"

#include <cstring>

#include "packed_bitmap.h"

namespace pgorient_host {

double MeanDistance(const std::vector<RecognizedSymbol>& symbols) {
  if (symbols.empty()) return 255.0;
  double sum = 0;
  for (const RecognizedSymbol& symbol : symbols) sum += symbol.distance;
  return sum / static_cast<double>(symbols.size());
}

PageRecognizer::PageRecognizer(ModelSet& models, int dpi) : models_(models), dpi_(dpi) {
  if (models.choice() == LanguageChoice::kChineseSimplified)
    language_ = Language::kChineseSimplified;
  if (models.choice() == LanguageChoice::kJapanese) language_ = Language::kJapanese;
}

std::vector<RecognizedSymbol> PageRecognizer::ReadWith(Language language, bool vertical,
                                                       Pix* image) {
  return models_.Get(language, vertical).ReadLine(image, dpi_);
}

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

}  // namespace

std::vector<RecognizedSymbol> PageRecognizer::ReadImage(const RecogRequest& request) {
  const bool vertical = request.direction == 1;
  PixPtr image = PixFromRows(request.rows, request.width, request.height);
  if (vertical)
    image.reset(pixRotateOrth(image.get(), 3));  // three clockwise = one counterclockwise
  if (!image) return {};
  pixSetResolution(image.get(), dpi_, dpi_);
  if (language_) return ReadWith(*language_, vertical, image.get());

  std::vector<RecognizedSymbol> readings[2];
  double means[2];
  for (int i = 0; i < 2; ++i) {
    readings[i] = ReadWith(static_cast<Language>(i), vertical, image.get());
    means[i] = MeanDistance(readings[i]);
    if (means[i] < bestMean_[i]) bestMean_[i] = means[i];
  }
  if (++readRequests_ >= kAutoRequests)
    language_ = bestMean_[1] < bestMean_[0] ? Language::kJapanese : Language::kChineseSimplified;
  return std::move(readings[means[1] < means[0] ? 1 : 0]);
}

int32_t PageRecognizer::Read(const RecogRequest& request) {
  ++requests_;
  if (request.rows == nullptr || request.width <= 0 || request.height <= 0 ||
      request.collect == nullptr)
    return 0;
  std::string key = ImageKey(request);
  auto known = answers_.find(key);
  if (known == answers_.end()) known = answers_.emplace(std::move(key), ReadImage(request)).first;

  for (const RecognizedSymbol& symbol : known->second) {
    uint8_t candidate[16] = {};
    const uint16_t topChoice = symbol.code;
    std::memcpy(candidate, &topChoice,
                sizeof topChoice);  // the library reads it in host byte order
    candidate[10] = symbol.distance;
    request.collect(static_cast<int32_t>(symbol.code), 0, 0, 0, 0, candidate, 0, 0, 0,
                    request.context);
  }
  return static_cast<int32_t>(known->second.size());
}

}  // namespace pgorient_host
