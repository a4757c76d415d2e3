// A scripted stand-in for the host's recognizer: it records every request it
// gets and reports the characters scripted for that call through the
// request's collector.
#ifndef PGORIENT_TESTS_SUPPORT_SCRIPTED_RECOGNIZER_H
#define PGORIENT_TESTS_SUPPORT_SCRIPTED_RECOGNIZER_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "pgorient/pgorient.h"

namespace pgorient_test {

struct ScriptedAnswer {
  uint16_t code;
  uint16_t candidateCode;
  uint8_t distance;
};

// What one call of the recognizer saw.
struct SeenRequest {
  RecogRequest request;
  int32_t dirFlag;      // of the watched image at the time of the call
  int32_t orientIndex;  // likewise
  std::vector<std::pair<int32_t, int32_t>> blackPixels;  // (x, y) in the request's image
};

struct RecognizerScript {
  std::vector<std::vector<ScriptedAnswer>> answersPerCall;  // missing calls report nothing
  const pgorient::COrtImage* watched = nullptr;
  std::function<void(int32_t call)> afterCall;  // runs after the call's answers
  std::vector<SeenRequest> seen;
  std::vector<int32_t> collectResults;
};

// The script the recognizer follows; reset at the start of each test.
RecognizerScript& Script();
void ResetScript();
int32_t ScriptedRecognizer(RecogRequest* request);

}  // namespace pgorient_test

#endif
