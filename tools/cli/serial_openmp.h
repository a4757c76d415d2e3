// The OpenMP entry points Tesseract calls (GCC's libgomp interface), each
// running its region in the calling thread: one thread, sections handed
// out in order, 1 to count and then 0.
#ifndef PGORIENT_TOOLS_CLI_SERIAL_OPENMP_H
#define PGORIENT_TOOLS_CLI_SERIAL_OPENMP_H

#define PGORIENT_OPENMP_ENTRY __attribute__((visibility("default")))

extern "C" {
PGORIENT_OPENMP_ENTRY void GOMP_parallel(void (*fn)(void*), void* data, unsigned threads,
                                         unsigned flags);
PGORIENT_OPENMP_ENTRY void GOMP_parallel_sections(void (*fn)(void*), void* data, unsigned threads,
                                                  unsigned count, unsigned flags);
PGORIENT_OPENMP_ENTRY unsigned GOMP_sections_next();
PGORIENT_OPENMP_ENTRY void GOMP_sections_end_nowait();
PGORIENT_OPENMP_ENTRY int omp_get_num_threads();
PGORIENT_OPENMP_ENTRY int omp_get_thread_num();
}

#endif  // PGORIENT_TOOLS_CLI_SERIAL_OPENMP_H
