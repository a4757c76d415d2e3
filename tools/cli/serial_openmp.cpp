// Tesseract's OpenMP regions, run in the calling thread. The tool reads
// short lines, one page at a time in each process; with one thread libgomp
// still makes a team for every region and wakes it with a system call at
// the end, about 190 000 times a page (some 6 % of its time). The program
// defines the few entry points Tesseract calls, and the dynamic linker
// binds Tesseract's calls to the program's own definitions before
// libgomp's (the linker exports them because Tesseract refers to them).
#include "serial_openmp.h"

namespace {

// The sections of the innermost region in progress: the next one to hand
// out, and how many there are.
thread_local unsigned gNextSection = 0;
thread_local unsigned gSections = 0;

}  // namespace

extern "C" {

void GOMP_parallel(void (*fn)(void*), void* data, unsigned /*threads*/, unsigned /*flags*/) {
  fn(data);
}

void GOMP_parallel_sections(void (*fn)(void*), void* data, unsigned /*threads*/, unsigned count,
                            unsigned /*flags*/) {
  const unsigned next = gNextSection, sections = gSections;  // a region inside a section
  gNextSection = 1;
  gSections = count;
  fn(data);
  gNextSection = next;
  gSections = sections;
}

unsigned GOMP_sections_next() { return gNextSection <= gSections ? gNextSection++ : 0; }

void GOMP_sections_end_nowait() {}

int omp_get_num_threads() { return 1; }

int omp_get_thread_num() { return 0; }
}
