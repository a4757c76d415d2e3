// AutoOrient: the exported entry and exit of an orientation analysis; the
// work between them is the driver's.
#include <cstring>

#include "api/call_guard.h"
#include "driver/orient_driver.h"
#include "pgorient/pgorient.h"
#include "state/ort_state.h"

namespace pgorient {
namespace {

// The record is trusted except for what would make the library read through
// an absent pointer or divide by a zero resolution.
bool IsWorkablePage(const OrientParam& param) {
  return param.pageRows != nullptr && param.width > 0 && param.height > 0 && param.xRes >= 1 &&
         param.yRes >= 1;
}

// Of the caller's record only orientation is ever written.
int32_t Answer(OrientParam* param, int32_t status, int32_t orientation) {
  param->orientation = orientation;
  return status;
}

int32_t Analyse(OrientParam* param, int32_t thresholdMode) {
  std::memcpy(&ortState.param, param, sizeof(OrientParam));
  const OrientParam& copy = ortState.param;
  if (copy.zones != nullptr && copy.zoneCount == 0) return Answer(param, PGORIENT_STATUS_OK, 0);
  if (!IsWorkablePage(copy)) return Answer(param, PGORIENT_STATUS_NOTHING_TO_DO, 0);
  const OrientOutcome outcome = RunOrientDriver(thresholdMode);
  return Answer(param, outcome.status, outcome.earlyEnd ? 0 : ortState.param.orientation);
}

}  // namespace
}  // namespace pgorient

extern "C" PGORIENT_API int32_t AutoOrient(OrientParam* param, int32_t thresholdMode) {
  if (param == nullptr) return PGORIENT_STATUS_NOTHING_TO_DO;
  // A call from inside a host callback would overwrite the state of the call
  // that is running; it is refused before it touches that state.
  const pgorient::OrientCallScope call;
  if (!call.Entered()) return pgorient::Answer(param, PGORIENT_STATUS_NOTHING_TO_DO, 0);
  return pgorient::Analyse(param, thresholdMode);
}
