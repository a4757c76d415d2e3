// Image XObjects to Pix: the colour space and sample layout read from the
// image's dictionary, the samples copied row by row.
#include "pdf_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <string>
#include <vector>

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

long long IntValue(QPDFObjectHandle dictionary, const char* key, long long fallback) {
  long long value = fallback;
  return dictionary.isDictionary() && dictionary.getKey(key).getValueAsInt(value) ? value
                                                                                  : fallback;
}

bool BoolValue(QPDFObjectHandle dictionary, const char* key) {
  if (!dictionary.isDictionary()) return false;
  QPDFObjectHandle item = dictionary.getKey(key);
  return item.isBool() && item.getBoolValue();
}

// A name or a one-element array of it, which is how single filters and
// their parameters come.
QPDFObjectHandle Single(QPDFObjectHandle item) {
  if (item.isArray() && item.getArrayNItems() == 1) return item.getArrayItem(0);
  return item;
}

// Keeps at most limit bytes of what a stream decodes to, then stops the
// decoding: a stream that inflates past what its image takes costs no more.
class BoundedData : public Pipeline {
 public:
  explicit BoundedData(size_t limit) : Pipeline("decoded image data", nullptr), limit_(limit) {}
  void write(unsigned char const* data, size_t length) override {
    data_.append(reinterpret_cast<const char*>(data), std::min(length, limit_ - data_.size()));
    if (data_.size() == limit_) throw Full();
  }
  void finish() override {}
  bool full() const { return data_.size() == limit_; }
  std::string& data() { return data_; }

 private:
  struct Full : std::exception {};
  size_t limit_;
  std::string data_;
};

// The first limit bytes of the stream's data with every filter applied;
// none when qpdf has no decoder for a filter or the data ends damaged
// before then.
std::optional<std::string> DecodedData(QPDFObjectHandle stream, size_t limit) {
  bool filterable = false;
  stream.pipeStreamData(nullptr, &filterable, 0, qpdf_dl_all, true, false);  // reads nothing
  if (!filterable) return std::nullopt;  // qpdf would hand over the data undecoded
  BoundedData sink(limit);
  bool whole = false;
  try {
    whole = stream.pipeStreamData(&sink, nullptr, 0, qpdf_dl_all, true, false);
  } catch (const std::exception&) {
    // The sink's stop, as it comes through some decoders, or damage.
  }
  if (!whole && !sink.full()) return std::nullopt;
  return std::move(sink.data());
}

// True when /Decode swaps the first component's range ([1 0]).
bool DecodeInverted(QPDFObjectHandle dictionary) {
  QPDFObjectHandle decode = dictionary.getKey("/Decode");
  double low = 0, high = 1;
  return decode.isArray() && decode.getArrayNItems() >= 2 &&
         decode.getArrayItem(0).getValueAsNumber(low) &&
         decode.getArrayItem(1).getValueAsNumber(high) && low > high;
}

// Components of a gray or RGB space; 0 for any other (CMYK, Lab,
// separations), which only a renderer shows right.
int ComponentsOf(QPDFObjectHandle space) {
  if (space.isNameAndEquals("/DeviceGray")) return 1;
  if (space.isNameAndEquals("/DeviceRGB")) return 3;
  if (!space.isArray() || space.getArrayNItems() < 2) return 0;
  QPDFObjectHandle family = space.getArrayItem(0), parameters = space.getArrayItem(1);
  if (family.isNameAndEquals("/CalGray")) return 1;
  if (family.isNameAndEquals("/CalRGB")) return 3;
  if (family.isNameAndEquals("/ICCBased") && parameters.isStream()) {
    const long long n = IntValue(parameters.getDict(), "/N", 0);
    return n == 1 || n == 3 ? static_cast<int>(n) : 0;
  }
  return 0;
}

