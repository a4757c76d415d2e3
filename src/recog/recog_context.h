// RecogContext: the host's callbacks and the answers collected for one
// showing of a sample; the library's collector and hooks.
#ifndef PGORIENT_RECOG_RECOG_CONTEXT_H
#define PGORIENT_RECOG_RECOG_CONTEXT_H

#include <cstdint>

#include "image/dib.h"
#include "pgorient/pgorient.h"
#include "util/record_array.h"

namespace pgorient {

struct RecogContext {
  RecognizerCallback recognizer = nullptr;
  LineImageCallback lineImage = nullptr;
  CRecordArray<CharResult> results;

  void InstallCallbacks(RecognizerCallback recognizerCallback, LineImageCallback lineImageCallback);
  // 2 without calling the host when recognizer is null; else its result.
  int32_t RecognizeSample(COrtImage& image);
  // 2 without calling the host when lineImage or layout is null; else its
  // result. lineDesc is the host's to fill and is left alone here.
  int32_t RequestLineImage(HostLayout* layout, int32_t zoneIndex, int32_t lineIndex,
                           RecogRequest* lineDesc, int32_t phase);
  double MeanCandidateDistance() const;
};

int32_t CollectCharResult(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                          const uint8_t* a6, int32_t a7, int32_t a8, int32_t a9, void* a10);
int32_t RecogHook1();
int32_t RecogHook2();
int32_t RecogHook3();

}  // namespace pgorient

#endif
