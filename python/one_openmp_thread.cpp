// Lowering the calling thread's active parallel levels to 0, which the
// OpenMP runtime keeps per thread: the regions Tesseract starts then run
// with no more threads, whatever their num_threads asks.
#include "one_openmp_thread.h"

// Tesseract's OpenMP runtime (libgomp), linked by its file, so no OpenMP
// headers or compiler flags are needed.
extern "C" int omp_get_max_active_levels(void);
extern "C" void omp_set_max_active_levels(int levels);

namespace pgorient_python {

OneOpenMpThread::OneOpenMpThread(bool active) {
  if (!active) return;
  savedLevels_ = omp_get_max_active_levels();
  omp_set_max_active_levels(0);
}

OneOpenMpThread::~OneOpenMpThread() {
  if (savedLevels_ >= 0) omp_set_max_active_levels(savedLevels_);
}

}  // namespace pgorient_python