// [/Indexed base hival lookup] as a Leptonica colormap for depth bits.
PixColormap* PaletteOf(QPDFObjectHandle space, int depth) {
  if (!space.isArray() || space.getArrayNItems() != 4 ||
      !space.getArrayItem(0).isNameAndEquals("/Indexed"))
    return nullptr;
  const int components = ComponentsOf(space.getArrayItem(1));
  int highest = -1;
  space.getArrayItem(2).getValueAsInt(highest);
  if (components == 0 || highest < 0 || highest >= (1 << depth)) return nullptr;
  const size_t count = static_cast<size_t>(highest) + 1;
  const size_t step = static_cast<size_t>(components);
  QPDFObjectHandle lookup = space.getArrayItem(3);
  std::string table;
  if (lookup.isString()) {
    table = lookup.getStringValue();
  } else if (lookup.isStream()) {
    table = DecodedData(lookup, count * step).value_or(std::string());
  }
  if (table.size() < count * step) return nullptr;
  PixColormap* palette = pixcmapCreate(depth);
  for (size_t i = 0; i < count; ++i) {
    // A gray entry is its one byte three times.
    const auto at = [&](size_t c) {
      return static_cast<l_int32>(static_cast<unsigned char>(table[i * step + c % step]));
    };
    pixcmapAddColor(palette, at(0), at(1), at(2));
  }
  return palette;
}

// Packed rows of depth bits a pixel, most significant first as in PDF, into
// a Pix of that depth.
PixPtr PixFromRows(const uint8_t* data, int width, int height, int depth) {
  PixPtr pix(pixCreate(width, height, depth));
  if (!pix) return pix;
  const size_t rowBytes = (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8;
  l_uint32* lines = pixGetData(pix.get());
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y)
    std::memcpy(lines + y * wpl, data + y * rowBytes, rowBytes);
  pixEndianByteSwap(pix.get());  // the bytes were laid out in file order
  return pix;
}

PixPtr RgbFromRows(const uint8_t* data, int width, int height, int bitsPerComponent) {
  PixPtr pix(pixCreate(width, height, 32));
  if (!pix) return pix;
  const size_t step = static_cast<size_t>(bitsPerComponent / 8);  // 16 bits: the high byte
  l_uint32* lines = pixGetData(pix.get());
  const size_t wpl = static_cast<size_t>(pixGetWpl(pix.get()));
  const uint8_t* sample = data;
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    for (size_t x = 0; x < static_cast<size_t>(width); ++x, sample += 3 * step)
      composeRGBPixel(sample[0], sample[step], sample[2 * step], lines + y * wpl + x);
  }
  return pix;
}

