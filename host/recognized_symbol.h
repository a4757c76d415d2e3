// RecognizedSymbol: one symbol a recognizer read, as the host reports it to
// the library: its code and how sure the reading was.
#ifndef PGORIENT_HOST_RECOGNIZED_SYMBOL_H
#define PGORIENT_HOST_RECOGNIZED_SYMBOL_H

#include <cstdint>

namespace pgorient_host {

struct RecognizedSymbol {
  char16_t code;     // first UTF-16 unit of the symbol's text
  uint8_t distance;  // 1 (sure) to 255 (unsure), never 0
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_RECOGNIZED_SYMBOL_H
