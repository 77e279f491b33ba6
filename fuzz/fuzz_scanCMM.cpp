// Communication file reader.
#include "fuzz_support.h"

#include "parsers/scanCMM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_input_file(data, size);
    fuzz_quiet_cout quiet;
    try {
        scanCMM reader;
        reader.openfile(path.c_str());
        // Runs whenever openfile returns, whatever records the input left; an error exit from
        // either call is caught below.
        reader.getDataDB(0);
    } catch (const fuzz_error_exit&) {
    }
    return 0;
}
