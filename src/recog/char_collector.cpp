// The library's callbacks carried in every request: the collector that keeps
// each answer of the host as a CharResult, and three hooks that do nothing.
#include <cstring>

#include "recog/recog_context.h"

namespace pgorient {

int32_t CollectCharResult(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                          const uint8_t* a6, int32_t /*a7*/, int32_t /*a8*/, int32_t /*a9*/,
                          void* a10) {
  // Without the candidate bytes there is no answer to keep, and without the
  // context no list to keep it in.
  if (a6 == nullptr || a10 == nullptr) return 0;
  CharResult result;
  std::memset(&result, 0, sizeof result);
  result.code = static_cast<uint16_t>(a1 & 0xFFFF);
  result.value1 = a2;
  result.value2 = a3;
  result.value3 = a4;
  result.value4 = a5;
  std::memcpy(result.candidate, a6, sizeof result.candidate);
  RecogContext* const context = static_cast<RecogContext*>(a10);
  return context->results.Append(result) < 0 ? 0 : 1;
}

int32_t RecogHook1() { return 1; }
int32_t RecogHook2() { return 1; }
int32_t RecogHook3() { return 1; }

}  // namespace pgorient
