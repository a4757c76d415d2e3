// Fixed-width numbers and length-prefixed strings; both ends are the same
// program on the same machine, so native byte order serves.
#include "file_result.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace pgorient_tools {
namespace {

void Put(std::string& bytes, uint64_t value) {
  // Always eight bytes, whatever the value, so the reader needs no separators.
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& bytes, const std::string& text) {
  // The length goes first, so the text may hold any bytes, zeros and line ends included; "ab"
  // takes ten bytes.
  Put(bytes, text.size());
  bytes += text;
}

class Taker {
 public:
  explicit Taker(const std::string& bytes) : bytes_(bytes) {}
  uint64_t Number() {
    uint64_t value = 0;
    Need(sizeof value);
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string Text() {
    const uint64_t length = Number();
    // Checked while still 64 bits wide, before the casts, so a damaged length cannot ask for more
    // than is there.
    Need(length);
    std::string text = bytes_.substr(at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return text;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  void Need(uint64_t length) const {
    // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + length could for a
    // huge length.
    if (length > bytes_.size() - at_) throw std::runtime_error("A worker's result is damaged.");
  }
  // Only a reference: the bytes must outlive the Taker.
  const std::string& bytes_;
  size_t at_ = 0;
};

std::string Count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string EncodeFileResult(const FileResult& result) {
  std::string bytes;
  // This order is the format, and DecodeFileResult must read in the same one. A negative int
  // becomes a large unsigned value here, and the cast back to int restores it.
  for (const int n : {result.exitCode, result.decided, result.undecided, result.failed,
                      static_cast<int>(result.stop)})
    Put(bytes, static_cast<uint64_t>(n));
  PutText(bytes, result.out);
  PutText(bytes, result.err);
  return bytes;
}

FileResult DecodeFileResult(const std::string& bytes) {
  Taker taker(bytes);
  FileResult result;
  result.exitCode = static_cast<int>(taker.Number());
  result.decided = static_cast<int>(taker.Number());
  result.undecided = static_cast<int>(taker.Number());
  result.failed = static_cast<int>(taker.Number());
  result.stop = taker.Number() != 0;
  result.out = taker.Text();
  result.err = taker.Text();
  // Bytes left over mean that the two sides disagree on the format, even though every field could
  // be read.
  if (!taker.AtEnd()) throw std::runtime_error("A worker's result is damaged.");
  return result;
}

void BatchTally::Add(const FileResult& result) {
  ++files_;
  decided_ += result.decided;
  undecided_ += result.undecided;
  failed_ += result.failed;
  // Taking the maximum works because the exit codes rise with severity: one input error (2)
  // outweighs any number of undecided files (1).
  exitCode_ = std::max(exitCode_, result.exitCode);
}

std::string BatchTally::Summary() const {
  // Only the file and decided counts carry a noun, so only they need the singular: "1 file: 1 page
  // decided, 0 undecided, 0 failed."
  return "pgorient: " + Count(static_cast<long>(files_), "file", "files") + ": " +
         Count(decided_, "page", "pages") + " decided, " + std::to_string(undecided_) +
         " undecided, " + std::to_string(failed_) + " failed.\n";
}

}  // namespace pgorient_tools
