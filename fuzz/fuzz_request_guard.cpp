// libFuzzer entry: see fuzz/harness/targets.h (RunRequestGuard) for what is fed and checked.
#include "harness/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::RunRequestGuard(fuzzing::SharedWorld(), data, size);
}
