// OneOpenMpThread: Tesseract's OpenMP regions run on the calling thread
// alone while it lives.
#ifndef PGORIENT_PYTHON_ONE_OPENMP_THREAD_H
#define PGORIENT_PYTHON_ONE_OPENMP_THREAD_H

namespace pgorient_python {

// The tool runs Tesseract's regions through OpenMP entry points of its own
// (tools/cli/serial_openmp.cpp); inside Python libgomp may have loaded
// already (Pillow brings it), so the calling thread's own limit on active
// parallel levels is lowered for the call and put back.
class OneOpenMpThread {
 public:
  // Does nothing unless active: OMP_THREAD_LIMIT the user set is theirs.
  explicit OneOpenMpThread(bool active);
  ~OneOpenMpThread();
  OneOpenMpThread(const OneOpenMpThread&) = delete;
  OneOpenMpThread& operator=(const OneOpenMpThread&) = delete;

 private:
  int savedLevels_ = -1;  // -1: left alone
};

}  // namespace pgorient_python

#endif  // PGORIENT_PYTHON_ONE_OPENMP_THREAD_H
