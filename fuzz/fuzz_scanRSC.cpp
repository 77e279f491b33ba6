// Resource file reader.
#include "fuzz_support.h"

#include "parsers/scanRSC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_input_file(data, size);
    fuzz_quiet_cout quiet;
    try {
        scanRSC reader;
        reader.openfile(path.c_str());
        // Kept inside the try block because a fatal error in the lookup also arrives as a
        // fuzz_error_exit.
        reader.getTaskDB(0);
    } catch (const fuzz_error_exit&) {
    }
    return 0;
}
