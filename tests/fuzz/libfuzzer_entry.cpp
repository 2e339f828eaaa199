// One fuzz program per reader: QF_FUZZ_ENTRY names the entry function it drives.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return qf::fuzz::QF_FUZZ_ENTRY(data, size);
}
