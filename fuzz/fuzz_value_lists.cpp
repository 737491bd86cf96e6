// libFuzzer entry: see fuzz/harness/targets.h (RunValueLists) for what is fed and checked.
#include "harness/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::RunValueLists(fuzzing::SharedWorld(), data, size);
}
