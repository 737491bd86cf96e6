// libFuzzer entry: see fuzz/harness/targets.h (RunSectionReaders) for what is fed and checked.
#include "harness/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::RunSectionReaders(fuzzing::SharedWorld(), data, size);
}
