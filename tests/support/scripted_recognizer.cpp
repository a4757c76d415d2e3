// The scripted recognizer used by the recognition tests.
#include "scripted_recognizer.h"

namespace pgorient_test {

namespace {
// Holds one script that drives the recognizer and collects what it saw. Each call logs the request
// and its black pixels, then sends the scripted answers, then runs the afterCall hook, so the hook
// already finds its own call in the log.
RecognizerScript script;
}  // namespace

RecognizerScript& Script() { return script; }

void ResetScript() { script = RecognizerScript(); }

int32_t ScriptedRecognizer(RecogRequest* request) {
  // The number of logged requests is the call's index, so it must be read before the push.
  const int32_t call = static_cast<int32_t>(script.seen.size());
  SeenRequest seen;
  seen.request = *request;
  // Without a watched image both fields are recorded as -1.
  seen.dirFlag = script.watched != nullptr ? script.watched->dirFlag : -1;
  seen.orientIndex = script.watched != nullptr ? script.watched->orientIndex : -1;
  for (int32_t y = 0; y < request->height; ++y) {
    for (int32_t x = 0; x < request->width; ++x) {
      if ((request->rows[y][x >> 3] & (0x80 >> (x & 7))) != 0) seen.blackPixels.emplace_back(x, y);
    }
  }
  script.seen.push_back(seen);

  if (static_cast<size_t>(call) < script.answersPerCall.size()) {
    for (const ScriptedAnswer& answer : script.answersPerCall[static_cast<size_t>(call)]) {
      uint8_t candidate[16] = {};
      candidate[0] = static_cast<uint8_t>(answer.candidateCode & 0xFF);
      candidate[1] = static_cast<uint8_t>(answer.candidateCode >> 8);
      candidate[10] = answer.distance;
      script.collectResults.push_back(
          request->collect(answer.code, 0, 0, 0, 0, candidate, 0, 0, 0, request->context));
    }
  }
  if (script.afterCall) script.afterCall(call);
  // The result differs from call to call: 100, 101 and so on.
  return 100 + call;
}

}  // namespace pgorient_test
