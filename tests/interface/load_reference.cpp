// An empty shared library built like pgorient: what the toolchain alone runs
// on load and unload, for shared_exports_check.sh to compare against.
extern "C" __attribute__((visibility("default"))) int PgorientLoadReference(void) { return 0; }