// A TIFF in memory around CCITT data: the strip is the stream's raw data.
std::vector<uint8_t> TiffAroundFax(const std::string& data, int columns, int rows, bool blackIs1) {
  std::vector<uint8_t> tiff;
  const auto put16 = [&](uint32_t v) {
    tiff.push_back(static_cast<uint8_t>(v));
    tiff.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto put32 = [&](uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  constexpr uint16_t kShort = 3, kLong = 4;
  const struct {
    uint16_t tag, type;
    uint32_t value;
  } entries[] = {
      {256, kLong, static_cast<uint32_t>(columns)},  // width
      {257, kLong, static_cast<uint32_t>(rows)},     // length
      {258, kShort, 1},                              // bits per sample
      {259, kShort, 4},                              // compression: T.6 (G4)
      // The decoder writes black runs as 1: white is zero unless the PDF
      // says the black runs are its ones, which then show white.
      {262, kShort, blackIs1 ? 1u : 0u},
      {273, kLong, 0},  // strip offset, set below
      {277, kShort, 1},
      {278, kLong, static_cast<uint32_t>(rows)},
      {279, kLong, static_cast<uint32_t>(data.size())},
  };
  const uint32_t count = static_cast<uint32_t>(std::size(entries));
  const uint32_t stripOffset = 8 + 2 + 12 * count + 4;
  tiff.insert(tiff.end(), {'I', 'I', 42, 0});
  put32(8);
  put16(count);
  for (const auto& entry : entries) {
    put16(entry.tag);
    put16(entry.type);
    put32(1);
    const uint32_t value = entry.tag == 273 ? stripOffset : entry.value;
    if (entry.type == kShort) {
      put16(value);
      put16(0);
    } else {
      put32(value);
    }
  }
  put32(0);  // no further directory
  tiff.insert(tiff.end(), data.begin(), data.end());
  return tiff;
}

PixPtr DecodeFax(QPDFObjectHandle image, QPDFObjectHandle parameters, int columns, int rows) {
  // G3 data (K 0 or more) and byte-aligned rows have no faithful TIFF form.
  if (IntValue(parameters, "/K", 0) >= 0) return nullptr;
  if (BoolValue(parameters, "/EncodedByteAlign")) return nullptr;
  const std::shared_ptr<Buffer> raw = image.getRawStreamData();
  const std::string data(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
  const std::vector<uint8_t> tiff =
      TiffAroundFax(data, columns, rows, BoolValue(parameters, "/BlackIs1"));
  PixPtr pix(pixReadMemTiff(tiff.data(), tiff.size(), 0));
  if (pix && DecodeInverted(image.getDict())) pixInvert(pix.get(), pix.get());
  return pix;
}

PixPtr DecodeSamples(QPDFObjectHandle image, int width, int height) {
  QPDFObjectHandle dictionary = image.getDict();
  const bool mask = BoolValue(dictionary, "/ImageMask");
  const int bits = mask ? 1 : static_cast<int>(IntValue(dictionary, "/BitsPerComponent", 0));
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return nullptr;
  QPDFObjectHandle space = dictionary.getKey("/ColorSpace");
  PixColormap* palette = mask || bits == 16 ? nullptr : PaletteOf(space, bits);
  const int components = mask || palette != nullptr ? 1 : ComponentsOf(space);
  if (components == 0 || (components == 3 && bits < 8)) {
    pixcmapDestroy(&palette);
    return nullptr;
  }

  const size_t rowBytes =
      (static_cast<size_t>(width) * static_cast<size_t>(components * bits) + 7) / 8;
  const std::optional<std::string> data =
      rowBytes <= SIZE_MAX / static_cast<size_t>(height)
          ? DecodedData(image, rowBytes * static_cast<size_t>(height))
          : std::nullopt;
  if (!data || data->size() < rowBytes * static_cast<size_t>(height)) {
    pixcmapDestroy(&palette);
    return nullptr;
  }
  const auto* samples = reinterpret_cast<const uint8_t*>(data->data());
  PixPtr pix = components == 3 ? RgbFromRows(samples, width, height, bits)
                               : PixFromRows(samples, width, height, bits);
  if (!pix) {
    pixcmapDestroy(&palette);
    return pix;
  }
  if (palette != nullptr) {
    pixSetColormap(pix.get(), palette);
  } else {
    // In PDF a 0 sample is black, as in Leptonica's gray; Leptonica's 1-bit
    // pixels are the other way round (and a mask paints its 0 samples).
    if ((bits == 1) != DecodeInverted(dictionary)) pixInvert(pix.get(), pix.get());
  }
  pixSetPadBits(pix.get(), 0);  // what lies past the last pixel of a row is no ink
  return pix;
}

bool IsFax(QPDFObjectHandle dictionary) {
  return Single(dictionary.getKey("/Filter")).isNameAndEquals("/CCITTFaxDecode");
}

}  // namespace

PdfImageSize DecodedSize(QPDFObjectHandle image) {
  QPDFObjectHandle dictionary = image.getDict();
  PdfImageSize size{IntValue(dictionary, "/Width", 0), IntValue(dictionary, "/Height", 0)};
  if (IsFax(dictionary)) {
    QPDFObjectHandle parameters = Single(dictionary.getKey("/DecodeParms"));
    size.width = IntValue(parameters, "/Columns", 1728);
    const long long rows = IntValue(parameters, "/Rows", 0);
    if (rows >= 1) size.height = rows;
  }
  return size;
}

PixPtr DecodePdfImage(QPDFObjectHandle image) {
  try {
    const PdfImageSize size = DecodedSize(image);
    if (size.width < 1 || size.height < 1 || size.width > INT32_MAX || size.height > INT32_MAX)
      return nullptr;
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    QPDFObjectHandle dictionary = image.getDict();
    if (IsFax(dictionary))
      return DecodeFax(image, Single(dictionary.getKey("/DecodeParms")), width, height);
    return DecodeSamples(image, width, height);
  } catch (const std::exception&) {
    return nullptr;  // a filter qpdf does not decode, or damaged data
  }
}

}  // namespace pgorient_tools
