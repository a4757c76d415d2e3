// RecogContext: the requests that show a sample to the host's recognizer and
// ask the host to draw one of its text lines.
#include "recog/recog_context.h"

#include <cstring>

namespace pgorient {

namespace {

// The fields both kinds of request share; the padding is zeroed so that the
// host never sees stale bytes.
RecogRequest MakeRequest(int32_t width, int32_t height, uint8_t** rows, const OrtRect& rect,
                         uint8_t direction, RecogContext* context) {
  RecogRequest request;
  std::memset(&request, 0, sizeof request);
  request.width = width;
  request.height = height;
  request.rows = rows;
  request.rect = rect;
  request.direction = direction;
  request.byteOption = 0;
  request.option1 = 1;
  request.option2 = 0;
  request.context = context;
  request.hook1 = RecogHook1;
  request.hook2 = RecogHook2;
  request.hook3 = RecogHook3;
  request.collect = CollectCharResult;
  request.option3 = 0;
  return request;
}

}  // namespace

void RecogContext::InstallCallbacks(RecognizerCallback recognizerCallback,
                                    LineImageCallback lineImageCallback) {
  recognizer = recognizerCallback;
  lineImage = lineImageCallback;
}

int32_t RecogContext::RecognizeSample(COrtImage& image) {
  if (recognizer == nullptr) return PGORIENT_STATUS_NOTHING_TO_DO;
  RecogRequest request = MakeRequest(image.width, image.height, image.rows, image.WholeRect(),
                                     static_cast<uint8_t>(image.dirFlag), this);
  return recognizer(&request);
}

int32_t RecogContext::RequestLineImage(HostLayout* layout, int32_t zoneIndex, int32_t lineIndex,
                                       RecogRequest* lineDesc, int32_t phase) {
  // Without a layout there is no page to describe, and reading one would
  // go through a null pointer.
  if (lineImage == nullptr || layout == nullptr) return PGORIENT_STATUS_NOTHING_TO_DO;
  const OrtRect page = {0, 0, layout->width - 1, layout->height - 1};
  RecogRequest request =
      MakeRequest(layout->width, layout->height, layout->pageRows, page, 2, this);
  return lineImage(layout, &request, zoneIndex, lineIndex, lineDesc, phase);
}

}  // namespace pgorient
