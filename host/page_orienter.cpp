// The tries that orient one page: the page as given, then with its strokes
// thickened, then both again in the other language, and their outcome.
#include "page_orienter.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include "page_attempt.h"
#include "page_recognizer.h"

namespace pgorient_host {

PageOutcome OrientPage(ModelSet& models, Pix* page, const OrientSettings& settings) {
  if (page == nullptr || pixGetDepth(page) != 1)
    throw std::invalid_argument("The page is not 1 bit deep.");
  const int yRes = static_cast<int>(pixGetYRes(page));
  if (pixGetXRes(page) <= 0 || yRes <= 0)
    throw std::invalid_argument("The page has no resolution.");

  const auto start = std::chrono::steady_clock::now();
  PageRecognizer recognizer(models, yRes);
  PageAttempt asGiven(models, page, settings, recognizer);
  PageAttempt* answered = &asGiven;
  CallResult result = asGiven.Run();

  // Hairline faces and light scans break up into specks that read badly; a
  // page left undecided is tried once more with every stroke a pixel
  // thicker to the right and below.
  PixPtr thick;
  std::unique_ptr<PageAttempt> thickened;
  auto tryThickened = [&]() {
    if (!settings.thickenedRetry) return;
    if (!thickened) {
      thick.reset(pixDilateBrick(nullptr, page, 2, 2));
      if (!thick) throw std::runtime_error("Out of memory for the thickened page.");
      pixCopyResolution(thick.get(), page);
      thickened = std::make_unique<PageAttempt>(models, thick.get(), settings, recognizer);
    }
    result = thickened->Run();
    answered = thickened.get();
  };
  if (!result.decided) tryThickened();
  // A page still undecided may have been settled in the wrong language: it
  // is asked once more in the other one (which read its first images
  // already), as given and thickened.
  if (!result.decided && recognizer.SwitchLanguage()) {
    result = asGiven.Run();
    answered = &asGiven;
    if (!result.decided) tryThickened();
  }

  PageOutcome outcome;
  outcome.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  outcome.layoutMs = asGiven.layoutMs() + (thickened ? thickened->layoutMs() : 0.0);
  outcome.status = result.status;
  outcome.decided = result.decided;
  outcome.orientation = outcome.decided ? result.orientation : 0;
  outcome.requests = recognizer.requests();
  outcome.samples = recognizer.requests() / 4;
  outcome.readings = recognizer.readings();
  outcome.language = recognizer.language();
  outcome.layoutLines = answered->layoutLines();
  outcome.thickened = answered != &asGiven;
  if (settings.measureLibrary) outcome.libraryMs = answered->TimeLastCall();
  return outcome;
}

}  // namespace pgorient_host
